/*
 * Exercises forms through real window events and event loops: scrolling, modal running, closing,
 * and the window properties handed to Qt. Scrolling tests place a shape below the visible area, so
 * that the scroll range follows from its lower edge, and then send wheel events. Modal tests queue
 * a timer before ShowModal, because that call returns only once the form has been closed or given
 * a modal result. The window tests compare the form's properties with what the widget behind
 * Handle() reports.
 */
#include "Form.h"
#include "Panel.h"
#include "Render.h"
#include "Shape.h"
#include "Timer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// The wheel rule of the dashboard window: one notch (120) scrolls 24 pixels.
constexpr int WheelDivisor = 5;

TShape* AddShape(TForm& form, TColor color, const TRect& bounds)
{
    auto* shape = new TShape(&form);
    shape->SetParent(&form);
    shape->SetBoundsRect(bounds);
    // Without an outline the shape is filled with the brush colour alone, so pixel and mask checks
    // find one plain colour.
    shape->Pen().SetStyle(TPenStyle::psClear);
    shape->Brush().SetColor(color);
    return shape;
}

void TurnWheel(QWidget* widget, int delta)
{
    const QPointF at(5, 5);
    // The delta goes in as the vertical angle; a negative one scrolls down. sendEvent delivers at
    // once, so callers can check the position on the next line.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

} // namespace

TEST(FormScrolling, ContentTallerThanTheWindowShowsTheScrollBar)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    EXPECT_FALSE(form.VertScrollBar().IsScrollBarVisible());
    EXPECT_EQ(form.ClientWidth(), 200);
    AddShape(form, clRed, Bounds(0, 250, 20, 20));
    // The range reaches to the lower edge of the lowest control, 250 + 20 = 270. That exceeds the
    // height of 100, so the bar appears, and a height of 300 makes it go again.
    EXPECT_EQ(form.VertScrollBar().Range(), 270);
    EXPECT_TRUE(form.VertScrollBar().IsScrollBarVisible());
    EXPECT_LT(form.ClientWidth(), 200) << "the bar takes its width from the client area";
    form.SetHeight(300);
    EXPECT_FALSE(form.VertScrollBar().IsScrollBarVisible());
}

TEST(FormScrolling, TheWheelScrollsThroughTheHandlerAndMovesTheContent)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    form.SetColor(clWhite);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 50, 50);
    TShape* shape = AddShape(form, clRed, Bounds(0, 250, 20, 20));
    form.OnMouseWheel = [&](TComponent*, TShiftState, int WheelDelta, TPoint, bool&) {
        // Subtracting turns a downward notch into a larger position: 0 - (-120 / 5) = 24. The
        // handler does no clamping and leaves the limits to the scroll bar.
        form.VertScrollBar().SetPosition(form.VertScrollBar().Position() - WheelDelta / WheelDivisor);
    };
    form.Show();

    TurnWheel(panel->Handle(), -120);
    EXPECT_EQ(form.VertScrollBar().Position(), 24) << "the panel passes the unhandled wheel on to the form";
    EXPECT_EQ(shape->Top(), 250 - 24);
    EXPECT_EQ(panel->Top(), -24);

    // Twenty notches ask for 24 + 480 = 504, far past the end, so the position stops at 170. The
    // shape then sits at 250 - 170 = 80, and the pixel read at y = 85 lies inside it.
    TurnWheel(form.Handle(), -120 * 20);
    EXPECT_EQ(form.VertScrollBar().Position(), 270 - 100) << "the position stops at the end of the content";
    EXPECT_EQ(FromQColor(RenderControl(form).pixelColor(5, 250 - 170 + 5)), clRed);

    TurnWheel(form.Handle(), 120 * 50);
    EXPECT_EQ(form.VertScrollBar().Position(), 0);
    EXPECT_EQ(shape->Top(), 250);
}

TEST(FormScrolling, RightAnchoredControlsMakeRoomForTheScrollBar)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    TShape* anchored = AddShape(form, clBlue, Bounds(150, 10, 40, 20));
    anchored->SetAnchors({TAnchorKind::akTop, TAnchorKind::akRight});
    AddShape(form, clRed, Bounds(0, 250, 20, 20));
    // The right edge started at 150 + 40 = 190, 10 pixels from the edge of the 200 wide client
    // area. That gap must survive when the second shape brings up the bar and narrows the area.
    EXPECT_EQ(anchored->Left() + anchored->Width(), form.ClientWidth() - 10);
}

TEST(FormModal, ShowModalRunsUntilATimerSetsTheModalResult)
{
    TForm form(nullptr);
    TTimer timer(nullptr);
    timer.SetInterval(10);
    bool shownWhileModal = false;
    timer.OnTimer = [&](TComponent*) {
        // Recorded inside the loop, because the form is hidden and no longer modal once ShowModal
        // has returned.
        shownWhileModal = form.Showing() && form.Modal();
        timer.SetEnabled(false);
        form.SetModalResult(mrOk);
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(shownWhileModal);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
}

TEST(FormModal, CloseQueryCanKeepTheModalLoopGoing)
{
    TForm form(nullptr);
    int queries = 0;
    // The second result is set only after the first was refused: two timers due in one loop
    // pass would both land before the query runs.
    form.OnCloseQuery = [&](TComponent*, bool& canClose) {
        // The first query, for mrOk, counts to 1 and is refused, so the loop goes on; the second,
        // for mrYes, counts to 2 and is accepted. ShowModal must return the later result, not the
        // refused one.
        canClose = ++queries > 1;
        if (!canClose)
            QTimer::singleShot(10, [&] { form.SetModalResult(mrYes); });
    };
    QTimer::singleShot(10, [&] { form.SetModalResult(mrOk); });
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_EQ(queries, 2);
}

TEST(FormModal, ClosingAModalFormGivesCancel)
{
    TForm form(nullptr);
    QTimer::singleShot(10, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormClose, OnCloseDecidesWhatClosingDoes)
{
    struct Case {
        const char* What;
        bool CanClose;
        TCloseAction Action;
        bool VisibleAfter;
    };
    // The refused case asks for caHide yet expects a visible form, which shows that a refusal by
    // OnCloseQuery overrules the action from OnClose.
    const Case cases[] = {
        {"hide", true, TCloseAction::caHide, false},
        {"stay open", true, TCloseAction::caNone, true},
        {"refused by OnCloseQuery", false, TCloseAction::caHide, true},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = c.CanClose; };
        form.OnClose = [&](TComponent*, TCloseAction& action) { action = c.Action; };
        form.Show();
        QCloseEvent close;
        QCoreApplication::sendEvent(form.Handle(), &close);
        EXPECT_EQ(form.Visible(), c.VisibleAfter) << c.What << " (window system request)";
        // The window system request may have hidden the form, so it is shown again before Close is
        // tried from the same state.
        form.Show();
        form.Close();
        EXPECT_EQ(form.Visible(), c.VisibleAfter) << c.What << " (Close)";
    }
}

TEST(FormLifecycle, CreateFiresOnceAndShowOnEachShowing)
{
    TForm form(nullptr);
    int creates = 0, shows = 0;
    form.OnCreate = [&](TComponent*) { ++creates; };
    form.OnShow = [&](TComponent*) { ++shows; };
    // Called by hand, since the handler can be assigned only after the constructor has run;
    // OnCreate is expected from this call and not from the two showings.
    form.AfterConstruction();
    form.Show();
    form.Hide();
    form.Show();
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(shows, 2);
}

TEST(FormWindow, BorderStylesConstraintsAndPosition)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    form.Constraints().SetMinHeight(150);
    form.Constraints().SetMinWidth(300);
    form.Constraints().SetMaxWidth(300);
    form.SetPosition(TPosition::poScreenCenter);
    form.Show();
    EXPECT_EQ(form.Handle()->minimumSize(), QSize(300, 150));
    EXPECT_EQ(form.Handle()->maximumWidth(), 300);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centring uses the area left free by the desktop and the form's own 300 x 200, replacing the
    // 0, 0 given to SetBounds.
    EXPECT_EQ(form.Left(), screen.x() + (screen.width() - 300) / 2);
    EXPECT_EQ(form.Top(), screen.y() + (screen.height() - 200) / 2);

    form.SetBorderStyle(TFormBorderStyle::bsNone);
    EXPECT_TRUE(form.Handle()->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt hides a widget when its window flags change, so a form that was showing has to be shown
    // again after a new border style.
    EXPECT_TRUE(form.Visible());
    form.SetBorderStyle(TFormBorderStyle::bsDialog);
    EXPECT_EQ(form.Handle()->minimumSize(), form.Handle()->maximumSize()) << "a dialog border has a fixed size";
}

TEST(FormWindow, CaptionAndOpacity)
{
    TForm form(nullptr);
    form.SetCaption(QStringLiteral("Parlix"));
    form.SetAlphaBlendValue(128);
    form.SetAlphaBlend(true);
    form.Show();
    EXPECT_EQ(form.Handle()->windowTitle(), QStringLiteral("Parlix"));
    EXPECT_NEAR(form.Handle()->windowOpacity(), 128 / 255.0, 0.01);
    // The blend value stays at 128; switching the blending off must be enough to make the window
    // fully opaque.
    form.SetAlphaBlend(false);
    EXPECT_DOUBLE_EQ(form.Handle()->windowOpacity(), 1.0);
}

TEST(FormWindow, TransparentColorCutsItsPixelsOutOfTheWindow)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 60);
    form.SetColor(clFuchsia);
    AddShape(form, clBlue, Bounds(10, 10, 20, 20));
    form.SetTransparentColorValue(clFuchsia);
    form.SetTransparentColor(true);
    form.Show();
    // The form's background has the transparent colour, so what remains is the shape from 10 to
    // 30: (15, 15) lies in it, (45, 45) on the background.
    const QRegion mask = form.OpaqueRegion();
    EXPECT_TRUE(mask.contains(QPoint(15, 15)));
    EXPECT_FALSE(mask.contains(QPoint(45, 45)));
}
