/*
 * Checks the title bar's settings object on its own, without a form. Values can be set at any
 * time, but the height and palette it reports follow the system until the matching switch is
 * turned off. Change notices are counted through OnChange.
 */
#include "TitleBar.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(TitleBar, HeightIsTheStandardOneUntilTheSystemHeightIsSwitchedOff)
{
    TTitleBar bar;
    bar.SetHeight(22);
    // The 22 is kept but not yet in effect; it appears once the switch below is off.
    EXPECT_EQ(bar.Height(), TTitleBar::StandardHeight);
    bar.SetSystemHeight(false);
    EXPECT_EQ(bar.Height(), 22);
}

TEST(TitleBar, PaletteTakesTheSetColoursOnlyWithoutSystemColours)
{
    TTitleBar bar;
    bar.SetBackgroundColor(RGB(10, 20, 30));
    bar.SetForegroundColor(RGB(200, 210, 220));
    bar.SetInactiveForegroundColor(RGB(100, 100, 100));
    bar.SetButtonHoverBackgroundColor(RGB(40, 40, 40));
    bar.SetButtonPressedBackgroundColor(RGB(60, 60, 60));
    bar.SetButtonInactiveForegroundColor(RGB(90, 90, 90));
    EXPECT_EQ(bar.Palette(true).Background, ColorToRGB(clBtnFace)) << "system colours win while on";

    bar.SetSystemColors(false);
    bar.SetSystemButtons(false);
    struct Case {
        bool Active;
        TColor Background, Foreground, ButtonForeground, ButtonHover, ButtonPressed;
    };
    // The inactive row differs only in the two foregrounds; hover and pressed each have a single
    // colour that serves both states.
    const Case cases[] = {
        {true, RGB(10, 20, 30), RGB(200, 210, 220), RGB(200, 210, 220), RGB(40, 40, 40), RGB(60, 60, 60)},
        {false, RGB(10, 20, 30), RGB(100, 100, 100), RGB(90, 90, 90), RGB(40, 40, 40), RGB(60, 60, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Active ? "active" : "inactive");
        bar.SetInactiveBackgroundColor(RGB(10, 20, 30));
        bar.SetButtonBackgroundColor(RGB(10, 20, 30));
        bar.SetButtonInactiveBackgroundColor(RGB(10, 20, 30));
        bar.SetButtonForegroundColor(RGB(200, 210, 220));
        const TTitleBarPalette p = bar.Palette(c.Active);
        EXPECT_EQ(p.Background, c.Background);
        EXPECT_EQ(p.Foreground, c.Foreground);
        EXPECT_EQ(p.ButtonForeground, c.ButtonForeground);
        EXPECT_EQ(p.ButtonHoverBackground, c.ButtonHover);
        EXPECT_EQ(p.ButtonPressedBackground, c.ButtonPressed);
    }
}

TEST(TitleBar, SystemButtonsShadeTheBarsOwnBackground)
{
    TTitleBar bar;
    // SystemButtons stays on, so the button shades are worked out from the bar's background
    // instead of being taken from set colours.
    bar.SetSystemColors(false);
    struct Case {
        TColor Background;
        bool Darker;
    };
    const Case cases[] = {{clWhite, true}, {RGB(20, 20, 20), false}};
    for (const Case& c : cases) {
        bar.SetBackgroundColor(c.Background);
        const TTitleBarPalette p = bar.Palette(true);
        EXPECT_NE(p.ButtonHoverBackground, c.Background);
        // Comparing red is enough because both backgrounds are greys with equal channels: for
        // white the pressed shade must be below 255, for RGB(20, 20, 20) above 20.
        EXPECT_EQ(qRed(ToQColor(p.ButtonPressedBackground).rgb()) < qRed(ToQColor(c.Background).rgb()), c.Darker)
            << "a light bar darkens under the mouse, a dark one lightens";
    }
}

TEST(TitleBar, EveryChangeIsAnnouncedOnceAndRepeatsAreNot)
{
    TTitleBar bar;
    int changes = 0;
    bar.OnChange = [&] { ++changes; };
    bar.SetEnabled(true);
    bar.SetEnabled(true);
    bar.SetBackgroundColor(clRed);
    bar.SetBackgroundColor(clRed);
    bar.SetHeight(40); // stored, but the system height still rules
    // One change comes from enabling and one from the colour. The colour counts although the
    // system colours are still on, whereas the height of 40 does not count until the switch below
    // puts it into effect and makes the total 3.
    EXPECT_EQ(changes, 2);
    bar.SetSystemHeight(false);
    EXPECT_EQ(changes, 3);
}
