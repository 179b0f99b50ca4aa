/*
 * Checks the colour arithmetic, the readers of the desktop's theme and accent, and the shades
 * derived for a title bar. Most tests are tables of inputs and expected values; the reader tests
 * write their input through ThemeSettings into a fresh TRegistrySandbox for each row before they
 * call the reader.
 */
#include "Vantrel.Utilities.h"

#include "../RegistrySandbox.h"
#include "ThemeSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Vantrel::TColor;

TEST(VantrelColorArithmetic, ShiftBlendGreyLightnessContrast)
{
    struct Case {
        const char* what;
        TColor result;
        TColor expected;
    };
    // Channels are handled one by one with no carry: 0xF0 + 30 = 270 stops at 0xFF while 0x0A
    // becomes 0x28 and 0x80 becomes 0x9E. Grey and lightness are plain averages rounded down: (10
    // + 20 + 32) / 3 gives 20, or 0x14, and (0 + 99 + 177) / 3 gives 92, without the top byte. The
    // contrast limit lies between 150 (0x96) and 151 (0x97).
    const Case cases[] = {
        {"shift adds to every channel", Vantrel::ShiftColor(0x0063B1, 50), 0x3295E3},
        {"shift clamps at 255 and at 0", Vantrel::ShiftColor(0xF00A80, 30), 0xFF289E},
        {"a negative shift clamps at 0", Vantrel::ShiftColor(0x10FF05, -20), 0x00EB00},
        {"blend with 0 is the first colour", Vantrel::BlendColors(0x102030, 0xF0E0D0, 0), 0x102030},
        {"blend with 255 is the second colour", Vantrel::BlendColors(0x102030, 0xF0E0D0, 255), 0xF0E0D0},
        // 0x80 + (0x00 - 0x80) * 100 / 255 = 128 - 50.19 -> 78 (toward the first colour).
        {"blend toward a darker colour rounds toward the first", Vantrel::BlendColors(0x808080, 0, 100), 0x4E4E4E},
        {"blend toward a lighter colour rounds toward the first", Vantrel::BlendColors(0, 0x808080, 100), 0x323232},
        {"blend drops the top byte", Vantrel::BlendColors(0x80000000, 0x00FFFFFF, 0), 0},
        {"grey is the channel average", Vantrel::GreyColor(0x0A1420), 0x141414},
        {"lightness of white", static_cast<TColor>(Vantrel::ColorLightness(0xFFFFFF)), 255},
        {"lightness reads the stored bytes", static_cast<TColor>(Vantrel::ColorLightness(0xFF0063B1)), 92},
        {"a dark colour gets the light background", Vantrel::ContrastBackground(0x969696), 0xF3F3F3},
        {"a light colour gets the dark background", Vantrel::ContrastBackground(0x979797), 0x202020},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(VantrelColorArithmetic, ShiftAndGreyResolveSystemColours)
{
    const TColor window = Platform::ColorToRGB(Platform::clWindow);
    // Even a shift of 0 returns the resolved colour, not the symbolic value that was passed in.
    EXPECT_EQ(Vantrel::ShiftColor(Platform::clWindow, 0), window);
    EXPECT_EQ(Vantrel::GreyColor(Platform::clWindow), Vantrel::GreyColor(window));
}

TEST(VantrelColorArithmetic, ArgbSwapsRedAndBlueAndTakesTheAlpha)
{
    // A TColor keeps red in its lowest byte: 0x0063B1 is red 0xB1, green 0x63, blue 0x00, which
    // ARGB writes as B1 63 00 after the alpha. Left out, the alpha is 0xFF.
    EXPECT_EQ(Vantrel::ColorToArgb(0x0063B1, 0x80), 0x80B16300u);
    EXPECT_EQ(Vantrel::ColorToArgb(0x112233), 0xFF332211u);
}

using namespace ThemeSettings;

TEST(VantrelSystemReaders, DarkThemeOnlyWhenTheValueSaysNotLight)
{
    struct Case {
        const char* what;
        std::optional<std::int32_t> value;
        bool dark;
    };
    const Case cases[] = {
        {"no value means light", std::nullopt, false},
        {"1 is light", 1, false},
        {"0 is dark", 0, true},
        {"any other number is dark", 2, true},
    };
    for (const Case& c : cases) {
        // A new sandbox per row keeps a value written by one row from answering for the next,
        // above all for a row that stores nothing.
        const TRegistrySandbox sandbox;
        if (c.value)
            WriteUserValue(PersonalizeKey, QStringLiteral("AppsUseLightTheme"), *c.value);
        EXPECT_EQ(Vantrel::IsAppsDarkTheme(), c.dark) << c.what;
    }
}

TEST(VantrelSystemReaders, AccentKeepsOnlyItsColourBytes)
{
    struct Case {
        const char* what;
        std::optional<std::uint32_t> stored;
        bool lighter;
        TColor expected;
    };
    // Lightening adds 50 to each channel after the top byte is gone; on the default, 0xD7 + 50 is
    // capped at 0xFF, giving 0xFFAA32.
    const Case cases[] = {
        {"an opaque accent, made lighter", 0xFF0063B1, true, 0x3295E3},
        {"an opaque accent as it is", 0xFF0063B1, false, 0x0063B1},
        // Taken modulo 0xFF000000 this would keep the 0x80 and read as a system colour.
        {"a translucent accent", 0x800063B1, false, 0x0063B1},
        {"no accent gives the default", std::nullopt, false, 0xD77800},
        {"no accent gives the default, made lighter", std::nullopt, true, 0xFFAA32},
    };
    for (const Case& c : cases) {
        const TRegistrySandbox sandbox;
        if (c.stored)
            SetDesktopAccent(*c.stored);
        EXPECT_EQ(Vantrel::GetSystemAccentColor(c.lighter), c.expected) << c.what;
    }
}

} // namespace

namespace {

TEST(VantrelTitleBarColors, ButtonsShadeAwayFromTheBarsColours)
{
    struct Case {
        const char* what;
        TColor back;
        TColor fore;
        TColor hoverBack, pressedBack, hoverFore, fadedFore;
    };
    // Hovering moves the background 15 the other way from a press: on the dark bar 0x20 goes to
    // 0x11 on hover and to 0x3E (+ 30) when pressed, while on the light one 0xF3 + 15 is capped at
    // 0xFF. Light text darkens in the same steps, 0xFF to 0xF0 and 0xE1.
    const Case cases[] = {
        // A light bar darkens when pressed; its dark text lightens by 30 (hover: 15) when faded.
        {"light theme", 0xF3F3F3, 0x1B1B1A, 0xFFFFFF, 0xD5D5D5, 0x2A2A29, 0x393938},
        {"dark theme", 0x202020, 0xFFFFFF, 0x111111, 0x3E3E3E, 0xF0F0F0, 0xE1E1E1},
    };
    for (const Case& c : cases) {
        const Vantrel::FXTitleBarColors colors = Vantrel::TitleBarColors(c.back, c.fore);
        for (const TColor back : {colors.Background, colors.InactiveBackground, colors.ButtonBackground,
                                  colors.ButtonInactiveBackground})
            EXPECT_EQ(back, c.back) << c.what;
        EXPECT_EQ(colors.ButtonHoverBackground, c.hoverBack) << c.what;
        EXPECT_EQ(colors.ButtonPressedBackground, c.pressedBack) << c.what;
        EXPECT_EQ(colors.Foreground, c.fore) << c.what;
        EXPECT_EQ(colors.ButtonForeground, c.fore) << c.what;
        EXPECT_EQ(colors.ButtonHoverForeground, c.hoverFore) << c.what;
        for (const TColor faded : {colors.InactiveForeground, colors.ButtonInactiveForeground,
                                   colors.ButtonPressedForeground})
            EXPECT_EQ(faded, c.fadedFore) << c.what;
    }
}

} // namespace
