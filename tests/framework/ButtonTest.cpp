/*
 * Exercises the button control through its public surface and compares events, layout rectangles
 * and painted pixels with figures written out by hand. A scene struct puts one button on a form,
 * logs its events in order and reads colours back from the button's front buffer, while small
 * helpers send synthetic mouse and key events or fix the colours. Theme, popup hook and event loop
 * are shared by the whole process, so a test that changes the theme has to set it back to light
 * for those after it. Animation is off unless a test asks for it, which lets most checks follow a
 * state change directly; the fade and timer tests run the event loop instead.
 */
#include "Vantrel.Button.h"

#include "../UrlOpenSpy.h"
#include "EventLoop.h"
#include "DateTime.h"
#include "Form.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Vantrel;
using Platform::RGB;
using Platform::TColor;
using Platform::TForm;
using Kind = FXButtonKind;
using State = FXControlState;

namespace {

/// The button with its click handler reachable, as a click on the control runs it.
class TTestButton : public FXButton {
public:
    using FXButton::Click;
    using FXButton::FXButton;
};

// Forces one theme on the shared manager instead of following the system setting. The choice
// outlasts the calling test, so a caller that goes dark must return to light.
void UseDarkTheme(bool dark)
{
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
}

/// Base colours with round figures, so that every state colour can be written out.
constexpr TColor Accent = RGB(0, 120, 212);
constexpr TColor LightBack = RGB(250, 250, 250);
constexpr TColor LightFore = RGB(16, 16, 16);
// The idle body of a Normal button is expected five steps above this figure: 224 + 5 = 229.
constexpr TColor LightInterior = RGB(224, 224, 224);
constexpr TColor DarkBack = RGB(32, 32, 32);
constexpr TColor DarkFore = RGB(240, 240, 240);
// In the dark theme the step goes the other way: 48 - 5 = 43 for the idle Normal body.
constexpr TColor DarkInterior = RGB(48, 48, 48);

// Fills the light and the dark half alike, so one call serves whichever theme is in force. The set
// is switched on only after the last colour is in.
void UseKnownColors(FXCustomButton& button)
{
    FXCompleteColorSets& colors = button.CustomColors();
    colors.SetAccent(Accent);
    colors.SetLightBackGround(LightBack);
    colors.SetLightForeGround(LightFore);
    colors.SetLightBackGroundInterior(LightInterior);
    colors.SetDarkBackGround(DarkBack);
    colors.SetDarkForeGround(DarkFore);
    colors.SetDarkBackGroundInterior(DarkInterior);
    colors.SetEnabled(true);
}

/// A shown button on a form, recording its events in order.
struct TScene {
    // With animation off, a state change shows its final colours in the buffer at once, and pixels
    // can be read on the next line. The handlers capture this, so a scene must stay where it was
    // built and not be copied or moved.
    explicit TScene(bool animation = false)
    {
        Form.SetBounds(0, 0, 400, 200);
        Button = new TTestButton(&Form);
        Button->SetAnimation(animation);
        Button->SetParent(&Form);
        Button->SetLeft(10);
        Button->SetTop(10);
        Button->OnClick = [this](Platform::TComponent*) { Events.push_back("click"); };
        Button->OnCheck = [this](Platform::TComponent*) { Events.push_back("check"); };
        Button->OnDropDown = [this](Platform::TComponent*) { Events.push_back("dropdown"); };
        Button->OnOpenLink = [this](Platform::TComponent*) { Events.push_back("openlink"); };
        // Logs the call first, then answers with the flag that a test may change between two
        // clicks.
        Button->OnBeforeModalResult = [this](Platform::TComponent*, bool& SendModal) {
            Events.push_back("beforemodal");
            SendModal = SendModalResult;
        };
        // The input helpers send their events to the button's native handle, so the form's handle
        // is made here, once the button has its parent and place.
        Form.HandleNeeded();
    }

    // Reads the button's own front buffer, not the screen, so coordinates count from the button's
    // top left corner and its place on the form plays no part.
    TColor Pixel(int x, int y) const { return Platform::FromQColor(Button->FrontBuffer().Image().pixelColor(x, y)); }
    /// A point of the body clear of caption, border and corners.
    TColor BodyPixel() const { return Pixel(20, 4); }
    // Counts exact matches only: a pixel blended at the smooth edge of a letter does not count.
    // The rectangle is clipped to the image, and its right and bottom edges are exclusive, so an
    // empty rectangle gives 0. Callers therefore ask for more than 0 and not for a fixed number.
    int CountPixels(const TRect& rect, TColor color) const
    {
        const QImage image = Button->FrontBuffer().Image();
        int count = 0;
        for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, image.height()); ++y)
            for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, image.width()); ++x)
                count += Platform::FromQColor(image.pixelColor(x, y)) == color;
        return count;
    }

    TForm Form{nullptr};
    TTestButton* Button;
    std::vector<std::string> Events;
    // The answer given to OnBeforeModalResult: true hands the button's result to the form, false
    // leaves the form's own result in place.
    bool SendModalResult = true;
};

// Delivers the event directly, so the control's handlers have run when this returns. The point is
// local to the control and is mapped to the screen for the global position.
void MouseAt(FXWindowsControl& control, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt wants two things here: the button that caused the event and the buttons held after it. A
    // press therefore reports the left button in both, a release reports it only as the cause, and
    // a move reports none.
    QMouseEvent event(type, at, control.Handle()->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

// Like the mouse helper this is synchronous. Press and release are separate calls, so a test can
// look at the button while the key is still down.
void SendKey(FXWindowsControl& control, QEvent::Type type, int key, const QString& text)
{
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

// A new button has its image disabled; after these two calls the image rectangle takes up room,
// which the icon layout tests need.
void ShowGlyphIcon(FXCustomButton& button)
{
    button.Image().SetIconType(FXIconType::SegoeIcon);
    button.Image().SetSelectSegoe(QString(QChar(0xE73E)));
}

} // namespace

// Pins the defaults that later tests count on without setting them, such as the 140 by 35 size and
// the caption area that starts at 8.
TEST(FXButton, ANewButtonIsAPlainCentredButton)
{
    TScene scene;
    FXCustomButton& button = *scene.Button;
    EXPECT_EQ(button.Width(), 140);
    EXPECT_EQ(button.Height(), 35);
    EXPECT_EQ(button.Text(), QStringLiteral("Button"));
    EXPECT_EQ(button.ButtonKind(), Kind::Normal);
    EXPECT_EQ(button.Roundness(), 10);
    EXPECT_FALSE(button.Image().Enabled());
    EXPECT_TRUE(button.TabStop());
    EXPECT_EQ(button.BorderWidth(), 1);
    // The caption area is the body less line width (3), margin (0) and 5 on every side.
    EXPECT_EQ(button.CaptionRect(), (TRect{8, 8, 132, 27}));
    EXPECT_EQ(button.TheTextRect(), button.CaptionRect());
    EXPECT_EQ(button.TextDrawFlags(), (FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Center}));
    // Asks the button for its own text colour, so the check holds without fixing the colours
    // first.
    EXPECT_GT(scene.CountPixels(button.TheTextRect(), button.ButtonColors().ForeGroundNone()), 0) << "the caption is drawn";
}

// Runs each row twice over: once against the colour table the button reports, once against the
// pixels it paints. A failure in the first half points at the colour rules, one in the second half
// alone at the painting.
TEST(FXButton, StateColoursPerKindAndTheme)
{
    struct Case {
        bool Dark;
        Kind ButtonKind;
        bool Checked;
        TColor None, Hover, Press; // backgrounds
        TColor Ink, PressInk;      // foregrounds
        double Border;
    };
    // The figures follow fixed steps. Normal in light goes from 229 to 229 - 10 = 219 on hover and
    // 229 + 5 = 234 on press. Accent moves by 10 and 15, up in light and down in dark. Except for
    // Link, pressed ink lies 100/255 of the way from the ink to the idle background, fraction
    // dropped: 16 + 213 * 100 / 255 gives 99. Link ink shifts by 10 instead.
    const Case cases[] = {
        // light theme: hover darker, press lighter
        {false, Kind::Normal, false, RGB(229, 229, 229), RGB(219, 219, 219), RGB(234, 234, 234), LightFore, RGB(99, 99, 99), 1},
        {false, Kind::Dropdown, false, RGB(229, 229, 229), RGB(219, 219, 219), RGB(234, 234, 234), LightFore, RGB(99, 99, 99), 1},
        {false, Kind::Accent, false, Accent, RGB(10, 130, 222), RGB(15, 135, 227), LightBack, RGB(152, 200, 236), 1},
        {false, Kind::Link, false, LightBack, RGB(240, 240, 240), RGB(255, 255, 255), Accent, RGB(10, 130, 222), 0},
        {false, Kind::Flat, false, LightBack, RGB(240, 240, 240), RGB(234, 234, 234), LightFore, RGB(107, 107, 107), 0},
        {false, Kind::Toggle, false, RGB(229, 229, 229), RGB(219, 219, 219), RGB(234, 234, 234), LightFore, RGB(99, 99, 99), 1},
        {false, Kind::Toggle, true, Accent, RGB(10, 130, 222), RGB(15, 135, 227), LightBack, RGB(152, 200, 236), 1},
        {false, Kind::FlatToggle, false, LightBack, RGB(240, 240, 240), RGB(234, 234, 234), LightFore, RGB(107, 107, 107), 0},
        {false, Kind::FlatToggle, true, Accent, RGB(10, 130, 222), RGB(15, 135, 227), LightBack, RGB(152, 200, 236), 1},
        // dark theme: the signs swap
        {true, Kind::Normal, false, RGB(43, 43, 43), RGB(53, 53, 53), RGB(38, 38, 38), DarkFore, RGB(163, 163, 163), 1},
        {true, Kind::Accent, false, Accent, RGB(0, 110, 202), RGB(0, 105, 197), DarkBack, RGB(20, 66, 102), 1},
        {true, Kind::Link, false, DarkBack, RGB(42, 42, 42), RGB(27, 27, 27), Accent, RGB(0, 110, 202), 0},
        {true, Kind::Flat, false, DarkBack, RGB(42, 42, 42), RGB(38, 38, 38), DarkFore, RGB(159, 159, 159), 0},
        {true, Kind::FlatToggle, true, Accent, RGB(0, 110, 202), RGB(0, 105, 197), DarkBack, RGB(20, 66, 102), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Dark ? "dark" : "light") << " kind " << int(c.ButtonKind)
                                        << (c.Checked ? " checked" : ""));
        // The theme is set before the scene is built, so the button starts out under it and no
        // colour from the previous row is carried over.
        UseDarkTheme(c.Dark);
        TScene scene;
        UseKnownColors(*scene.Button);
        scene.Button->SetButtonKind(c.ButtonKind);
        scene.Button->SetChecked(c.Checked);
        const FXColorStateSet& colors = scene.Button->ButtonColors();
        EXPECT_EQ(colors.BackgroundNone(), c.None);
        EXPECT_EQ(colors.BackgroundHover(), c.Hover);
        EXPECT_EQ(colors.BackgroundPress(), c.Press);
        EXPECT_EQ(colors.ForeGroundNone(), c.Ink);
        // Hover changes the background only; the ink stays the idle one until the press.
        EXPECT_EQ(colors.ForeGroundHover(), c.Ink);
        EXPECT_EQ(colors.ForeGroundPress(), c.PressInk);
        EXPECT_EQ(scene.Button->BorderWidth(), c.Border);

        // The picture: the body in each state's colour.
        const std::pair<State, TColor> looks[] = {{State::None, c.None}, {State::Hover, c.Hover}, {State::Press, c.Press}};
        for (const auto& [state, color] : looks) {
            scene.Button->SetInteractionState(state);
            EXPECT_EQ(scene.BodyPixel(), color) << "state " << int(state);
        }
        // The loop above ends with Press, so the buffer still holds the pressed picture. Moving
        // Press to another place in the list would break this count.
        EXPECT_GT(scene.CountPixels(scene.Button->TheTextRect(), c.PressInk), 0) << "the pressed caption";
    }
    // The theme is shared, and later tests expect light figures such as 229 and 234 without
    // choosing a theme.
    UseDarkTheme(false);
}

// Gives each of the twelve slots a red value of ten times its index, so a colour read back tells
// which slot it came from.
TEST(FXButton, CustomStateColoursReplaceTheTable)
{
    TScene scene;
    FXColorStateSets& custom = scene.Button->CustomButtonColors();
    for (int i = 0; i < 12; ++i)
        custom.SetStateColor(i, RGB(10 * i, 5, 5));
    custom.SetEnabled(true);
    const FXColorStateSet& colors = scene.Button->ButtonColors();
    EXPECT_EQ(colors.BackgroundNone(), RGB(0, 5, 5)) << "light background None comes first";
    // Red 50 means slot 5: the three light backgrounds take slots 0 to 2 and the light foregrounds
    // follow, with Press last.
    EXPECT_EQ(colors.ForeGroundPress(), RGB(50, 5, 5));
    scene.Button->SetInteractionState(State::Hover);
    EXPECT_EQ(scene.BodyPixel(), RGB(10, 5, 5));
}

// Uses the Accent kind because its idle body is strongly coloured, so a body that failed to turn
// grey could not pass unnoticed.
TEST(FXButton, ADisabledButtonIsGreyWithAWashedOutCaption)
{
    TScene scene;
    UseKnownColors(*scene.Button);
    scene.Button->SetButtonKind(Kind::Accent);
    scene.Button->SetEnabled(false);
    const FXColorStateSet& colors = scene.Button->ButtonColors();
    EXPECT_EQ(colors.BackgroundNone(), RGB(110, 110, 110));
    EXPECT_EQ(colors.ForeGroundNone(), RGB(164, 164, 164)) << "the grey caption blended toward the grey body";
    // The grey also replaces the accent in the colours used for drawing, not just in the state
    // table.
    EXPECT_EQ(scene.Button->DrawColors().Accent(), RGB(110, 110, 110));
    EXPECT_EQ(scene.BodyPixel(), RGB(110, 110, 110));

    // Enabling again must bring the accent back without setting any colour anew, so the grey may
    // not overwrite the custom colours.
    scene.Button->SetEnabled(true);
    EXPECT_EQ(scene.BodyPixel(), Accent);
}

// The kind drives the cursor in both directions while the automatic mode is on: Link sets the hand
// and leaving Link restores the default.
TEST(FXButton, TheLinkKindShowsTheHandCursorOnlyWhenAutomatic)
{
    TScene scene;
    scene.Button->SetButtonKind(Kind::Link);
    EXPECT_EQ(scene.Button->Cursor(), Platform::crHandPoint);
    scene.Button->SetButtonKind(Kind::Normal);
    EXPECT_EQ(scene.Button->Cursor(), Platform::crDefault);

    // With the automatic mode off, a cursor chosen by the caller has to survive the change to
    // Link.
    scene.Button->SetAutomaticCursorPointer(false);
    scene.Button->SetCursor(Platform::crCross);
    scene.Button->SetButtonKind(Kind::Link);
    EXPECT_EQ(scene.Button->Cursor(), Platform::crCross);
}

// Comparing the whole list checks order and number together: a missing, doubled or misplaced event
// fails the row. The kind's own event comes first, so its handler runs before the form gets a
// result.
TEST(FXButton, AClickFiresTheKindsEventsThenTheModalResultThenOnClick)
{
    struct Case {
        Kind ButtonKind;
        std::vector<std::string> Events;
    };
    const Case cases[] = {
        {Kind::Normal, {"beforemodal", "click"}},
        {Kind::Accent, {"beforemodal", "click"}},
        {Kind::Toggle, {"check", "beforemodal", "click"}},
        {Kind::FlatToggle, {"check", "beforemodal", "click"}},
        {Kind::Dropdown, {"dropdown", "beforemodal", "click"}},
        {Kind::Link, {"openlink", "beforemodal", "click"}},
        {Kind::Flat, {"beforemodal", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ButtonKind));
        TScene scene;
        scene.Button->SetButtonKind(c.ButtonKind);
        scene.Button->SetModalResult(Platform::mrOk);
        // Press and release share a point inside the 140 by 35 body, which makes the pair count as
        // a click.
        MouseAt(*scene.Button, QEvent::MouseButtonPress, QPoint(20, 10));
        MouseAt(*scene.Button, QEvent::MouseButtonRelease, QPoint(20, 10));
        EXPECT_EQ(scene.Events, c.Events);
        EXPECT_EQ(scene.Form.ModalResult(), Platform::mrOk);
    }
}

// Starts the form on a result different from the button's, so that keeping it and overwriting it
// can be told apart. Refusing the result does not stop OnClick.
TEST(FXButton, OnBeforeModalResultCanKeepTheFormsResult)
{
    TScene scene;
    scene.Form.SetModalResult(Platform::mrCancel);
    scene.Button->SetModalResult(Platform::mrOk);
    scene.SendModalResult = false;
    scene.Button->Click();
    EXPECT_EQ(scene.Form.ModalResult(), Platform::mrCancel);
    EXPECT_EQ(scene.Events, (std::vector<std::string>{"beforemodal", "click"}));

    // The form still holds mrCancel at this point, so ending on mrNone proves that the value was
    // written and not skipped.
    scene.SendModalResult = true;
    scene.Button->SetModalResult(Platform::mrNone);
    scene.Button->Click();
    EXPECT_EQ(scene.Form.ModalResult(), Platform::mrNone) << "a button without a result still hands its 0 over";
}

// Checked is flipped by the click itself, and the new state is already painted when Click returns.
TEST(FXButton, ToggleKindsFlipCheckedUnlessAutomaticCheckIsOff)
{
    TScene scene;
    UseKnownColors(*scene.Button);
    scene.Button->SetButtonKind(Kind::Toggle);
    scene.Button->Click();
    EXPECT_TRUE(scene.Button->Checked());
    EXPECT_EQ(scene.BodyPixel(), Accent) << "a checked toggle paints like the accent kind";
    scene.Button->Click();
    EXPECT_FALSE(scene.Button->Checked());

    // With the automatic flip off a click still fires the check event but leaves Checked alone, so
    // changing it is up to the handler.
    scene.Button->SetAutomaticCheck(false);
    scene.Events.clear();
    scene.Button->Click();
    EXPECT_FALSE(scene.Button->Checked());
    EXPECT_EQ(scene.Events.front(), "check");

    // Assigning Checked repaints without an event, so a handler may set it without setting off
    // another check event.
    scene.Events.clear();
    scene.Button->SetChecked(true);
    EXPECT_TRUE(scene.Events.empty()) << "setting Checked fires nothing";
    EXPECT_EQ(scene.BodyPixel(), Accent);
}

TEST(FXButton, TheDropDownKindOpensItsMenuUnderTheButton)
{
    TScene scene;
    scene.Button->SetButtonKind(Kind::Dropdown);
    std::vector<std::pair<TComponent*, TPoint>> opened;
    const FXPopupMenuHook saved = OpenPopupMenuHook;
    // Takes the place of opening a real menu and notes which menu was asked for and at what screen
    // point.
    OpenPopupMenuHook = [&](TComponent& Menu, TPoint At) { opened.emplace_back(&Menu, At); };

    scene.Button->Click();
    EXPECT_TRUE(opened.empty()) << "without a menu only the event fires";
    EXPECT_EQ(scene.Events.front(), "dropdown");

    auto* menu = new Platform::TComponent(&scene.Form);
    scene.Button->SetDropDown(menu);
    scene.Button->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, menu);
    // The point is the button's lower left corner plus a gap: height 35 + 5 = 40 in client
    // coordinates, then converted to the screen.
    EXPECT_EQ(opened[0].second, scene.Button->ClientToScreen(TPoint(0, 35 + 5)));

    // The button only refers to the menu. When the menu goes first, the reference has to turn
    // null, or the next click would use a freed object.
    delete menu;
    EXPECT_EQ(scene.Button->DropDown(), nullptr) << "a freed menu is forgotten";
    scene.Button->Click();
    EXPECT_EQ(opened.size(), 1u);
    OpenPopupMenuHook = saved;
}

TEST(FXButton, TheLinkKindOpensOnlyWebAndMailAddresses)
{
    struct Case {
        const char* Address;
        bool Opened;
    };
    const Case cases[] = {
        {"https://example.org/help", true},
        {"mailto:help@example.org", true},
        {"file:///etc/passwd", false},
        {"/bin/sh -c true", false},
        {"", false},
    };
    // The file scheme is listed as well, so a file address that got through would show up in the
    // spy's list.
    TUrlOpenSpy spy({"https", "mailto", "file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        TScene scene;
        scene.Button->SetButtonKind(Kind::Link);
        scene.Button->SetHyperLinkURL(QString::fromLatin1(c.Address));
        // One spy serves all rows, so what an earlier row opened must be cleared before the click.
        spy.Opened.clear();
        scene.Button->Click();
        // Has to be an ASSERT, because the next step reads the first entry.
        ASSERT_EQ(spy.Opened.size(), c.Opened ? 1u : 0u);
        if (c.Opened) {
            EXPECT_EQ(spy.Opened[0].toString(), QString::fromLatin1(c.Address));
        }
        EXPECT_EQ(scene.Events.front(), "openlink") << "the event fires either way";
    }
}

// The click runs on the key press, not on the release: the events are compared while the key is
// still down.
TEST(FXButton, EnterAndSpaceShowThePressUntilReleasedAndClickOnce)
{
    struct Case {
        int Key;
        const char* Text;
    };
    const Case cases[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TScene scene;
        UseKnownColors(*scene.Button);
        // Starting from Hover shows that the release goes to None and does not return to the state
        // before the press.
        scene.Button->SetInteractionState(State::Hover);
        SendKey(*scene.Button, QEvent::KeyPress, c.Key, QString::fromLatin1(c.Text));
        EXPECT_EQ(scene.Button->InteractionState(), State::Press);
        EXPECT_EQ(scene.BodyPixel(), RGB(234, 234, 234));
        EXPECT_EQ(scene.Events, (std::vector<std::string>{"beforemodal", "click"}));

        SendKey(*scene.Button, QEvent::KeyRelease, c.Key, QString::fromLatin1(c.Text));
        EXPECT_EQ(scene.Button->InteractionState(), State::None) << "idle even with the mouse over it";
        EXPECT_EQ(scene.BodyPixel(), RGB(229, 229, 229));
    }
    // Any other key, here A, must leave the state and the event list untouched.
    TScene other;
    SendKey(*other.Button, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(other.Button->InteractionState(), State::None);
    EXPECT_TRUE(other.Events.empty());
}

// Holds the mouse button down and waits for three clicks. No release has been sent by then, so
// they can only come from repeating.
TEST(FXButton, AHeldButtonRepeatsItsClickUntilReleasedOrLeft)
{
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "released");
        TScene scene;
        scene.Button->SetRepeatWhenPressed(true);
        int clicks = 0;
        // Replaces the scene's own click logger with a counter.
        scene.Button->OnClick = [&](Platform::TComponent*) { ++clicks; };
        scene.Button->MouseEnter();
        MouseAt(*scene.Button, QEvent::MouseButtonPress, QPoint(20, 10));
        ASSERT_EQ(scene.Button->InteractionState(), State::Press);
        ASSERT_TRUE(ProcessUntil([&] { return clicks >= 3; }));
        if (leave)
            scene.Button->MouseLeave();
        else
            MouseAt(*scene.Button, QEvent::MouseButtonRelease, QPoint(300, 300)); // released outside: no click
        // The count is taken right after the button stops being pressed. From a count of 3, a
        // release allows no further click, while leaving allows one, so 4 at most.
        const int held = clicks;
        ProcessFor(std::chrono::milliseconds(200));
        EXPECT_LE(clicks, held + (leave ? 1 : 0)) << "a tick that finds the button no longer pressed is the last";
    }
}

// Disables the button from inside its own click handler, so the repeat has to notice a change made
// during the very click it runs. The count must then stay at exactly 2 for 200 ms.
TEST(FXButton, AButtonDisabledWhileHeldStopsRepeating)
{
    TScene scene;
    scene.Button->SetRepeatWhenPressed(true);
    int clicks = 0;
    scene.Button->OnClick = [&](Platform::TComponent*) {
        if (++clicks == 2)
            scene.Button->SetEnabled(false);
    };
    scene.Button->MouseEnter();
    MouseAt(*scene.Button, QEvent::MouseButtonPress, QPoint(20, 10));
    ASSERT_TRUE(ProcessUntil([&] { return clicks >= 2; }));
    ProcessFor(std::chrono::milliseconds(200));
    EXPECT_EQ(clicks, 2);
}

// The duration decides what a click does. At 0 the look toggles and never times out; above 0 each
// click switches it on and it goes off by itself.
TEST(FXButton, TheStateLookFollowsClicksAndTimesOut)
{
    TScene scene;
    scene.Button->SetStateText(QStringLiteral("Done"));
    scene.Button->SetAutoStateToggle(true);
    scene.Button->SetStateDuration(0);
    scene.Button->Click();
    EXPECT_TRUE(scene.Button->StateEnabled());
    // Running the loop for a while gives a timer wrongly started for duration 0 the chance to
    // fire.
    ProcessFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(scene.Button->StateEnabled()) << "without a duration the look stays";
    scene.Button->Click();
    EXPECT_FALSE(scene.Button->StateEnabled()) << "and a click switches it off";

    scene.Button->SetStateDuration(40);
    scene.Button->Click();
    EXPECT_TRUE(scene.Button->StateEnabled());
    // Comes straight after the previous click, well within the 40 ms, so the look is still on and
    // a plain toggle would have switched it off.
    scene.Button->Click();
    EXPECT_TRUE(scene.Button->StateEnabled()) << "with a duration a click switches it on again";
    EXPECT_TRUE(ProcessUntil([&] { return !scene.Button->StateEnabled(); }));
}

// The icon matters here: without one the text rectangle is the whole caption area whatever the
// text, and its width could not shrink. Widths depend on the font, so only the order of the two is
// checked.
TEST(FXButton, TheStateLookShowsItsOwnCaption)
{
    TScene scene;
    ShowGlyphIcon(*scene.Button);
    scene.Button->SetWordWrap(false);
    scene.Button->SetText(QStringLiteral("A much longer caption here"));
    scene.Button->SetStateText(QStringLiteral("Ok"));
    const int wide = scene.Button->TheTextRect().Width();
    scene.Button->SetStateEnabled(true);
    EXPECT_LT(scene.Button->TheTextRect().Width(), wide) << "the layout measures the state caption";
}

// The group is made of buttons with the same parent, and any member can be asked. All three keep
// the Normal kind, so a checked button counts whatever its kind.
TEST(FXButton, GetCheckedTagAnswersForTheGroup)
{
    TScene scene;
    auto* second = new FXButton(&scene.Form);
    second->SetParent(&scene.Form);
    second->SetTag(2);
    auto* third = new FXButton(&scene.Form);
    third->SetParent(&scene.Form);
    third->SetTag(3);
    scene.Button->SetTag(1);
    EXPECT_EQ(scene.Button->GetCheckedTag(), 1) << "none checked: the button's own tag";
    EXPECT_EQ(third->GetCheckedTag(), 3);

    third->SetChecked(true);
    EXPECT_EQ(scene.Button->GetCheckedTag(), 3);
    EXPECT_EQ(second->GetCheckedTag(), 3);

    // With no parent there are no siblings to search, and the button must answer with its own tag.
    FXButton alone(nullptr);
    alone.SetTag(7);
    alone.SetChecked(true);
    EXPECT_EQ(alone.GetCheckedTag(), 7);
}

// WordWrap is switched off on purpose: without an icon the flags still contain it, and only the
// horizontal alignment follows the layout.
TEST(FXButton, WithoutAnIconTheCaptionWrapsAndFollowsTheHorizontalLayout)
{
    struct Case {
        FXLayout Layout;
        FXTextFlag Alignment;
    };
    const Case cases[] = {
        {FXLayout::Beginning, FXTextFlag::Left},
        {FXLayout::Center, FXTextFlag::Center},
        {FXLayout::Ending, FXTextFlag::Right},
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.Button->SetWordWrap(false);
        scene.Button->SetLayoutHorizontal(c.Layout);
        EXPECT_EQ(scene.Button->TextDrawFlags(), (FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, c.Alignment}));
    }
}

TEST(FXButton, AnIconBesideTheCaption)
{
    TScene scene;
    FXCustomButton& button = *scene.Button;
    ShowGlyphIcon(button);
    button.SetWordWrap(false);
    button.SetText(QStringLiteral("Go"));
    const TRect c = button.CaptionRect();
    // Icon size and text width depend on the font, so they are measured and the expected positions
    // are worked out from them.
    const int side = button.ImageRect().Width();
    ASSERT_GT(side, 0);
    EXPECT_EQ(button.ImageRect().Height(), side);
    EXPECT_FALSE(button.TextDrawFlags().Contains(FXTextFlag::WordWrap)) << "WordWrap off keeps one line";
    EXPECT_TRUE(button.TextDrawFlags().Contains(FXTextFlag::Left));
    EXPECT_TRUE(button.TextDrawFlags().Contains(FXTextFlag::VerticalCenter));
    // Centred as one group: icon, gap, caption.
    const int textWidth = button.TheTextRect().Width();
    // The gap of 5 is not part of the sum that is halved. The caption area is 124 wide, so a text
    // of 21 and an icon of 16 leave 87; half of that rounds to 44, the icon starts at 8 + 44 = 52
    // and the text at 52 + 16 + 5 = 73.
    EXPECT_EQ(button.ImageRect().Left, c.Left + static_cast<int>(Platform::Round((c.Width() - textWidth - side) / 2.0)));
    EXPECT_EQ(button.TheTextRect().Left, button.ImageRect().Right + 5);
    EXPECT_EQ(button.ImageRect().Top, c.Top + (c.Height() - side) / 2);
    EXPECT_EQ(button.TheTextRect().Top, c.Top);
    EXPECT_EQ(button.TheTextRect().Bottom, c.Bottom);

    button.SetImageLayout(FXDrawLayout::Right);
    EXPECT_EQ(button.ImageRect().Left, button.TheTextRect().Right + 5);

    button.SetImageLayout(FXDrawLayout::Left);
    button.SetText(QStringLiteral("A caption far wider than the room beside the icon"));
    EXPECT_EQ(button.ImageRect().Left, c.Left) << "a caption too wide starts at the left edge";
    EXPECT_EQ(button.TheTextRect().Left, c.Left + side + 5);
    EXPECT_EQ(button.TheTextRect().Width(), c.Width() - side) << "and is cut to the room left";
}

TEST(FXButton, AnIconAboveTheCaption)
{
    TScene scene;
    FXCustomButton& button = *scene.Button;
    // The extra height leaves room for icon and caption one above the other; the default caption
    // area is only 19 high.
    button.SetBounds(10, 10, 140, 120);
    ShowGlyphIcon(button);
    button.SetImageLayout(FXDrawLayout::Top);
    const TRect c = button.CaptionRect();
    const int side = button.ImageRect().Width();
    const int lineHeight = button.TheTextRect().Height();
    ASSERT_GT(lineHeight, 0) << "one line of caption";
    EXPECT_EQ(button.ImageRect().Left, c.Left + (c.Width() - side) / 2);
    // The same centring, turned upright and in whole pixels. The area is 120 - 16 = 104 high, so a
    // line of 16 and an icon of 20 leave 68; the icon starts at 8 + 34 = 42 and the caption at 42
    // + 20 + 5 = 67.
    EXPECT_EQ(button.ImageRect().Top, c.Top + (c.Height() - lineHeight - side) / 2);
    EXPECT_EQ(button.TheTextRect().Top, button.ImageRect().Top + side + 5);
    EXPECT_TRUE(button.TextDrawFlags().Contains(FXTextFlag::Top));
    EXPECT_TRUE(button.TextDrawFlags().Contains(FXTextFlag::Center));

    button.SetImageLayout(FXDrawLayout::Bottom);
    EXPECT_EQ(button.ImageRect().Top, button.TheTextRect().Bottom + 5);

    button.SetShowText(false);
    EXPECT_EQ(button.TheTextRect().Height(), 0) << "no caption takes no lines";

    // Line width and padding take 8 on each side, 16 in all, so a width of 10 leaves nothing to
    // wrap the caption into.
    button.SetWidth(10);
    button.SetShowText(true);
    EXPECT_EQ(button.TheTextRect().Height(), button.CaptionRect().Height() - side)
        << "a caption area without width gives the caption all the room beside the icon";
}

TEST(FXButton, TheDropDownArrowCellIsAtLeastThirtyWide)
{
    TScene scene;
    scene.Button->SetButtonKind(Kind::Dropdown);
    const TRect arrow = scene.Button->IndicatorRect();
    EXPECT_EQ(arrow.Width(), 30);
    // 132 is the right edge of the body less 8. The cell spans 102 to 132, and the caption gives
    // way to it and ends at 102 - 5 = 97.
    EXPECT_EQ(arrow.Right, 132);
    EXPECT_EQ(scene.Button->CaptionRect().Right, arrow.Left - 5);

    // The cell belongs to the Dropdown kind alone, so changing the kind has to empty the
    // rectangle.
    scene.Button->SetButtonKind(Kind::Normal);
    EXPECT_TRUE(scene.Button->IndicatorRect().IsEmpty());
}

TEST(FXButton, DetailsDrawAnOutlineOrAnAccentUnderline)
{
    TScene scene;
    UseKnownColors(*scene.Button);
    // The Flat kind has border width 0, so no border line covers the edge rows that are read here.
    scene.Button->SetButtonKind(Kind::Flat);
    const int bottom = scene.Button->Height() - 2; // the body is one pixel lower than the control
    EXPECT_EQ(scene.Pixel(60, bottom), LightBack);

    scene.Button->SetDetail(FXDetailType::Underline);
    EXPECT_EQ(scene.Pixel(60, bottom), Accent);
    EXPECT_EQ(scene.Pixel(60, bottom - 2), Accent) << "a strip LineWidth (3) high";
    // The bottom row read is 35 - 2 = 33, so the strip fills rows 31 to 33 and row 29 is plain
    // background again.
    EXPECT_EQ(scene.Pixel(60, bottom - 4), LightBack);

    scene.Button->SetDetail(FXDetailType::Outline);
    // A 3 pixel pen around the body inset by 3.
    EXPECT_EQ(scene.Pixel(60, 3), LightInterior);
    // The pen reaches 1.5 to either side of its line at 3, from 1.5 to 4.5, so row 3 is inside the
    // stroke and row 6 is clear of it.
    EXPECT_EQ(scene.Pixel(60, 6), LightBack);
}

// Changes the state twice before the event loop runs, so the second change meets a fade that is
// already under way.
TEST(FXButton, AStateChangeFadesToTheNewColours)
{
    TScene scene(true);
    UseKnownColors(*scene.Button);
    std::vector<int> positions;
    std::vector<TColor> bodies;
    scene.Button->OnPaintBuffer = [&](Platform::TComponent*) {
        positions.push_back(scene.Button->AnimPos());
    };
    scene.Button->SetInteractionState(State::Hover);
    ASSERT_TRUE(scene.Button->AnimationRunning());
    scene.Button->SetInteractionState(State::Press);
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));

    // Ten paints show that the colours change in steps and not in one jump, and they make skipping
    // the first two entries valid.
    ASSERT_GE(positions.size(), 10u);
    EXPECT_TRUE(std::is_sorted(positions.begin() + 2, positions.end())) << "the fade only moves forward";
    EXPECT_EQ(positions.back(), 255);
    EXPECT_EQ(scene.BodyPixel(), RGB(234, 234, 234)) << "one fade, ending on the latest state's colours";

    scene.Button->SetInteractionState(State::None);
    EXPECT_TRUE(scene.Button->AnimationRunning()) << "the next change fades again";
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));
    EXPECT_EQ(scene.BodyPixel(), RGB(229, 229, 229));
}

// Reads the offset only after each animation has stopped, so it compares resting positions and not
// a moment on the way.
TEST(FXButton, TheDropDownArrowSinksWhilePressed)
{
    TScene scene(true);
    scene.Button->SetButtonKind(Kind::Dropdown);
    scene.Button->MouseEnter();
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));
    EXPECT_EQ(scene.Button->ArrowOffset(), 0);

    MouseAt(*scene.Button, QEvent::MouseButtonPress, QPoint(20, 10));
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));
    EXPECT_GT(scene.Button->ArrowOffset(), 0);

    // Sets the state directly instead of releasing the mouse, so no click runs.
    scene.Button->SetInteractionState(State::Hover);
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));
    EXPECT_EQ(scene.Button->ArrowOffset(), 0);
}

// Deletes the button 0, 25, 50 and so on up to 125 ms after the fade began, to catch it at
// different stages. There is nothing to compare: the test passes if no late tick touches the freed
// button while the loop runs on.
TEST(FXButton, AFadeNeverReachesAFreedButton)
{
    for (int round = 0; round < 6; ++round) {
        auto scene = std::make_unique<TScene>(true);
        scene->Button->SetInteractionState(State::Hover);
        ProcessFor(std::chrono::milliseconds(round * 25));
        delete scene->Button;
        ProcessFor(std::chrono::milliseconds(40));
    }
}

// Losing the parent must end the running fade and clear its running flag. A flag left set would
// keep the first wait from finishing.
TEST(FXButton, AButtonDetachedDuringAFadeFadesAgainOnceBack)
{
    TScene scene(true);
    scene.Button->SetInteractionState(State::Hover);
    scene.Button->SetParent(nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));
    scene.Button->SetParent(&scene.Form);
    scene.Button->SetInteractionState(State::None);
    EXPECT_TRUE(scene.Button->AnimationRunning());
    ASSERT_TRUE(ProcessUntil([&] { return !scene.Button->AnimationRunning(); }));
}

TEST(FXButton, ScalingWidensLinesAndMargin)
{
    TScene scene;
    scene.Button->SetMargin(3);
    scene.Button->ScaleChanged(1.5f);
    EXPECT_DOUBLE_EQ(scene.Button->LineWidth(), 4.5);
    EXPECT_EQ(scene.Button->Margin(), 4) << "4.5 rounds to the even 4";
    EXPECT_DOUBLE_EQ(scene.Button->BorderWidth(), 1.5);
    EXPECT_EQ(scene.Button->Roundness(), 10);
    // The line width of 4.5 counts as 4 here, the scaled margin adds 4, and the padding of 5 is
    // not scaled, which gives 13.
    EXPECT_EQ(scene.Button->CaptionRect().Left, 4 + 4 + 5);
}

TEST(FXButton, PropertiesAreReachableByName)
{
    TScene scene;
    const Platform::TPropertyList& properties = scene.Button->PublishedProperties();
    // Looks properties up by their text name, so renaming or dropping one fails here even though
    // the C++ accessors still compile.
    for (const char* name : {"CustomColors", "CustomButtonColors", "Text", "WordWrap", "Roundness", "Animation", "Detail",
                             "LineWidth", "Checked", "ShowText", "Image", "ImageScale", "ImageLayout", "LayoutHorizontal",
                             "LayoutVertical", "ButtonKind", "AutomaticCursorPointer", "HyperLinkURL", "Margin",
                             "RepeatWhenPressed", "AutomaticCheck", "StateText", "StateImage", "StateEnabled",
                             "StateDuration", "AutoStateToggle", "Default", "Cancel", "ModalResult"})
        EXPECT_NE(properties.Find(QString::fromLatin1(name)), nullptr) << name;
    // An enum property takes its value as an integer when it is set by name.
    scene.Button->SetPropertyValue(u"ButtonKind", static_cast<int>(Kind::Accent));
    EXPECT_EQ(scene.Button->ButtonKind(), Kind::Accent);
}
