#pragma once

#include "Color.h"

#include <cstdint>

/// The framework's colour arithmetic and the readers of the desktop's theme settings.
namespace Vantrel {

using Platform::TColor;

/// The colour (system colours resolved) with N added to each channel, each clamped to 0..255.
TColor ShiftColor(TColor C, int N);
/// Per channel A + (B - A) * K / 255, truncated toward zero: K = 0 gives A, 255 gives B.
/// The inputs are taken as stored, not resolved.
TColor BlendColors(TColor A, TColor B, std::uint8_t K);
/// The channel average as a grey (system colours resolved).
TColor GreyColor(TColor C);
/// The channel average 0..255 of the colour's three low bytes as stored.
int ColorLightness(TColor C);
/// A light background for a dark colour and a dark one for a light colour.
TColor ContrastBackground(TColor C);
/// The 0xAARRGGBB value the painter's colour takes, with Alpha in the top byte.
std::uint32_t ColorToArgb(TColor C, std::uint8_t Alpha = 255);

/// The colours of a form's custom title bar and its caption buttons.
struct FXTitleBarColors {
    TColor Background = 0;
    TColor InactiveBackground = 0;
    TColor ButtonBackground = 0;
    TColor ButtonInactiveBackground = 0;
    TColor ButtonHoverBackground = 0;
    TColor ButtonPressedBackground = 0;
    TColor Foreground = 0;
    TColor ButtonForeground = 0;
    TColor ButtonHoverForeground = 0;
    TColor InactiveForeground = 0;
    TColor ButtonInactiveForeground = 0;
    TColor ButtonPressedForeground = 0;

    bool operator==(const FXTitleBarColors&) const = default;
};
/// A title bar in Back with text in Fore: hovered buttons move half as far from Back as pressed ones,
/// inactive and pressed text moves away from Fore; darker for light colours, lighter for dark ones.
FXTitleBarColors TitleBarColors(TColor Back, TColor Fore);

/// Apps use the dark theme: the user's "AppsUseLightTheme" exists and is not 1. Missing means light.
bool IsAppsDarkTheme();
/// The user's accent colour without its alpha byte (0xD77800 when none is stored); with Lighter,
/// 50 lighter per channel.
TColor GetSystemAccentColor(bool Lighter);

} // namespace Vantrel
