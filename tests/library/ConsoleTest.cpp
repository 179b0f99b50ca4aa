/*
 * Runs a small child program and checks when its console lines are really written. The child's
 * output goes to a file and its standard error to nowhere or to a pseudo-terminal, so each test
 * decides which sign of a console the child can find. The parent process is varied too: a renamed
 * copy of a shell, or the test program itself. The last test calls the connection functions
 * directly in this process.
 */
#include "Qor.Console.h"

#include "../LinuxSandbox.h"

#include <QFile>

#include <fcntl.h>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qor;

namespace {

const QByteArray ConsoleChild = QOR_CONSOLE_CHILD;
constexpr int ChildTimeoutMs = 30'000;

/// Runs argv with its standard output in a file and returns what it wrote. Its standard error
/// goes to errorFile, by default nowhere (so that no terminal of the test's own counts).
QByteArray RunCapturingOutput(const std::vector<QByteArray>& argv, const QString& outputFile,
                              const QByteArray& errorFile = "/dev/null")
{
    // The redirections are collected first and carried out in the child, so the test's own output
    // streams stay as they are.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = QFile::encodeName(outputFile);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // O_NOCTTY keeps a terminal given as errorFile from becoming the child's controlling terminal.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.constData(), O_WRONLY | O_NOCTTY, 0);
    const TArgumentVector arguments(argv);
    pid_t child = -1;
    const int started = posix_spawn(&child, arguments.Program(), &actions, nullptr, arguments.Data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return "not started";
    // The wait comes before the file is read, because the output is complete only once the child
    // has ended.
    if (WaitForChild(child, ChildTimeoutMs) == -2)
        return "timed out";
    QFile file(outputFile);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

/// A copy of the system's small shell under another name.
QByteArray ShellNamed(const TLinuxSandbox& sandbox, const QString& name)
{
    // The file name is what differs between the cases; the program behind it is dash each time.
    const QString copy = sandbox.Path(name);
    QFile::copy(QStandardPaths::findExecutable(QStringLiteral("dash")), copy);
    return QFile::encodeName(copy);
}

/// The shell stays the child's parent because the child is not its last command.
std::vector<QByteArray> ThroughShell(const QByteArray& shell, std::vector<QByteArray> arguments)
{
    // With -c, the word after the script becomes $0 and the rest become "$@". So ConsoleChild is
    // the program run, and the quotes keep blanks and empty arguments whole.
    std::vector<QByteArray> argv{shell, "-c", "\"$0\" \"$@\"; exit $?", ConsoleChild};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

} // namespace

TEST(sysconsole, WritesLinesWhenAConsoleShellStartedTheProgram)
{
    const TLinuxSandbox sandbox;
    const QString output = sandbox.Path(QStringLiteral("output"));
    struct Case {
        const char* shell;
        QByteArray expected;
    };
    // "BASH" counts as a shell whatever its letter case, while "terminal" and "bash.exe" do not.
    // The empty second argument must come out as an empty line.
    const Case cases[] = {
        {"dash", "(!) Uninstall type: silent\n\nGr\xc3\xbc\xc3\x9f" "e\n"},
        {"BASH", "(!) Uninstall type: silent\n\nGr\xc3\xbc\xc3\x9f" "e\n"},
        {"terminal", ""},
        {"bash.exe", ""},
    };
    for (const Case& c : cases) {
        const QByteArray shell = ShellNamed(sandbox, QString::fromLatin1(c.shell));
        EXPECT_EQ(RunCapturingOutput(ThroughShell(shell, {"(!) Uninstall type: silent", "", "Grüße"}), output),
                  c.expected)
            << c.shell;
    }
}

TEST(sysconsole, WritesNothingWhenAnotherProgramStartedIt)
{
    const TLinuxSandbox sandbox;
    // The parent is now the test program and no stream is a terminal, so nothing marks a console.
    EXPECT_EQ(RunCapturingOutput({ConsoleChild, "line"}, sandbox.Path(QStringLiteral("output"))), QByteArray());
}

TEST(sysconsole, ATerminalOnStandardErrorCountsAsAConsole)
{
    const TLinuxSandbox sandbox;
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const QByteArray name = ptsname(terminal);
    // Only standard error is the terminal; the line is still expected in the file on standard
    // output.
    EXPECT_EQ(RunCapturingOutput({ConsoleChild, "line"}, sandbox.Path(QStringLiteral("output")), name), "line\n");
    close(terminal);
}

TEST(sysconsole, ConnectsOnceUntilDisconnected)
{
    EXPECT_TRUE(sysconsole::Connect(true));
    // A second Connect returns false whichever argument it gets, until Disconnect allows a new
    // one.
    EXPECT_FALSE(sysconsole::Connect(true));
    EXPECT_FALSE(sysconsole::Connect(false));
    sysconsole::Disconnect();
    EXPECT_TRUE(sysconsole::Connect(true));
    sysconsole::Disconnect();
}
