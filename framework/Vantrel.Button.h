#pragma once

#include "Form.h"
#include "Timer.h"
#include "Vantrel.Animations.h"
#include "Vantrel.Classes.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <functional>
#include <memory>

/// The framework's push button.
namespace Vantrel {

/// Asked before a click hands the button's ModalResult to its form; clearing SendModal keeps the
/// form's result as it is.
using FXBeforeModalResult = std::function<void(TComponent* Sender, bool& SendModal)>;

/// A buffered push button: a rounded body, a caption, an optional icon and, for the drop-down kind,
/// an arrow. Its colours for None, Hover and Press come from the theme per kind (or from custom
/// colour sets); a state change cross-fades from the old colours to the new on a short worker.
///
/// A click (mouse, Enter or Space) runs, in order: the toggle kinds flip Checked and fire OnCheck;
/// the drop-down kind opens DropDown under the button and fires OnDropDown; the link kind opens
/// HyperLinkURL (web and mail addresses only) and fires OnOpenLink; AutoStateToggle switches the
/// state look (StateText, StateImage) on; the form gets ModalResult unless OnBeforeModalResult
/// clears SendModal; then OnClick. With RepeatWhenPressed a held button clicks after 500 ms and
/// then every 50 ms until it is released.
class FXCustomButton : public FXWindowsControl {
public:
    explicit FXCustomButton(TComponent* AOwner);
    ~FXCustomButton() override;

    QString ClassName() const override { return QStringLiteral("FXCustomButton"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A push button (a toggle with its checked state, a menu button, a link) named by its caption,
    /// pressed as a click presses it.
    QAccessibleInterface* CreateAccessible() override;
    /// The resolved background colour.
    TColor Background() const override;

    /// The Tag of the first checked button among the parent's controls (this one included), else
    /// this button's own Tag: the choice of a group of toggle buttons.
    std::intptr_t GetCheckedTag() const;

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    FXColorStateSets& CustomButtonColors() { return *FCustomButtonColors; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    /// Only read when an icon is shown; without one the caption always wraps.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    /// The width and height of each corner arc of the body.
    int Roundness() const { return FRoundNess; }
    void SetRoundness(int Value);
    bool Animation() const { return FAnimation; }
    void SetAnimation(bool Value) { FAnimation = Value; }
    FXDetailType Detail() const { return FDetail; }
    void SetDetail(FXDetailType Value);
    double LineWidth() const { return FLineWidth; }
    void SetLineWidth(double Value);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    FXIconSelect& Image() { return *FImage; }
    void SetImage(const FXIconSelect& Value);
    double ImageScale() const { return FImageScale; }
    void SetImageScale(double Value);
    FXDrawLayout ImageLayout() const { return FImageLayout; }
    void SetImageLayout(FXDrawLayout Value);
    FXLayout LayoutHorizontal() const { return FHorizLayout; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const { return FVertLayout; }
    void SetLayoutVertical(FXLayout Value);
    FXButtonKind ButtonKind() const { return FButtonKind; }
    void SetButtonKind(FXButtonKind Value);
    bool AutomaticCursorPointer() const { return FAutomaticMouseCursor; }
    void SetAutomaticCursorPointer(bool Value) { FAutomaticMouseCursor = Value; }
    const QString& HyperLinkURL() const { return FHyperLinkURL; }
    void SetHyperLinkURL(const QString& Value) { FHyperLinkURL = Value; }
    /// The menu the drop-down kind opens; referenced, cleared when the menu goes.
    TComponent* DropDown() const { return FDropDown; }
    void SetDropDown(TComponent* Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    bool RepeatWhenPressed() const { return FRepeatWhenPressed; }
    void SetRepeatWhenPressed(bool Value) { FRepeatWhenPressed = Value; }
    bool AutomaticCheck() const { return FAutomaticCheck; }
    void SetAutomaticCheck(bool Value) { FAutomaticCheck = Value; }
    const QString& StateText() const { return FStateText; }
    void SetStateText(const QString& Value);
    FXIconSelect& StateImage() { return *FStateImage; }
    void SetStateImage(const FXIconSelect& Value);
    /// The state look: StateText and StateImage instead of Text and Image. Switched on, it goes off
    /// by itself after StateDuration ms; switching it on again restarts that time.
    bool StateEnabled() const { return FStateEnabled; }
    void SetStateEnabled(bool Value);
    /// 0: the state look stays until switched off.
    int StateDuration() const { return FStateDuration; }
    void SetStateDuration(int Value);
    bool AutoStateToggle() const { return FAutoStateToggle; }
    void SetAutoStateToggle(bool Value) { FAutoStateToggle = Value; }
    /// Stored for the form's keyboard handling; the button itself does not read them.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    Platform::TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(Platform::TModalResult Value) { FModalResult = Value; }

    /// Scales the line and border widths, the margin, the caption font, margins and padding.
    void ScaleChanged(float Scaling);

    // The resolved look, for the form and the tests.
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXColorStateSet& ButtonColors() const { return *FButtonColors; }
    double BorderWidth() const { return FBorderWidth; }
    TRect CaptionRect() const { return FCaptionRect; }
    TRect IndicatorRect() const { return FIndicatorRect; }
    TRect ImageRect() const { return FImageRect; }
    TRect TheTextRect() const { return FTheTextRect; }
    FXTextFlags TextDrawFlags() const { return FTextDrawFlags; }
    bool AnimationRunning() const { return FAnimationRunning; }
    int AnimPos() const { return FAnimPos; }
    int ArrowOffset() const { return FArrowOffset; }

    Platform::TNotifyEvent OnCheck;
    Platform::TNotifyEvent OnOpenLink;
    Platform::TNotifyEvent OnDropDown;
    FXBeforeModalResult OnBeforeModalResult;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void InteractionStateChanged(FXControlState AState) override;
    void KeyDown(std::uint16_t& Key, Platform::TShiftState Shift) override;
    void KeyUp(std::uint16_t& Key, Platform::TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void Click() override;
    void MouseUp(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* component, Platform::TOperation operation) override;

private:
    /// The kind whose colours apply: a toggle kind looks like Accent when checked.
    FXButtonKind EffectiveKind() const;
    void LoadThemeButtonColors();
    void ApplyDisabledLook();
    friend class FXButtonAccessible;

    /// The caption and icon shown: the state ones while the state look is on.
    const QString& DisplayedText() const { return FStateEnabled ? FStateText : FText; }
    const FXIconSelect& DisplayedImage() const { return FStateEnabled ? *FStateImage : *FImage; }
    int CaptionTextHeight();
    void LayoutBesideIcon(int Side, int TextWidth);
    void LayoutAboveOrBelowIcon(int Side, int TextWidth, int TextHeight);
    void PaintBody(Platform::TCanvas& Canvas, TColor Fill);
    void PaintDropDownArrow(Platform::TCanvas& Canvas, TColor Ink);
    void StartFade();
    void FadeStep();
    void AutoRepeatTick();
    void OpenHyperLink();

    TRect FDrawRect;
    TRect FMainRect;
    TRect FCaptionRect;
    TRect FIndicatorRect;
    TRect FImageRect;
    TRect FTheTextRect;
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXColorStateSets> FCustomButtonColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorStateSet> FButtonColors;
    QString FText = QStringLiteral("Button");
    bool FChecked = false;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    double FImageScale = 1.25;
    FXDrawLayout FImageLayout = FXDrawLayout::Left;
    FXLayout FVertLayout = FXLayout::Center;
    FXLayout FHorizLayout = FXLayout::Center;
    bool FAutomaticMouseCursor = true;
    bool FCancel = false;
    bool FDefault = false;
    FXButtonKind FButtonKind = FXButtonKind::Normal;
    FXTextFlags FTextDrawFlags;
    int FRoundNess = 10;
    double FBorderWidth = 0;
    QString FHyperLinkURL;
    TComponent* FDropDown = nullptr;
    int FMargin = 0;
    QString FStateText;
    std::unique_ptr<FXIconSelect> FStateImage;
    bool FStateEnabled = false;
    int FStateDuration = 1000;
    std::unique_ptr<Platform::TTimer> FAutoStopState;
    bool FAutoStateToggle = false;
    bool FAnimationRunning = false;
    int FAnimPos = 0;
    std::unique_ptr<Platform::TTimer> FAutoRepeat;
    bool FRepeatWhenPressed = false;
    Platform::TModalResult FModalResult = Platform::mrNone;
    bool FAnimation = true;
    double FLineWidth = 3.0;
    FXDetailType FDetail = FXDetailType::None;
    bool FShowText = true;
    int FArrowOffset = 0;
    float FMaxArrowOffset = 0;
    bool FAutomaticCheck = true;
    /// The running or last finished fade; owned so that destroying the button stops it first.
    std::unique_ptr<TIntAni> FFade;
};

/// The button with every property published by name.
class FXButton : public FXCustomButton {
public:
    using FXCustomButton::FXCustomButton;

    QString ClassName() const override { return QStringLiteral("FXButton"); }
    const Platform::TPropertyList& PublishedProperties() const override;
};

} // namespace Vantrel
