/*
 * Checks the chart control by rendering it to an image and reading single pixels, and by watching
 * its position, size and change events. The fixture gives every test the same ring in fixed
 * colours with animation off, so a new position applies at once; the animation test switches it
 * back on and runs the event loop itself. The last test needs no chart and compares the accent
 * colours with values written to a sandboxed registry.
 */
#include "Qor.Visual.Chart.h"

#include "../RegistrySandbox.h"
#include "Form.h"
#include "Registry.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <vector>

namespace Qor {
namespace {

using Platform::RGB;

// Form, filled share and empty share have clearly different colours, so one pixel tells which of
// them was painted there.
constexpr TColor FormColor = RGB(41, 26, 43);
constexpr TColor You = RGB(9, 131, 254);
constexpr TColor Them = RGB(98, 231, 226);
constexpr int Size = 225;
// The centre index of the 225 pixels 0 to 224, with 112 on either side; it must follow any change
// of Size.
constexpr int Middle = 112;

/// A dark form holding one chart as the dashboard has it: a ring of You on Them, no animation.
class ChartTest : public ::testing::Test {
protected:
    ChartTest()
    {
        Form.SetColor(FormColor);
        Form.SetBounds(0, 0, Size + 20, Size + 20);
        Chart->SetParent(&Form);
        Chart->SetBounds(0, 0, Size, Size);
        Chart->SetAccentColor(CAccentColor::None);
        Chart->SetColor(You);
        Chart->SetColorEmpty(Them);
        Chart->SetColorEmptyEnable(true);
        Chart->SetChartWidth(35);
        Chart->Animations().SetAnimations(false);
    }

    TColor PixelAt(const QImage& image, int x, int y) const { return Platform::FromQColor(image.pixelColor(x, y)); }

    // Members are built in this order and destroyed in reverse, so the registry sandbox is in
    // place before the form and the chart exist and outlasts the form. Chart comes last because
    // its initialiser passes the address of Form.
    TRegistrySandbox Sandbox;
    Platform::TForm Form{nullptr};
    CChart* Chart = new CChart(&Form);
};

TEST_F(ChartTest, RingOfWidth35IsCutThirtyNinePixelsIn)
{
    Chart->SetPosition(50);
    const QImage image = Platform::RenderControl(*Chart);
    // Position 50 starts 40 degrees above the right and runs counterclockwise: the left half is You.
    EXPECT_EQ(PixelAt(image, 38, Middle), You);
    // The ring ends between 38 and 39. Mirrored about the centre, 38 becomes 224 - 38 = 186, which
    // is Size - 39, so the two checks on the right test the same edge.
    EXPECT_EQ(PixelAt(image, 39, Middle), FormColor);
    EXPECT_EQ(PixelAt(image, Size - 40, Middle), FormColor);
    EXPECT_EQ(PixelAt(image, Size - 39, Middle), Them);
    EXPECT_EQ(PixelAt(image, Middle, Middle), FormColor);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "nothing is painted outside the circle";
    EXPECT_EQ(image.pixelColor(2, Middle).alpha(), 0);
}

TEST_F(ChartTest, PositionDecidesTheShares)
{
    struct Case {
        int position;
        TColor left, right;
    };
    const Case cases[] = {
        {0, Them, Them},
        {50, You, Them},
        {100, You, You},
    };
    for (const Case& c : cases) {
        Chart->SetPosition(c.position);
        const QImage image = Platform::RenderControl(*Chart);
        // Both 20 and Size - 20 = 205 lie inside the ring, clear of its edges.
        EXPECT_EQ(PixelAt(image, 20, Middle), c.left) << c.position;
        EXPECT_EQ(PixelAt(image, Size - 20, Middle), c.right) << c.position;
    }
}

TEST_F(ChartTest, PositionAboveTheMaximumIsIgnored)
{
    std::vector<int> changes;
    Chart->OnChange = [&](CChart*, int position, int) { changes.push_back(position); };
    Chart->SetPosition(120);
    // 75 is the position the chart starts with, as the fixture sets none. A value above the
    // maximum is thus dropped, not clamped to 100, and raises no change event.
    EXPECT_EQ(Chart->Position(), 75);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ChartTest, AnimationStepsToTheTargetAndStops)
{
    // Set before animation is switched on, so the chart stands at 50 at once and the handler
    // assigned later does not see this change.
    Chart->SetPosition(50);
    Chart->Animations().SetAnimations(true);
    std::vector<int> changes;
    Chart->OnChange = [&](CChart*, int position, int max) {
        EXPECT_EQ(max, 100);
        changes.push_back(position);
    };
    Chart->SetPosition(53);
    EXPECT_EQ(Chart->Position(), 50) << "the position moves by the ticks";
    const QDeadlineTimer deadline(5000);
    // The ticks arrive through the event loop, so it has to be run here; the deadline keeps a
    // stalled animation from hanging the test.
    while (changes.size() < 4 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Gives surplus ticks a chance to arrive, which would lengthen the list if the animation did
    // not stop.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // One step per tick from 50 to 53, then a closing event that repeats 53; hence the wait for
    // four changes.
    EXPECT_EQ(changes, (std::vector<int>{51, 52, 53, 53}));
    EXPECT_EQ(Chart->Position(), 53);
}

TEST_F(ChartTest, PiePresetAlwaysShowsFifty)
{
    Chart->SetPresets(CChartPresets::ccpPie);
    Chart->SetPosition(80);
    const QImage image = Platform::RenderControl(*Chart);
    EXPECT_EQ(Chart->Position(), 50);
    EXPECT_EQ(Chart->ChartWidth(), 100);
    // x = 60 lies in the hole of the ring of width 35. The colour equals what GetAccentColor gives
    // for AccentCustom, not the You set by the fixture.
    EXPECT_EQ(PixelAt(image, 60, Middle), RGB(23, 117, 197)) << "a full pie has no hole";
}

TEST_F(ChartTest, ChartBecomesSquareWhenPainted)
{
    Chart->SetBounds(0, 0, 300, 200);
    // The height is corrected during painting, so the size can be checked only after a render.
    Platform::RenderControl(*Chart);
    EXPECT_EQ(Chart->Width(), 300);
    EXPECT_EQ(Chart->Height(), 300);
}

TEST_F(ChartTest, AnimationSettingsCopyByName)
{
    CChart other(nullptr);
    other.Animations().SetAnimations(false);
    other.Animations().SetInterval(7);
    other.Animations().SetStep(3);
    Chart->SetAnimations(other.Animations());
    EXPECT_FALSE(Chart->Animations().Animations());
    EXPECT_EQ(Chart->Animations().Interval(), 7);
    EXPECT_EQ(Chart->Animations().Step(), 3);
    // The values are taken over, but the chart keeps a settings object of its own.
    EXPECT_NE(&Chart->Animations(), &other.Animations());
}

TEST(AccentColor, ComesFromTheRegistryAndIsAdjustedToAMiddleGrey)
{
    struct Case {
        const char* what;
        std::optional<std::uint32_t> stored;
        TColor raw, adjusted;
    };
    // The lowest stored byte is red: 0xFFD77800 holds 00, 78, D7 from the bottom up, giving RGB(0,
    // 120, 215). The adjusted colour moves extremes towards the middle, 40 to 110 and 240 to 155,
    // and leaves the default blue alone.
    const Case cases[] = {
        {"no value", std::nullopt, RGB(0, 120, 215), RGB(0, 120, 215)},
        {"opaque default blue", 0xFFD77800u, RGB(0, 120, 215), RGB(0, 120, 215)},
        {"very dark", 0xFF282828u, RGB(40, 40, 40), RGB(110, 110, 110)},
        {"very light", 0x00F0F0F0u, RGB(240, 240, 240), RGB(155, 155, 155)},
    };
    TRegistrySandbox sandbox;
    AccentColorState().ForceRefresh = true;
    for (const Case& c : cases) {
        Platform::TRegistry registry;
        registry.SetRootKey(Platform::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\DWM"), true));
        // Clears what the previous case stored, so that a case without a value really finds none.
        registry.DeleteValue(QStringLiteral("AccentColor"));
        // The cast keeps the 32 bits; 0xFFD77800 merely becomes a negative number, as WriteInteger
        // is given a signed one.
        if (c.stored)
            registry.WriteInteger(QStringLiteral("AccentColor"), static_cast<std::int32_t>(*c.stored));
        registry.CloseKey();
        EXPECT_EQ(GetAccentColor(CAccentColor::Accent), c.raw) << c.what;
        EXPECT_EQ(GetAccentColor(CAccentColor::AccentAdjust), c.adjusted) << c.what;
        EXPECT_EQ(GetAccentColor(CAccentColor::AccentCustom), RGB(23, 117, 197)) << c.what;
        EXPECT_EQ(GetAccentColor(CAccentColor::None), RGB(0, 120, 212)) << c.what;
    }
    // This state outlives the test, so the flag is put back for whatever runs next.
    AccentColorState().ForceRefresh = false;
}

} // namespace
} // namespace Qor
