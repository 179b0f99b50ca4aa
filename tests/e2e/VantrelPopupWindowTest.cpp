// The gallery's popup menu under a real X server: opened with the right button, navigated with the
// keys and run. Runs inside xvfb-run; input reaches the program through the server's test extension.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "WaitFor.h"
#include "XServer.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

/// The gallery's interactive tile, the last of five in its bottom row, in window coordinates (below
/// the window's 32-pixel title bar).
constexpr int TileX = 20 + 4 * 166 + 75, TileY = 32 + 822 + 24;
constexpr unsigned RightButton = 3;

/// Presses one key and gives the menu time to handle it before the next arrives.
void Key(const TXServer& server, KeySym symbol)
{
    server.Key(symbol);
    QThread::msleep(150);
}

/// The gallery started in a sandboxed home on the test's X server.
class VantrelPopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSandbox.isValid());
        ASSERT_TRUE(FServer.Ready()) << "needs an X server with the test extension (run under xvfb-run)";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QOR_REGISTRY_DIR", "TMPDIR"})
            environment.insert(QString::fromLatin1(name), FSandbox.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        FProcess.setProcessEnvironment(environment);
        FProcess.start(QStringLiteral(GALLERY_PROGRAM), QStringList());
        ASSERT_TRUE(FProcess.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return !FServer.FindAll("Vantrel gallery").empty(); })) << "the gallery shows";
        // The window has settled once it painted; input before that may land nowhere.
        QThread::msleep(500);
    }

    void TearDown() override
    {
        FProcess.terminate();
        if (!FProcess.waitForFinished(10'000))
            FProcess.kill();
        FProcess.waitForFinished();
    }

    /// Right-clicks the interactive tile and waits for the menu.
    void OpenMenu()
    {
        const std::vector<Window> gallery = FServer.FindAll("Vantrel gallery");
        ASSERT_FALSE(gallery.empty());
        FServer.Click(gallery.front(), TileX, TileY, RightButton);
        ASSERT_TRUE(WaitFor([&] { return FServer.FindAll("Popup Menu").size() == 1; })) << "the menu opens";
        const Window menu = FServer.FindAll("Popup Menu").front();
        ASSERT_TRUE(WaitFor([&] { return FServer.Focused() == menu; })) << "the menu takes the keys";
    }

    /// Waits for the line the gallery prints for an item that ran.
    bool Printed(const QByteArray& line)
    {
        return WaitFor([&] {
            FProcess.waitForReadyRead(50);
            FOutput += FProcess.readAllStandardOutput();
            return FOutput.contains(line + '\n');
        });
    }

    QTemporaryDir FSandbox;
    /// One connection for all the tests: the X server resets when its last client leaves, and a
    /// connection asked for during the reset is refused.
    static inline TXServer FServer;
    QProcess FProcess;
    QByteArray FOutput;
};

} // namespace

TEST_F(VantrelPopupWindowTest, ARightClickOpensTheMenuAndTheKeysRunItsSecondItem)
{
    OpenMenu();
    Key(FServer, XK_Down);
    Key(FServer, XK_Return);
    EXPECT_TRUE(Printed("popup item: Copy")) << FOutput.toStdString();
    EXPECT_TRUE(WaitFor([&] { return FServer.FindAll("Popup Menu").empty(); })) << "running the item closes the menu";
}

TEST_F(VantrelPopupWindowTest, TheKeysOpenASubmenuAndRunOneOfItsItems)
{
    OpenMenu();
    const Window root = FServer.FindAll("Popup Menu").front();
    // Down over the check item and the separator to the radio items, then to "Recent".
    for (int i = 0; i < 5; ++i)
        Key(FServer, XK_Down);
    Key(FServer, XK_Right);
    ASSERT_TRUE(WaitFor([&] { return FServer.FindAll("Popup Menu").size() == 2; })) << "the submenu opens";
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<Window> open = FServer.FindAll("Popup Menu");
        return std::find(open.begin(), open.end(), FServer.Focused()) != open.end() && FServer.Focused() != root;
    })) << "the submenu takes the keys";
    Key(FServer, XK_Down);
    Key(FServer, XK_Return);
    EXPECT_TRUE(Printed("popup item: Chat with Ben")) << FOutput.toStdString();
    EXPECT_TRUE(WaitFor([&] { return FServer.FindAll("Popup Menu").empty(); })) << "the whole chain closes";
}

TEST_F(VantrelPopupWindowTest, EscapeClosesTheMenuWithoutRunningAnything)
{
    OpenMenu();
    Key(FServer, XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return FServer.FindAll("Popup Menu").empty(); }));
    FProcess.waitForReadyRead(500);
    FOutput += FProcess.readAllStandardOutput();
    EXPECT_FALSE(FOutput.contains("popup item")) << FOutput.toStdString();
}
