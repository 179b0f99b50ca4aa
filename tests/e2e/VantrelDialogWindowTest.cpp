// The gallery's sample message dialog under a real X server, answered with the keyboard.
// Runs inside xvfb-run; keys reach the window through the server's test extension.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "WaitFor.h"
#include "XServer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Starts the gallery program with its dialog once for each case, sends it real key presses, and
// reads the chosen answer back from its standard output. The fixture supplies the program's
// environment and the link to the X server, through which the window is found, focused and typed
// into. Each case has its own process, which must end before its exit code and answer are checked.
constexpr int ExitTimeout = 20'000;

/// A key, pressed alone or with Shift held.
struct TKey {
    TKey(KeySym AKey, bool AShift = false) : Key(AKey), Shift(AShift) {}
    KeySym Key;
    bool Shift;
};

class VantrelDialogWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSandbox.isValid());
        ASSERT_TRUE(FServer.Ready()) << "needs an X server with the test extension (run under xvfb-run)";
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Settings and caches go to the temporary folder, so the user's own files neither sway the
        // result nor change.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QOR_REGISTRY_DIR"})
            environment.insert(QString::fromLatin1(name), FSandbox.path());
        // FServer finds and drives X windows, so the program must open one even when the tests
        // start from a Wayland session.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    QTemporaryDir FSandbox;
    TXServer FServer;
};

} // namespace

TEST_F(VantrelDialogWindow, TheKeyboardAnswersTheDialog)
{
    struct Case {
        const char* What;
        std::vector<TKey> Keys;
        QByteArray Answer; // the modal result the program prints
    };
    // Focus starts on Yes and moves to No, Cancel and round again: three tabs end on Yes and give
    // 6, while one Shift+Tab goes straight to Cancel and gives 2.
    const Case cases[] = {
        {"space on the first button, Yes", {XK_space}, "6"},
        {"tab to No, then space", {XK_Tab, XK_space}, "7"},
        {"tab twice to Cancel, then space", {XK_Tab, XK_Tab, XK_space}, "2"},
        {"enter on the first button, Yes", {XK_Return}, "6"},
        {"tab to No, then enter", {XK_Tab, XK_Return}, "7"},
        {"tab three times comes round to Yes", {XK_Tab, XK_Tab, XK_Tab, XK_space}, "6"},
        {"shift-tab goes back round to Cancel", {{XK_Tab, true}, XK_space}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QProcess program;
        program.setProcessEnvironment(Environment());
        program.start(QStringLiteral(GALLERY_PROGRAM), {QStringLiteral("--dialog")});
        ASSERT_TRUE(program.waitForStarted());
        std::optional<Window> window;
        // The wait also ends when the program stops early, so a crash is reported at once; that is
        // why window is tested again below.
        const bool shown = WaitFor([&] {
            return program.state() != QProcess::Running || (window = FServer.Find("Vantrel dialog")).has_value();
        });
        if (!shown || !window) {
            program.kill();
            program.waitForFinished();
            FAIL() << "the dialog window never showed: " << program.readAllStandardError().toStdString();
        }
        QThread::msleep(300);
        FServer.Focus(*window);
        for (const TKey& key : c.Keys) {
            if (key.Shift)
                FServer.Key(key.Key, {XK_Shift_L});
            else
                FServer.Key(key.Key);
            // Keys are paced so that the dialog can handle each one before the next comes.
            QThread::msleep(150);
        }
        if (!program.waitForFinished(ExitTimeout)) {
            program.kill();
            program.waitForFinished();
            FAIL() << "the dialog did not close";
        }
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.readAllStandardOutput().trimmed(), c.Answer);
    }
}
