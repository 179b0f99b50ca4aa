/*
 * Checks how a layout control paints and sizes itself on a form. The painting tests build a scene
 * whose parent is blue, open it so that the controls get their handles, and compare pixels of the
 * layout's front buffer with the theme's current colours. They run once in the light and once in
 * the dark theme, which the fixture forces through the shared ThemeManager before the scene exists
 * and hands back to Auto afterwards. The auto-size test stands apart and looks only at bounds.
 */
#include "Vantrel.Layouts.h"

#include "Form.h"
#include "Vantrel.ThemeManager.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::Bounds;
using Platform::TColor;
using Platform::TForm;

namespace {

constexpr TColor Blue = 0xFF0000;

/// A blue framework container filling a form: whatever a see-through layout lets through is blue.
struct TScene {
    TScene()
    {
        Form.SetBounds(0, 0, 400, 300);
        Host = new FXContainerWindowsControl(&Form);
        Host->SetParent(&Form);
        Host->SetBounds(0, 0, 400, 300);
        Host->SetColor(Blue);
        // No size is set, so the first test can see the default of 250 by 200.
        Layout = new Layouts::FXLayout(&Form);
        Layout->SetParent(Host);
        Layout->SetLeft(20);
        Layout->SetTop(10);
    }
    // Tests call this themselves, so they can set properties either before or after the layout is
    // shown.
    void Open() { Form.HandleNeeded(); }

    TForm Form{nullptr};
    FXContainerWindowsControl* Host;
    Layouts::FXLayout* Layout;
};

// Coordinates count from the control's own corner. The conversion back to TColor lets the result
// compare directly with theme colours.
TColor FrontPixel(FXWindowsControl& control, int x, int y)
{
    return Platform::FromQColor(control.FrontBuffer().Image().pixelColor(x, y));
}

class LayoutTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ThemeManager->SetDarkThemeMode(GetParam() ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
    }
    void TearDown() override { ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto); }
};

} // namespace

TEST_P(LayoutTest, StartsAsAnOpaqueContainerInTheThemeBackground)
{
    TScene scene;
    scene.Open();
    FXCustomLayout& layout = *scene.Layout;
    EXPECT_EQ(layout.Width(), 250);
    EXPECT_EQ(layout.Height(), 200);
    EXPECT_FALSE(layout.Transparent());
    EXPECT_TRUE(layout.IsContainer());
    EXPECT_TRUE(layout.ControlStyle().Contains(Platform::TControlStyleFlag::csAcceptsControls));
    EXPECT_EQ(FrontPixel(layout, 125, 100), ThemeManager->SystemColor->BackGround());
}

TEST_P(LayoutTest, FillsWithTheChosenColourAndKeepSolidHidesTheParent)
{
    struct Case {
        const char* Sentence;
        FXBackgroundColor Background;
        bool KeepSolid, Transparent;
        bool ShowsParent, ShowsInterior;
    };
    const Case cases[] = {
        {"opaque background", FXBackgroundColor::Background, false, false, false, false},
        {"opaque content", FXBackgroundColor::Content, false, false, false, true},
        {"see-through content shows the parent", FXBackgroundColor::Content, false, true, true, false},
        {"solid see-through content", FXBackgroundColor::Content, true, true, false, true},
        {"solid see-through background", FXBackgroundColor::Background, true, true, false, false},
    };
    // Were the two colours equal, the cases could not tell a background fill from an interior
    // fill.
    ASSERT_NE(ThemeManager->SystemColor->BackGround(), ThemeManager->SystemColor->BackGroundInterior());
    for (const Case& c : cases) {
        TScene scene;
        scene.Open();
        FXCustomLayout& layout = *scene.Layout;
        // Set on a shown layout: each setter must bring the new look on its own.
        layout.SetTransparent(c.Transparent);
        layout.SetBackgroundColor(c.Background);
        layout.SetKeepSolid(c.KeepSolid);
        const TColor expected = c.ShowsParent     ? Blue
                                : c.ShowsInterior ? ThemeManager->SystemColor->BackGroundInterior()
                                                  : ThemeManager->SystemColor->BackGround();
        EXPECT_EQ(FrontPixel(layout, 3, 3), expected) << c.Sentence;
        // (249, 199) is the last pixel of a 250 by 200 layout, so the fill must reach the far
        // corner.
        EXPECT_EQ(FrontPixel(layout, 249, 199), expected) << c.Sentence;
        // This can differ from the pixel: see-through content without KeepSolid shows blue, yet
        // Background() still reports the interior colour.
        EXPECT_EQ(layout.Background(), c.ShowsInterior || c.Background == FXBackgroundColor::Content
                                           ? ThemeManager->SystemColor->BackGroundInterior()
                                           : ThemeManager->SystemColor->BackGround())
            << c.Sentence << ": children see the layout's colour";
    }
}

TEST_P(LayoutTest, CustomColoursFollowTheThemeAndADisabledLayoutGreysItsForeground)
{
    TScene scene;
    FXColorSets& custom = scene.Layout->CustomColors();
    custom.SetLightBackGround(0x112233);
    custom.SetDarkBackGround(0x445566);
    custom.SetLightForeGround(0x010101);
    custom.SetDarkForeGround(0x020202);
    scene.Open();
    EXPECT_EQ(FrontPixel(*scene.Layout, 5, 5), ThemeManager->SystemColor->BackGround()) << "not enabled yet";

    // No redraw is asked for: switching the set on must repaint the layout by itself.
    custom.SetEnabled(true);
    EXPECT_EQ(FrontPixel(*scene.Layout, 5, 5), GetParam() ? 0x445566u : 0x112233u);
    EXPECT_EQ(scene.Layout->DrawColors().ForeGround(), GetParam() ? 0x020202u : 0x010101u);

    // The grey is the same in both themes and wins over the custom foreground.
    scene.Layout->SetEnabled(false);
    EXPECT_EQ(scene.Layout->DrawColors().ForeGround(), 0x808080u);
}

INSTANTIATE_TEST_SUITE_P(Themes, LayoutTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Dark" : "Light"; });

TEST(FXLayoutAutoSize, FitsTheVisibleChildrenAndFollowsThem)
{
    TScene scene;
    Layouts::FXLayout& layout = *scene.Layout;
    layout.PaddingFill().SetAround(5);
    auto* first = new FXContainerWindowsControl(&scene.Form);
    first->SetParent(&layout);
    first->SetBounds(5, 5, 60, 40);
    auto* hidden = new FXContainerWindowsControl(&scene.Form);
    hidden->SetParent(&layout);
    // Were this child counted, the layout would grow to 5 + 300 + 5 = 310 each way.
    hidden->SetBounds(5, 5, 300, 300);
    hidden->SetVisible(false);
    scene.Open();
    EXPECT_EQ(layout.Width(), 250) << "AutoSize starts off";

    layout.SetAutoSize(true);
    EXPECT_EQ(layout.Width(), 70) << "child's right edge 65 and the padding";
    EXPECT_EQ(layout.Height(), 50);

    // Moving a child's edge is enough to resize the layout: 5 + 100 + 5 = 110 wide and 5 + 80 + 5
    // = 90 high.
    first->SetBounds(5, 5, 100, 80);
    EXPECT_EQ(layout.Width(), 110);
    EXPECT_EQ(layout.Height(), 90);
    EXPECT_EQ(layout.Left(), 20) << "the position stays";
}
