/*
 * Turns plain settings objects into modal windows that live for one run. Running a dialog picks a
 * parent form, builds the window, shows it and frees it again. Size comes first: a chain of
 * virtual methods measures buttons, title, text and icon on a scratch canvas, and the base class
 * sizes the window from the result. The BuildForm overrides then fill that window, each calling
 * its base class first, and share the content rectangles it leaves behind. A pressed button is
 * stored by index and tag, and the Execute methods turn that into their answer after the window is
 * gone.
 */
#include "Vantrel.Dialogs.h"

#include "Accessible.h"
#include "Vantrel.Button.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.Panels.h"
#include "Vantrel.StandardIcons.h"
#include "Vantrel.TextBox.h"
#include "Vantrel.ThemeManager.h"

#include "Application.h"
#include "Bitmap.h"
#include "Exception.h"
#include "Screen.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

using Platform::TForm;
using Platform::TModalResult;
using Platform::TMsgDlgBtn;
using Platform::TMsgDlgButtons;

namespace {

constexpr int BaseContentWidth = 400;
// Caps the width asked for by the title and by the widening of the text. A button row wider than
// this still gets its full width, and the icon's room is added on top.
constexpr int MaxContentWidth = 1000;
/// A wrapped text widens its dialog in these steps until it is no taller than a third of the width.
constexpr int WidthStep = 50;
constexpr int TextToWidthRatio = 3;
constexpr int TitleGap = 8;
// TitleGap and BodyGap are used twice, when GetBodySize measures and when BuildForm places the
// controls. The two must agree, or the controls no longer fit the measured height.
constexpr int BodyGap = 25;
constexpr int IconGap = 10;
constexpr int TitleBarHeight = 35;
/// A dynamic button's caption room, without and with a glyph.
constexpr int CaptionRoom = 20;
constexpr int GlyphCaptionRoom = 25;
constexpr double GlyphScale = 1.25;
const QString SampleText = QStringLiteral("Abc.");
const QString GlyphSampleText = QStringLiteral("Aa.");

int Trunc(double Value)
{
    return static_cast<int>(Value);
}

/// A canvas for measuring text before any window exists.
struct TScratchCanvas {
    // One pixel is enough, because the bitmap only lends its canvas for measuring and nothing is
    // drawn on it.
    TScratchCanvas() : Bitmap(1, 1) {}
    Platform::TCanvas& Canvas() { return Bitmap.Canvas(); }
    Platform::TBitmap Bitmap;
};

int LineCount(const Platform::TCanvas& Canvas, const QString& Text, int Width)
{
    return static_cast<int>(WrapTextLines(Canvas, Text, Platform::Bounds(0, 0, Width, 0)).size());
}

void CheckButtonIndex(int Index, std::size_t Count)
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= Count)
        throw Platform::Exception(QStringLiteral("Dialog button index %1 is out of range (%2 buttons)")
                                      .arg(Index)
                                      .arg(Count));
}

/// The form that is active and shown, if any.
TForm* ActiveForm()
{
    for (TForm* form : Platform::Screen().FormList())
        if (form->Visible() && form->Active())
            return form;
    return nullptr;
}

// FXDialogKind::None, like a value outside the enum, ends at the last return and gives no icon.
FXStandardIconType IconOfKind(FXDialogKind Kind)
{
    switch (Kind) {
    case FXDialogKind::Information:
        return FXStandardIconType::Information;
    case FXDialogKind::Error:
        return FXStandardIconType::Error;
    case FXDialogKind::Question:
        return FXStandardIconType::Question;
    case FXDialogKind::Success:
        return FXStandardIconType::Checkmark;
    case FXDialogKind::Warning:
        return FXStandardIconType::Warning;
    case FXDialogKind::Star:
        return FXStandardIconType::Star;
    case FXDialogKind::None:
        break;
    }
    return FXStandardIconType::None;
}

} // namespace

const TButtonLabelsArray& DefaultButtonLabels()
{
    // The order must match the ordinals of TMsgDlgBtn and the table in ButtonModalResult, since
    // FXModalDialog uses one ordinal for both. Each FXModalDialog starts with its own copy, so
    // changing a caption through ButtonLabels affects that dialog alone.
    static const TButtonLabelsArray labels{
        QStringLiteral("Yes"),   QStringLiteral("No"),  QStringLiteral("Ok"),        QStringLiteral("Cancel"),
        QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore"),  QStringLiteral("All"),
        QStringLiteral("No to All"), QStringLiteral("Yes to All"), QStringLiteral("Help"), QStringLiteral("Close"),
    };
    return labels;
}

TModalResult ButtonModalResult(int Ordinal)
{
    static constexpr TModalResult results[] = {
        Platform::mrYes,   Platform::mrNo,    Platform::mrOk,      Platform::mrCancel,
        Platform::mrAbort, Platform::mrRetry, Platform::mrIgnore,  Platform::mrAll,
        Platform::mrNoToAll, Platform::mrYesToAll, 9 /* help */,  Platform::mrClose,
    };
    // The ordinal comes from a button's Tag, which is a free integer, so it is checked before it
    // indexes the table.
    if (Ordinal < 0 || Ordinal >= static_cast<int>(std::size(results)))
        return Platform::mrNone;
    return results[Ordinal];
}

std::optional<TMsgDlgBtn> HighlightedButton(TMsgDlgButtons Buttons)
{
    // The list order is the preference: a set of No, Retry and Yes gives Yes. A set with none of
    // these five, such as Cancel alone, gives no value, and then no button is highlighted.
    for (const TMsgDlgBtn button :
         {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbAll, TMsgDlgBtn::mbYesToAll})
        if (Buttons.Contains(button))
            return button;
    return std::nullopt;
}

int ShowErrorDialog(const QString& Title, const QString& Text, const std::vector<FXDialogButton>& Buttons)
{
    FXIconDialog dialog;
    dialog.SetTitle(Title);
    dialog.SetText(Text);
    dialog.SetKind(FXDialogKind::Error);
    // Buttons are added in the caller's order, so the index Execute returns is also an index into
    // Buttons. The tag is not needed and stays 0, and a zero glyph becomes an empty string,
    // meaning no icon.
    for (const FXDialogButton& button : Buttons)
        dialog.AddButton(button.Caption, button.Glyph ? QString(QChar(button.Glyph)) : QString(), button.Highlighted, 0);
    return dialog.Execute();
}

bool AskQuestion(TForm* Parent, const QString& Title, const QString& Text)
{
    FXModalDialog dialog(Parent);
    dialog.SetTitle(Title);
    dialog.SetText(Text);
    dialog.SetButtons({TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
    // Both No and closing the window without a button, which gives mrNone, count as false.
    return dialog.Execute() == Platform::mrYes;
}

// ---- FXDialogComponentForm

FXDialogComponentForm::FXDialogComponentForm(FXBaseDialog& ADialog, TForm* AParentForm)
    : FXDialogForm(nullptr), FDialog(ADialog)
{
    SetParentForm(AParentForm);
}

void FXDialogComponentForm::DoShow()
{
    FXDialogForm::DoShow();
    // The focus is set only once the window shows, because a control may not be able to take it
    // earlier. A control that cannot take it leaves the form's own choice in place.
    if (FFirstFocus && FFirstFocus->CanFocus())
        SetActiveControl(FFirstFocus);
}

void FXDialogComponentForm::MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y)
{
    FXDialogForm::MouseDown(Button, Shift, X, Y);
    StartSystemMove();
}

// ---- FXBaseDialog

FXBaseDialog::FXBaseDialog(TForm* AParent)
{
    SetParent(AParent);
}

FXBaseDialog::~FXBaseDialog() = default;

QSize FXBaseDialog::GetContentSize() const
{
    return {BaseContentWidth, 0};
}

TRect FXBaseDialog::GetContentBounds() const
{
    // The call is virtual, so the rectangle already covers whatever the derived class measured.
    // With the default padding and the base size it is 400 wide, starting at left 20 and top 5.
    const QSize size = GetContentSize();
    return Platform::Bounds(FContentPadding.width(), FContentPadding.height(), size.width(), size.height());
}

void FXBaseDialog::RunDialog()
{
    // This comes before the guard and before BuildForm, which hands FActualParent to the new
    // window.
    ResolveParent();
    // The window and every control on it go with the run, also when building or showing fails.
    struct TRunEnd {
        ~TRunEnd()
        {
            Dialog.FreeForm();
            Dialog.FActualParent = nullptr;
        }
        FXBaseDialog& Dialog;
    } runEnd{*this};
    BuildForm();
    ShowForm();
    // The window still exists here, so an override of AfterShow can read its controls. It is freed
    // when runEnd goes out of scope.
    AfterShow();
}

void FXBaseDialog::ResolveParent()
{
    FActualParent = FParent;
    if (FActualParent)
        return;
    // An explicit parent wins over the flags. GetParentActive in turn shuts out GetParentMain:
    // with both set and no active form, the dialog runs without a parent.
    if (FFlags.Contains(FXDialogFlag::GetParentActive))
        FActualParent = ActiveForm();
    else if (FFlags.Contains(FXDialogFlag::GetParentMain) && Platform::Application)
        FActualParent = Platform::Application->MainForm();
}

void FXBaseDialog::BuildForm()
{
    FForm = std::make_unique<FXDialogComponentForm>(*this, FActualParent);
    FXDialogComponentForm& form = *FForm;
    // Text boxes measure their text once they are on a window.
    form.HandleNeeded();
    form.SetCaption(FFormCaption);
    form.SetBackgroundColor(FXBackgroundColor::Content);
    Platform::TTitleBar& titleBar = form.CustomTitleBar();
    titleBar.SetShowIcon(FTitlebarIcon);
    titleBar.SetSystemHeight(false);
    titleBar.SetHeight(TitleBarHeight);
    form.SetBorderIcons(FTitlebarClose ? Platform::TBorderIcons{Platform::TBorderIcon::biSystemMenu}
                                       : Platform::TBorderIcons{});
    form.SetBorderStyle(Platform::TFormBorderStyle::bsSingle);
    form.SetAutoMoveParent(FFlags.Contains(FXDialogFlag::MoveParent));
    form.SetAutoSmoke(FFlags.Contains(FXDialogFlag::ParentSmoke));
    form.SetAutoCenter(FFlags.Contains(FXDialogFlag::ParentCenter));
    // ScreenCenter counts only while ParentCenter is off. ParentCenter is in the default flags, so
    // it has to be removed for ScreenCenter to work.
    if (!FFlags.Contains(FXDialogFlag::ParentCenter) && FFlags.Contains(FXDialogFlag::ScreenCenter))
        form.SetPosition(Platform::TPosition::poScreenCenter);

    const int titleBarHeight = form.GetTitlebarHeight();
    FActualClient = GetContentBounds();
    // The padding is added on both sides, with the title bar on top, because the title bar lies
    // inside the client area. For a content of 400 by 153, padding 20 and 5 and a title bar of 35,
    // the client area is 440 by 198.
    form.SetClientHeight(FActualClient.Height() + 2 * FActualClient.Top + titleBarHeight);
    form.SetClientWidth(FActualClient.Width() + 2 * FActualClient.Left);
    // Moves the content below the title bar and right by half the difference between outer and
    // client width. With no such difference and a title bar of 35, the default corner (20, 5)
    // becomes (20, 40).
    FActualContents = FActualClient.Offset((form.Width() - form.ClientWidth()) / 2, titleBarHeight);
    // FActualContents stays fixed for the run, while this copy shrinks from the top as controls
    // are placed.
    FUnusedContents = FActualContents;
}

TModalResult FXBaseDialog::ShowForm()
{
    return FForm->ShowModal();
}

void FXBaseDialog::FreeForm()
{
    FForm.reset();
}

// ---- FXButtonedDialog

void FXButtonedDialog::AddButton(const QString& Text, const QString& FontIcon, bool Highlighed, int Tag)
{
    FButtons.push_back({Text, FontIcon, Highlighed, Tag});
}

void FXButtonedDialog::RemoveButton(int Index)
{
    CheckButtonIndex(Index, FButtons.size());
    FButtons.erase(FButtons.begin() + Index);
}

FXDialogButtonInfo& FXButtonedDialog::ButtonAt(int Index)
{
    // An index outside the list throws instead of being clamped. The reference returned is valid
    // only until buttons are added or removed.
    CheckButtonIndex(Index, FButtons.size());
    return FButtons[static_cast<std::size_t>(Index)];
}

const FXDialogButtonInfo& FXButtonedDialog::ButtonAt(int Index) const
{
    CheckButtonIndex(Index, FButtons.size());
    return FButtons[static_cast<std::size_t>(Index)];
}

int FXButtonedDialog::ButtonWidthOf(const FXDialogButtonInfo& Button) const
{
    // With fixed sizing the caption is not measured, so a long one does not widen its button.
    if (!FButtonDynamicSizing)
        return FButtonWidth;
    TScratchCanvas scratch;
    Platform::TCanvas& canvas = scratch.Canvas();
    canvas.Font().SetName(ThemeManager->FormFont());
    canvas.Font().SetHeight(ThemeManager->FormFontHeight());
    canvas.Font().SetStyle({});
    // The configured width is the lower limit: a caption 60 wide needs 60 + 20 = 80 and still gets
    // 110, while one 120 wide gets 140.
    int width = canvas.TextWidth(Button.Text) + CaptionRoom;
    // With a glyph, its scaled height stands for its width. A caption 90 wide and a sample height
    // of 16 give 90 + 20 + 25 = 135.
    if (!Button.FontIcon.isEmpty())
        width = canvas.TextWidth(Button.Text) + static_cast<int>(std::lrint(canvas.TextHeight(GlyphSampleText) * GlyphScale))
            + GlyphCaptionRoom;
    return std::max(width, FButtonWidth);
}

int FXButtonedDialog::RowWidth() const
{
    // One gap follows each button and one more precedes the row, so two default buttons take 2 *
    // (110 + 10) + 10 = 250.
    if (!FButtonDynamicSizing)
        return static_cast<int>(FButtons.size()) * (FButtonWidth + FButtonSpacing) + FButtonSpacing;
    int width = 0;
    for (const FXDialogButtonInfo& button : FButtons)
        width += ButtonWidthOf(button) + FButtonSpacing;
    return width;
}

QSize FXButtonedDialog::GetBodySize() const
{
    // The body starts as wide as the button row, and FXHeaderedDialog begins wrapping its text at
    // that width.
    return {RowWidth(), 0};
}

// Widths compete and heights add up, since the body lies above the buttons. A default row is 35 +
// 2 * 10 = 55 high, so a body of 500 by 98 gives 500 by 153, and a body narrower than 400 still
// gives 400.
QSize FXButtonedDialog::GetContentSize() const
{
    QSize size = FXBaseDialog::GetContentSize();
    if (!FButtons.empty()) {
        size.setWidth(std::max(size.width(), RowWidth()));
        size.setHeight(std::max(size.height(), FButtonHeight + 2 * FButtonSpacing));
    }
    const QSize body = GetBodySize();
    size.setWidth(std::max(size.width(), body.width()));
    size.setHeight(size.height() + body.height());
    return size;
}

void FXButtonedDialog::BuildForm()
{
    // The base class creates FForm and sets its client size, and the lines below need both.
    FXBaseDialog::BuildForm();
    // Clears the previous run's answer, so closing the window without a button reports -1 when the
    // same dialog is run again.
    FClickedButton = -1;
    FXDialogComponentForm& form = *FForm;
    auto* strip = new FXPanel(&form);
    strip->SetBackgroundColor(FXBackgroundColor::Background);
    strip->SetParent(&form);
    // A new panel shows its parent's colour until it is given the theme's.
    strip->UpdateTheme(false);
    strip->SetAlign(Platform::TAlign::alBottom);
    // Has to match the height GetContentSize reserves for the buttons.
    strip->SetHeight(FButtonHeight + 2 * FButtonSpacing);
    // The right side gets no padding because each button brings its own right margin of the same
    // size.
    strip->Padding().SetBounds(FButtonSpacing, FButtonSpacing, 0, FButtonSpacing);
    // Centred buttons are aligned to the right and pushed in by half the free space: a client
    // width of 440 and a row of 250 give a right padding of 95.
    if (FButtonAlignment == FXLayout::Center)
        strip->Padding().SetRight((form.ClientWidth() - RowWidth()) / 2);
    // The keyboard starts at the default button, else at the first one.
    for (int i = 0; i < static_cast<int>(FButtons.size()); ++i) {
        Platform::TWinControl& button = AddButtonControl(*strip, i);
        if (i == FButtonDefault || i == 0)
            form.SetFirstFocus(&button);
    }
}

Platform::TWinControl& FXButtonedDialog::AddButtonControl(Platform::TWinControl& Strip, int Index)
{
    const FXDialogButtonInfo& info = FButtons[static_cast<std::size_t>(Index)];
    const bool fromLeft = FButtonAlignment == FXLayout::Beginning;
    // Buttons aligned to one side keep their order by position: each new one goes after the
    // earlier ones from that side.
    const int position = fromLeft ? Strip.Width() + Index : 0;
    auto* button = new FXButton(&Strip);
    button->SetText(info.Text);
    if (!info.FontIcon.isEmpty()) {
        button->Image().SetIconType(FXIconType::SegoeIcon);
        button->Image().SetSelectSegoe(info.FontIcon);
    }
    if (info.Highlight)
        button->SetButtonKind(FXButtonKind::Accent);
    button->SetDefault(Index == FButtonDefault);
    button->SetCancel(Index == FButtonCancel);
    button->MarginsFill().SetRight(FButtonSpacing);
    button->SetParent(&Strip);
    button->SetAlign(fromLeft ? Platform::TAlign::alLeft : Platform::TAlign::alRight);
    button->SetBounds(position, button->Top(), ButtonWidthOf(info), button->Height());
    // This is the button's index, not the caller's Tag from FXDialogButtonInfo. ButtonClick reads
    // it back, and ButtonClicked looks up the caller's value from it.
    button->SetTag(Index);
    button->OnClick = [this](Platform::TComponent* Sender) { ButtonClick(Sender); };
    // Every button has the same modal result, which only serves to end the modal run. Which button
    // was pressed is known from FClickedButton alone, so RunDialog can ignore what ShowForm
    // returns.
    button->SetModalResult(Platform::mrClose);
    return *button;
}

void FXButtonedDialog::ButtonClick(Platform::TComponent* Sender)
{
    ButtonClicked(static_cast<int>(Sender->Tag()));
}

void FXButtonedDialog::ButtonClicked(int Index)
{
    // Only the answer is recorded here. An override has to call this version, or the Execute
    // methods report that no button was pressed.
    FClickedButton = Index;
    FClickedButtonTag = ButtonAt(Index).Tag;
}

// ---- FXHeaderedDialog

FXHeaderedDialog::FXHeaderedDialog() : FTitleFont(std::make_unique<Platform::TFont>()), FTextFont(std::make_unique<Platform::TFont>())
{
    FTitleFont->SetName(QStringLiteral("Segoe UI Bold"));
    FTitleFont->SetSize(14);
    FTitleFont->SetColor(Platform::clBlack);
    FTextFont->SetName(QStringLiteral("Segoe UI"));
    FTextFont->SetSize(11);
    FTextFont->SetColor(Platform::clBlack);
}

FXHeaderedDialog::FXHeaderedDialog(TForm* AParent) : FXHeaderedDialog()
{
    SetParent(AParent);
}

FXHeaderedDialog::~FXHeaderedDialog() = default;

// Adds up the same blocks in the same order as BuildForm places them: title, gap, text, gap. A
// title 25 high and a text 40 high give 25 + 8 + 40 + 25 = 98. The font, title and text must
// therefore be set before the run.
QSize FXHeaderedDialog::GetBodySize() const
{
    QSize size = FXButtonedDialog::GetBodySize();
    // Without title and text there is no body, not even the gap below it. BuildForm makes the same
    // test.
    if (FTitle.isEmpty() && FText.isEmpty())
        return size;
    TScratchCanvas scratch;
    Platform::TCanvas& canvas = scratch.Canvas();
    if (!FTitle.isEmpty()) {
        canvas.Font().Assign(*FTitleFont);
        size.rheight() += canvas.TextHeight(SampleText) + TitleGap;
        // The title is measured as one line and is not wrapped. It can widen the body, but not
        // beyond MaxContentWidth.
        const int titleWidth = canvas.TextWidth(FTitle);
        if (titleWidth > size.width())
            size.setWidth(std::min(titleWidth, MaxContentWidth));
    }
    if (!FText.isEmpty()) {
        canvas.Font().Assign(*FTextFont);
        const int lineHeight = canvas.TextHeight(SampleText);
        int width = size.width();
        // Traced with a line height of 20 and a start width of 130: three lines make 60, more than
        // 130 / 3 cut to 43, so the width grows to 180. If two lines are enough there, 40 is
        // within 60 and the loop ends.
        while (width < MaxContentWidth
               && LineCount(canvas, FText, width) * lineHeight > Trunc(static_cast<double>(width) / TextToWidthRatio))
            width += WidthStep;
        // The last step can overshoot, for example from 980 to 1030, and is cut back to 1000. When
        // the loop did not run, the width stays as it was, even if a long button row already made
        // it larger than the limit.
        if (width != size.width())
            size.setWidth(std::min(width, MaxContentWidth));
        // The text is laid out at the width the dialog gets, so its lines are counted there.
        size.rheight() += LineCount(canvas, FText, std::min(width, MaxContentWidth)) * lineHeight;
    }
    size.rheight() += BodyGap;
    return size;
}

void FXHeaderedDialog::BuildForm()
{
    FXButtonedDialog::BuildForm();
    if (FTitle.isEmpty() && FText.isEmpty())
        return;
    FXDialogComponentForm& form = *FForm;
    if (!FTitle.isEmpty()) {
        auto* title = new FXTextBox(&form);
        title->TextFont().Assign(*FTitleFont);
        title->SetText(FTitle);
        title->SetParent(&form);
        // The title keeps its own width and height, and only its position is set.
        title->SetBounds(FUnusedContents.Left, FUnusedContents.Top, title->Width(), title->Height());
        FUnusedContents.Top += title->Height() + TitleGap;
    }
    if (!FText.isEmpty()) {
        auto* text = new FXTextBox(&form);
        text->TextFont().Assign(*FTextFont);
        text->SetText(FText);
        text->SetWordWrap(true);
        text->SetParent(&form);
        // The text takes the full content width, and its height is read again afterwards to find
        // where the free area now starts.
        text->SetBounds(FUnusedContents.Left, FUnusedContents.Top, FUnusedContents.Width(), text->Height());
        FUnusedContents.Top += text->Height();
    }
    FUnusedContents.Top += BodyGap;
}

// ---- FXModalDialog

TModalResult FXModalDialog::Execute()
{
    // The list is rebuilt from FMessageButtons for each run. Without this a second Execute would
    // show the buttons twice, and it also means that buttons added by hand are dropped.
    ClearButtons();
    const std::optional<TMsgDlgBtn> highlighted = HighlightedButton(FMessageButtons);
    for (int ordinal = 0; ordinal < static_cast<int>(FButtonLabels.size()); ++ordinal) {
        const auto button = static_cast<TMsgDlgBtn>(ordinal);
        // Buttons appear in ordinal order, whatever order the set was written in. The ordinal
        // travels as the Tag, which leads back to the modal result.
        if (FMessageButtons.Contains(button))
            AddButton(FButtonLabels[static_cast<std::size_t>(ordinal)], QString(), button == highlighted, ordinal);
    }
    RunDialog();
    // The index must be tested first, because the tag is not reset between runs and may still hold
    // an older answer. For OK and Cancel, pressing Cancel gives index 1 and tag 3, and entry 3 of
    // the result table is mrCancel.
    return ClickedButton() == -1 ? Platform::mrNone : ButtonModalResult(ClickedButtonTag());
}

// ---- FXIconDialog

int FXIconDialog::Execute()
{
    RunDialog();
    return ClickedButton();
}

QSize FXIconDialog::GetBodySize() const
{
    QSize size = FXHeaderedDialog::GetBodySize();
    if (FKind != FXDialogKind::None) {
        // The icon and its gap take 50 + 10 = 60 from the width by default. They also set the
        // least height, so a dialog with neither title nor text still has room for the icon.
        size.rwidth() += FIconSize + IconGap;
        size.setHeight(std::max(size.height(), FIconSize + IconGap));
    }
    return size;
}

TRect FXIconDialog::GetContentBounds() const
{
    const TRect bounds = FXHeaderedDialog::GetContentBounds();
    // The rectangle moves right without changing its width. The base class asks for it while
    // building, so title and text are already placed beside the icon's column. By default the left
    // edge goes from 20 to 80.
    return FKind == FXDialogKind::None ? bounds : bounds.Offset(FIconSize + IconGap, 0);
}

void FXIconDialog::BuildForm()
{
    FXHeaderedDialog::BuildForm();
    if (FKind == FXDialogKind::None)
        return;
    auto* icon = new FXStandardIcon(FForm.get());
    icon->SetSelectedIcon(IconOfKind(FKind));
    icon->SetParent(FForm.get());
    // The icon goes into the column opened by GetContentBounds: with the content at 80 it spans 20
    // to 70, leaving the gap of 10. The top comes from FActualContents because FUnusedContents has
    // already moved below the title and text.
    icon->SetBounds(FActualContents.Left - FIconSize - IconGap, FActualContents.Top, FIconSize, FIconSize);
}

namespace {

// Presents the dialog window to assistive tools through Qt's accessibility interface. FHeadered is
// null when the dialog has no title and text of its own kind, and name and description then come
// from the base class.
class FXDialogAccessible : public Platform::TAccessibleControl {
public:
    explicit FXDialogAccessible(FXDialogComponentForm& Form)
        : TAccessibleControl(Form, QAccessible::Dialog), FHeadered(dynamic_cast<const FXHeaderedDialog*>(&Form.Dialog()))
    {
    }

    QString text(QAccessible::Text Type) const override
    {
        if (Type == QAccessible::Description && FHeadered && Control())
            return Platform::SpokenText(FHeadered->Text());
        return TAccessibleControl::text(Type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleControl::state();
        // The window is shown with ShowModal, so it is reported as modal whatever the base class
        // says.
        state.modal = true;
        return state;
    }

protected:
    QString ShownText() const override
    {
        return FHeadered && !FHeadered->Title().isEmpty() ? FHeadered->Title() : TAccessibleControl::ShownText();
    }

private:
    const FXHeaderedDialog* FHeadered;
};

} // namespace

QAccessibleInterface* FXDialogComponentForm::CreateAccessible()
{
    return new FXDialogAccessible(*this);
}

} // namespace Vantrel
