/*
 * Tests FXForm and FXDialogForm through their public state, the pixels they render and the notices
 * their children get. The FormTest fixture forces the light theme before each test, and SetTheme
 * switches it on the one ThemeManager that the forms follow. TRecorder is a child that keeps what
 * reaches it, and TDesignedForm brings a title bar panel of its own. The smoke's fade runs on
 * after the call that starts it, so tests of its end pump events first. A dialog that closes
 * normally is driven by a zero timer queued before ShowModal, because that call blocks.
 */
#include "Vantrel.Forms.h"

#include "EventLoop.h"
#include "HintWindow.h"
#include "Render.h"
#include "Vantrel.Controls.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.TitlebarPanel.h"
#include "Vantrel.ToolTip.h"
#include "Vantrel.Utilities.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Vantrel;
using Platform::Bounds;
using Platform::TColor;
using Platform::TFormBorderStyle;
using Platform::TRect;

namespace {

/// A child that records the theme updates and framework notices reaching it.
class TRecorder : public Platform::TCustomControl, public IFXComponent {
public:
    using TCustomControl::TCustomControl;
    // Keeps just the flag, so the length of the vector counts the updates and its values tell
    // whether children were included.
    void UpdateTheme(bool UpdateChildren) override { ThemeUpdates.push_back(UpdateChildren); }
    void WndProc(Platform::TMessage& Message) override
    {
        // Both ends of the range are included; messages outside it are not recorded, so ordinary
        // control traffic cannot disturb a comparison of Notices.
        if (Message.Msg >= FXMessageFirst && Message.Msg <= FXMessageLast)
            Notices.push_back({Message.Msg, Message.LParam});
        // Recorded or not, the message goes on to the base class, so the recorder still behaves as
        // a normal control.
        TCustomControl::WndProc(Message);
    }
    struct TNotice {
        std::uint32_t Msg;
        std::intptr_t LParam;
        // Lets a test compare a whole vector of notices at once, which checks their order and
        // number as well as their content.
        bool operator==(const TNotice&) const = default;
    };
    std::vector<bool> ThemeUpdates;
    std::vector<TNotice> Notices;
};

/// Runs each test in a forced theme and leaves the theme manager following the desktop again.
class FormTest : public testing::Test {
protected:
    void SetTheme(bool dark) { ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight); }
    void SetUp() override { SetTheme(false); }
    // ThemeManager is shared by the whole test process, so a forced theme left in place would leak
    // into suites that do not use this fixture.
    void TearDown() override { ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto); }
};

TColor Pixel(const QImage& image, int x, int y)
{
    return Platform::FromQColor(image.pixelColor(x, y));
}

/// A form whose own code places a title bar panel, as a designed window does.
class TDesignedForm : public FXForm {
public:
    // The FXForm constructor runs first and has already made a framework panel, so the one created
    // here is a second panel that has to win over it.
    explicit TDesignedForm(Platform::TComponent* AOwner)
        : FXForm(AOwner)
    {
        SetBounds(0, 0, 400, 300);
        Designed = new Platform::TCustomTitleBarPanel(this);
        Designed->SetParent(this);
        Designed->SetHeight(22);
    }
    // Made with the form as its owner, so nothing here deletes it.
    Platform::TCustomTitleBarPanel* Designed;
};

} // namespace

TEST_F(FormTest, ANewFormShowsItsOwnTitleBarWithAFrameworkPanel)
{
    FXForm form(nullptr);
    EXPECT_NE(dynamic_cast<FXTitleBarPanel*>(form.TitleBarPanel()), nullptr);
    EXPECT_EQ(form.CustomTitleBar().Control(), form.TitleBarPanel());
    EXPECT_TRUE(form.CustomTitleBarShown());
    EXPECT_EQ(form.GetTitlebarHeight(), Platform::TTitleBar::StandardHeight);
    EXPECT_TRUE(form.MicaEffect());
    EXPECT_TRUE(form.AlphaBlend());
    EXPECT_EQ(form.AlphaBlendValue(), FXForm::MicaAlpha);
    EXPECT_FALSE(form.SmokeOverlay().Visible());

    // Mica has switched blending on by now, so the values checked next can only be right if the
    // form kept the earlier ones, off and 255.
    form.SetMicaEffect(false);
    EXPECT_FALSE(form.AlphaBlend()) << "the blending in force before comes back";
    EXPECT_EQ(form.AlphaBlendValue(), 255);
}

TEST_F(FormTest, ATitleBarPanelPlacedByTheFormsOwnCodeIsTheOneShown)
{
    TDesignedForm form(nullptr);
    // The checks follow Show, so they hold the form to the designed panel once it is visible, not
    // straight after construction.
    form.Show();
    EXPECT_EQ(form.TitleBarPanel(), form.Designed);
    EXPECT_EQ(form.CustomTitleBar().Control(), form.Designed);
    EXPECT_EQ(form.GetTitlebarHeight(), 22);
    // The panel was given a height only; its width of 400 and its place at the top come from the
    // form.
    EXPECT_EQ(form.Designed->BoundsRect(), Bounds(0, 0, 400, 22));
    int panels = 0;
    for (Platform::TControl* child : form.ControlList())
        panels += dynamic_cast<Platform::TCustomTitleBarPanel*>(child) != nullptr;
    EXPECT_EQ(panels, 1) << "the panel made for the form is gone";
}

TEST_F(FormTest, ColoursFollowTheThemeAndTheTitleBarIsColouredLikeTheForm)
{
    struct Case {
        bool Dark;
        FXBackgroundColor Kind;
    };
    const Case cases[] = {
        {false, FXBackgroundColor::Background},
        {true, FXBackgroundColor::Background},
        {false, FXBackgroundColor::Content},
        {true, FXBackgroundColor::Content},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Dark ? "dark " : "light ") << static_cast<int>(c.Kind));
        // The theme is set before the form exists, so the form must take its colours up at
        // creation and in SetBackgroundColor, without a change notice.
        SetTheme(c.Dark);
        FXForm form(nullptr);
        form.SetBackgroundColor(c.Kind);
        const FXCompleteColorSet& theme = *ThemeManager->SystemColor;
        const TColor back = c.Kind == FXBackgroundColor::Content ? theme.BackGroundInterior() : theme.BackGround();
        const TColor fore = theme.ForeGround();
        EXPECT_EQ(form.Color(), back);
        EXPECT_EQ(form.Font().Color(), fore);

        // Shifts toward the middle: 30 for the pressed background, half the foreground's for hovering.
        const int p = ColorLightness(back) >= 100 ? -30 : 30;
        // A foreground of lightness 100 or more gives q = -30, so hovering shifts by -15 and
        // pressing by -30; a darker one gives 15 and 30.
        const int q = ColorLightness(fore) >= 100 ? -30 : 30;
        const Platform::TTitleBar& bar = form.CustomTitleBar();
        EXPECT_EQ(bar.BackgroundColor(), back);
        EXPECT_EQ(bar.InactiveBackgroundColor(), back);
        EXPECT_EQ(bar.ButtonBackgroundColor(), back);
        // The hover background takes its shift from q, not p. With a light background and a dark
        // foreground it moves by +15, while the pressed background moves by -30.
        EXPECT_EQ(bar.ButtonHoverBackgroundColor(), ShiftColor(back, q / 2));
        EXPECT_EQ(bar.ButtonPressedBackgroundColor(), ShiftColor(back, p));
        EXPECT_EQ(bar.ForegroundColor(), fore);
        EXPECT_EQ(bar.ButtonHoverForegroundColor(), ShiftColor(fore, q / 2));
        EXPECT_EQ(bar.InactiveForegroundColor(), ShiftColor(fore, q));
        EXPECT_EQ(bar.ButtonPressedForegroundColor(), ShiftColor(fore, q));

        form.Show();
        const QImage image = Platform::RenderControl(form);
        // Row 2 lies in the title bar and row 150 in the body, so the pair shows one colour
        // running through both.
        EXPECT_EQ(Pixel(image, 150, 2), back) << "the title bar is drawn in the form's colour";
        EXPECT_EQ(Pixel(image, 150, 150), back);
    }
}

TEST_F(FormTest, EnabledCustomColoursReplaceTheThemes)
{
    FXForm form(nullptr);
    // SetUp has forced the light theme, so the light pair is the one in force here.
    form.CustomColors().SetLightBackGround(Platform::RGB(10, 120, 30));
    form.CustomColors().SetLightForeGround(Platform::RGB(240, 240, 200));
    form.CustomColors().SetEnabled(true);
    form.UpdateTheme(true);
    EXPECT_EQ(form.Color(), Platform::RGB(10, 120, 30));
    EXPECT_EQ(form.Font().Color(), Platform::RGB(240, 240, 200));
    // With a theme's own set, Content would pick the interior colour; here the custom background
    // has to stay.
    form.SetBackgroundColor(FXBackgroundColor::Content);
    EXPECT_EQ(form.Color(), Platform::RGB(10, 120, 30)) << "a plain custom set has no interior colour";
}

TEST_F(FormTest, ThemeUpdatesReachOwnedComponentsAndReportWhetherTheBackgroundChanged)
{
    FXForm form(nullptr);
    auto* recorder = new TRecorder(&form);
    recorder->SetParent(&form);
    std::vector<FXThemeType> reports;
    form.OnThemeChange = [&](Platform::TComponent* Sender, FXThemeType Change, bool, TColor) {
        EXPECT_EQ(Sender, &form);
        reports.push_back(Change);
    };
    // The switch alone makes the form report AppTheme and pass one update with true to the
    // recorder.
    SetTheme(true);
    // The dark colours are already in place, so this call finds the background unchanged and
    // reports Redraw, and its false keeps it from the recorder.
    form.UpdateTheme(false);
    EXPECT_EQ(reports, (std::vector<FXThemeType>{FXThemeType::AppTheme, FXThemeType::Redraw}));
    EXPECT_EQ(recorder->ThemeUpdates, std::vector<bool>{true}) << "without children asked, they hear nothing";
}

TEST_F(FormTest, AnimatedRecolourEndsOnTheNewColourAndUpdatesChildrenOnTheWay)
{
    FXForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* recorder = new TRecorder(&form);
    recorder->SetParent(&form);
    form.SetAllowThemeChangeAnimation(true);
    form.Show();
    // Drops what arrived during setup and showing, so the count below belongs to the recolouring
    // alone.
    recorder->ThemeUpdates.clear();
    SetTheme(true);
    // No events are pumped after SetTheme, so the animation has to reach its last colour before
    // that call returns.
    EXPECT_EQ(form.Color(), ThemeManager->SystemColor->BackGround());
    EXPECT_EQ(form.CustomTitleBar().BackgroundColor(), form.Color());
    // A change without animation sends one update, as the test before shows, so more than two
    // means that steps in between were passed on.
    EXPECT_GT(recorder->ThemeUpdates.size(), 2U) << "the fade's steps reach the children too";
}

TEST_F(FormTest, SmokeDarkensTheFormFreezesItsSizeAndFadesOut)
{
    FXForm form(nullptr);
    form.SetBounds(0, 0, 240, 160);
    form.Show();
    const TColor back = form.Color();
    form.SetSmokeEffect(true);
    EXPECT_TRUE(form.SmokeOverlay().Visible());
    EXPECT_EQ(form.SmokeOverlay().AlphaBlendValue(), FXForm::SmokeAlpha);
    const QImage smoked = Platform::RenderControl(form);
    // The overlay is black at SmokeAlpha, so a smoked pixel is the form's colour blended with
    // black by that amount. The tolerance of 2 per channel leaves room for rounding.
    const TColor darkened = BlendColors(back, Platform::clBlack, FXForm::SmokeAlpha);
    // One point lies in the title bar and one in the body, as the overlay must cover both.
    for (const QPoint at : {QPoint(120, 5), QPoint(120, 100)}) {
        const QColor seen = smoked.pixelColor(at);
        const QColor wanted = Platform::ToQColor(darkened);
        EXPECT_NEAR(seen.red(), wanted.red(), 2) << at.x() << "," << at.y();
        EXPECT_NEAR(seen.green(), wanted.green(), 2);
        EXPECT_NEAR(seen.blue(), wanted.blue(), 2);
    }
    form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(form.Width(), 240) << "a smoked form keeps its size";
    form.SmokeOverlay().Close();
    EXPECT_TRUE(form.SmokeOverlay().Visible()) << "the overlay does not close while the smoke is on";

    form.SetSmokeEffect(false);
    EXPECT_TRUE(form.SmokeOverlay().Visible()) << "the darkening fades rather than vanishing";
    // The fade needs the event loop to advance. ASSERT ends the test here if it never finishes,
    // since the checks below rely on it.
    ASSERT_TRUE(ProcessUntil([&] { return !form.SmokeOverlay().Visible(); }));
    EXPECT_EQ(form.SmokeOverlay().AlphaBlendValue(), 0);
    // The same call that was refused under the smoke now takes effect.
    form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(form.Width(), 300);
}

TEST_F(FormTest, AFormFreedWhileItsSmokeFadesTakesTheFadeWithIt)
{
    // Lives on the heap so that it can be deleted in the middle of the fade.
    auto* form = new FXForm(nullptr);
    form->Show();
    form->SetSmokeEffect(true);
    form->SetSmokeEffect(false);
    // Without a running fade the deletion would prove nothing, so the test stops here in that
    // case.
    ASSERT_TRUE(form->SmokeFading());
    delete form;
    // Gives a timer left over from the fade time to fire. Nothing is checked afterwards: the test
    // passes by getting through this without touching the freed form.
    ProcessFor(std::chrono::milliseconds(150));
}

TEST_F(FormTest, FullScreenCoversTheMonitorAndLeavingRestoresBoundsAndBorder)
{
    FXForm form(nullptr);
    form.SetBorderStyle(TFormBorderStyle::bsSingle);
    form.SetBounds(30, 40, 320, 200);
    form.Show();
    // Full screen replaces both the bounds and the border style, so the form has to remember each
    // of them for the way back.
    form.SetFullScreen(true);
    EXPECT_EQ(form.BoundsRect(), form.MonitorBounds());
    EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsNone);
    // With the title bar panel hidden the reported height is 0, which leaves the whole monitor to
    // the content.
    EXPECT_EQ(form.GetTitlebarHeight(), 0);
    EXPECT_FALSE(form.TitleBarPanel()->Visible());
    form.SetFullScreen(false);
    EXPECT_EQ(form.BoundsRect(), Bounds(30, 40, 320, 200));
    EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsSingle);
    EXPECT_TRUE(form.TitleBarPanel()->Visible());
}

TEST_F(FormTest, MovesAndResizesAreAnnouncedToTheControlTree)
{
    FXForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    // Created after the first SetBounds, so that resize is not among the recorded notices.
    auto* recorder = new TRecorder(&form);
    recorder->SetParent(&form);
    int moves = 0;
    form.OnMove = [&](Platform::TComponent*) { ++moves; };
    // The notices carry the address of the form as LParam, by which a receiver can tell which form
    // moved.
    const auto self = reinterpret_cast<std::intptr_t>(&form);
    form.SetLeft(50);
    // A change of width sends the resize notice but does not fire OnMove, so the count stays at 1.
    form.SetWidth(260);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(recorder->Notices, (std::vector<TRecorder::TNotice>{{FXFormMovedMessage, self}, {FXFormResizedMessage, self}}));
}

TEST_F(FormTest, DisableTitlebarAlignLetsChildrenReachUnderTheTitleBar)
{
    FXForm form(nullptr);
    auto* child = new TRecorder(&form);
    child->SetParent(&form);
    child->SetAlign(Platform::TAlign::alTop);
    EXPECT_EQ(child->Top(), form.GetTitlebarHeight());
    // The child is realigned by the setter itself; the form is never shown here.
    form.SetDisableTitlebarAlign(true);
    EXPECT_EQ(child->Top(), 0);
}

// ---- dialog form

TEST_F(FormTest, ADialogsParentIsTheFormThatOwnsIt)
{
    FXForm owner(nullptr);
    FXDialogForm dialog(&owner);
    EXPECT_EQ(dialog.ParentForm(), &owner);
    EXPECT_TRUE(dialog.AutoCenter());
    EXPECT_TRUE(dialog.AutoSmoke());
    EXPECT_TRUE(dialog.AutoMoveParent());
    // Without an owner there is no form to take as parent, and ParentForm is null.
    FXDialogForm orphan(nullptr);
    EXPECT_EQ(orphan.ParentForm(), nullptr);
}

TEST_F(FormTest, AModalDialogIsCentredOverItsSmokedParentAndTheSmokeGoesAfterwards)
{
    FXForm parent(nullptr);
    parent.SetBounds(100, 80, 600, 400);
    parent.Show();
    FXDialogForm dialog(&parent);
    dialog.SetBounds(0, 0, 200, 100);
    bool smokedDuring = false;
    TRect during;
    // ShowModal does not return until the dialog has a result, so the state in between is sampled
    // by a timer that fires inside its loop. It must be queued before the call, and setting the
    // result is what ends the loop.
    QTimer::singleShot(0, [&] {
        smokedDuring = parent.SmokeEffect() && parent.SmokeOverlay().Visible();
        during = dialog.BoundsRect();
        dialog.SetModalResult(Platform::mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), Platform::mrOk);
    EXPECT_TRUE(smokedDuring);
    // The parent's centre is (100 + 300, 80 + 200) = (400, 280); less half of 200 x 100 that puts
    // the dialog at (300, 230).
    EXPECT_EQ(during, Bounds(300, 230, 200, 100));
    // The effect is off as soon as ShowModal returns, while the overlay may still be fading, hence
    // the wait below.
    EXPECT_FALSE(parent.SmokeEffect());
    EXPECT_TRUE(ProcessUntil([&] { return !parent.SmokeOverlay().Visible(); }));
}

TEST_F(FormTest, ADialogWithoutParentShowsInTheScreenCentre)
{
    FXDialogForm dialog(nullptr);
    QTimer::singleShot(0, [&] { dialog.SetModalResult(Platform::mrCancel); });
    EXPECT_EQ(dialog.ShowModal(), Platform::mrCancel);
    EXPECT_EQ(dialog.Position(), Platform::TPosition::poScreenCenter);
}

TEST_F(FormTest, AFailingDialogStillTakesTheSmokeOffItsParent)
{
    FXForm parent(nullptr);
    parent.Show();
    FXDialogForm dialog(&parent);
    // Throws while the dialog is being shown, so ShowModal is left by an exception and must undo
    // the smoke and the modal state on that way out too.
    dialog.OnShow = [](Platform::TComponent*) { throw std::runtime_error("broken dialog"); };
    EXPECT_THROW(dialog.ShowModal(), std::runtime_error);
    EXPECT_FALSE(parent.SmokeEffect());
    EXPECT_FALSE(dialog.Modal());
}

TEST_F(FormTest, MovingAShownDialogDragsItsParentAlong)
{
    FXForm parent(nullptr);
    parent.SetBounds(100, 100, 600, 400);
    parent.Show();
    FXDialogForm dialog(&parent);
    dialog.SetBounds(0, 0, 200, 100);
    dialog.SetPosition(Platform::TPosition::poDesigned);
    dialog.Show();
    // The parent's centre is (400, 300), so the dialog goes to (300, 250) in spite of poDesigned
    // and its own bounds at (0, 0).
    EXPECT_EQ(dialog.BoundsRect(), Bounds(300, 250, 200, 100));
    // A move of the dialog by (+50, -30) takes the parent from (100, 100) to (150, 70).
    dialog.SetBounds(350, 220, 200, 100);
    EXPECT_EQ(parent.BoundsRect(), Bounds(150, 70, 600, 400)) << "both stay centred on each other";
    // Same corner, new size: the dialog is put back around the parent's centre (450, 270), at (450
    // - 150, 270 - 80) = (300, 190), and the parent stays put.
    dialog.SetBounds(dialog.Left(), dialog.Top(), 300, 160);
    EXPECT_EQ(dialog.BoundsRect(), Bounds(300, 190, 300, 160)) << "a resized dialog stays centred";
    EXPECT_EQ(parent.BoundsRect(), Bounds(150, 70, 600, 400));

    dialog.Hide();
    dialog.SetBounds(0, 0, 200, 100);
    EXPECT_EQ(parent.BoundsRect(), Bounds(150, 70, 600, 400)) << "a hidden dialog drags nothing";
}

TEST_F(FormTest, HintsShowInTheTooltipOfTheFormsTheme)
{
    for (const bool dark : {false, true}) {
        SetTheme(dark);
        // Never shown: creating the form under the theme is enough to decide which tooltip class
        // the next hint uses.
        FXForm form(nullptr);
        ASSERT_TRUE(Platform::ShowHintWindow(QPoint(40, 40), QStringLiteral("Removes the program")));
        Platform::THintWindow* shown = Platform::CurrentHintWindow();
        EXPECT_EQ(dynamic_cast<FXDarkTooltip*>(shown) != nullptr, dark);
        EXPECT_EQ(dynamic_cast<FXLightTooltip*>(shown) != nullptr, !dark);
        EXPECT_TRUE(dynamic_cast<FXCustomTooltip*>(shown)->Visible());
        // The hint is taken down before the next round, so that CurrentHintWindow there cannot
        // return this one.
        Platform::HideHintWindow();
    }
    // The hint window class is not tied to one form and would outlast this test, so it is cleared
    // for those that follow.
    Platform::SetHintWindowClass(nullptr);
}
