#pragma once

#include "CustomControl.h"
#include "HintWindow.h"

/// The framework's hint windows: a rounded outline around word-wrapped text, in the light or dark
/// tooltip colours of the theme manager.
namespace Vantrel {

/// Inner space between the outline and the text.
inline constexpr int TooltipHorizontalPadding = 7;
inline constexpr int TooltipVerticalPadding = 5;

/// A borderless top-level hint window. CalcHintRect gives the size a hint needs; ActivateHint shows
/// one at a place on the screen. Framework forms install the light or dark one as the application's
/// hint window class.
class FXCustomTooltip : public Platform::TCustomControl, public Platform::THintWindow {
public:
    explicit FXCustomTooltip(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXCustomTooltip"); }

    bool ShowShadow() const { return FShowShadow; }
    /// Takes effect when the window is next created.
    void SetShowShadow(bool Value) { FShowShadow = Value; }
    std::uint8_t BorderThickness() const { return FBorderThickness; }
    void SetBorderThickness(std::uint8_t Value);
    Platform::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(Platform::TColor Value);
    Platform::TColor BackColor() const { return FBackColor; }
    void SetBackColor(Platform::TColor Value);

    /// The rectangle at (0, 0) that shows AHint wrapped at MaxWidth inside the outline and padding.
    Platform::TRect CalcHintRect(int MaxWidth, const QString& AHint) override;
    /// Shows AHint in Rect (screen coordinates).
    void ActivateHint(const Platform::TRect& Rect, const QString& AHint) override;
    void ReleaseHint() override { Hide(); }

protected:
    void CreateWnd() override;
    void Paint() override;

private:
    bool FShowShadow = true;
    std::uint8_t FBorderThickness = 2;
    Platform::TColor FBorderColor = Platform::clBlack;
    Platform::TColor FBackColor = Platform::clWhite;
};

/// The hint window of the light theme.
class FXLightTooltip : public FXCustomTooltip {
public:
    explicit FXLightTooltip(Platform::TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("FXLightTooltip"); }
    void ApplyColor();
};

/// The hint window of the dark theme.
class FXDarkTooltip : public FXCustomTooltip {
public:
    explicit FXDarkTooltip(Platform::TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("FXDarkTooltip"); }
    void ApplyColor();
};

} // namespace Vantrel
