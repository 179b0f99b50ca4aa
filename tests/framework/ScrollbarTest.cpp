/*
 * Exercises FXScrollbar through its setters, through mouse and key events sent straight to its
 * window, and through the pixels it leaves in its front buffer. TScene gives the tests one fixed
 * geometry, from which the expected slider lengths and offsets are worked out, and a log of the
 * events the bar raises. Setters and input act synchronously, so most results are read on the next
 * line. Button repeat and the track's fade depend on timers, and those tests run the event loop
 * through ProcessUntil or ProcessFor.
 */
#include "Vantrel.Scrollbar.h"

#include "EventLoop.h"
#include "Form.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Vantrel;
using Platform::TColor;
using Platform::TForm;

namespace {

/// The bar with its pointer entry and exit reachable, as the pointer crossing its edge runs them.
class TTestScrollbar : public FXScrollbar {
public:
    using FXScrollbar::FXScrollbar;
    using FXScrollbar::MouseEnter;
    using FXScrollbar::MouseLeave;
};

/// A shown bar whose track is 200 pixels long with buttons (236 - 2 x 3 spacing - 2 x 3 - 2 x 12),
/// recording its events in order.
struct TScene {
    // The handlers store this, so a scene must stay where it was built. Animation is off so that
    // TrackLevel jumps straight to its end value; the fade test turns it on again.
    TScene()
    {
        Form.SetBounds(0, 0, 100, 300);
        Bar = new TTestScrollbar(&Form);
        Bar->SetParent(&Form);
        Bar->SetBounds(10, 10, 12, 236);
        Bar->SetAnimation(false);
        Bar->OnChangeValue = [this](Platform::TComponent*) { Events.push_back("value"); };
        Bar->OnChange = [this](Platform::TComponent*) { Events.push_back("change"); };
        Form.HandleNeeded();
    }

    TForm Form{nullptr};
    TTestScrollbar* Bar;
    std::vector<std::string> Events;
};

// Sends one event with the button state Qt would report: a press has the left button as cause and
// as held, a release has it as cause only, and a move has no cause. Moves always report the left
// button as held, even before a press. The event is delivered directly, so points outside the bar
// reach it too, and the bar has handled it when this returns.
void MouseAt(FXWindowsControl& control, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, control.Handle()->mapToGlobal(at), button,
                      type == QEvent::MouseMove ? held : (type == QEvent::MouseButtonPress ? button : Qt::NoButton),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

// The key code is 0, so the bar can recognise the key only by its text.
void TypeChar(FXWindowsControl& control, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control.Handle(), &press);
}

TColor PixelAt(FXWindowsControl& control, int x, int y)
{
    return Platform::FromQColor(control.FrontBuffer().Image().pixelColor(x, y));
}

} // namespace

TEST(Scrollbar, NewBarIsASmallMinimisedVerticalBarOverAHundredSteps)
{
    TForm form(nullptr);
    // Declared after the form that owns it, so it is destroyed first. It has no parent, so these
    // are the values the constructor sets.
    FXScrollbar bar(&form);
    EXPECT_EQ(bar.Width(), 12);
    EXPECT_EQ(bar.Height(), 225);
    EXPECT_EQ(bar.Orientation(), FXOrientation::Vertical);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_TRUE(bar.Minimised());
    EXPECT_EQ(bar.TrackLevel(), 0);
}

TEST(Scrollbar, SliderLengthFollowsThePageSize)
{
    struct Case {
        int PageSize;
        int Custom;
        int Expected;
    };
    // With the range of 100, the length is page / 100 of the track: 10 gives 20 pixels, while 5
    // would give 10 and is raised to 20.
    const Case cases[] = {
        {10, 0, 20},  // a tenth of the 200-pixel track
        {5, 0, 20},   // raised to the minimum
        {1, 0, 40},   // no page: the fixed length
        {50, 0, 100}, // half the track
        {50, 60, 60}, // a custom length wins
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.Bar->SetPageSize(c.PageSize);
        scene.Bar->SetCustomScrollbarSize(c.Custom);
        scene.Bar->SetPosition(0);
        EXPECT_EQ(scene.Bar->ScrollBarHeight(), c.Expected) << "page " << c.PageSize << ", custom " << c.Custom;
        EXPECT_EQ(scene.Bar->SliderRect().Height(), c.Expected);
    }
}

TEST(Scrollbar, SliderTravelsTheTrackBetweenTheButtons)
{
    TScene scene;
    scene.Bar->SetPageSize(10);
    // A 20-pixel slider leaves 180 of the 200 pixels to travel, so its top goes from 15 to 195 and
    // its end from 35 to 215.
    EXPECT_EQ(scene.Bar->SliderRect().Top, 3 + 12);
    scene.Bar->SetPosition(100);
    EXPECT_EQ(scene.Bar->SliderRect().Top, 3 + 180 + 12);
    EXPECT_LE(scene.Bar->SliderRect().Bottom, scene.Bar->Button2().Top);
}

TEST(Scrollbar, PositionIsClampedAndOnlyUserChangesRaiseOnChange)
{
    TScene scene;
    // The clamped values 100 and 0 are both real changes and raise one event each. The last call
    // asks for the 0 already in place and adds none.
    scene.Bar->SetPosition(150);
    EXPECT_EQ(scene.Bar->Position(), 100);
    scene.Bar->SetPosition(-5);
    EXPECT_EQ(scene.Bar->Position(), 0);
    scene.Bar->SetPosition(0);
    EXPECT_EQ(scene.Events, (std::vector<std::string>{"value", "value"})) << "an unchanged position is silent";

    scene.Events.clear();
    // Only this call is logged. The range setters below move the position silently: 50 drops to 40
    // with Max, rises to 45 with Min, and drops to 10 with the last Max. That leaves the position
    // below Min, so Max is the limit that decides when the two cross.
    scene.Bar->SetPosition(50);
    scene.Bar->SetMax(40);
    EXPECT_EQ(scene.Bar->Position(), 40);
    scene.Bar->SetMin(45);
    EXPECT_EQ(scene.Bar->Position(), 45);
    EXPECT_EQ(scene.Bar->Max(), 45) << "a Max below the new Min is raised";
    scene.Bar->SetMax(10);
    EXPECT_EQ(scene.Bar->Min(), 45) << "a Max below Min leaves Min";
    EXPECT_EQ(scene.Bar->Position(), 10);
    EXPECT_EQ(scene.Events, (std::vector<std::string>{"value"})) << "range changes raise no event";
}

TEST(Scrollbar, InvalidSizesAreIgnored)
{
    TScene scene;
    // Refused values leave the old ones in place, here the defaults 1, 1 and 0. The custom length
    // 236 is refused because it equals the whole length of the bar.
    scene.Bar->SetPageSize(0);
    scene.Bar->SetSmallChange(-1);
    scene.Bar->SetCustomScrollbarSize(236);
    EXPECT_EQ(scene.Bar->PageSize(), 1);
    EXPECT_EQ(scene.Bar->SmallChange(), 1);
    EXPECT_EQ(scene.Bar->CustomScrollbarSize(), 0);
}

TEST(Scrollbar, PercentageOfAValue)
{
    TScene scene;
    scene.Bar->SetMin(100);
    scene.Bar->SetMax(300);
    // (150 - 100) / 200 is 0.25. Below Min the result stops at 0, but above Max it goes on: (500 -
    // 100) / 200 is 2.
    EXPECT_DOUBLE_EQ(scene.Bar->GetPercentageCustom(150), 0.25);
    EXPECT_DOUBLE_EQ(scene.Bar->GetPercentageCustom(50), 0);
    EXPECT_DOUBLE_EQ(scene.Bar->GetPercentageCustom(500), 2);
    scene.Bar->SetMax(100);
    EXPECT_DOUBLE_EQ(scene.Bar->GetPercentageCustom(100), 0) << "an empty range";
}

TEST(Scrollbar, KeysStepByTheSmallChangeKeepingSixtyFourBits)
{
    TScene scene;
    // Too large for 32 bits, and at this size a float cannot hold a step of 7, so narrowing
    // anywhere on the way would lose the expected positions.
    const std::int64_t big = std::int64_t{1} << 40;
    scene.Bar->SetMax(2 * big);
    scene.Bar->SetPosition(big);
    scene.Bar->SetSmallChange(7);
    // Drops the event raised by placing the bar, leaving one value and change pair for each key,
    // in that order.
    scene.Events.clear();
    TypeChar(*scene.Bar, QStringLiteral("+"));
    EXPECT_EQ(scene.Bar->Position(), big + 7);
    TypeChar(*scene.Bar, QStringLiteral("-"));
    TypeChar(*scene.Bar, QStringLiteral("-"));
    EXPECT_EQ(scene.Bar->Position(), big - 7);
    EXPECT_EQ(scene.Events, (std::vector<std::string>{"value", "change", "value", "change", "value", "change"}));
}

TEST(Scrollbar, ArrowButtonStepsAtOnceThenRepeatsUntilRelease)
{
    TScene scene;
    scene.Bar->SetPageSize(10);
    // Six pixels from the far end, inside the end button; the start button is tested at the
    // mirrored point.
    const QPoint end(6, 236 - 6);
    MouseAt(*scene.Bar, QEvent::MouseMove, end);
    MouseAt(*scene.Bar, QEvent::MouseButtonPress, end);
    EXPECT_EQ(scene.Bar->Position(), 1) << "one step at once";
    EXPECT_FALSE(scene.Bar->Dragging());
    // Position 3 takes two repeats after the first step. They come from a timer, so the event loop
    // has to run here.
    ASSERT_TRUE(ProcessUntil([&] { return scene.Bar->Position() >= 3; })) << "the button repeats while held";
    MouseAt(*scene.Bar, QEvent::MouseButtonRelease, end);
    const std::int64_t released = scene.Bar->Position();
    // Keeps the loop running so that a repeat still pending would show up as a moved position.
    ProcessFor(std::chrono::milliseconds(150));
    EXPECT_EQ(scene.Bar->Position(), released) << "release stops the repeat";

    // No event loop runs between this press and its release, so exactly one step is taken.
    MouseAt(*scene.Bar, QEvent::MouseMove, QPoint(6, 6));
    MouseAt(*scene.Bar, QEvent::MouseButtonPress, QPoint(6, 6));
    MouseAt(*scene.Bar, QEvent::MouseButtonRelease, QPoint(6, 6));
    EXPECT_EQ(scene.Bar->Position(), released - 1);
}

TEST(Scrollbar, DraggingMovesThePositionWithOrWithoutButtons)
{
    for (const bool buttons : {true, false}) {
        TScene scene;
        scene.Bar->SetEnableButtons(buttons);
        scene.Bar->SetPageSize(10);
        // A drag maps the whole bar, not the track between the buttons. With a 20-pixel slider the
        // move goes to 10 + 108 = 118, and 108 of the 216 free pixels is half the range. Reading
        // the length from the bar makes the same sum hold without buttons.
        const int slider = scene.Bar->ScrollBarHeight();
        // The slider is still at the start, far above this point, so pressing the bare track
        // begins a drag too.
        MouseAt(*scene.Bar, QEvent::MouseButtonPress, QPoint(6, 100));
        EXPECT_TRUE(scene.Bar->Dragging()) << "buttons " << buttons;
        // The slider's middle at the bar's middle is half the range.
        MouseAt(*scene.Bar, QEvent::MouseMove, QPoint(6, slider / 2 + (236 - slider) / 2));
        EXPECT_EQ(scene.Bar->Position(), 50) << "buttons " << buttons;
        // Past the end of the bar, as when the pointer is dragged out of it with the button held.
        MouseAt(*scene.Bar, QEvent::MouseMove, QPoint(6, 400));
        EXPECT_EQ(scene.Bar->Position(), 100) << "beyond the end is clamped";
        MouseAt(*scene.Bar, QEvent::MouseButtonRelease, QPoint(6, 400));
        EXPECT_FALSE(scene.Bar->Dragging());
        EXPECT_EQ(scene.Events.back(), "change");
    }
}

TEST(Scrollbar, DraggingASliderThatFillsTheBarStaysAtTheStart)
{
    // 118 / 100 of the 200-pixel track is exactly the bar's 236 pixels; 1000 overfills it.
    for (const int page : {118, 1000}) {
        TScene scene;
        scene.Bar->SetPageSize(page);
        // Starts away from 0, so the 0 expected below must come from the drag. The slider leaves
        // 236 - 236 = 0 pixels to travel, or fewer than none for page 1000, so there is no
        // distance to divide by.
        scene.Bar->SetPosition(30);
        MouseAt(*scene.Bar, QEvent::MouseButtonPress, QPoint(6, 100));
        MouseAt(*scene.Bar, QEvent::MouseMove, QPoint(6, 120));
        EXPECT_EQ(scene.Bar->Position(), 0) << "page " << page;
        MouseAt(*scene.Bar, QEvent::MouseButtonRelease, QPoint(6, 120));
    }
}

TEST(Scrollbar, HoverShowsTrackAndArrowsLeavingHidesThem)
{
    TScene scene;
    const TColor background = scene.Bar->DrawColors().BackGround();
    const TColor interior = scene.Bar->DrawColors().BackGroundInterior();
    const TColor slider = scene.Bar->DrawColors().ForeGround();
    // Without this the checks for a visible and a hidden track could not be told apart.
    ASSERT_NE(background, interior);

    scene.Bar->MouseEnter();
    EXPECT_FALSE(scene.Bar->Minimised());
    EXPECT_EQ(scene.Bar->TrackLevel(), 255);
    // Draws the new state before the pixels are read. The default page gives a 40-pixel slider
    // from 15 to 55, so row 30 hits it and row 150 is bare track. Rows 9 and 227 lie in the two
    // buttons.
    scene.Bar->Redraw();
    EXPECT_EQ(PixelAt(*scene.Bar, 6, 150), interior) << "the track below the slider";
    EXPECT_EQ(PixelAt(*scene.Bar, 6, 9), slider) << "the start arrow";
    EXPECT_EQ(PixelAt(*scene.Bar, 6, 236 - 9), slider) << "the end arrow";
    EXPECT_EQ(PixelAt(*scene.Bar, 6, 30), slider) << "the slider at the top of the track";

    scene.Bar->MouseLeave();
    EXPECT_TRUE(scene.Bar->Minimised());
    scene.Bar->Redraw();
    EXPECT_EQ(PixelAt(*scene.Bar, 6, 150), background) << "no track";
    EXPECT_EQ(PixelAt(*scene.Bar, 6, 9), background) << "no arrows";
    EXPECT_EQ(PixelAt(*scene.Bar, 7, 30), slider) << "the thin slider keeps to the right half";
    EXPECT_EQ(PixelAt(*scene.Bar, 4, 30), background);
}

TEST(Scrollbar, OrientationTurnsThePlacedBar)
{
    TScene scene;
    // Turning swaps the 12 x 236 set by TScene, so the sums of the vertical bar hold along the
    // other axis: Left is again 195.
    scene.Bar->SetOrientation(FXOrientation::Horizontal);
    EXPECT_EQ(scene.Bar->Width(), 236);
    EXPECT_EQ(scene.Bar->Height(), 12);
    scene.Bar->SetPageSize(10);
    scene.Bar->SetPosition(100);
    EXPECT_EQ(scene.Bar->SliderRect().Left, 3 + 180 + 12);
    EXPECT_EQ(scene.Bar->SliderRect().Width(), 20);
}

TEST(Scrollbar, TrackFadesInWhenAnimated)
{
    TScene scene;
    // The level now changes in timed steps, so each direction needs the event loop to run until it
    // reaches its end.
    scene.Bar->SetAnimation(true);
    scene.Bar->SetMinimised(false);
    EXPECT_TRUE(ProcessUntil([&] { return scene.Bar->TrackLevel() == 255; }));
    scene.Bar->SetMinimised(true);
    EXPECT_TRUE(ProcessUntil([&] { return scene.Bar->TrackLevel() == 0; }));
}
