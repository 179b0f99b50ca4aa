// The ravel wizard under a real X server: the demo installer installs a sample application in a
// sandbox, ravel shows its window, and the test drives it with synthetic clicks, reads its
// pixels and checks the exit code and the machine's state. Runs inside xvfb-run.
//
// With RAVEL_SCREENSHOTS set to a folder, every page is saved there in both themes as
// PAGE-THEME.png (the pictures of the documentation).
#include "../LinuxSandbox.h"

#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

// After every other header: X11 defines names such as None as macros.
#include "WaitFor.h"
#include "XServer.h"

namespace {

const QString BuiltRavel = QStringLiteral(RAVEL_PROGRAM);
const QString BuiltDemoInstaller = QStringLiteral(DEMO_INSTALLER);
const QByteArray WindowTitle = "Ravel Demo Uninstaller";
const QString ExecutableName = QStringLiteral("ravel-demo");

const QString RecordKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ravel Demo");

/// Where the wizard's controls are, in window coordinates.
constexpr QPoint NavigationButton{644, 423};
constexpr QPoint TerminateButton{485, 333};
/// The progress bar's row: its line runs through the middle of the bar.
constexpr int ProgressLeft = 256 + 17, ProgressWidth = 423, ProgressRow = 42 + 206 + 10;
/// A point of the form's own background, beside the cover.
constexpr QPoint FormBackground{245, 30};

/// The exit code of a child; a child that has not ended within twenty seconds is killed and gives -2.
int ExitCodeOf(pid_t child)
{
    return WaitForChild(child, 20'000);
}

pid_t Spawn(const QStringList& arguments, const QString& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outputName = QFile::encodeName(output);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const TArgumentVector argv(arguments);
    pid_t child = -1;
    if (posix_spawn(&child, argv.Program(), &actions, nullptr, argv.Data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

/// A sandbox with the demo installed, and ravel started in it on the test's X server.
class RavelWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServer.Ready()) << "needs an X server with the test extension (run under xvfb-run)";
        FSandbox.Replace("QT_QPA_PLATFORM", "xcb");
        FSandbox.Replace("WAYLAND_DISPLAY", std::nullopt);
        FSandbox.Replace("XDG_RUNTIME_DIR", std::nullopt);
        SetDarkTheme(false);
        const pid_t installer = Spawn({BuiltDemoInstaller, QStringLiteral("--uninstaller"), BuiltRavel}, Output());
        ASSERT_EQ(ExitCodeOf(installer), 0);
        ASSERT_TRUE(QFileInfo::exists(Report()));
    }
    void TearDown() override
    {
        for (pid_t child : {FRavel, FApplication}) {
            if (child > 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        }
    }

    static void SetDarkTheme(bool dark)
    {
        Platform::TRegistry registry;
        registry.SetRootKey(Platform::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"), true));
        registry.WriteInteger(QStringLiteral("AppsUseLightTheme"), dark ? 0 : 1);
    }

    QString InstallFolder() const { return FSandbox.Home() + QStringLiteral("/.local/share/Programs/Ravel Demo"); }
    QString DataFolder() const { return FSandbox.Home() + QStringLiteral("/.local/share/Quorvel Software/Ravel Demo"); }
    QString Report() const { return InstallFolder() + QStringLiteral("/InstallReport.ini"); }
    QString Output() const { return FSandbox.Path(QStringLiteral("output.txt")); }
    QString ReadOutput() const
    {
        QFile file(Output());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    /// Starts ravel with the report and options and waits for its window.
    std::optional<Window> Start(const QStringList& options = {}, bool settle = true)
    {
        FRavel = Spawn(QStringList{BuiltRavel, QStringLiteral("-r"), Report()} + options, Output());
        std::optional<Window> window;
        WaitFor([&] { return (window = FServer.Find(WindowTitle)).has_value(); });
        // A window that has just been mapped may not take input yet; without a window manager
        // nobody activates it.
        if (settle && window) {
            QThread::msleep(1000);
            FServer.Focus(*window);
        }
        return window;
    }
    /// Ravel's exit code once it has ended.
    int Finished()
    {
        const int code = ExitCodeOf(FRavel);
        FRavel = -1;
        return code;
    }

    /// Starts a process with the application's executable file name, from another folder.
    void StartApplication()
    {
        const QString copy = FSandbox.Path(QStringLiteral("elsewhere/") + ExecutableName);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(QStringLiteral("/bin/sleep"), copy);
        FApplication = Spawn({copy, QStringLiteral("60")}, FSandbox.Path(QStringLiteral("application.txt")));
        ASSERT_GT(FApplication, 0);
    }

    /// A click with the pointer resting on the point first, as a user's: a control takes a press
    /// only after the pointer has entered it.
    void Click(Window window, QPoint point) const
    {
        FServer.MoveTo(window, point.x(), point.y());
        QThread::msleep(200);
        FServer.Click(window, point.x(), point.y());
    }
    /// Clicks at the point until the condition holds (a button is disabled while a page slides);
    /// false when it does not hold after a few tries.
    bool ClickUntil(Window window, QPoint point, const std::function<bool()>& condition) const
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Click(window, point);
            for (int i = 0; i < 20; ++i) {
                if (condition())
                    return true;
                QThread::msleep(100);
            }
        }
        return false;
    }
    /// Clicks the result page's "Close" until ravel has ended; its exit code, or -2.
    int CloseAndWait(Window window)
    {
        int status = 0;
        ClickUntil(window, NavigationButton, [&] { return ::waitpid(FRavel, &status, WNOHANG) == FRavel; });
        if (::waitpid(FRavel, &status, WNOHANG) == 0)
            return Finished();
        FRavel = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    QRgb Pixel(Window window, QPoint point) const
    {
        const QImage pixel = FServer.Capture(window, point.x(), point.y(), 1, 1);
        return pixel.isNull() ? 0 : pixel.pixel(0, 0);
    }
    /// Whether a control covers the point: it differs from the form's background there.
    bool Covered(Window window, QPoint point) const { return Pixel(window, point) != Pixel(window, FormBackground); }

    /// How far the progress bar's accent run reaches from its left end, in pixels.
    int ProgressFilled(Window window) const
    {
        const QImage row = FServer.Capture(window, ProgressLeft, ProgressRow, ProgressWidth, 1);
        int filled = 0;
        for (int x = 0; x < row.width(); ++x) {
            const QRgb pixel = row.pixel(x, 0);
            if (qBlue(pixel) - qRed(pixel) > 60)
                filled = x + 1;
        }
        return filled;
    }
    /// Waits for the uninstall page to give way to a result page, noting the fullest progress bar seen.
    bool WaitForResultPage(Window window, int& mostFilled) const
    {
        return WaitFor([&] {
            mostFilled = std::max(mostFilled, ProgressFilled(window));
            return Covered(window, NavigationButton);
        });
    }

    /// Everything the demo installed is gone; the data folder only when it was not kept.
    void ExpectRemoved(bool dataKept = false) const
    {
        EXPECT_FALSE(QFileInfo::exists(InstallFolder()));
        EXPECT_EQ(QFileInfo::exists(DataFolder()), dataKept);
        EXPECT_FALSE(QFileInfo::exists(FSandbox.Home() + QStringLiteral("/Desktop/Ravel Demo.desktop")));
        EXPECT_FALSE(QFileInfo::exists(FSandbox.Home() + QStringLiteral("/.local/share/applications/Programs/Ravel Demo.desktop")));
        Platform::TRegistry registry;
        registry.SetRootKey(Platform::HKEY_CURRENT_USER);
        EXPECT_FALSE(registry.KeyExists(RecordKey));
    }

    /// Saves the window's picture as NAME-THEME.png when RAVEL_SCREENSHOTS names a folder.
    void Screenshot(Window window, const QString& name, bool dark) const
    {
        const QString folder = qEnvironmentVariable("RAVEL_SCREENSHOTS");
        if (!folder.isEmpty())
            FServer.Capture(window).save(folder + u'/' + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    }

    TLinuxSandbox FSandbox;
    TXServer FServer;
    pid_t FRavel = -1;
    pid_t FApplication = -1;
};

/// Runs in the light and in the dark theme.
class RavelWizardThemeTest : public RavelWizardTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RavelWizardTest::SetUp();
        SetDarkTheme(Dark());
    }
    bool Dark() const { return GetParam(); }
    /// The form follows the theme: a dark background in the dark theme, a light one otherwise.
    void ExpectThemed(Window window) const
    {
        EXPECT_EQ(qGray(Pixel(window, FormBackground)) < 128, Dark()) << std::hex << Pixel(window, FormBackground);
    }
};

INSTANTIATE_TEST_SUITE_P(Themes, RavelWizardThemeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& theme) { return theme.param ? "Dark" : "Light"; });

} // namespace

TEST_P(RavelWizardThemeTest, UninstallFromTheWelcomePageAndClose)
{
    const auto window = Start();
    ASSERT_TRUE(window) << "no window \"" << WindowTitle.toStdString() << "\" appeared";
    ASSERT_TRUE(WaitFor([&] { return Covered(*window, NavigationButton); })) << "the welcome page's button";
    ExpectThemed(*window);
    Screenshot(*window, QStringLiteral("welcome"), Dark());

    ASSERT_TRUE(ClickUntil(*window, NavigationButton, [&] { return !Covered(*window, NavigationButton); }))
        << "the uninstall page has no button";
    EXPECT_TRUE(WaitFor([&] { return ProgressFilled(*window) > ProgressWidth / 4; }));
    Screenshot(*window, QStringLiteral("uninstall"), Dark());
    int mostFilled = 0;
    ASSERT_TRUE(WaitForResultPage(*window, mostFilled));
    // The fourth tick sets 100 % and turns to the result page at once: 67 % is what stays in view.
    EXPECT_GE(mostFilled, ProgressWidth * 2 / 3 - 10) << "the bar showed the third step";
    QThread::msleep(700); // the slide
    Screenshot(*window, QStringLiteral("success"), Dark());

    EXPECT_EQ(CloseAndWait(*window), 0);
    ExpectRemoved();
}

TEST_P(RavelWizardThemeTest, ARunningApplicationIsEndedOnTheProcessesPage)
{
    StartApplication();
    const auto window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitFor([&] { return Covered(*window, NavigationButton); }));
    ASSERT_TRUE(ClickUntil(*window, NavigationButton, [&] { return Covered(*window, TerminateButton); }))
        << "the processes page";
    QThread::msleep(700); // the slide
    ExpectThemed(*window);
    Screenshot(*window, QStringLiteral("processes"), Dark());

    // "Next" while the application runs leaves the page as it is.
    FServer.Click(*window, NavigationButton.x(), NavigationButton.y());
    QThread::msleep(1500);
    EXPECT_TRUE(Covered(*window, TerminateButton));
    EXPECT_TRUE(QFileInfo::exists(InstallFolder()));

    int status = 0;
    EXPECT_TRUE(ClickUntil(*window, TerminateButton, [&] { return ::waitpid(FApplication, &status, WNOHANG) == FApplication; }));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "\"Terminate All\" ends it at once";
    FApplication = -1;
    ASSERT_TRUE(ClickUntil(*window, NavigationButton, [&] { return !Covered(*window, NavigationButton); }))
        << "the uninstall page";
    int mostFilled = 0;
    ASSERT_TRUE(WaitForResultPage(*window, mostFilled));
    EXPECT_EQ(CloseAndWait(*window), 0);
    ExpectRemoved();
}

TEST_P(RavelWizardThemeTest, AShortcutThatCannotBeDeletedEndsOnTheErrorPage)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty() || ::geteuid() != 0)
        GTEST_SKIP() << "needs root and unshare to make the desktop folder read-only for one run";
    // The desktop folder is read-only for this run alone: its shortcut cannot be deleted.
    const QString desktop = FSandbox.Home() + QStringLiteral("/Desktop");
    FRavel = Spawn({unshare, QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$0\" \"$@\""),
                    BuiltRavel, desktop, QStringLiteral("-r"), Report(), QStringLiteral("-start")},
                   Output());
    std::optional<Window> window;
    if (!WaitFor([&] { return (window = FServer.Find(WindowTitle)).has_value() || ::waitpid(FRavel, nullptr, WNOHANG) != 0; })
        || !window)
        GTEST_SKIP() << "this machine does not let a test mount a folder: " << ReadOutput().toStdString();
    int mostFilled = 0;
    ASSERT_TRUE(WaitForResultPage(*window, mostFilled));
    QThread::msleep(700); // the slide
    ExpectThemed(*window);
    Screenshot(*window, QStringLiteral("error"), Dark());

    EXPECT_EQ(CloseAndWait(*window), 1);
    EXPECT_TRUE(QFileInfo::exists(desktop + QStringLiteral("/Ravel Demo.desktop")));
    // The steps after the failed one still ran.
    EXPECT_FALSE(QFileInfo::exists(InstallFolder()));
}

TEST_F(RavelWizardTest, StartOpensOnTheUninstallPage)
{
    struct Case {
        QStringList Options;
        bool DataKept;
    };
    const Case cases[] = {
        {{QStringLiteral("-start")}, false},
        {{QStringLiteral("-start"), QStringLiteral("-keep-app-data")}, true},
    };
    for (const Case& c : cases) {
        if (!QFileInfo::exists(Report())) {
            ASSERT_EQ(ExitCodeOf(Spawn({BuiltDemoInstaller, QStringLiteral("--uninstaller"), BuiltRavel}, Output())), 0);
        }
        const auto window = Start(c.Options);
        ASSERT_TRUE(window);
        EXPECT_FALSE(Covered(*window, NavigationButton)) << "no button on the uninstall page";
        int mostFilled = 0;
        ASSERT_TRUE(WaitForResultPage(*window, mostFilled));
        EXPECT_EQ(CloseAndWait(*window), 0);
        ExpectRemoved(c.DataKept);
        QDir(DataFolder()).removeRecursively();
    }
}

TEST_F(RavelWizardTest, AutoCloseEndsRightAfterTheUninstall)
{
    const auto window = Start({QStringLiteral("-auto-close")});
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitFor([&] { return Covered(*window, NavigationButton); }));
    EXPECT_EQ(CloseAndWait(*window), 0);
    ExpectRemoved();
}

TEST_F(RavelWizardTest, ClosingDuringTheUninstallEndsWithCode1)
{
    const auto window = Start({QStringLiteral("-start")}, false);
    ASSERT_TRUE(window);
    FServer.Close(*window);
    EXPECT_EQ(Finished(), 1);
    // The first step comes 750 ms after the page; the folders only with the second.
    EXPECT_TRUE(QFileInfo::exists(InstallFolder()));
    EXPECT_TRUE(QFileInfo::exists(DataFolder()));
}

TEST_F(RavelWizardTest, MessagesShowInTheFrameworksDialog)
{
    struct Case {
        QStringList Arguments;
        QByteArray Title;
        int ExitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("-r"), Report(), QStringLiteral("-help")}, "Help", 0},
        {{QStringLiteral("-r"), FSandbox.Path(QStringLiteral("missing.ini")), QStringLiteral("-start")}, "Error", 10},
    };
    for (const Case& c : cases) {
        FRavel = Spawn(QStringList{BuiltRavel} + c.Arguments, Output());
        std::optional<Window> dialog;
        ASSERT_TRUE(WaitFor([&] { return (dialog = FServer.Find(c.Title)).has_value(); })) << c.Title.toStdString();
        QThread::msleep(500);
        FServer.Press(*dialog, XK_space); // on the OK button, which has the focus
        EXPECT_EQ(Finished(), c.ExitCode) << c.Title.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(InstallFolder()));
}
