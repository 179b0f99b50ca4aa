// The parlix window under a real X server: import, restart, close the statistics.
// Runs inside xvfb-run; input reaches the window through the server's test extension.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "WaitFor.h"
#include "XServer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int BalanceLeft = 21, BalanceWidth = 350, BalanceRowY = 383 + 13;
constexpr int CloseButtonX = 826 + 149 / 2, CloseButtonY = 16 + 41 / 2;

/// The width of the green run of the balance bar, read from the screen.
int GreenBarWidth(const TXServer& server, Window window)
{
    const QImage row = server.Capture(window, BalanceLeft, BalanceRowY, BalanceWidth, 1);
    if (row.isNull())
        return -1;
    int width = 0;
    while (width < BalanceWidth && row.pixel(width, 0) == qRgb(89, 210, 46))
        ++width;
    return width;
}

/// A sandboxed home for the program, and the program started in it on the test's X server.
class ParlixWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSandbox.isValid());
        ASSERT_TRUE(FServer.Ready()) << "needs an X server with the test extension (run under xvfb-run)";
        for (const char* folder : {"home/.local/share", "home/.config", "home/.cache", "tmp", "registry"})
            QDir(FSandbox.path()).mkpath(QString::fromLatin1(folder));
    }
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
        WaitFor([&] { return (window = FServer.Find("Parlix")).has_value(); });
        return window;
    }

    void Stop()
    {
        if (!FProcess)
            return;
        FProcess->terminate();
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
        return static_cast<int>(std::nearbyint(me / (me + them) * BalanceWidth));
    }

    QString Sample() const { return QStringLiteral(SAMPLE_ARCHIVE); }
    QString Database() const
    {
        return FSandbox.filePath(QStringLiteral("home/.local/share/Quorvel Software/Parlix/Database"));
    }

    QTemporaryDir FSandbox;
    TXServer FServer;
    std::unique_ptr<QProcess> FProcess;
};

TEST_F(ParlixWindowTest, ImportRestartAndCloseStatistics)
{
    const int loaded = ExpectedGreenWidth();
    ASSERT_NE(loaded, 175) << "the sample chat must differ from the neutral half bar";

    auto window = Start({Sample()});
    ASSERT_TRUE(window) << "no window \"Parlix\" appeared";
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == loaded; }))
        << "green width " << GreenBarWidth(FServer, *window) << ", expected " << loaded;
    EXPECT_TRUE(QFile::exists(Database() + QStringLiteral("/chatlog.txt")));
    EXPECT_EQ(FServer.TextProperty(*window, "_GTK_THEME_VARIANT"), QByteArray("dark")) << "the dark title bar request";
    Stop();

    window = Start({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == loaded; })) << "the stored chat shows again";
    EXPECT_FALSE(FServer.Find("Chatting with")) << "no prompt at a restart";

    FServer.Click(*window, CloseButtonX, CloseButtonY);
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == 175; })) << "the empty dashboard";
    EXPECT_TRUE(WaitFor([&] { return !QDir(Database()).exists(); }));
    Stop();

    window = Start({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return GreenBarWidth(FServer, *window) == 175; }));
}

} // namespace
