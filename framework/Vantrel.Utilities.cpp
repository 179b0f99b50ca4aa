/*
 * Derives the framework's colours by integer arithmetic on single channels and reads the desktop's
 * dark setting and accent from the user's settings. The lightness average drives both the contrast
 * choice and the direction of the title bar shifts, each with its own threshold. Colours hold red
 * in the lowest byte, and system colours are resolved only where a function does so itself.
 */
#include "Vantrel.Utilities.h"

#include "Qor.Registry.h"
#include "Qor.Visual.Chart.h"
#include "Qor.Windows.h"

#include <algorithm>

namespace Vantrel {

namespace {

using Platform::GetBValue;
using Platform::GetGValue;
using Platform::GetRValue;
using Platform::RGB;

const QString AccentKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\DWM\\");
const QString AccentValue = QStringLiteral("AccentColor");
constexpr TColor DefaultSystemAccent = 0xD77800;
constexpr int LighterAccentShift = 50;
/// The accent is stored as 0xAABBGGRR; only the colour bytes count, so a translucent value
/// never reads as a system colour.
constexpr std::uint32_t AccentColorBytes = 0x00FFFFFF;
constexpr int DarkColorLightness = 150;
constexpr TColor LightContrastBackground = 0xF3F3F3;
constexpr TColor DarkContrastBackground = 0x202020;

// Separate from DarkColorLightness: a grey of 120 counts as dark for ContrastBackground but as
// light for the title bar shifts.
constexpr int LightColorLightness = 100;
constexpr int TitleBarShift = 30;

/// Away from the colour's lightness: darker for a light colour, lighter for a dark one.
int ShiftAwayFrom(TColor color)
{
    return ColorLightness(color) >= LightColorLightness ? -TitleBarShift : TitleBarShift;
}

int BlendChannel(int a, int b, int k)
{
    // Multiplying before dividing keeps the fraction until the end: from 200 to 100 with k = 128,
    // -12800 / 255 gives -50 and the result is 150.
    return std::clamp(a + (b - a) * k / 255, 0, 255);
}

} // namespace

TColor ShiftColor(TColor C, int N)
{
    return Qor::ShiftColor(Platform::ColorToRGB(C), N);
}

TColor BlendColors(TColor A, TColor B, std::uint8_t K)
{
    return RGB(BlendChannel(GetRValue(A), GetRValue(B), K), BlendChannel(GetGValue(A), GetGValue(B), K),
               BlendChannel(GetBValue(A), GetBValue(B), K));
}

TColor GreyColor(TColor C)
{
    const TColor rgb = Platform::ColorToRGB(C);
    const int grey = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
    return RGB(grey, grey, grey);
}

int ColorLightness(TColor C)
{
    return (GetRValue(C) + GetGValue(C) + GetBValue(C)) / 3;
}

TColor ContrastBackground(TColor C)
{
    return ColorLightness(C) <= DarkColorLightness ? LightContrastBackground : DarkContrastBackground;
}

// Reverses the channel order, since red is the lowest byte of C but the third byte of the result:
// 0xD77800 with Alpha 255 becomes 0xFF0078D7.
std::uint32_t ColorToArgb(TColor C, std::uint8_t Alpha)
{
    return (static_cast<std::uint32_t>(Alpha) << 24) | (static_cast<std::uint32_t>(GetRValue(C)) << 16)
        | (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}

FXTitleBarColors TitleBarColors(TColor Back, TColor Fore)
{
    // For a Back of 0x202020 (lightness 32) pressed is +30, giving channels of 62; for a white
    // Fore faded is -30, giving 225.
    const int pressed = ShiftAwayFrom(Back);
    const int faded = ShiftAwayFrom(Fore);
    const int hover = faded / 2;
    FXTitleBarColors colors;
    colors.Background = colors.InactiveBackground = colors.ButtonBackground = colors.ButtonInactiveBackground = Back;
    colors.ButtonHoverBackground = ShiftColor(Back, hover);
    colors.ButtonPressedBackground = ShiftColor(Back, pressed);
    colors.Foreground = colors.ButtonForeground = Fore;
    colors.ButtonHoverForeground = ShiftColor(Fore, hover);
    colors.InactiveForeground = colors.ButtonInactiveForeground = colors.ButtonPressedForeground =
        ShiftColor(Fore, faded);
    return colors;
}

bool IsAppsDarkTheme()
{
    bool notLight = false;
    // The flag counts only when the query succeeds, so a missing setting reads as light.
    return Qor::QueryPersonalizeValue(QStringLiteral("AppsUseLightTheme"), notLight) && notLight;
}

TColor GetSystemAccentColor(bool Lighter)
{
    TColor accent = DefaultSystemAccent;
    Qor::TWinRegistry registry;
    if (registry.GetValueExists(AccentKey, AccentValue))
        accent = static_cast<std::uint32_t>(registry.GetIntValue(AccentKey, AccentValue)) & AccentColorBytes;
    // Channels clamp separately, so lightening can alter the hue: 0xD77800 becomes 0xFFAA32, its
    // blue stopping at 255 instead of 265.
    return Lighter ? ShiftColor(accent, LighterAccentShift) : accent;
}

} // namespace Vantrel
