#pragma once

#include "Color.h"
#include "Persistent.h"

#include <functional>

namespace Platform {

class TCustomTitleBarPanel;

/// The colours of a title bar and its caption buttons in one state of the window.
struct TTitleBarPalette {
    TColor Background = clWhite;
    TColor Foreground = clBlack;
    TColor ButtonBackground = clWhite;
    TColor ButtonForeground = clBlack;
    TColor ButtonHoverBackground = clWhite;
    TColor ButtonHoverForeground = clBlack;
    TColor ButtonPressedBackground = clWhite;
    TColor ButtonPressedForeground = clBlack;
};

/// A form's own title bar. While it is Enabled and has a Control (a title bar panel), the form's window
/// has no frame of the window system: the panel is laid over the top Height pixels of the form and draws
/// the caption and the caption buttons, and dragging it moves the window.
///
/// With SystemHeight the bar takes the platform's standard height; with SystemColors (or, for the
/// caption buttons, SystemButtons) it takes the desktop palette's colours instead of the ones set here.
class TTitleBar : public TPersistent {
public:
    static constexpr int StandardHeight = 32;

    QString ClassName() const override { return QStringLiteral("TTitleBar"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    /// The bar's height in pixels: the standard one while SystemHeight.
    int Height() const { return FSystemHeight ? StandardHeight : FHeight; }
    void SetHeight(int value);
    bool SystemHeight() const { return FSystemHeight; }
    void SetSystemHeight(bool value);
    bool SystemColors() const { return FSystemColors; }
    void SetSystemColors(bool value);
    bool SystemButtons() const { return FSystemButtons; }
    void SetSystemButtons(bool value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool value);
    /// The panel that shows the bar (not owned; the form owns its controls).
    TCustomTitleBarPanel* Control() const { return FControl; }
    void SetControl(TCustomTitleBarPanel* value);

    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value) { SetColorField(FBackgroundColor, value); }
    TColor ForegroundColor() const { return FForegroundColor; }
    void SetForegroundColor(TColor value) { SetColorField(FForegroundColor, value); }
    TColor InactiveBackgroundColor() const { return FInactiveBackgroundColor; }
    void SetInactiveBackgroundColor(TColor value) { SetColorField(FInactiveBackgroundColor, value); }
    TColor InactiveForegroundColor() const { return FInactiveForegroundColor; }
    void SetInactiveForegroundColor(TColor value) { SetColorField(FInactiveForegroundColor, value); }
    TColor ButtonBackgroundColor() const { return FButtonBackgroundColor; }
    void SetButtonBackgroundColor(TColor value) { SetColorField(FButtonBackgroundColor, value); }
    TColor ButtonForegroundColor() const { return FButtonForegroundColor; }
    void SetButtonForegroundColor(TColor value) { SetColorField(FButtonForegroundColor, value); }
    TColor ButtonHoverBackgroundColor() const { return FButtonHoverBackgroundColor; }
    void SetButtonHoverBackgroundColor(TColor value) { SetColorField(FButtonHoverBackgroundColor, value); }
    TColor ButtonHoverForegroundColor() const { return FButtonHoverForegroundColor; }
    void SetButtonHoverForegroundColor(TColor value) { SetColorField(FButtonHoverForegroundColor, value); }
    TColor ButtonPressedBackgroundColor() const { return FButtonPressedBackgroundColor; }
    void SetButtonPressedBackgroundColor(TColor value) { SetColorField(FButtonPressedBackgroundColor, value); }
    TColor ButtonPressedForegroundColor() const { return FButtonPressedForegroundColor; }
    void SetButtonPressedForegroundColor(TColor value) { SetColorField(FButtonPressedForegroundColor, value); }
    TColor ButtonInactiveBackgroundColor() const { return FButtonInactiveBackgroundColor; }
    void SetButtonInactiveBackgroundColor(TColor value) { SetColorField(FButtonInactiveBackgroundColor, value); }
    TColor ButtonInactiveForegroundColor() const { return FButtonInactiveForegroundColor; }
    void SetButtonInactiveForegroundColor(TColor value) { SetColorField(FButtonInactiveForegroundColor, value); }

    /// The colours the bar shows with, for an active or inactive window, resolved to plain colours.
    TTitleBarPalette Palette(bool active) const;

    /// The owning form relays every change to its window.
    std::function<void()> OnChange;

private:
    void SetColorField(TColor& field, TColor value);
    void Changed();

    bool FEnabled = false;
    int FHeight = StandardHeight;
    bool FSystemHeight = true;
    bool FSystemColors = true;
    bool FSystemButtons = true;
    bool FShowCaption = true;
    bool FShowIcon = true;
    TCustomTitleBarPanel* FControl = nullptr;
    TColor FBackgroundColor = clWhite;
    TColor FForegroundColor = clBlack;
    TColor FInactiveBackgroundColor = clWhite;
    TColor FInactiveForegroundColor = clGray;
    TColor FButtonBackgroundColor = clWhite;
    TColor FButtonForegroundColor = clBlack;
    TColor FButtonHoverBackgroundColor = RGB(229, 229, 229);
    TColor FButtonHoverForegroundColor = clBlack;
    TColor FButtonPressedBackgroundColor = RGB(204, 204, 204);
    TColor FButtonPressedForegroundColor = clBlack;
    TColor FButtonInactiveBackgroundColor = clWhite;
    TColor FButtonInactiveForegroundColor = clGray;
};

} // namespace Platform
