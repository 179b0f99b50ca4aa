/*
 * Drives a check box on a real form and checks its state cycle, event order, mark animation,
 * colours, layout and cursor. The tests build a TScene, whose handlers append to one Events list,
 * so the list is cleared before a step that is to be judged alone. Input is sent as Qt events
 * straight to the control's handle, so the handle must exist first, and results come from getters
 * or from exact pixel colours in the front buffer. The animation tests also run the event loop so
 * that timer ticks can arrive.
 */
#include "Vantrel.Checkbox.h"

#include "EventLoop.h"
#include "Form.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vantrel;
using Platform::Bounds;
using Platform::TColor;
using Platform::TForm;
using State = FXCheckBoxState;

namespace {

/// The check box with its click handler reachable, as a click on the control runs it.
class TTestCheckBox : public FXCheckBox {
public:
    using FXCheckBox::Click;
    using FXCheckBox::FXCheckBox;
};

/// A shown check box on a form, recording its events in order.
struct TScene {
    // The handle is created last, when parent, position and handlers are in place; the mouse and
    // key helpers need it. The handlers capture this, so a scene must stay where it was built.
    TScene()
    {
        Form.SetBounds(0, 0, 240, 80);
        Box = new TTestCheckBox(&Form);
        Box->SetParent(&Form);
        Box->SetLeft(10);
        Box->OnClick = [this](Platform::TComponent*) { Events.push_back("click"); };
        Box->OnChangeValue = [this](Platform::TComponent*) { Events.push_back("value"); };
        Box->OnChange = [this](Platform::TComponent*) { Events.push_back("change"); };
        Form.HandleNeeded();
    }

    TForm Form{nullptr};
    // Made with Form as its owner; the scene keeps a plain pointer and never deletes it.
    TTestCheckBox* Box;
    std::vector<std::string> Events;
};

// Sends one mouse event at a point in the control's own coordinates. Delivery is synchronous, so
// its effects can be checked as soon as this returns.
void MouseAt(FXWindowsControl& control, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt takes the button that caused the event first, then the buttons held down: the left one
    // for a press, none for a release or a move.
    QMouseEvent event(type, at, control.Handle()->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

void ClickAt(FXWindowsControl& control, QPoint at)
{
    MouseAt(control, QEvent::MouseButtonPress, at);
    MouseAt(control, QEvent::MouseButtonRelease, at);
}

// Sends a press with no release, so a toggle seen after it came from the press alone.
void PressKey(FXWindowsControl& control, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control.Handle(), &press);
}

/// Pixels inside rect of the front buffer whose colour is exactly color.
int CountPixels(FXWindowsControl& control, const TRect& rect, TColor color)
{
    const QImage image = control.FrontBuffer().Image();
    int count = 0;
    // Right and Bottom are exclusive. A match adds 1 through the bool; a blended edge pixel of
    // even a slightly different colour is not counted.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            count += Platform::FromQColor(image.pixelColor(x, y)) == color;
    return count;
}

} // namespace

TEST(FXCheckBox, ANewBoxIsAnUncheckedBoxOnTheLeftOfItsCaption)
{
    TScene scene;
    EXPECT_EQ(scene.Box->Width(), 180);
    EXPECT_EQ(scene.Box->Height(), 30);
    EXPECT_EQ(scene.Box->State(), State::Unchecked);
    EXPECT_FALSE(scene.Box->Checked());
    EXPECT_EQ(scene.Box->Text(), QStringLiteral("Checkbox"));
    EXPECT_EQ(scene.Box->Layout(), FXDrawLayout::Left);
    EXPECT_TRUE(scene.Box->TabStop());
    // Checked is the zero value, so a zero-initialised state would mean checked; the unchecked
    // start has to be set on purpose.
    EXPECT_EQ(static_cast<int>(State::Checked), 0);
}

TEST(FXCheckBox, UserTogglesCycleThroughTheStatesAndReportTheValueBeforeTheChange)
{
    struct Case {
        bool AllowGrayed;
        std::vector<State> Cycle;
    };
    // Each cycle lists the state after each click, starting from the new box's Unchecked. The last
    // entry repeats the first to prove that the cycle wraps.
    const Case cases[] = {
        {false, {State::Checked, State::Unchecked, State::Checked}},
        {true, {State::Checked, State::Grayed, State::Unchecked, State::Checked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AllowGrayed ? "with grayed" : "without grayed");
        TScene scene;
        scene.Box->SetAllowGrayed(c.AllowGrayed);
        for (State expected : c.Cycle) {
            scene.Events.clear();
            // The click lands on the caption, which shows that toggling is not limited to the box
            // cell.
            ClickAt(*scene.Box, scene.Box->TextRect().ToQRect().center());
            EXPECT_EQ(scene.Box->State(), expected);
            EXPECT_EQ(scene.Events, (std::vector<std::string>{"click", "value", "change"}));
        }
        scene.Events.clear();
        PressKey(*scene.Box, Qt::Key_Space, QStringLiteral(" "));
        PressKey(*scene.Box, Qt::Key_Return, QStringLiteral("\r"));
        PressKey(*scene.Box, Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(scene.Events, (std::vector<std::string>{"value", "change", "value", "change"}))
            << "Space and Enter toggle without a click; other keys do nothing";
    }
}

TEST(FXCheckBox, GrayedReadsAsCheckedAndLeavesSilentlyWhenGrayedIsSwitchedOff)
{
    TScene scene;
    scene.Box->SetAllowGrayed(true);
    scene.Box->SetState(State::Grayed);
    EXPECT_TRUE(scene.Box->Checked());

    scene.Events.clear();
    scene.Box->SetAllowGrayed(false);
    // Checked() was true for Grayed, yet the state falls back to Unchecked and not to Checked.
    EXPECT_EQ(scene.Box->State(), State::Unchecked);
    EXPECT_TRUE(scene.Events.empty());

    scene.Box->SetChecked(false);
    EXPECT_TRUE(scene.Events.empty()) << "setting the state it has fires nothing";
}

// Click is called directly, so the handler runs although the box is disabled: the click is
// reported, but the state stays and neither value nor change follows.
TEST(FXCheckBox, ADisabledBoxOnlyReportsTheClick)
{
    TScene scene;
    scene.Box->SetEnabled(false);
    scene.Box->Click();
    EXPECT_EQ(scene.Box->State(), State::Unchecked);
    EXPECT_EQ(scene.Events, std::vector<std::string>{"click"});
}

TEST(FXCheckBox, CheckingAnUncheckedBoxDrawsTheMarkInTwentyTicks)
{
    TScene scene;
    std::vector<int> painted;
    // Hooked up after the scene has drawn its first frame, so the list holds one animation status
    // for each paint from here on.
    scene.Box->OnPaintBuffer = [&](Platform::TComponent*) { painted.push_back(scene.Box->AnimationStatus()); };
    scene.Box->SetChecked(true);
    ASSERT_TRUE(ProcessUntil([&] { return scene.Box->AnimationStatus() == 100; }));
    // Keeps the event loop running after 100 is reached, so a tick too many would show up as an
    // extra entry.
    ProcessFor(std::chrono::milliseconds(60));

    // 0, 5, 10 up to 100 makes 21 entries: the first draw plus twenty ticks.
    std::vector<int> expected;
    for (int status = 0; status <= 100; status += 5)
        expected.push_back(status);
    EXPECT_EQ(painted, expected) << "the state change draws 0, then every tick adds 5 and the timer stops at 100";
}

TEST(FXCheckBox, OtherStateChangesDrawTheMarkComplete)
{
    struct Case {
        const char* Name;
        State From;
        bool Animation;
    };
    // Animation belongs to the step from Unchecked to Checked alone: the first case has it on but
    // starts from Grayed, the second starts from Unchecked with it off.
    const Case cases[] = {
        {"from grayed", State::Grayed, true},
        {"animation off", State::Unchecked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScene scene;
        scene.Box->SetAllowGrayed(true);
        scene.Box->SetState(c.From);
        scene.Box->SetAnimationEnabled(c.Animation);
        scene.Box->SetState(State::Checked);
        EXPECT_EQ(scene.Box->AnimationStatus(), 100);
    }

    // The two calls follow each other without running the event loop, so the second one meets an
    // animation that has only just begun.
    TScene interrupted;
    interrupted.Box->SetChecked(true);
    interrupted.Box->SetChecked(false);
    EXPECT_EQ(interrupted.Box->AnimationStatus(), 100) << "unchecking while the mark grows ends the animation";
    // Gives a timer left running the time to tick; the status would then move away from 100.
    ProcessFor(std::chrono::milliseconds(60));
    EXPECT_EQ(interrupted.Box->AnimationStatus(), 100);
}

TEST(FXCheckBox, TheBoxTakesTheAccentPerInteractionStateAndGreyWhenDisabled)
{
    TScene scene;
    scene.Box->CustomColors().SetAccent(0x204060);
    scene.Box->CustomColors().SetEnabled(true);
    scene.Box->UpdateTheme(false);
    const FXSingleColorStateSet& box = scene.Box->IconAccentColors();
    EXPECT_EQ(box.None(), TColor(0x204060));
    // Hover adds 0x19 to each channel and Press takes it off: 0x20 becomes 0x39 or 0x07, 0x40
    // becomes 0x59 or 0x27, 0x60 becomes 0x79 or 0x47. The grey below follows the same rule, 0x80
    // giving 0x99 and 0x67.
    EXPECT_EQ(box.Hover(), TColor(0x395979));
    EXPECT_EQ(box.Press(), TColor(0x072747));

    scene.Box->SetEnabled(false);
    EXPECT_EQ(box.None(), TColor(0x808080)) << "custom colours are ignored when disabled";
    EXPECT_EQ(box.Hover(), TColor(0x999999));
    EXPECT_EQ(box.Press(), TColor(0x676767));
    EXPECT_EQ(scene.Box->DrawColors().ForeGround(), TColor(0x808080));
}

TEST(FXCheckBox, TheBoxShowsItsStateInItsColours)
{
    TScene scene;
    // Without animation the mark is complete at once, so pixels can be counted right after
    // SetChecked.
    scene.Box->SetAnimationEnabled(false);
    scene.Box->CustomColors().SetAccent(0x2050E0);
    scene.Box->CustomColors().SetEnabled(true);
    scene.Box->UpdateTheme(false);
    const TColor accent = 0x2050E0;
    const TRect icon = scene.Box->IconRect();
    // An empty rect would contain no pixels and let the zero counts below pass without proving
    // anything.
    ASSERT_GT(icon.Width(), 0);
    EXPECT_EQ(CountPixels(*scene.Box, icon, accent), 0) << "an unchecked box is drawn in the foreground";
    EXPECT_GT(CountPixels(*scene.Box, icon, scene.Box->DrawColors().ForeGround()), 0);

    scene.Box->SetChecked(true);
    EXPECT_GT(CountPixels(*scene.Box, icon, accent), 10) << "a checked box is filled with the accent";
    EXPECT_EQ(CountPixels(*scene.Box, scene.Box->TextRect(), accent), 0) << "the caption is not";

    scene.Box->SetEnabled(false);
    EXPECT_EQ(CountPixels(*scene.Box, icon, accent), 0);
    EXPECT_GT(CountPixels(*scene.Box, icon, TColor(0x808080)), 10) << "a disabled box is grey";
}

TEST(FXCheckBox, TheLayoutPutsTheBoxOnItsSideOfTheCaption)
{
    TScene scene;
    const int width = scene.Box->Width();
    scene.Box->SetLayout(FXDrawLayout::Left);
    // In this layout the icon rect is the glyph cell with a spacing of 6 on either side. Taking
    // off 12 leaves the bare cell, in which the top and bottom positions are expressed.
    const int cell = scene.Box->IconRect().Width() - 2 * 6;
    ASSERT_GT(cell, 0);
    EXPECT_EQ(scene.Box->IconRect().Left, 0);
    EXPECT_EQ(scene.Box->TextRect().Left, scene.Box->IconRect().Right + 6);
    EXPECT_EQ(scene.Box->TextLayout(), FXLayout::Beginning);

    scene.Box->SetLayout(FXDrawLayout::Right);
    EXPECT_EQ(scene.Box->IconRect().Right, width);
    // The gap here is two spacings, while the left layout leaves one between icon rect and
    // caption.
    EXPECT_EQ(scene.Box->TextRect().Right, scene.Box->IconRect().Left - 12);

    // The default height of 30 is too low for stacked rows, so the box is made taller before the
    // vertical layouts.
    scene.Box->SetHeight(80);
    scene.Box->SetLayout(FXDrawLayout::Top);
    EXPECT_EQ(scene.Box->IconRect().Left, (width - cell) / 2) << "centred";
    EXPECT_EQ(scene.Box->TextRect().Top, cell + 18);
    EXPECT_EQ(scene.Box->TextLayout(), FXLayout::Center);

    scene.Box->SetLayout(FXDrawLayout::Bottom);
    EXPECT_EQ(scene.Box->IconRect().Bottom, 80);
    EXPECT_EQ(scene.Box->TextRect().Bottom, 80 - cell + 12);

    scene.Box->Image().SetEnabled(true);
    EXPECT_EQ(scene.Box->ImageRect().Top, scene.Box->TextRect().Top - 6 - scene.Box->ImageRect().Height());
    EXPECT_GT(scene.Box->ImageRect().Height(), 0) << "the extra icon takes its row above the caption";
}

TEST(FXCheckBox, TheHandShowsOnlyOverTheBoxCell)
{
    TScene scene;
    scene.Box->SetAutomaticCursorPointer(true);
    MouseAt(*scene.Box, QEvent::MouseMove, scene.Box->IconRect().ToQRect().center());
    EXPECT_EQ(scene.Box->Cursor(), Platform::crHandPoint);
    // Leaving the cell comes second, so the default cursor proves that the hand was taken away
    // again.
    MouseAt(*scene.Box, QEvent::MouseMove, scene.Box->TextRect().ToQRect().center());
    EXPECT_EQ(scene.Box->Cursor(), Platform::crDefault);
}

TEST(FXCheckBox, ScalingGrowsTheGlyphsAndTheSpacing)
{
    TScene scene;
    // The padding doubles along with the glyph: it is 12 here and 24 after scaling. Each is
    // removed from its own width, so the last check compares the cells alone.
    const int cell = scene.Box->IconRect().Width() - 12;
    scene.Box->ScaleChanged(2.0f);
    EXPECT_EQ(scene.Box->TextSpacing(), 12);
    EXPECT_FLOAT_EQ(scene.Box->ImageScale(), 3.0f);
    EXPECT_GT(scene.Box->IconRect().Width() - 24, cell);
}
