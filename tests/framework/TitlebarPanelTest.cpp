/*
 * Checks which colours an FXTitleBarPanel draws with and what it hands on to its children. The
 * first test forces the theme on the shared ThemeManager, fills the panel's custom set and calls
 * UpdateTheme to resolve both; the second puts a TRecorder inside the panel and compares its logs.
 */
#include "Vantrel.TitlebarPanel.h"

#include "Form.h"
#include "Vantrel.Controls.h"
#include "Vantrel.ThemeManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantrel;
using Platform::TColor;

namespace {

/// A child that records the theme updates and framework notices reaching it.
class TRecorder : public Platform::TCustomControl, public IFXComponent {
public:
    using TCustomControl::TCustomControl;
    void UpdateTheme(bool UpdateChildren) override { ThemeUpdates.push_back(UpdateChildren); }
    void WndProc(Platform::TMessage& Message) override
    {
        Messages.push_back(Message.Msg);
        TCustomControl::WndProc(Message);
    }
    std::vector<bool> ThemeUpdates;
    std::vector<std::uint32_t> Messages;
};

} // namespace

TEST(FXTitleBarPanel, ColoursComeFromTheThemeOrTheEnabledCustomSetAndGreyWhenDisabled)
{
    struct Case {
        bool Dark;
        bool Custom;
        bool Enabled;
    };
    // The last row turns the custom set on but disables the panel: the background then comes from
    // the theme and the text is 0x808080.
    const Case cases[] = {
        {false, false, true}, {true, false, true}, {false, true, true}, {true, true, true}, {false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dark << c.Custom << c.Enabled);
        ThemeManager->SetDarkThemeMode(c.Dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        Platform::TForm form(nullptr);
        auto* panel = new FXTitleBarPanel(&form);
        panel->SetParent(&form);
        panel->CustomColors().SetLightBackGround(Platform::RGB(1, 2, 3));
        panel->CustomColors().SetDarkBackGround(Platform::RGB(4, 5, 6));
        panel->CustomColors().SetLightForeGround(Platform::RGB(7, 8, 9));
        panel->CustomColors().SetDarkForeGround(Platform::RGB(10, 11, 12));
        panel->CustomColors().SetEnabled(c.Custom);
        panel->SetEnabled(c.Enabled);
        // Called after the setters so that the colours checked below come from their final values.
        panel->UpdateTheme(false);

        const FXCompleteColorSet& theme = *ThemeManager->SystemColor;
        const bool custom = c.Custom && c.Enabled;
        const TColor back = custom ? (c.Dark ? Platform::RGB(4, 5, 6) : Platform::RGB(1, 2, 3)) : theme.BackGround();
        TColor fore = custom ? (c.Dark ? Platform::RGB(10, 11, 12) : Platform::RGB(7, 8, 9)) : theme.ForeGround();
        if (!c.Enabled)
            fore = 0x808080;
        EXPECT_EQ(panel->Background(), back);
        EXPECT_EQ(panel->DrawColors().ForeGround(), fore);
        EXPECT_EQ(panel->DrawRect, Platform::Bounds(0, 0, panel->Width(), panel->Height()));
    }
    // The manager is shared with other tests, so the forced theme must not stay behind.
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(FXTitleBarPanel, PassesThemeUpdatesAndFrameworkNoticesToItsChildren)
{
    Platform::TForm form(nullptr);
    auto* panel = new FXTitleBarPanel(&form);
    panel->SetParent(&form);
    auto* child = new TRecorder(&form);
    child->SetParent(panel);
    panel->UpdateTheme(true);
    // With false the update stops at the panel, so the child's log holds the single entry from the
    // call before.
    panel->UpdateTheme(false);
    EXPECT_EQ(child->ThemeUpdates, std::vector<bool>{true});

    // The first notice lies inside the framework's range and reaches the child; the second lies
    // just below it. Comparing the whole log also catches stray messages.
    panel->Perform(FXMessageFirst + 1);
    panel->Perform(FXMessageFirst - 1); // not a framework notice
    EXPECT_EQ(child->Messages, std::vector<std::uint32_t>{FXMessageFirst + 1});
}
