#pragma once

#include "Graphics.h"
#include "Timer.h"
#include "Vantrel.Classes.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <memory>

/// The framework's check box: a box glyph of the icon font, a caption and an optional extra icon.
namespace Vantrel {

/// A check box with the states Checked, Unchecked and, when AllowGrayed, Grayed reachable by
/// clicking. The box takes the accent colour, brighter when hovered and darker when pressed; going
/// from unchecked to checked draws the mark as two growing strokes over twenty timer ticks.
class FXCheckBox : public FXWindowsControl {
public:
    explicit FXCheckBox(TComponent* AOwner);
    ~FXCheckBox() override;

    QString ClassName() const override { return QStringLiteral("FXCheckBox"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A check box named by its caption, checked or mixed (Grayed), toggled as a click toggles it.
    QAccessibleInterface* CreateAccessible() override;
    TColor Background() const override { return FDrawColors->BackGround(); }

    FXCheckBoxState State() const { return FState; }
    void SetState(FXCheckBoxState Value);
    /// Grayed reads as checked.
    bool Checked() const { return FState != FXCheckBoxState::Unchecked; }
    void SetChecked(bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    /// Switched off while Grayed, the state becomes Unchecked without an event or animation.
    void SetAllowGrayed(bool Value);
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    int TextSpacing() const { return FTextSpacing; }
    void SetTextSpacing(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    float ImageScale() const { return FImageScale; }
    void SetImageScale(float Value);
    FXDrawLayout Layout() const { return FLayout; }
    void SetLayout(FXDrawLayout Value);
    FXIconSelect& Image() { return *FImage; }
    /// Copies the selection into the control's own.
    void SetImage(const FXIconSelect& Value);
    Platform::TFont& IconFont() { return *FIconFont; }
    void SetIconFont(const Platform::TFont& Value) { FIconFont->Assign(Value); }
    FXColorSets& CustomColors() { return *FCustomColors; }
    bool AutomaticCursorPointer() const { return FAutomaticMouseCursor; }
    void SetAutomaticCursorPointer(bool Value) { FAutomaticMouseCursor = Value; }
    bool AnimationEnabled() const { return FAnimationEnabled; }
    void SetAnimationEnabled(bool Value) { FAnimationEnabled = Value; }

    /// The check mark's progress, 0..100.
    int AnimationStatus() const { return FAnimationStatus; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXSingleColorStateSet& IconAccentColors() const { return *FIconAccentColors; }
    TRect IconRect() const { return FIconRect; }
    TRect TextRect() const { return FTextRect; }
    TRect ImageRect() const { return FImageRect; }
    FXLayout TextLayout() const { return FTextLayout; }

    /// Scales the glyph font, the spacing, the icon scale, the caption font, margins and padding.
    void ScaleChanged(float Scaling);

    /// The user's toggle: Checked -> Grayed (when allowed) -> Unchecked -> Checked; OnChange after.
    void Toggle();

    /// After a user toggle.
    Platform::TNotifyEvent OnChange;
    /// After every state change.
    Platform::TNotifyEvent OnChangeValue;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void Click() override;
    void KeyPress(QChar& Key) override;
    void MouseMove(Platform::TShiftState Shift, int X, int Y) override;

private:
    void AnimationTick();
    void PaintBox(Platform::TCanvas& Canvas, TColor Accent);
    void PaintCheckMark(Platform::TCanvas& Canvas);

    TRect FIconRect;
    TRect FTextRect;
    TRect FImageRect;
    std::unique_ptr<Platform::TFont> FIconFont;
    bool FAllowGrayed = false;
    FXCheckBoxState FState = FXCheckBoxState::Unchecked;
    int FTextSpacing = 6;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXSingleColorStateSet> FIconAccentColors;
    QString FText = QStringLiteral("Checkbox");
    bool FAutomaticMouseCursor = false;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    bool FWordWrap = true;
    bool FAnimationEnabled = true;
    int FAnimationStatus = 0;
    std::unique_ptr<Platform::TTimer> FAnimateTimer;
    std::unique_ptr<FXIconSelect> FImage;
    float FImageScale = 1.5f;
    FXDrawLayout FLayout = FXDrawLayout::Left;
    FXLayout FTextLayout = FXLayout::Beginning;
};

} // namespace Vantrel
