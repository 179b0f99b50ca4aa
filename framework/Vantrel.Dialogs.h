#pragma once

#include "Dialogs.h"
#include "Form.h"
#include "Graphics.h"
#include "Rect.h"
#include "SetOf.h"
#include "Vantrel.Forms.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Types.h"

#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

/// The framework's modal dialog boxes: a title, a text, an optional status icon and a row of buttons.
namespace Vantrel {

using Platform::TRect;

class FXBaseDialog;

/// The status icon an icon dialog shows beside its text.
enum class FXDialogKind : std::uint8_t { None, Information, Error, Question, Success, Warning, Star };
/// How a dialog finds its parent form and behaves over it.
enum class FXDialogFlag : std::uint8_t {
    ParentCenter, ParentSmoke, AllowMove, MoveParent, ScreenCenter, GetParentActive, GetParentMain
};
using FXDialogFlags = Platform::TSet<FXDialogFlag, std::uint8_t>;

/// One button of a dialog: its caption, its icon-font glyphs (empty for none), whether it shows in
/// the accent colour, and a value the caller gets back with the answer.
struct FXDialogButtonInfo {
    QString Text;
    QString FontIcon;
    bool Highlight = false;
    std::int32_t Tag = 0;
};

/// A caption for each standard message button, indexed by its ordinal.
using TButtonLabelsArray = std::array<QString, 12>;

/// "Yes", "No", "Ok", "Cancel", ... in the order of the standard message buttons.
const TButtonLabelsArray& DefaultButtonLabels();
/// The modal result a standard message button answers with; 0 for an ordinal that names none.
Platform::TModalResult ButtonModalResult(int Ordinal);
/// The button a message dialog shows in the accent colour: the first of Yes, OK, Retry, All and
/// Yes to All that Buttons holds.
std::optional<Platform::TMsgDlgBtn> HighlightedButton(Platform::TMsgDlgButtons Buttons);

/// The theme manager's error display: an icon dialog with the error symbol, Title, Text and Buttons
/// in order; answers the index of the button pressed, -1 when closed without one.
int ShowErrorDialog(const QString& Title, const QString& Text, const std::vector<FXDialogButton>& Buttons);
/// Asks a question with Yes and No over Parent (none: the dialog's own choice); true for Yes.
bool AskQuestion(Platform::TForm* Parent, const QString& Title, const QString& Text);

/// The window a dialog builds for one run. A press anywhere on its free area drags the window.
class FXDialogComponentForm : public FXDialogForm {
public:
    /// A window for ADialog over AParentForm (none: on its own). The dialog owns the window, so
    /// the parent form going away cannot free it under the running dialog.
    FXDialogComponentForm(FXBaseDialog& ADialog, Platform::TForm* AParentForm);

    QString ClassName() const override { return QStringLiteral("FXDialogComponentForm"); }
    FXBaseDialog& Dialog() const { return FDialog; }
    /// A dialog named by its title (the window caption where it shows none), described by its text.
    QAccessibleInterface* CreateAccessible() override;
    /// The control that has the keyboard when the window shows.
    void SetFirstFocus(Platform::TWinControl* Value) { FFirstFocus = Value; }

protected:
    void DoShow() override;
    void MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;

private:
    FXBaseDialog& FDialog;
    Platform::TWinControl* FFirstFocus = nullptr;
};

/// A dialog box as a plain object: the caller sets it up and runs it; each run builds its own
/// window from the current settings, shows it modally and frees it again (also when the run
/// fails). The content area is laid out from GetContentSize, below the window's title bar.
class FXBaseDialog {
public:
    FXBaseDialog() = default;
    explicit FXBaseDialog(Platform::TForm* AParent);
    virtual ~FXBaseDialog();
    FXBaseDialog(const FXBaseDialog&) = delete;
    FXBaseDialog& operator=(const FXBaseDialog&) = delete;

    const QString& TitlebarText() const { return FFormCaption; }
    void SetTitlebarText(const QString& Value) { FFormCaption = Value; }
    bool TitlebarIcon() const { return FTitlebarIcon; }
    void SetTitlebarIcon(bool Value) { FTitlebarIcon = Value; }
    /// The window gets a close button; closing it answers no button.
    bool TitlebarClose() const { return FTitlebarClose; }
    void SetTitlebarClose(bool Value) { FTitlebarClose = Value; }
    /// The form the dialog belongs to (not owned); none lets the flags pick one.
    Platform::TForm* Parent() const { return FParent; }
    void SetParent(Platform::TForm* Value) { FParent = Value; }
    FXDialogFlags Flags() const { return FFlags; }
    void SetFlags(FXDialogFlags Value) { FFlags = Value; }
    /// Left/right and top/bottom margin around the content.
    QSize ContentPadding() const { return FContentPadding; }
    void SetContentPadding(QSize Value) { FContentPadding = Value; }

    /// The window of the run in progress; none while the dialog is idle.
    FXDialogComponentForm* Form() const { return FForm.get(); }
    /// The parent form of the run in progress.
    Platform::TForm* ActualParent() const { return FActualParent; }

    /// The size the content needs.
    virtual QSize GetContentSize() const;
    /// The content rectangle within the window's client area, before the title bar.
    virtual TRect GetContentBounds() const;

protected:
    /// Builds, shows and frees the window.
    virtual void RunDialog();
    virtual void ResolveParent();
    virtual void BuildForm();
    virtual Platform::TModalResult ShowForm();
    virtual void AfterShow() {}
    virtual void FreeForm();

    std::unique_ptr<FXDialogComponentForm> FForm;
    Platform::TForm* FActualParent = nullptr;
    TRect FActualClient;
    TRect FActualContents;
    /// The content not filled yet: its top moves down as the title and text are placed.
    TRect FUnusedContents;

private:
    QString FFormCaption;
    bool FTitlebarIcon = false;
    bool FTitlebarClose = false;
    Platform::TForm* FParent = nullptr;
    FXDialogFlags FFlags{FXDialogFlag::ParentCenter, FXDialogFlag::ParentSmoke, FXDialogFlag::MoveParent,
                         FXDialogFlag::GetParentActive};
    QSize FContentPadding{20, 5};
};

/// A dialog with a row of buttons along its bottom. Pressing one ends the run and records which
/// (ClickedButton, in the order the buttons were added, and that button's Tag).
class FXButtonedDialog : public FXBaseDialog {
public:
    using FXBaseDialog::FXBaseDialog;

    /// Appends a button; buttons take effect at the next run.
    void AddButton(const QString& Text, const QString& FontIcon, bool Highlighed, int Tag);
    /// Index must name a button.
    void RemoveButton(int Index);
    void ClearButtons() { FButtons.clear(); }

    /// The button pressed in the last run, -1 for none.
    int ClickedButton() const { return FClickedButton; }
    int ClickedButtonTag() const { return FClickedButtonTag; }

    int ButtonSpacing() const { return FButtonSpacing; }
    void SetButtonSpacing(int Value) { FButtonSpacing = Value; }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value) { FButtonWidth = Value; }
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value) { FButtonHeight = Value; }
    FXLayout ButtonAlignment() const { return FButtonAlignment; }
    void SetButtonAlignment(FXLayout Value) { FButtonAlignment = Value; }
    /// Each button as wide as its caption (and glyph) needs, at least ButtonWidth.
    bool ButtonDynamicSizing() const { return FButtonDynamicSizing; }
    void SetButtonDynamicSizing(bool Value) { FButtonDynamicSizing = Value; }

    QSize GetContentSize() const override;
    /// The size of what lies above the button row.
    virtual QSize GetBodySize() const;
    /// The width the row of buttons takes, spacing included.
    int RowWidth() const;
    /// The width of one button of the row.
    int ButtonWidthOf(const FXDialogButtonInfo& Button) const;

protected:
    void BuildForm() override;
    virtual void ButtonClicked(int Index);

    const std::vector<FXDialogButtonInfo>& ButtonList() const { return FButtons; }
    FXDialogButtonInfo& ButtonAt(int Index);
    const FXDialogButtonInfo& ButtonAt(int Index) const;
    int ButtonDefault() const { return FButtonDefault; }
    void SetButtonDefault(int Value) { FButtonDefault = Value; }
    int ButtonCancel() const { return FButtonCancel; }
    void SetButtonCancel(int Value) { FButtonCancel = Value; }

private:
    Platform::TWinControl& AddButtonControl(Platform::TWinControl& Strip, int Index);
    void ButtonClick(Platform::TComponent* Sender);

    std::vector<FXDialogButtonInfo> FButtons;
    int FButtonDefault = -1;
    int FButtonCancel = -1;
    int FButtonSpacing = 10;
    int FButtonWidth = 110;
    int FButtonHeight = 35;
    FXLayout FButtonAlignment = FXLayout::Ending;
    bool FButtonDynamicSizing = false;
    int FClickedButton = -1;
    int FClickedButtonTag = 0;
};

/// A buttoned dialog with a bold title and a wrapped text above the buttons. A long text widens the
/// dialog in steps of 50 pixels until the text is no taller than a third of its width, up to 1000.
class FXHeaderedDialog : public FXButtonedDialog {
public:
    FXHeaderedDialog();
    explicit FXHeaderedDialog(Platform::TForm* AParent);
    ~FXHeaderedDialog() override;

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    Platform::TFont& TitleFont() { return *FTitleFont; }
    Platform::TFont& TextFont() { return *FTextFont; }

    QSize GetBodySize() const override;

protected:
    void BuildForm() override;

private:
    QString FTitle;
    QString FText;
    std::unique_ptr<Platform::TFont> FTitleFont;
    std::unique_ptr<Platform::TFont> FTextFont;
};

/// A message dialog with standard buttons (OK, Yes, No, ...): Execute answers the modal result of
/// the button pressed, 0 when the window was closed without one.
class FXModalDialog : public FXHeaderedDialog {
public:
    using FXHeaderedDialog::FXHeaderedDialog;

    Platform::TMsgDlgButtons Buttons() const { return FMessageButtons; }
    void SetButtons(Platform::TMsgDlgButtons Value) { FMessageButtons = Value; }
    TButtonLabelsArray& ButtonLabels() { return FButtonLabels; }

    Platform::TModalResult Execute();

private:
    Platform::TMsgDlgButtons FMessageButtons{Platform::TMsgDlgBtn::mbOK};
    TButtonLabelsArray FButtonLabels = DefaultButtonLabels();
};

/// A headered dialog with a status icon left of its title and text and buttons of the caller's
/// choice: Execute answers the index of the button pressed, -1 when the window was closed without one.
class FXIconDialog : public FXHeaderedDialog {
public:
    using FXHeaderedDialog::FXHeaderedDialog;

    FXDialogKind Kind() const { return FKind; }
    void SetKind(FXDialogKind Value) { FKind = Value; }
    int IconSize() const { return FIconSize; }
    void SetIconSize(int Value) { FIconSize = Value; }

    int ButtonCount() const { return static_cast<int>(ButtonList().size()); }
    /// Index must name a button.
    FXDialogButtonInfo GetButton(int Index) const { return ButtonAt(Index); }
    void SetButton(int Index, const FXDialogButtonInfo& Value) { ButtonAt(Index) = Value; }
    using FXButtonedDialog::ButtonDefault;
    using FXButtonedDialog::SetButtonDefault;
    using FXButtonedDialog::ButtonCancel;
    using FXButtonedDialog::SetButtonCancel;

    int Execute();

    QSize GetBodySize() const override;
    TRect GetContentBounds() const override;

protected:
    void BuildForm() override;

private:
    FXDialogKind FKind = FXDialogKind::Information;
    int FIconSize = 50;
};

} // namespace Vantrel
