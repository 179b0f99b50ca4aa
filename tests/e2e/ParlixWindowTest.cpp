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

#include "XTestInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int BalanceLeft = 21, BalanceWidth = 350, BalanceRowY = 383 + 13;
constexpr int CloseButtonX = 826 + 149 / 2, CloseButtonY = 16 + 41 / 2;
constexpr long MaxPropertyLength = 64;

/// Waits up to twenty seconds for a condition that the program under test makes true.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 200; ++i) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

/// The test's own connection to the X server of xvfb-run: finds windows by name, reads their
/// pixels and clicks with the server's test extension.
class TXServer {
public:
    TXServer() : FDisplay(XOpenDisplay(nullptr), XCloseDisplay), FInput(FDisplay.get()) {}

    bool Ready() const { return FInput.Ready(); }

    /// The viewable top-level window of that title.
    std::optional<Window> Find(const char* title) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (!XQueryTree(FDisplay.get(), DefaultRootWindow(FDisplay.get()), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(FDisplay.get(), children[i], &name) && name) {
                if (QByteArray(name) == title && XGetWindowAttributes(FDisplay.get(), children[i], &attributes)
                    && attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
        }
        XFree(children);
        return found;
    }

    /// The width of the green run of the balance bar, read from the screen.
    int GreenBarWidth(Window window) const
    {
        XImage* image = XGetImage(FDisplay.get(), window, BalanceLeft, BalanceRowY, BalanceWidth, 1, AllPlanes, ZPixmap);
        if (!image)
            return -1;
        int width = 0;
        while (width < BalanceWidth && XGetPixel(image, width, 0) == 0x59D22Eu) // RGB(89, 210, 46)
            ++width;
        XDestroyImage(image);
        return width;
    }

    /// A text property of the window, empty when it has none.
    QByteArray TextProperty(Window window, const char* name) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long length = 0, remaining = 0;
        unsigned char* data = nullptr;
        const Atom property = XInternAtom(FDisplay.get(), name, False);
        if (XGetWindowProperty(FDisplay.get(), window, property, 0, MaxPropertyLength, False,
                               XInternAtom(FDisplay.get(), "UTF8_STRING", False), &type, &format, &length, &remaining,
                               &data) != Success || !data)
            return {};
        const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
        XFree(data);
        return text;
    }

    void Click(Window window, int x, int y) const { FInput.Click(window, x, y); }

private:
    std::unique_ptr<Display, int (*)(Display*)> FDisplay;
    TXTestInput FInput;
};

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
    EXPECT_TRUE(WaitFor([&] { return FServer.GreenBarWidth(*window) == loaded; }))
        << "green width " << FServer.GreenBarWidth(*window) << ", expected " << loaded;
    EXPECT_TRUE(QFile::exists(Database() + QStringLiteral("/chatlog.txt")));
    EXPECT_EQ(FServer.TextProperty(*window, "_GTK_THEME_VARIANT"), QByteArray("dark")) << "the dark title bar request";
    Stop();

    window = Start({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return FServer.GreenBarWidth(*window) == loaded; })) << "the stored chat shows again";
    EXPECT_FALSE(FServer.Find("Chatting with")) << "no prompt at a restart";

    FServer.Click(*window, CloseButtonX, CloseButtonY);
    EXPECT_TRUE(WaitFor([&] { return FServer.GreenBarWidth(*window) == 175; })) << "the empty dashboard";
    EXPECT_TRUE(WaitFor([&] { return !QDir(Database()).exists(); }));
    Stop();

    window = Start({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return FServer.GreenBarWidth(*window) == 175; }));
}

} // namespace
