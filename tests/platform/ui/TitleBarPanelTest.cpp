/*
 * Checks a form that shows its own title bar through a panel: the window frame, the layout below
 * the bar, the caption buttons and the colours. The tests build a TScene, which sets up the bar
 * and makes the window, and most then send mouse events straight to the panel's widget. The
 * outcome is read from the form's state, the panel's hot and pressed button, or the pixels of a
 * rendering.
 */
#include "TitleBarPanel.h"

#include "Form.h"
#include "Panel.h"
#include "Render.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace {

/// A form showing its own title bar through a panel, with the bar's colours set.
struct TScene {
    TScene()
    {
        Form.SetBounds(0, 0, 400, 200);
        Form.SetCaption(QStringLiteral("Window"));
        Panel = new TCustomTitleBarPanel(&Form);
        Panel->SetParent(&Form);
        TTitleBar& bar = Form.CustomTitleBar();
        // With these three switches on, the system's values would win over the colours and the
        // height set below.
        bar.SetSystemColors(false);
        bar.SetSystemButtons(false);
        bar.SetSystemHeight(false);
        bar.SetHeight(30);
        bar.SetBackgroundColor(RGB(30, 60, 90));
        // Active and inactive backgrounds are the same, so the tests do not depend on whether the
        // form is the active window. Of the backgrounds set here only the hover colour differs,
        // which makes a highlighted button stand out.
        bar.SetInactiveBackgroundColor(RGB(30, 60, 90));
        bar.SetButtonBackgroundColor(RGB(30, 60, 90));
        bar.SetButtonInactiveBackgroundColor(RGB(30, 60, 90));
        bar.SetButtonHoverBackgroundColor(RGB(50, 80, 110));
        bar.SetControl(Panel);
        bar.SetEnabled(true);
        // Makes the window now, so that the widget exists for mouse events even in tests that
        // never show the form.
        Form.HandleNeeded();
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Follows Qt's convention: a move has no changed button, and the held buttons describe the
        // state after the event, so a release reports none. Moves are sent with nothing held,
        // whatever button is passed.
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                          ? Qt::MouseButtons(button)
                                          : Qt::NoButton;
        QMouseEvent event(type, at, Panel->Handle()->mapToGlobal(at), changed, held, Qt::NoModifier);
        // sendEvent returns after the event has been handled, so a test can check the result right
        // away.
        QCoreApplication::sendEvent(Panel->Handle(), &event);
    }

    void Click(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }

    QPoint CentreOf(TCaptionButton button) const { return Panel->CaptionButtonRect(button).ToQRect().center(); }

    TForm Form{nullptr};
    TCustomTitleBarPanel* Panel;
};

} // namespace

TEST(TitleBarPanel, TheShownBarMakesTheWindowFramelessAndChildrenAlignBelowIt)
{
    TScene scene;
    auto* content = new TPanel(&scene.Form);
    content->SetParent(&scene.Form);
    content->SetAlign(TAlign::alTop);
    content->SetHeight(50);

    EXPECT_TRUE(scene.Form.CustomTitleBarShown());
    EXPECT_TRUE(scene.Form.Handle()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(scene.Panel->BoundsRect(), Bounds(0, 0, 400, 30));
    EXPECT_EQ(content->BoundsRect(), Bounds(0, 30, 400, 50));

    scene.Form.SetWidth(300);
    EXPECT_EQ(scene.Panel->Width(), 300) << "the bar spans the window as it is sized";

    scene.Form.CustomTitleBar().SetEnabled(false);
    EXPECT_FALSE(scene.Form.Handle()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(scene.Panel->Visible());
    // With the bar hidden, the content moves up by the bar's 30 pixels, from 30 to 0.
    EXPECT_EQ(content->Top(), 0);
}

TEST(TitleBarPanel, CaptionButtonsFollowTheBorderStyleAndIcons)
{
    using B = TCaptionButton;
    // Buttons lists what the panel must report, from left to right. The dialog and tool window
    // rows show that the style can take away buttons the icons ask for.
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        std::vector<B> Buttons;
    };
    const TBorderIcons all{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
    const Case cases[] = {
        {TFormBorderStyle::bsSizeable, all, {B::Minimize, B::Maximize, B::Close}},
        {TFormBorderStyle::bsSingle, all, {B::Minimize, B::Maximize, B::Close}},
        {TFormBorderStyle::bsSingle, {TBorderIcon::biSystemMenu}, {B::Close}},
        {TFormBorderStyle::bsSizeable, {TBorderIcon::biSystemMenu, TBorderIcon::biMinimize}, {B::Minimize, B::Close}},
        {TFormBorderStyle::bsDialog, all, {B::Close}},
        {TFormBorderStyle::bsToolWindow, all, {B::Close}},
        // Without the system menu there is no button at all, as on the desktop.
        {TFormBorderStyle::bsSizeable, {TBorderIcon::biMinimize, TBorderIcon::biMaximize}, {}},
    };
    for (const Case& c : cases) {
        TScene scene;
        // The window already exists at this point, so style and icons must take effect on a live
        // bar.
        scene.Form.SetBorderStyle(c.Style);
        scene.Form.SetBorderIcons(c.Icons);
        EXPECT_EQ(scene.Panel->CaptionButtons(), c.Buttons) << static_cast<int>(c.Style);
        // Right-aligned, each a button wide and the bar high.
        const int count = static_cast<int>(c.Buttons.size());
        // With three buttons the first starts three widths left of 400 and the last one width left
        // of it, so the last ends at the form's right edge. An empty list makes no pass.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(scene.Panel->CaptionButtonRect(c.Buttons[static_cast<std::size_t>(i)]),
                      Bounds(400 - (count - i) * TCustomTitleBarPanel::CaptionButtonWidth, 0,
                             TCustomTitleBarPanel::CaptionButtonWidth, 30));
    }
}

TEST(TitleBarPanel, CaptionButtonsMinimiseMaximiseRestoreAndClose)
{
    TScene scene;
    scene.Form.Show();
    scene.Click(scene.CentreOf(TCaptionButton::Maximize));
    EXPECT_EQ(scene.Form.WindowState(), TWindowState::wsMaximized);
    // The centre is asked for again, because a maximised form may have another width, which moves
    // the right-aligned buttons. The same button now restores the form.
    scene.Click(scene.CentreOf(TCaptionButton::Maximize));
    EXPECT_EQ(scene.Form.WindowState(), TWindowState::wsNormal);
    scene.Click(scene.CentreOf(TCaptionButton::Minimize));
    EXPECT_EQ(scene.Form.WindowState(), TWindowState::wsMinimized);

    // A second scene is needed because the first one is left minimised.
    TScene closing;
    bool asked = false;
    // The handler leaves its bool argument alone, so the close goes on and the form ends up
    // hidden.
    closing.Form.OnCloseQuery = [&](TComponent*, bool&) { asked = true; };
    closing.Form.Show();
    closing.Click(closing.CentreOf(TCaptionButton::Close));
    EXPECT_TRUE(asked) << "the close button closes through the form's own close query";
    EXPECT_FALSE(closing.Form.Visible());
}

TEST(TitleBarPanel, AButtonActsOnlyWhenReleasedOverItself)
{
    TScene scene;
    scene.Form.Show();
    scene.Mouse(QEvent::MouseButtonPress, scene.CentreOf(TCaptionButton::Close));
    EXPECT_EQ(scene.Panel->PressedButton(), TCaptionButton::Close);
    scene.Mouse(QEvent::MouseMove, QPoint(20, 10), Qt::NoButton);
    // The point (20, 10) is at the left end of the bar, away from the right-aligned buttons. A
    // release there must clear the pressed button without closing the form.
    scene.Mouse(QEvent::MouseButtonRelease, QPoint(20, 10));
    EXPECT_TRUE(scene.Form.Visible());
    EXPECT_EQ(scene.Panel->PressedButton(), TCaptionButton::None);
}

TEST(TitleBarPanel, DoubleClickOnTheBarMaximisesOnlyAMaximisableForm)
{
    struct Case {
        TFormBorderStyle Style;
        TWindowState After;
    };
    const Case cases[] = {
        {TFormBorderStyle::bsSizeable, TWindowState::wsMaximized},
        {TFormBorderStyle::bsDialog, TWindowState::wsNormal},
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.Form.SetBorderStyle(c.Style);
        scene.Form.Show();
        // This is the order in which Qt reports a double click: the second press arrives as
        // MouseButtonDblClick. The point is at mid-height of the 30-pixel bar, outside the
        // buttons, and the last release must not change the state again.
        scene.Mouse(QEvent::MouseButtonPress, QPoint(100, 15));
        scene.Mouse(QEvent::MouseButtonRelease, QPoint(100, 15));
        scene.Mouse(QEvent::MouseButtonDblClick, QPoint(100, 15));
        scene.Mouse(QEvent::MouseButtonRelease, QPoint(100, 15));
        EXPECT_EQ(scene.Form.WindowState(), c.After) << static_cast<int>(c.Style);
    }
}

TEST(TitleBarPanel, PaintsTheBarInItsColoursAndTheHoveredButtonHighlighted)
{
    TScene scene;
    // The hover state has to be set before rendering, as the picture is drawn from it.
    scene.Mouse(QEvent::MouseMove, scene.CentreOf(TCaptionButton::Minimize), Qt::NoButton);
    EXPECT_EQ(scene.Panel->HotButton(), TCaptionButton::Minimize);
    const QImage image = RenderControl(scene.Form);
    const TTitleBarPalette colors = scene.Form.CustomTitleBar().Palette(scene.Form.Active());
    EXPECT_EQ(FromQColor(image.pixelColor(200, 2)), colors.Background);
    const TRect minimize = scene.Panel->CaptionButtonRect(TCaptionButton::Minimize);
    EXPECT_EQ(FromQColor(image.pixelColor(minimize.Left + 3, 3)), RGB(50, 80, 110));
    const TRect maximize = scene.Panel->CaptionButtonRect(TCaptionButton::Maximize);
    // The neighbouring button keeps the normal colour, so the highlight is confined to the hovered
    // one.
    EXPECT_EQ(FromQColor(image.pixelColor(maximize.Left + 3, 3)), RGB(30, 60, 90));
}
