/*
 * Checks the behaviour that windowed controls share: painting order, the making of windows,
 * keyboard focus, mouse routing and message broadcast. The tests build small trees of controls
 * under a form and drive them through method calls or Qt events sent directly to a widget, which
 * are handled before the call returns. Results are read from rendered pixels, from logs and
 * counters filled by event handlers, or from the form's active control. The children are owned by
 * the local form, which frees them, whatever their parent is.
 */
#include "Bitmap.h"
#include "CustomControl.h"
#include "Form.h"
#include "Panel.h"
#include "Render.h"
#include "Shape.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// A self-painting control that can take the focus and records when its window was made.
class TFocusable : public TCustomControl {
public:
    // Owner and parent are separate: the owner frees the control, while the parent decides where
    // it appears and may be null. Only a pointer to the log is kept, so the list must still exist
    // when the window is made.
    TFocusable(TComponent* owner, TWinControl* parent, QStringList* log = nullptr) : TCustomControl(owner), FLog(log)
    {
        SetTabStop(true);
        SetParent(parent);
        SetBounds(0, 0, 10, 10);
    }
    bool WantsArrows = false;

protected:
    void CreateWnd() override
    {
        // The inherited call makes the window, so the name is logged only after that. A test has
        // to set the name before the window is made for it to appear in the log.
        TCustomControl::CreateWnd();
        if (FLog)
            *FLog << Name();
    }
    bool IsDialogKey(std::uint16_t Key, TShiftState Shift) const override
    {
        // False hands the key to the control instead of using it to move the focus. Tab is left
        // out, so the focus can still leave a control that wants the arrows.
        if (WantsArrows && Key != VK_TAB)
            return false;
        return TCustomControl::IsDialogKey(Key, Shift);
    }

private:
    QStringList* FLog;
};

TShape* AddShape(TForm& form, TColor color, const TRect& bounds)
{
    auto* shape = new TShape(&form);
    shape->SetParent(&form);
    shape->SetBoundsRect(bounds);
    // Without an outline the whole of bounds shows the brush colour, so pixels near the edge can
    // be tested too.
    shape->Pen().SetStyle(TPenStyle::psClear);
    shape->Brush().SetColor(color);
    return shape;
}

TPanel* AddPanel(TWinControl& parent, TColor color, const TRect& bounds)
{
    // The form has no owner, so a panel placed on it is owned by the form itself. A panel placed
    // on an owned control gets that control's owner instead.
    auto* panel = new TPanel(parent.Owner() ? parent.Owner() : &parent);
    panel->SetParent(&parent);
    // A bevel would paint other colours along the edges.
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetBoundsRect(bounds);
    panel->SetColor(color);
    return panel;
}

TColor PixelOf(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

void PressKey(TWinControl& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Only the press is sent; the focus changes and key handlers under test react to it alone.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target.Handle(), &press);
}

} // namespace

TEST(WinControlPaint, OverlappingControlsPaintInZOrder)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.SetColor(clWhite);
    // The two squares share 20 to 29, so pixel (25, 25) shows whichever is on top. The one added
    // later starts on top.
    TShape* red = AddShape(form, clRed, Bounds(0, 0, 30, 30));
    AddShape(form, clBlue, Bounds(20, 20, 30, 30));
    EXPECT_EQ(PixelOf(RenderControl(form), 25, 25), clBlue);
    red->BringToFront();
    EXPECT_EQ(PixelOf(RenderControl(form), 25, 25), clRed);
    red->SendToBack();
    EXPECT_EQ(PixelOf(RenderControl(form), 25, 25), clBlue);
}

TEST(WinControlPaint, WindowedChildrenStackInZOrderOnScreenToo)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    TPanel* red = AddPanel(form, clRed, Bounds(0, 0, 30, 30));
    AddPanel(form, clBlue, Bounds(20, 20, 30, 30));
    red->BringToFront();
    EXPECT_EQ(PixelOf(RenderControl(form), 25, 25), clRed);
    // Checked in the rendering and in a grab of the real window, as the widgets have to be
    // restacked along with the controls.
    EXPECT_EQ(PixelOf(form.Handle()->grab().toImage(), 25, 25), clRed);
    red->SendToBack();
    EXPECT_EQ(PixelOf(RenderControl(form), 25, 25), clBlue);
    EXPECT_EQ(PixelOf(form.Handle()->grab().toImage(), 25, 25), clBlue);
}

TEST(WinControlPaint, HiddenChildrenAreNotPainted)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    form.SetColor(clWhite);
    TPanel* panel = AddPanel(form, clRed, Bounds(0, 0, 20, 20));
    TShape* shape = AddShape(form, clBlue, Bounds(30, 30, 10, 10));
    // Covers both kinds of child: the panel has a window of its own, while the shape is drawn
    // through its parent.
    panel->Hide();
    shape->Hide();
    const QImage image = RenderControl(form);
    EXPECT_EQ(PixelOf(image, 5, 5), clWhite);
    EXPECT_EQ(PixelOf(image, 35, 35), clWhite);
}

TEST(WinControlHandle, WindowsAreMadeWithTheParentsWindowOrOnNeed)
{
    QStringList log;
    TForm form(nullptr);
    auto* a = new TFocusable(&form, &form, &log);
    a->SetName(QStringLiteral("A"));
    EXPECT_FALSE(a->HandleAllocated()) << "no window before the parent has one";
    form.HandleNeeded();
    // Making the form's window also makes those of its children, which is what puts A in the log.
    EXPECT_EQ(log, QStringList{"A"});
    EXPECT_EQ(a->Handle()->parentWidget(), form.Handle());

    // With an owner but no parent, b has nowhere to appear, so it gets no window even though the
    // form already has one.
    auto* b = new TFocusable(&form, nullptr, &log);
    b->SetName(QStringLiteral("B"));
    EXPECT_FALSE(b->HandleAllocated());
    b->SetParent(&form);
    EXPECT_EQ(log, (QStringList{"A", "B"})) << "placed on a parent with a window, it gets one at once";
}

TEST(WinControlFocus, TabAndArrowKeysMoveTheFocus)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* a = new TFocusable(&form, &form);
    auto* b = new TFocusable(&form, &form);
    // The tab order follows the order of creation: a, b, the group with c and d, then e.
    TPanel* group = AddPanel(form, clGray, Bounds(50, 50, 100, 100));
    auto* c = new TFocusable(&form, group);
    auto* d = new TFocusable(&form, group);
    auto* e = new TFocusable(&form, &form);
    e->SetTabStop(false);
    form.Show();

    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    // A step starts where the one before it ended, so the rows cannot be reordered or removed on
    // their own.
    struct Step {
        const char* What;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        TWinControl* Expected;
    };
    // Starting from a, the focus goes to b, c, d and back to a, since e is no tab stop. Shift+Tab
    // then returns to d. Inside the group, Right from d wraps to c and Up from c wraps back to d,
    // so the arrows stay among the two siblings.
    const Step steps[] = {
        {"Tab goes to the next tab stop", Qt::Key_Tab, Qt::NoModifier, b},
        {"Tab skips a container without tab stop and enters it", Qt::Key_Tab, Qt::NoModifier, c},
        {"Tab within the container", Qt::Key_Tab, Qt::NoModifier, d},
        {"Tab skips a control without tab stop and wraps", Qt::Key_Tab, Qt::NoModifier, a},
        {"Shift+Tab goes back and wraps", Qt::Key_Backtab, Qt::ShiftModifier, d},
        {"an arrow moves among the siblings", Qt::Key_Right, Qt::NoModifier, c},
        {"an arrow wraps among the siblings", Qt::Key_Up, Qt::NoModifier, d},
    };
    for (const Step& step : steps) {
        // The key goes to the control that has the focus at that moment, as a real keyboard would
        // deliver it.
        PressKey(*form.ActiveControl(), step.Key, step.Modifiers);
        EXPECT_EQ(form.ActiveControl(), step.Expected) << step.What;
    }
}

TEST(WinControlFocus, DisabledControlsAreSkippedAndTabOrderCounts)
{
    TForm form(nullptr);
    auto* a = new TFocusable(&form, &form);
    auto* b = new TFocusable(&form, &form);
    auto* c = new TFocusable(&form, &form);
    form.Show();
    b->SetEnabled(false);
    a->SetFocus();
    PressKey(*a, Qt::Key_Tab);
    EXPECT_EQ(form.ActiveControl(), c);

    b->SetEnabled(true);
    c->SetTabOrder(0);
    // Moving c to 0 pushes the others back. The order becomes c, a, b, so a goes from 0 to 1 and
    // Tab from c reaches it.
    EXPECT_EQ(a->TabOrder(), 1);
    PressKey(*c, Qt::Key_Tab);
    EXPECT_EQ(form.ActiveControl(), a);
}

TEST(WinControlFocus, ControlsThatWantArrowsGetThemAsKeys)
{
    TForm form(nullptr);
    auto* a = new TFocusable(&form, &form);
    // A second tab stop gives the arrow somewhere to go, so it means something that the focus
    // stays on the first control.
    new TFocusable(&form, &form);
    form.Show();
    a->WantsArrows = true;
    std::uint16_t received = 0;
    a->OnKeyDown = [&](TComponent*, std::uint16_t& key, TShiftState) { received = key; };
    a->SetFocus();
    PressKey(*a, Qt::Key_Down);
    // The handler sees the virtual key code, not the Qt key that was sent.
    EXPECT_EQ(received, VK_DOWN);
    EXPECT_EQ(form.ActiveControl(), a);
}

TEST(WinControlFocus, EnterAndExitFollowTheFocus)
{
    TForm form(nullptr);
    auto* a = new TFocusable(&form, &form);
    auto* b = new TFocusable(&form, &form);
    form.Show();
    QStringList log;
    a->OnEnter = [&](TComponent*) { log << "enter a"; };
    a->OnExit = [&](TComponent*) { log << "exit a"; };
    b->OnEnter = [&](TComponent*) { log << "enter b"; };
    a->SetFocus();
    b->SetFocus();
    // The old control's exit must come before the new control's enter.
    EXPECT_EQ(log, (QStringList{"enter a", "exit a", "enter b"}));
}

TEST(WinControlMouse, ClicksGoToTheTopmostControlUnderThePointer)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    TShape* shape = AddShape(form, clRed, Bounds(10, 10, 30, 30));
    QStringList log;
    TPoint down;
    shape->OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int x, int y) { down = TPoint(x, y); };
    shape->OnClick = [&](TComponent*) { log << "shape"; };
    form.OnClick = [&](TComponent*) { log << "form"; };
    const auto click = [&](QPoint at) {
        // The press reports the left button as held and the release as no longer held, as Qt does
        // for a real click.
        QMouseEvent press(QEvent::MouseButtonPress, at, form.Handle()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, form.Handle()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.Handle(), &press);
        QCoreApplication::sendEvent(form.Handle(), &release);
    };
    click(QPoint(15, 20));
    click(QPoint(60, 60));
    // A click on the shape must not reach the form's handler as well, or the log would have a
    // third entry.
    EXPECT_EQ(log, (QStringList{"shape", "form"}));
    // The shape starts at (10, 10), so the form's (15, 20) becomes (5, 10).
    EXPECT_EQ(down, TPoint(5, 10)) << "in the shape's own coordinates";
}

namespace {

/// A control that lets the mouse through everywhere.
class TSeeThrough : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool HitTest(int, int) const override { return false; }
};

} // namespace

TEST(WinControlMouse, AControlWithoutHitTestLetsClicksThrough)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    TShape* shape = AddShape(form, clRed, Bounds(10, 10, 50, 50));
    auto* cover = new TSeeThrough(&form);
    cover->SetParent(&form);
    cover->SetBounds(0, 0, 100, 100);
    int coverDowns = 0;
    cover->OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++coverDowns; };
    int clicks = 0;
    shape->OnClick = [&](TComponent*) { ++clicks; };
    form.Show();
    const QPoint at(20, 20);
    // Sent to the cover's window, which lies over the form. As its HitTest refuses the point, the
    // click must go on to the shape below. The cover starts at (0, 0), so (20, 20) is the same
    // point in the form and falls inside the shape.
    QMouseEvent press(QEvent::MouseButtonPress, at, cover->Handle()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, cover->Handle()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cover->Handle(), &press);
    QCoreApplication::sendEvent(cover->Handle(), &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverDowns, 0);
}

TEST(WinControlMouse, ADisabledControlTakesNoClick)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    auto* panel = new TCustomControl(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 100, 100);
    auto* control = new TCustomControl(&form);
    control->SetParent(panel);
    control->SetBounds(10, 10, 50, 50);
    int clicks = 0;
    control->OnClick = [&](TComponent*) { ++clicks; };
    form.Show();
    struct Case {
        bool ControlEnabled;
        bool PanelEnabled;
        int Clicks;
    };
    const Case cases[] = {
        {true, true, 1},
        {false, true, 0},
        {true, false, 0}, // inside a disabled parent
    };
    for (const Case& c : cases) {
        // The same controls serve all rows, so the counter and both flags are set afresh.
        clicks = 0;
        control->SetEnabled(c.ControlEnabled);
        panel->SetEnabled(c.PanelEnabled);
        // The point is relative to the inner control, whose widget receives the events directly.
        // In the last row that control is itself enabled, so the refusal must come from its
        // parent's state.
        const QPoint at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, control->Handle()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->Handle()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control->Handle(), &press);
        QCoreApplication::sendEvent(control->Handle(), &release);
        EXPECT_EQ(clicks, c.Clicks) << c.ControlEnabled << c.PanelEnabled;
    }
}

TEST(WinControlMouse, HintsAndCursorsFollowThePointer)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.SetShowHint(true);
    form.SetHint(QStringLiteral("the form"));
    EXPECT_EQ(form.Handle()->toolTip(), QStringLiteral("the form"));
    TShape* shape = AddShape(form, clRed, Bounds(10, 10, 30, 30));
    shape->SetShowHint(true);
    shape->SetHint(QStringLiteral("the shape"));
    shape->SetCursor(crHandPoint);
    const QPoint over(15, 15);
    QMouseEvent move(QEvent::MouseMove, over, form.Handle()->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Handle(), &move);
    // The shape has no window of its own, so the form's widget has to take on the shape's hint and
    // cursor while the pointer is over it.
    EXPECT_EQ(form.Handle()->toolTip(), QStringLiteral("the shape"));
    EXPECT_EQ(form.Handle()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(WinControlPaint, PaintToDrawsTheControlWhereAsked)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    TPanel* panel = AddPanel(form, clRed, Bounds(10, 10, 20, 20));
    AddShape(form, clBlue, Bounds(0, 0, 5, 5));
    TBitmap target(40, 40);
    target.Canvas().Brush().SetColor(clWhite);
    // Gives the bitmap a known colour, so that the pixels next to the panel can be checked.
    target.Canvas().FillRect(Bounds(0, 0, 40, 40));
    // The 20 x 20 panel is drawn from 15 to 34 both ways; its own position of (10, 10) in the form
    // plays no part.
    panel->PaintTo(target.Canvas(), 15, 15);
    EXPECT_EQ(target.Pixel(15, 15), clRed);
    EXPECT_EQ(target.Pixel(34, 34), clRed);
    EXPECT_EQ(target.Pixel(35, 35), clWhite);
    EXPECT_EQ(target.Pixel(14, 14), clWhite);
}

namespace {

/// Keeps the numbers of the messages that reach it and answers the one it was told to.
class TListener : public TCustomControl {
public:
    TListener(TWinControl& parent, std::uint32_t answers) : TCustomControl(&parent), FAnswers(answers)
    {
        SetParent(&parent);
    }
    std::vector<std::uint32_t> Heard;

    // The inherited handler is not called, so messages end here. A non-zero Result is how the
    // control reports that it has answered.
    void WndProc(TMessage& Message) override
    {
        Heard.push_back(Message.Msg);
        if (Message.Msg == FAnswers)
            Message.Result = 1;
    }

private:
    // The tests pass 0 for a listener that is to answer neither of their messages, 1600 and 2000.
    std::uint32_t FAnswers;
};

} // namespace

TEST(WinControlMessages, BroadcastReachesChildrenInOrderUntilOneAnswers)
{
    TForm form(nullptr);
    auto* first = new TListener(form, 0);
    auto* second = new TListener(form, 2000);
    auto* third = new TListener(form, 0);
    TMessage notice{1600, 0, 0, 0};
    form.Broadcast(notice);
    TMessage question{2000, 0, 0, 0};
    // The notice found no answer and reached all three listeners. The question is answered by the
    // second one, whose Result of 1 ends the broadcast before the third.
    form.Broadcast(question);
    EXPECT_EQ(first->Heard, (std::vector<std::uint32_t>{1600, 2000}));
    EXPECT_EQ(second->Heard, (std::vector<std::uint32_t>{1600, 2000}));
    EXPECT_EQ(third->Heard, (std::vector<std::uint32_t>{1600})) << "the answer stops the broadcast";
    EXPECT_EQ(question.Result, 1);
    // This adds another 2000 to what the second listener has heard, so it comes after the checks
    // of the lists.
    EXPECT_EQ(second->Perform(2000), 1);
}
