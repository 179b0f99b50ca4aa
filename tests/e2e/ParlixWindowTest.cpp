// The parlix window under a real X server: import, restart, close the statistics.
// Runs inside xvfb-run; input reaches the window through the server's test extension.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include "../ImageProbes.h"
#include "WaitFor.h"
#include "XServer.h"

#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Starts the real window on an X server, drives it with synthetic mouse and key input and reads
// its state back from screen pixels. The green run of the balance bar tells the states apart: the
// width computed from the report means the sample chat is loaded, 175 of 350 means the dashboard
// is empty. Start() and Stop() may alternate within a test, and the sandbox outlives them, so a
// later start finds what an earlier one stored. The coordinates are relative to the window and
// must follow its layout.
constexpr int BalanceLeft = 21, BalanceWidth = 350, BalanceRowY = 383 + 13;
// The centre of the close button in whole pixels: 826 + 74 = 900 across and 16 + 20 = 36 down.
constexpr int CloseButtonX = 826 + 149 / 2, CloseButtonY = 16 + 41 / 2;
// The two command links' captions (right of their arrows), and the open button's right edge.
const QRect CloseCaption(826 + 40, 16 + 5, 149 - 50, 41 - 10);
// Covers x from 1039 to 1200 and so leaves out the button's last 10 pixels, where the focus frame
// is probed at 1208.
const QRect OpenCaption(1211 - 172, 16 + 5, 162, 41 - 10);
constexpr int OpenRight = 1211;
const QColor WindowColor(41, 26, 43);

/// The width of the green run of the balance bar, read from the screen.
int GreenBarWidth(const TXServer& server, Window window)
{
    // A failed capture gives -1, which no expected width can equal, so it is never taken for an
    // empty bar.
    const QImage row = server.Capture(window, BalanceLeft, BalanceRowY, BalanceWidth, 1);
    if (row.isNull())
        return -1;
    int width = 0;
    // The bound is tested first, so a fully green bar ends at 350 without reading past the row.
    // The colour must match exactly; a blended pixel ends the run.
    while (width < BalanceWidth && row.pixel(width, 0) == qRgb(89, 210, 46))
        ++width;
    return width;
}

/// A sandboxed home for the program, and the program started in it on the test's X server.
class ParlixWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but still runs TearDown, so Stop() has to
        // cope with a process that was never started.
        ASSERT_TRUE(FSandbox.isValid());
        ASSERT_TRUE(FServer.Ready()) << "needs an X server with the test extension (run under xvfb-run)";
        for (const char* folder : {"home/.local/share", "home/.config", "home/.cache", "tmp", "registry"})
            QDir(FSandbox.path()).mkpath(QString::fromLatin1(folder));
    }
    // Also runs after an ASSERT has left the test early, so the program is stopped before its
    // sandbox is removed.
    void TearDown() override { Stop(); }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), FSandbox.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), FSandbox.filePath(QStringLiteral("home/.local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FSandbox.filePath(QStringLiteral("home/.config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), FSandbox.filePath(QStringLiteral("home/.cache")));
        environment.insert(QStringLiteral("TMPDIR"), FSandbox.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QOR_REGISTRY_DIR"), FSandbox.filePath(QStringLiteral("registry")));
        // Forces the X11 platform and, with WAYLAND_DISPLAY removed, keeps the window off a
        // Wayland session; DISPLAY is inherited from the test's own environment.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    /// Starts parlix and waits for its window.
    std::optional<Window> Start(const QStringList& arguments)
    {
        FProcess = std::make_unique<QProcess>();
        FProcess->setProcessEnvironment(Environment());
        FProcess->start(QStringLiteral(PARLIX_PROGRAM), arguments);
        if (!FProcess->waitForStarted())
            return std::nullopt;
        std::optional<Window> window;
        // The result of the wait can be dropped: the lambda stores each search in window, which
        // stays empty if the last one found nothing.
        WaitFor([&] { return (window = FServer.Find("Parlix")).has_value(); });
        return window;
    }

    void Stop()
    {
        if (!FProcess)
            return;
        FProcess->terminate();
        // Asks politely first and kills after 10 seconds. The reset below then destroys the
        // QProcess, whose destructor waits for a process that is still ending.
        if (!FProcess->waitForFinished(10'000))
            FProcess->kill();
        FProcess.reset();
    }

    /// The green width the report's message counts give the sample chat.
    int ExpectedGreenWidth() const
    {
        QProcess report;
        report.setProcessEnvironment(Environment());
        report.start(QStringLiteral(PARLIX_PROGRAM), {QStringLiteral("--report"), QStringLiteral("--json"), Sample()});
        EXPECT_TRUE(report.waitForFinished(60'000));
        const QJsonArray messages = QJsonDocument::fromJson(report.readAllStandardOutput())
                                        .object()[u"stats"].toObject()[u"messages"].toArray();
        const double me = messages[0].toDouble(), them = messages[1].toDouble();
        // The share is taken in doubles and rounded to a whole pixel: 201 messages against 199
        // give 175.875 and so 176, while equal counts give 175, the same as the empty dashboard.
        return static_cast<int>(std::nearbyint(me / (me + them) * BalanceWidth));
    }

    QString Sample() const { return QStringLiteral(SAMPLE_ARCHIVE); }
    QString Database() const
    {
        return FSandbox.filePath(QStringLiteral("home/.local/share/Quorvel Software/Parlix/Database"));
    }

    QTemporaryDir FSandbox;
    TXServer FServer;
    // Declared last and so destroyed first, before the server connection and the folder the
    // program uses.
    std::unique_ptr<QProcess> FProcess;
};

TEST_F(ParlixWindowTest, ImportRestartAndCloseStatistics)
{
    const int loaded = ExpectedGreenWidth();
    // With equal widths the checks below could not tell a loaded chat from a closed one.
    ASSERT_NE(loaded, 175) << "the sample chat must differ from the neutral half bar";

    auto window = Start({Sample()});
    ASSERT_TRUE(window) << "no window \"Parlix\" appeared";
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == loaded; }))
        << "green width " << GreenBarWidth(FServer, *window) << ", expected " << loaded;
    // Checked without waiting: the chat has to be on disk by the time the bar shows it.
    EXPECT_TRUE(QFile::exists(Database() + QStringLiteral("/chatlog.txt")));
    EXPECT_EQ(FServer.TextProperty(*window, "_GTK_THEME_VARIANT"), QByteArray("dark")) << "the dark title bar request";
    Stop();

    // No path is given this time, so the chat can come only from what the first run stored.
    window = Start({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == loaded; })) << "the stored chat shows again";
    EXPECT_FALSE(FServer.Find("Chatting with")) << "no prompt at a restart";

    FServer.Click(*window, CloseButtonX, CloseButtonY);
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == 175; })) << "the empty dashboard";
    // Has its own wait, because the folder may disappear later than the bar changes.
    EXPECT_TRUE(WaitFor([&] { return !QDir(Database()).exists(); }));
    Stop();

    window = Start({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == 175; }));
}

TEST_F(ParlixWindowTest, CommandLinksReadAsInThePictureAndShowTheKeyboardFocus)
{
    // The picture of the same chat, drawn without a display.
    QProcess render;
    render.setProcessEnvironment(Environment());
    const QString picture = FSandbox.filePath(QStringLiteral("dashboard.png"));
    render.start(QStringLiteral(PARLIX_PROGRAM), {QStringLiteral("--render"), picture, Sample()});
    ASSERT_TRUE(render.waitForFinished(60'000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();

    const int loaded = ExpectedGreenWidth();
    const auto window = Start({Sample()});
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == loaded; })) << "the chat shows";
    // Away from the pointer, neither shows a face: the form's colour at their outer edges.
    const auto faceless = [&](const QImage& image) {
        // Probes the close button's three leftmost columns and the open button's three rightmost,
        // 1208 to 1210, at mid-height. A null image yields an invalid colour and so counts as not
        // faceless.
        for (const int x : {826, 827, 828, OpenRight - 3, OpenRight - 2, OpenRight - 1})
            if (image.pixelColor(x, CloseButtonY) != WindowColor)
                return false;
        return true;
    };
    // Both buttons lie in the top 57 rows, so this point is clear of them.
    FServer.MoveTo(*window, 600, 600);
    EXPECT_TRUE(WaitFor([&] { return faceless(FServer.Capture(*window)); })) << "no face of their own";
    const QImage screen = FServer.Capture(*window);
    const QImage drawn(picture);
    for (const auto& [what, image] : {std::pair{"window", screen}, std::pair{"picture", drawn}}) {
        ASSERT_FALSE(image.isNull()) << what;
        EXPECT_TRUE(faceless(image)) << what;
        // Brightness is compared as the sum of the three channels, so 3 * 255 = 765 is reached by
        // pure white alone.
        EXPECT_EQ(Brightest(image, CloseCaption), 3 * 255) << what << ": the close caption in white";
        EXPECT_EQ(Brightest(image, OpenCaption), 3 * 255) << what << ": the open caption in white";
    }

    FServer.Click(*window, CloseButtonX, CloseButtonY);
    ASSERT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == 175; }));
    FServer.MoveTo(*window, 600, 600);
    EXPECT_TRUE(WaitFor([&] { return faceless(FServer.Capture(*window)); }))
        << "clicked and disabled under the pointer, the close button keeps no face";
    const int disabled = Brightest(FServer.Capture(*window), CloseCaption);
    // The two bounds allow sums from 361 to 599. The window colour adds up to just 110, so a
    // caption that had vanished into the background would fail the lower one.
    EXPECT_LT(disabled, 3 * 200) << "the disabled close button reads dimmer than the open one";
    EXPECT_GT(disabled, 3 * 120) << "and still reads";

    // Tab moves the keyboard focus onto the open button, which frames itself.
    const QPoint onFrame(OpenRight - 3, 16 + 41 / 2);
    // Shows that the pixel is plain before the key press, so the white found afterwards comes from
    // the focus frame.
    EXPECT_EQ(FServer.Capture(*window).pixelColor(onFrame), WindowColor);
    FServer.Press(*window, XK_Tab);
    EXPECT_TRUE(WaitFor([&] { return FServer.Capture(*window).pixelColor(onFrame) == QColor(Qt::white); }))
        << "no focus frame on the open button";
}

} // namespace
