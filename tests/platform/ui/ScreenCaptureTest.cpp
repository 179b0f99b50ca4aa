/*
 * Checks the screen areas reported for monitor numbers, and the capture of a window by its title
 * and of a part of the screen. The capture tests show a red probe window, process events until its
 * pixels can be read back, and then compare sizes and colours. They need the xcb platform and skip
 * themselves elsewhere, while one test runs only without X11 and expects null images.
 */
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

using namespace Platform;

namespace {

constexpr int ShowTimeoutMs = 10000;
const TRect ProbeArea = Bounds(50, 60, 120, 80);

bool OnX11()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

/// A red top-level window with a title of its own, shown at ProbeArea.
struct Probe {
    QWidget Window;
    // The process id keeps the title apart from that of a probe shown by another run at the same
    // time.
    QString Title = QStringLiteral("Capture probe %1").arg(QCoreApplication::applicationPid());

    Probe()
    {
        Window.setWindowTitle(Title);
        // Without a frame the captured window is exactly the 120 x 80 of ProbeArea, and its corner
        // pixel is red.
        Window.setWindowFlag(Qt::FramelessWindowHint);
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Window, Qt::red);
        Window.setPalette(palette);
        Window.setAutoFillBackground(true);
        Window.setGeometry(ProbeArea.ToQRect());
        Window.show();
    }

    /// The window's pixels once the server shows it painted, or a null image after the timeout.
    QImage WaitUntilShown() const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ShowTimeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QImage pixels = CaptureWindowByTitle(Title);
            // The window can be found before it has been painted, so a non-null capture is not
            // enough; the red centre shows that the content has arrived.
            if (!pixels.isNull() && pixels.pixel(pixels.width() / 2, pixels.height() / 2) == qRgb(255, 0, 0))
                return pixels;
        }
        return {};
    }
};

} // namespace

TEST(ScreenCapture, AreasFollowTheApplicationsScreens)
{
    const TRect primary = ScreenArea(PrimaryMonitorIndex);
    EXPECT_FALSE(primary.IsEmpty());
    EXPECT_EQ(ScreenArea(0), primary) << "one screen";
    EXPECT_EQ(ScreenArea(VirtualDesktopIndex), primary) << "one screen";
    EXPECT_TRUE(ScreenArea(7).IsEmpty()) << "no such monitor";
}

TEST(ScreenCapture, WithoutX11NothingIsHandedOut)
{
    if (OnX11())
        GTEST_SKIP() << "runs where the window system hands out no pixels";
    EXPECT_TRUE(CaptureScreenArea(ScreenArea(PrimaryMonitorIndex)).isNull());
    EXPECT_TRUE(CaptureWindowByTitle(QStringLiteral("Anything")).isNull());
}

TEST(ScreenCapture, AWindowIsCapturedByItsTitle)
{
    if (!OnX11())
        GTEST_SKIP() << "needs an X server";
    const Probe probe;
    const QImage pixels = probe.WaitUntilShown();
    // Stops the test on a null image, which has no pixels for the checks below to read.
    ASSERT_FALSE(pixels.isNull()) << "the probe window was never captured";
    EXPECT_EQ(pixels.size(), QSize(ProbeArea.Width(), ProbeArea.Height()));
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(CaptureWindowByTitle(probe.Title + QStringLiteral(" (another)")).isNull());
}

TEST(ScreenCapture, TheScreenShowsTheWindowWhereItIs)
{
    if (!OnX11())
        GTEST_SKIP() << "needs an X server";
    const Probe probe;
    ASSERT_FALSE(probe.WaitUntilShown().isNull());
    const TRect screen = ScreenArea(PrimaryMonitorIndex);
    const QImage pixels = CaptureScreenArea(screen);
    ASSERT_EQ(pixels.size(), QSize(screen.Width(), screen.Height()));
    EXPECT_EQ(pixels.pixel(ProbeArea.Left + 5, ProbeArea.Top + 5), qRgb(255, 0, 0));

    // An area reaching past the screen keeps its size; what lies outside is black.
    const QImage beyond = CaptureScreenArea(Bounds(ProbeArea.Left - 100, ProbeArea.Top, 110, 10));
    ASSERT_EQ(beyond.size(), QSize(110, 10));
    // The area starts at x = 50 - 100 = -50. Column 0 is therefore left of the screen, while
    // column 105 is x = 55, inside the probe window that starts at 50.
    EXPECT_EQ(beyond.pixel(0, 5), qRgb(0, 0, 0));
    EXPECT_EQ(beyond.pixel(105, 5), qRgb(255, 0, 0));
}
