/*
 * Checks a panel's colours, accent line and message passing. Painting is tested by rendering the
 * panel into an image and reading single pixels, so no window handle is created. The colour tests
 * run under a forced light and a forced dark theme, set before the panel is built and handed back
 * to Auto afterwards. The last test puts a recording child into a panel to see which theme updates
 * and messages come through.
 */
#include "Vantrel.Panels.h"

#include "Vantrel.Controls.h"

#include "Form.h"
#include "Vantrel.ThemeManager.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace Vantrel;
using Platform::TColor;
using Platform::TForm;

namespace {

/// What the panel's window shows.
QImage Rendered(FXPanel& panel)
{
    QImage image(panel.Width(), panel.Height(), QImage::Format_ARGB32_Premultiplied);
    // Magenta serves as a marker: a pixel the panel fails to paint stands out instead of passing
    // for a background.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    panel.Render(painter);
    return image;
}

TColor Pixel(const QImage& image, int x, int y)
{
    return Platform::FromQColor(image.pixelColor(x, y));
}

/// A child that records the theme updates and framework notices reaching it.
class TRecorder : public Platform::TCustomControl, public IFXComponent {
public:
    using TCustomControl::TCustomControl;
    // Keeps the flag of each call, so a test sees both how often the child was reached and with
    // which value.
    void UpdateTheme(bool UpdateChildren) override { ThemeUpdates.push_back(UpdateChildren); }
    void WndProc(Platform::TMessage& Message) override
    {
        // Records every message, not only the framework's, and then hands it on so that normal
        // handling continues.
        Messages.push_back(Message.Msg);
        TCustomControl::WndProc(Message);
    }
    std::vector<bool> ThemeUpdates;
    std::vector<std::uint32_t> Messages;
};

class PanelTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ThemeManager->SetDarkThemeMode(GetParam() ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        Form.SetBounds(0, 0, 300, 200);
        Panel = new FXPanel(&Form);
        Panel->SetParent(&Form);
        Panel->SetBounds(0, 0, 200, 100);
    }
    void TearDown() override { ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto); }

    TForm Form{nullptr};
    FXPanel* Panel = nullptr;
};

} // namespace

TEST_P(PanelTest, TakesTheThemesColoursAndFont)
{
    const FXCompleteColorSet& system = *ThemeManager->SystemColor;
    EXPECT_FALSE(Panel->ShowCaption());
    EXPECT_EQ(Panel->BevelOuter(), Platform::TBevelCut::bvNone);
    EXPECT_EQ(Panel->Font().Name(), ThemeManager->FormFont());
    EXPECT_TRUE(Panel->IsContainer());

    // Brings in the theme's colours, for this panel alone because the flag is false.
    Panel->UpdateTheme(false);
    EXPECT_EQ(Panel->Color(), system.BackGround());
    EXPECT_EQ(Panel->Font().Color(), system.ForeGround());
    EXPECT_EQ(Pixel(Rendered(*Panel), 100, 50), system.BackGround());

    Panel->SetBackgroundColor(FXBackgroundColor::Content);
    EXPECT_FALSE(Panel->ParentColor()) << "a chosen colour no longer follows the parent";
    EXPECT_EQ(Panel->Background(), system.BackGroundInterior());
    EXPECT_EQ(Pixel(Rendered(*Panel), 100, 50), system.BackGroundInterior());
}

TEST_P(PanelTest, CustomColoursApplyForTheCurrentThemeAsSoonAsTheyChange)
{
    FXCompleteColorSets& custom = Panel->CustomColors();
    custom.SetLightBackGround(0x112233);
    custom.SetDarkBackGround(0x445566);
    custom.SetLightBackGroundInterior(0x778899);
    custom.SetDarkBackGroundInterior(0x8899AA);
    custom.SetLightForeGround(0x010101);
    custom.SetDarkForeGround(0x020202);
    // Switching the set on is enough: the colours below must follow without a call to UpdateTheme.
    custom.SetEnabled(true);
    const bool dark = GetParam();
    EXPECT_EQ(Panel->Color(), dark ? 0x445566u : 0x112233u);
    EXPECT_EQ(Panel->Font().Color(), dark ? 0x020202u : 0x010101u);
    // Content picks the interior colour of the custom set, not that of the system.
    Panel->SetBackgroundColor(FXBackgroundColor::Content);
    EXPECT_EQ(Panel->Color(), dark ? 0x8899AAu : 0x778899u);
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Dark" : "Light"; });

TEST(FXPanelAccentLine, DrawsARoundedBarTenPixelsInFromTheLeftTopAndBottom)
{
    struct Case {
        const char* Sentence;
        bool AccentLine;
        int LineWidth, Height;
    };
    const Case cases[] = {
        {"the default bar on a panel 100 high", true, 8, 100},
        {"a wider bar on a lower panel", true, 12, 60},
        {"no bar", false, 8, 100},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        auto* panel = new FXPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 200, 100);
        panel->SetAccentLine(c.AccentLine);
        panel->SetAccentLineWidth(c.LineWidth);
        // Set after the bounds, so the 60-high case also shows that the bar follows a change of
        // height.
        panel->SetHeight(c.Height);
        const QImage image = Rendered(*panel);
        const TColor accent = panel->DrawColors().Accent();
        // The panel's colour may be a system colour, so it is resolved first and cut to the three
        // colour bytes a pixel yields.
        const TColor background = Platform::ColorToRGB(panel->Color()) & 0xFFFFFF;
        ASSERT_NE(accent, background);
        // Without the line the bar's pixels must show the background, so the same checks serve all
        // cases.
        const TColor bar = c.AccentLine ? accent : background;
        const int middle = c.Height / 2;
        const int centre = 10 + c.LineWidth / 2;
        EXPECT_EQ(Pixel(image, 10, middle), bar) << c.Sentence << ": left edge";
        // A bar 8 wide covers columns 10 to 17, so 9 + 8 is its last column and 10 + 8 is the
        // first one beyond it.
        EXPECT_EQ(Pixel(image, 9 + c.LineWidth, middle), bar) << c.Sentence << ": right edge";
        EXPECT_EQ(Pixel(image, centre, 11), bar) << c.Sentence << ": top";
        // On a panel 100 high the bar covers rows 10 to 89. The ends are probed one pixel inside,
        // at 11 and 88, and just outside, at 9 and 90.
        EXPECT_EQ(Pixel(image, centre, c.Height - 12), bar) << c.Sentence << ": bottom";
        EXPECT_EQ(Pixel(image, 9, middle), background) << c.Sentence;
        EXPECT_EQ(Pixel(image, 10 + c.LineWidth, middle), background) << c.Sentence;
        EXPECT_EQ(Pixel(image, centre, 9), background) << c.Sentence;
        EXPECT_EQ(Pixel(image, centre, c.Height - 10), background) << c.Sentence;
        EXPECT_EQ(Pixel(image, 10, 10), background) << c.Sentence << ": the corners are rounded";
    }
}

TEST(FXPanelBase, PassesThemeUpdatesAndFrameworkNoticesToItsChildren)
{
    TForm form(nullptr);
    auto* panel = new FXPanel(&form);
    panel->SetParent(&form);
    auto* child = new TRecorder(&form);
    child->SetParent(panel);

    // This first update stays with the panel; only the second one is recorded by the child.
    panel->UpdateTheme(false);
    panel->UpdateTheme(true);
    EXPECT_EQ(child->ThemeUpdates, std::vector<bool>{true}) << "only an update that asks for the children";

    // Tries both ends of the framework's message range and the neighbour just outside each: the
    // ends are included and the neighbours stay with the panel.
    for (std::uint32_t message : {FXMessageFirst - 1, FXMessageFirst, FXMessageLast, FXMessageLast + 1})
        panel->Perform(message);
    EXPECT_EQ(child->Messages, (std::vector<std::uint32_t>{FXMessageFirst, FXMessageLast}));
}
