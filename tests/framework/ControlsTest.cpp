/*
 * Checks the base window control of the framework: background drawing through transparent
 * controls, opacity, focus, mouse routing, messages to children, margins and updates from a worker
 * thread. The tests put TBox controls on the opaque host of a TScene and then create the windows
 * with Open or show the form, which draws the first frames. Results are read from the front
 * buffer, which holds the control's own drawing, or from Rendered, which adds opacity and the
 * focus line. Input is sent as Qt events directly to a control's handle.
 */
#include "Vantrel.Controls.h"

#include "Form.h"
#include "Thread.h"
#include "Vantrel.ThemeManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

using namespace Vantrel;
using Platform::Bounds;
using Platform::TColor;
using Platform::TForm;

namespace {

// The low byte of a TColor is red and the high byte is blue, the reverse of the usual RGB
// notation.
constexpr TColor Blue = 0xFF0000;
constexpr TColor Red = 0x0000FF;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;

/// A framework control that paints its background and, when told, covers itself with one colour.
class TBox : public FXWindowsControl {
public:
    // The form is the owner whichever control is the parent, so the tests create boxes with new
    // and do not delete them.
    TBox(TForm& form, Platform::TWinControl& parent, const TRect& bounds, std::optional<TColor> fill = std::nullopt)
        : FXWindowsControl(&form), Fill(fill)
    {
        SetParent(&parent);
        SetBoundsRect(bounds);
    }
    // Without a colour the box shows just its background, which is what the transparency tests
    // look through.
    std::optional<TColor> Fill;
    /// Where Fill goes; the whole control when empty.
    TRect FillArea;
    int ColorUpdates = 0;
    std::vector<std::uint32_t> Messages;

    void WndProc(Platform::TMessage& Message) override
    {
        // Recorded before the base class handles it, so a message is listed whatever becomes of it
        // afterwards.
        Messages.push_back(Message.Msg);
        FXWindowsControl::WndProc(Message);
    }

protected:
    void PaintBuffer() override
    {
        // The background comes first so that Fill can cover it; the base class runs last, on the
        // finished picture.
        PaintBackground();
        if (Fill) {
            Buffer().Brush().SetColor(*Fill);
            Buffer().FillRect(FillArea.IsEmpty() ? AbsoluteRect() : FillArea);
        }
        FXWindowsControl::PaintBuffer();
    }
    void UpdateColors() override { ++ColorUpdates; }
};

/// An opaque framework container in one colour, on a form of its size.
struct TScene {
    // Builds the host but no windows, so a test can add its controls before the first frame is
    // drawn. The host is opaque blue, which makes the parent recognisable wherever a child lets it
    // through.
    TScene()
    {
        Form.SetBounds(0, 0, 120, 80);
        Host = new TBox(Form, Form, Bounds(0, 0, 120, 80));
        Host->SetTransparent(false);
        Host->SetColor(Blue);
    }
    /// Creates the windows: every control draws its first frame.
    void Open() { Form.HandleNeeded(); }

    TForm Form{nullptr};
    TBox* Host;
};

// Reads the control's own buffer, before opacity is applied; use Rendered where opacity or the
// focus line matters.
TColor FrontPixel(FXWindowsControl& control, int x, int y)
{
    return Platform::FromQColor(control.FrontBuffer().Image().pixelColor(x, y));
}

/// What the control's window shows: its front buffer at its effective opacity, the focus line.
QImage Rendered(FXWindowsControl& control)
{
    QImage image(control.Width(), control.Height(), QImage::Format_ARGB32_Premultiplied);
    // Magenta is not used by the tests, so a spot that Render leaves unpainted cannot pass for a
    // real colour.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    control.Render(painter);
    return image;
}

void Send(FXWindowsControl& control, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
{
    // A fixed point near the corner. The popup test relies on the same 2, 2 when it compares
    // screen positions.
    const QPoint at(2, 2);
    QMouseEvent event(type, at, control.Handle()->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

void Click(FXWindowsControl& control)
{
    // The mouse has to enter first for the control to count as hovered; after the release the
    // focus test expects Hover, with Press before it.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(control.Handle(), &enter);
    Send(control, QEvent::MouseButtonPress);
    Send(control, QEvent::MouseButtonRelease);
}

void PressKey(FXWindowsControl& control, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(control.Handle(), &press);
}

} // namespace

TEST(FXWindowsControlBackground, ATransparentControlShowsAndFollowsALowerSibling)
{
    TScene scene;
    auto* lower = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 40, 40), Red);
    lower->SetTransparent(false);
    // It spans x 30 to 70 of the host and the lower box x 10 to 50. Its own x 5 is host x 35, over
    // the sibling, and its x 35 is host x 65, over the parent alone.
    auto* upper = new TBox(scene.Form, *scene.Host, Bounds(30, 10, 40, 40));
    auto* empty = new TBox(scene.Form, *scene.Host, Bounds(40, 20, 0, 0), White);
    scene.Open();
    EXPECT_TRUE(empty->FrontBuffer().Empty()) << "an empty control keeps empty buffers";
    EXPECT_EQ(FrontPixel(*upper, 5, 5), Red) << "over the lower sibling";
    EXPECT_EQ(FrontPixel(*upper, 35, 5), Blue) << "over the parent only";

    // The sibling now starts at 75, past the right edge of the upper box at 70. No redraw is
    // requested here: the move itself must refresh the upper box.
    lower->SetLeft(75);
    EXPECT_EQ(FrontPixel(*upper, 5, 5), Blue) << "the sibling moved away: the parent shows";

    lower->SetComponentIndex(upper->ComponentIndex());
    upper->Redraw();
    EXPECT_EQ(FrontPixel(*upper, 35, 5), Blue) << "a sibling above is not drawn behind";
}

TEST(FXWindowsControlBackground, TheParentsPixelsShowWhereTheyAreDespiteItsInnerMargins)
{
    TScene scene;
    scene.Host->Fill = Red;
    scene.Host->FillArea = Bounds(30, 30, 10, 10);
    // The margin narrows the host's client area but must not shift the background a child copies.
    // Child pixel 5, 5 is host pixel 35, 35, inside the red patch; an offset of 10 either way
    // would hit blue.
    scene.Host->InnerMarginsFill().SetAround(10);
    auto* child = new TBox(scene.Form, *scene.Host, Bounds(30, 30, 10, 10));
    scene.Open();
    EXPECT_EQ(FrontPixel(*child, 5, 5), Red);
}

TEST(FXWindowsControlBackground, MovingAControlRedrawsTheControlsAboveItsOldPlace)
{
    TScene scene;
    auto* moving = new TBox(scene.Form, *scene.Host, Bounds(0, 0, 60, 40), Red);
    moving->SetTransparent(false);
    auto* above = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 20, 20));
    // Lies at x 90 to 110, clear of the moving box both before and after the move.
    auto* aside = new TBox(scene.Form, *scene.Host, Bounds(90, 10, 20, 20));
    scene.Open();
    EXPECT_EQ(FrontPixel(*above, 5, 5), Red);
    const auto asideDrawn = aside->LastDraw();

    // Drops the box to y 50, below the control at y 10 to 30, which has to repaint with the
    // parent's blue.
    moving->SetBounds(0, 50, 60, 30);
    EXPECT_EQ(FrontPixel(*above, 5, 5), Blue);
    EXPECT_EQ(aside->LastDraw(), asideDrawn) << "a control that never lay above is left alone";
}

TEST(FXWindowsControlOpacity, EffectiveOpacityMultipliesThroughFrameworkParents)
{
    struct Case {
        const char* Sentence;
        bool ParentTransparent;
        FXPercent GrandOpacity, ParentOpacity, ChildOpacity, Expected;
    };
    // Opacities multiply as percentages: 50 of 50 gives 25. The grandparent counts only through a
    // transparent parent: its 50 with a full parent and child gives 25, but an opaque parent cuts
    // it off and the result is 100.
    const Case cases[] = {
        {"half of half", true, 100, 50, 50, 25},
        {"an opaque parent gives its own opacity", false, 100, 50, 50, 25},
        {"a transparent parent passes its grandparent's on", true, 50, 50, 100, 25},
        {"an opaque parent does not", false, 50, 100, 100, 100},
        {"full parents leave the child's own", true, 100, 100, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sentence);
        // Host, parent and child form the three levels. No windows are created, as the value
        // follows from the parent chain alone.
        TScene scene;
        scene.Host->SetTransparent(true);
        scene.Host->SetOpacity(c.GrandOpacity);
        auto* parent = new TBox(scene.Form, *scene.Host, Bounds(0, 0, 50, 50));
        parent->SetTransparent(c.ParentTransparent);
        parent->SetOpacity(c.ParentOpacity);
        auto* child = new TBox(scene.Form, *parent, Bounds(0, 0, 10, 10));
        child->SetOpacity(c.ChildOpacity);
        EXPECT_FLOAT_EQ(child->EffectiveOpacity(), c.Expected);
    }
}

TEST(FXWindowsControlOpacity, AHalfOpaqueControlShowsHalfOfItsBackground)
{
    TScene scene;
    scene.Host->SetColor(Black);
    auto* box = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 20, 20), White);
    box->SetOpacity(50);
    // A value above 100 is dropped, not clamped; clamping would leave 100.
    box->SetOpacity(150);
    EXPECT_EQ(box->Opacity(), 50) << "out of range is ignored";
    scene.Open();
    const QColor shown = Rendered(*box).pixelColor(10, 10);
    // White at half opacity over black is about 128 in each channel; the tolerance absorbs
    // rounding.
    EXPECT_NEAR(shown.red(), 128, 2);
    EXPECT_NEAR(shown.blue(), 128, 2);
}

TEST(FXWindowsControlFocus, TheFocusLineShowsForTheKeyboardAndNotForTheMouse)
{
    TScene scene;
    auto* first = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 40, 30), White);
    auto* second = new TBox(scene.Form, *scene.Host, Bounds(60, 10, 40, 30), White);
    for (TBox* box : {first, second})
        box->SetAutoFocusLine(true);
    // Focus needs a visible window, so the form is shown and not merely given its handles.
    scene.Form.Show();
    const TColor line = ThemeManager->SystemColor->ForeGround();
    // Samples the left edge halfway down the box, where the focus line runs. Only the red channel
    // is compared, within 40, so the theme's foreground must differ clearly from the white fill.
    const auto lineShows = [&](FXWindowsControl& box) {
        const QColor edge = Rendered(box).pixelColor(0, 15);
        return std::abs(edge.red() - Platform::ToQColor(line).red()) < 40;
    };

    Click(*first);
    EXPECT_TRUE(first->Focused());
    EXPECT_FALSE(first->HasEnteredTab()) << "focus by mouse";
    EXPECT_FALSE(lineShows(*first));

    // Tab moves the focus on to the second box, which thereby receives it from the keyboard.
    PressKey(*first, Qt::Key_Tab);
    ASSERT_TRUE(second->Focused());
    EXPECT_TRUE(second->HasEnteredTab());
    EXPECT_TRUE(lineShows(*second));

    // The box already has the focus, so the click itself must clear the keyboard mark, without any
    // change of focus.
    Click(*second);
    EXPECT_FALSE(second->HasEnteredTab()) << "a click hides the line";
    EXPECT_FALSE(lineShows(*second));
    EXPECT_EQ(second->InteractionState(), FXControlState::Hover);
    EXPECT_EQ(second->PreviousInteractionState(), FXControlState::Press);
}

TEST(FXWindowsControlFocus, CaughtKeysReachTheControlInsteadOfMovingTheFocus)
{
    struct Case {
        const char* Sentence;
        FXFocusFlags Flags;
        int Key;
        int FocusedIndex;
        bool Reached;
    };
    // The middle box, index 1, starts with the focus. An expected index of 1 means that the key
    // was caught; 0 and 2 are the neighbours that navigation goes to.
    const Case cases[] = {
        {"Left moves to the previous control", {}, Qt::Key_Left, 0, false},
        {"CatchLeft keeps Left", {FXFocusFlag::CatchLeft}, Qt::Key_Left, 1, true},
        {"CatchLeft leaves Right to navigation", {FXFocusFlag::CatchLeft}, Qt::Key_Right, 2, false},
        {"CatchTab keeps Tab", {FXFocusFlag::CatchTab}, Qt::Key_Tab, 1, true},
        {"CatchDown keeps Down", {FXFocusFlag::CatchDown, FXFocusFlag::CatchUp}, Qt::Key_Down, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sentence);
        TScene scene;
        std::vector<TBox*> boxes;
        for (int i = 0; i < 3; ++i)
            boxes.push_back(new TBox(scene.Form, *scene.Host, Bounds(5 + 35 * i, 5, 30, 30), White));
        scene.Form.Show();
        TBox& middle = *boxes[1];
        middle.SetFocusFlags(c.Flags);
        middle.SetFocus();
        bool reached = false;
        // Runs only if the key gets as far as the control; a key used for navigation leaves
        // reached false.
        middle.OnKeyDown = [&](Platform::TComponent*, std::uint16_t&, Platform::TShiftState) { reached = true; };
        PressKey(middle, c.Key);
        EXPECT_TRUE(boxes[static_cast<std::size_t>(c.FocusedIndex)]->Focused());
        EXPECT_EQ(reached, c.Reached);
    }
}

TEST(FXWindowsControlMouse, AControlWithoutHitTestLetsClicksThrough)
{
    TScene scene;
    auto* beneath = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 50, 50), Red);
    // Created after the other box and covering it, so it is the one on top.
    auto* cover = new TBox(scene.Form, *scene.Host, Bounds(0, 0, 80, 80));
    int beneathDowns = 0, coverDowns = 0;
    beneath->OnMouseDown = [&](Platform::TComponent*, Platform::TMouseButton, Platform::TShiftState, int, int) { ++beneathDowns; };
    cover->OnMouseDown = [&](Platform::TComponent*, Platform::TMouseButton, Platform::TShiftState, int, int) { ++coverDowns; };
    scene.Form.Show();

    cover->SetHitTest(false);
    const QPoint at(20, 20);
    // Sent straight to the covering handle, past the window system's own hit test, so the
    // framework itself has to hand the press on. Point 20, 20 lies over both boxes.
    QMouseEvent press(QEvent::MouseButtonPress, at, cover->Handle()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cover->Handle(), &press);
    EXPECT_EQ(beneathDowns, 1);
    EXPECT_EQ(coverDowns, 0);
    EXPECT_TRUE(cover->Handle()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the window system passes the mouse on too";

    cover->SetHitTest(true);
    // The same event again: only the hit test setting has changed, so the cover must now keep the
    // press.
    QCoreApplication::sendEvent(cover->Handle(), &press);
    EXPECT_EQ(coverDowns, 1);
}

TEST(FXWindowsControlMouse, ARightClickOpensThePopupMenuUntilTheMenuIsFreed)
{
    TScene scene;
    auto* box = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 30, 30));
    auto* menu = new Platform::TComponent(&scene.Form);
    box->SetPopupMenu(menu);
    scene.Form.Show();
    std::vector<std::pair<Platform::TComponent*, QPoint>> opened;
    // The hook is global and captures a local list by reference, so it is cleared at the end of
    // the test before that list goes away.
    OpenPopupMenuHook = [&](Platform::TComponent& Menu, TPoint ScreenPoint) { opened.emplace_back(&Menu, ScreenPoint); };

    Send(*box, QEvent::MouseButtonPress, Qt::RightButton);
    Send(*box, QEvent::MouseButtonRelease, Qt::RightButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, menu);
    EXPECT_EQ(opened[0].second, box->ClientToScreen(TPoint(2, 2)));

    // Freeing the menu must clear the box's pointer to it; the right click that follows would
    // otherwise use a dead object.
    delete menu;
    EXPECT_EQ(box->PopupMenu(), nullptr);
    Send(*box, QEvent::MouseButtonPress, Qt::RightButton);
    Send(*box, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(opened.size(), 1u);
    OpenPopupMenuHook = nullptr;
}

TEST(FXWindowsControlTree, ThemeUpdatesAndFrameworkMessagesReachEveryLevel)
{
    TScene scene;
    auto* child = new TBox(scene.Form, *scene.Host, Bounds(0, 0, 60, 60));
    auto* grandchild = new TBox(scene.Form, *child, Bounds(0, 0, 20, 20));
    scene.Open();
    // Creating the windows may already have updated the colours, so the count is compared with
    // this starting value.
    const int before = grandchild->ColorUpdates;
    // False stops at the host, and true goes down through the child to the grandchild, exactly
    // once.
    scene.Host->UpdateTheme(false);
    EXPECT_EQ(grandchild->ColorUpdates, before);
    scene.Host->UpdateTheme(true);
    EXPECT_EQ(grandchild->ColorUpdates, before + 1);

    // Tries both ends of the range and the number just outside each. The comparison is exact, so
    // the grandchild may have received no other message since it was built.
    for (std::uint32_t message : {FXMessageFirst - 1, FXMessageFirst, FXMessageLast, FXMessageLast + 1})
        scene.Host->Perform(message);
    EXPECT_EQ(grandchild->Messages, (std::vector<std::uint32_t>{FXMessageFirst, FXMessageLast}));
}

TEST(FXWindowsControlLayout, MarginsFillBecomesThePlatformMargins)
{
    TScene scene;
    auto* box = new TBox(scene.Form, *scene.Host, Bounds(0, 0, 10, 10));
    // Left and right become Around plus Horizontal, 10 + 5 = 15, while top and bottom stay at 10.
    box->MarginsFill().SetAround(10);
    box->MarginsFill().SetHorizontal(5);
    const Platform::TMargins& margins = box->Margins();
    EXPECT_EQ((std::vector<int>{margins.Left(), margins.Top(), margins.Right(), margins.Bottom()}),
              (std::vector<int>{15, 10, 15, 10}));

    // Inner margins shrink the client area instead: 2 off each side of a 10 by 10 box leaves 2, 2,
    // 8, 8.
    box->InnerMarginsFill().SetAround(2);
    EXPECT_EQ(box->ClientRect(), Platform::Rect(2, 2, 8, 8));
}

namespace {

/// Fades a control in from a worker that hands every step to the UI thread.
class TFadeIn : public Platform::TThread {
public:
    explicit TFadeIn(FXWindowsControl& control) : FControl(control) {}
    // Waits here because Execute uses members of this class, which must not be destroyed while the
    // worker is still running.
    ~TFadeIn() override { WaitFor(); }

protected:
    void Execute() override
    {
        // Eleven steps, from 0 to 100 by tens. Synchronize returns only when the UI thread has run
        // the step, so the steps stay in order, and Terminated is asked before each one.
        for (int step = 0; step <= 100 && !Terminated(); step += 10)
            Synchronize([this, step] { FControl.SetOpacity(static_cast<FXPercent>(step)); });
    }

private:
    // Not owned: the control has to outlive the thread. In the test the thread object is declared
    // after the scene and so is destroyed before it.
    FXWindowsControl& FControl;
};

} // namespace

TEST(FXWindowsControlThreads, AWorkerStepsAControlThroughTheUIThreadWhileTheUIThreadWaits)
{
    TScene scene;
    auto* box = new TBox(scene.Form, *scene.Host, Bounds(10, 10, 20, 20), White);
    box->SetInvisible(true);
    scene.Open();
    const auto before = box->LastDraw();
    TFadeIn fade(*box);
    fade.Start();
    // The UI thread must go on serving synchronized calls while it waits here; otherwise each
    // thread would wait for the other forever.
    fade.WaitFor();
    EXPECT_EQ(box->Opacity(), 100);
    EXPECT_GT(box->LastDraw(), before) << "each step redrew on the UI thread";
}
