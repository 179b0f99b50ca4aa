// A framework form with its controls under a real X server: keys and clicks reach them through the
// server's test extension, and the window is checked as the server shows it.

#include "Vantrel.BlurMaterial.h"
#include "Vantrel.Button.h"
#include "Vantrel.Checkbox.h"
#include "Vantrel.Forms.h"
#include "Vantrel.Progress.h"
#include "Vantrel.TextBox.h"
#include "Vantrel.ThemeManager.h"

#include "../framework/EventLoop.h"
#include "ScreenCapture.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Xlib's macros clash with the names above: it comes last, and its None goes.
#include "XTestInput.h"
#undef None

using namespace Vantrel;

namespace {

const QString Title = QStringLiteral("Vantrel end-to-end");

/// A framework form with a push button, a toggle button, a check box, a progress bar, a label and a
/// blur material over a red wallpaper, shown and active on the test's X server.
class VantrelFormWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDisplay) << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(FInput.Ready()) << "needs the X server's test extension";
        ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);

        Form.SetCaption(Title);
        Form.SetBounds(100, 100, 420, 300);
        Label = Place(new FXTextBox(&Form), 20, 50, 380, 24);
        Label->SetText(QStringLiteral("Settings"));
        Apply = Place(new FXButton(&Form), 20, 90, 120, 36);
        Apply->SetText(QStringLiteral("Apply"));
        Apply->OnClick = [this](Platform::TComponent*) { ++ApplyClicks; };
        Pin = Place(new FXButton(&Form), 160, 90, 120, 36);
        Pin->SetText(QStringLiteral("Pin"));
        Pin->SetButtonKind(FXButtonKind::Toggle);
        Remember = Place(new FXCheckBox(&Form), 20, 140, 200, 30);
        Remember->SetText(QStringLiteral("Remember"));
        Remember->SetChecked(false);
        Progress = Place(new FXProgress(&Form), 20, 190, 300, 20);
        Progress->SetAnimations(false);
        Progress->SetValue(40);
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(FWallpaper, "PNG"));
        WallpaperFileSource = [this] { return FWallpaper; };
        Glass = Place(new FXBlurMaterial(&Form), 20, 230, 380, 50);
        Glass->SetEnableTinting(false);
        Glass->SetTabStop(false); // a backdrop, not a stop on the way through the form
        Glass->SetVersion(FXBlurVersion::Wallpaper);
        Apply->SetTabOrder(0);
        Pin->SetTabOrder(1);
        Remember->SetTabOrder(2);

        Form.Show();
        QWidget* window = Form.Handle()->window();
        ASSERT_TRUE(ProcessUntil([&] { return window->isVisible() && window->winId() != 0; }));
        FInput.MoveTo(XWindow(), 5, 280);
        window->activateWindow();
        ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == window; })) << "the form never became active";
        Apply->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] { return Apply->Focused(); }));
    }

    void TearDown() override
    {
        WallpaperFileSource = FDesktopWallpaper;
        WallpaperImages() = {};
    }

    template <class Control>
    Control* Place(Control* control, int left, int top, int width, int height)
    {
        control->SetParent(&Form);
        control->SetBounds(left, top, width, height);
        return control;
    }

    ::Window XWindow() { return static_cast<::Window>(Form.Handle()->window()->winId()); }

    /// The centre of control in the window's coordinates.
    QPoint CentreOf(Platform::TWinControl& control)
    {
        QWidget* widget = control.Handle();
        return widget->mapTo(widget->window(), widget->rect().center());
    }

    void Click(Platform::TWinControl& control)
    {
        const QPoint centre = CentreOf(control);
        FInput.Click(XWindow(), centre.x(), centre.y());
    }

    /// The window as the X server shows it, once everything pending has been drawn.
    QImage Screenshot()
    {
        ProcessFor(std::chrono::milliseconds(200));
        return Platform::CaptureWindowByTitle(Title);
    }

    /// Pixels of image inside control's bounds whose colour is exactly color.
    static int CountColour(const QImage& image, Platform::TWinControl& control, TColor color)
    {
        QWidget* widget = control.Handle();
        const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += Platform::FromQColor(image.pixelColor(x, y)) == color;
        return count;
    }

    std::unique_ptr<Display, int (*)(Display*)> FDisplay{XOpenDisplay(nullptr), XCloseDisplay};
    TXTestInput FInput{FDisplay.get()};
    FXForm Form{nullptr};
    FXTextBox* Label = nullptr;
    FXButton* Apply = nullptr;
    FXButton* Pin = nullptr;
    FXCheckBox* Remember = nullptr;
    FXProgress* Progress = nullptr;
    FXBlurMaterial* Glass = nullptr;
    int ApplyClicks = 0;
    QTemporaryDir FDir;
    QString FWallpaper = FDir.filePath(QStringLiteral("wallpaper.png"));
    FXWallpaperSource FDesktopWallpaper = WallpaperFileSource;
};

TEST_F(VantrelFormWindowTest, TabMovesTheFocusThroughTheControlsInTabOrder)
{
    struct Step {
        bool Backwards;
        Platform::TWinControl* Expected;
        const char* Name;
    };
    const Step steps[] = {
        {false, Pin, "Pin"}, {false, Remember, "Remember"}, {false, Apply, "Apply"}, // wraps round
        {true, Remember, "Remember"}, {true, Pin, "Pin"},
    };
    for (const Step& step : steps) {
        if (step.Backwards)
            FInput.Key(XK_Tab, {XK_Shift_L});
        else
            FInput.Key(XK_Tab);
        EXPECT_TRUE(ProcessUntil([&] { return step.Expected->Focused(); }))
            << "after " << (step.Backwards ? "Shift+Tab" : "Tab") << " the focus is not on "
            << step.Name;
    }
}

TEST_F(VantrelFormWindowTest, KeysAndClicksReachTheFocusedControl)
{
    FInput.Key(XK_Return);
    EXPECT_TRUE(ProcessUntil([&] { return ApplyClicks == 1; })) << "Enter clicks the focused button";
    FInput.Key(XK_space);
    EXPECT_TRUE(ProcessUntil([&] { return ApplyClicks == 2; })) << "Space clicks the focused button";

    FInput.Key(XK_Tab);
    FInput.Key(XK_Tab);
    ASSERT_TRUE(ProcessUntil([&] { return Remember->Focused(); }));
    FInput.Key(XK_space);
    EXPECT_TRUE(ProcessUntil([&] { return Remember->Checked(); })) << "Space checks the focused check box";

    Click(*Pin);
    EXPECT_TRUE(ProcessUntil([&] { return Pin->Checked(); })) << "a click checks the toggle button";
    Click(*Remember);
    EXPECT_TRUE(ProcessUntil([&] { return !Remember->Checked(); })) << "a click unchecks the check box";
    Click(*Apply);
    EXPECT_TRUE(ProcessUntil([&] { return ApplyClicks == 3; }));
    EXPECT_TRUE(Pin->Checked()) << "clicking elsewhere leaves the toggle as it is";
}

TEST_F(VantrelFormWindowTest, TheScreenShowsTheControlsState)
{
    const QImage before = Screenshot();
    ASSERT_FALSE(before.isNull()) << "the window's pixels could not be read from the X server";
    const TColor accent = Remember->IconAccentColors().GetColor(FXControlState::None);
    EXPECT_EQ(CountColour(before, *Remember, accent), 0) << "an unchecked box shows no accent";

    // The form's own colour shows where no control lies.
    EXPECT_EQ(Platform::FromQColor(before.pixelColor(410, 290)), Form.DrawColors().BackGround());

    // Forty per cent of the bar in its accent, the rest not.
    const TColor bar = Progress->DrawColors().Accent();
    const QPoint barOrigin = Progress->Handle()->mapTo(Progress->Handle()->window(), QPoint(0, 0));
    const int row = barOrigin.y() + Progress->Height() / 2;
    int filled = 0;
    for (int x = barOrigin.x(); x < barOrigin.x() + Progress->Width(); ++x)
        filled += Platform::FromQColor(before.pixelColor(x, row)) == bar;
    EXPECT_GT(filled, Progress->Width() * 30 / 100);
    EXPECT_LT(filled, Progress->Width() * 50 / 100);

    // The blur material shows the wallpaper behind its place on the screen.
    const QPoint glass = CentreOf(*Glass);
    EXPECT_EQ(before.pixelColor(glass), QColor(Qt::red));

    FInput.Key(XK_Tab);
    FInput.Key(XK_Tab);
    ASSERT_TRUE(ProcessUntil([&] { return Remember->Focused(); }));
    FInput.Key(XK_space);
    ASSERT_TRUE(ProcessUntil([&] { return Remember->Checked() && Remember->AnimationStatus() == 100; }));
    const QImage after = Screenshot();
    EXPECT_GT(CountColour(after, *Remember, accent), 20) << "a checked box is drawn in the accent";
}

} // namespace
