/*
 * Exercises Windows-style helpers on Linux: names in paths, user folders, processes, program
 * starts, theme settings and icons. Each test except the process one first creates a
 * TLinuxSandbox, whose paths the results are compared with, and then plants variables, registry
 * values or files before calling the helper that reads them. The process test starts real
 * children, looks them up in the process list and checks which signal ended them.
 */
#include "Qor.Windows.h"

#include "Qor.Registry.h"

#include "../LinuxSandbox.h"

#include <QFileInfo>

#include <signal.h>

#include <gtest/gtest.h>

using namespace Qor;

namespace {

const QString TestChild = QStringLiteral(QOR_TEST_CHILD);
const QString UserShellFolders =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");
const QString MachineShellFolders =
    QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
const QString Personalize = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

// Takes a fresh process list on each call, so a caller can poll until a new child appears. The
// match is returned as a copy because the list ends with the call.
std::optional<TProcess> FindProcess(pid_t pid)
{
    std::vector<TProcess> list{TProcess{}};
    GetProcesses(list);
    for (const TProcess& process : list)
        if (process.PID == pid)
            return process;
    return std::nullopt;
}

} // namespace

TEST(ExpandEnvironmentNames, ReplacesSetVariablesBetweenPercentSigns)
{
    TLinuxSandbox sandbox;
    sandbox.Replace("A", "alpha");
    sandbox.Replace("B", "beta");
    sandbox.Replace("EMPTY", "");
    const QString temp = sandbox.Path(QStringLiteral("tmp"));
    struct Case {
        QString path;
        QString expected;
    };
    // Names match in any letter case. An unset or empty variable leaves its text as it was,
    // percent signs included. In "%%A%" the first sign encloses no name and stays, and the second
    // one opens "%A%", hence "%alpha". A closing sign does not open the next name, so "%A%%A%"
    // gives the value twice.
    const Case cases[] = {
        {QStringLiteral("%TEMP%/"), temp + u'/'},
        {QStringLiteral("%temp%/x"), temp + QStringLiteral("/x")},
        {QStringLiteral("%USERPROFILE%/Desktop"), sandbox.Home() + QStringLiteral("/Desktop")},
        {QStringLiteral("%A%/%B%"), QStringLiteral("alpha/beta")},
        {QStringLiteral("%A%%A%"), QStringLiteral("alphaalpha")},
        {QStringLiteral("100% sure"), QStringLiteral("100% sure")},
        {QStringLiteral("%UNDEFINED%/x"), QStringLiteral("%UNDEFINED%/x")},
        {QStringLiteral("%EMPTY%/x"), QStringLiteral("%EMPTY%/x")},
        {QStringLiteral("%%A%"), QStringLiteral("%alpha")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandEnvironmentNames(c.path), c.expected) << c.path.toStdString();
    EXPECT_EQ(ExpandPath(QStringLiteral("%TEMP%/")), temp + u'/');
}

TEST(ExpandShellNames, ReplacesKnownFolderNamesAfterALowerCaseMarker)
{
    const TLinuxSandbox sandbox;
    const QString data = sandbox.Path(QStringLiteral("home/.local/share"));
    struct Case {
        QString path;
        QString expected;
    };
    // The marker must be lower case, while the folder name after it may have any case. Text after
    // the folder name is kept, and an unknown name leaves the whole path unchanged.
    const Case cases[] = {
        {QStringLiteral("SHELL:Desktop/notes"), QStringLiteral("SHELL:Desktop/notes")},
        {QStringLiteral("shell:DESKTOP/notes"), sandbox.Home() + QStringLiteral("/Desktop/notes")},
        {QStringLiteral("shell:Start Menu/Programs/"), data + QStringLiteral("/applications/Programs/")},
        {QStringLiteral("shell:unknown/x"), QStringLiteral("shell:unknown/x")},
        {QStringLiteral("/plain/path"), QStringLiteral("/plain/path")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandShellNames(c.path), c.expected) << c.path.toStdString();
}

TEST(ExpandShellNames, TheMachineFolderWinsOverTheUsersFolder)
{
    const TLinuxSandbox sandbox;
    ASSERT_TRUE(TQuickReg::CreateKey(MachineShellFolders));
    ASSERT_TRUE(TQuickReg::WriteValue(MachineShellFolders, QStringLiteral("Desktop"), QStringLiteral("/srv/desktop")));
    // Without the machine value the same name leads to the Desktop folder in the sandbox's home,
    // as the test above shows.
    EXPECT_EQ(ExpandShellNames(QStringLiteral("shell:desktop/x")), QStringLiteral("/srv/desktop/x"));
}

TEST(GetUserShellFolder, ReadsTheUsersFoldersWithNamesExpanded)
{
    const TLinuxSandbox sandbox;
    WriteTestFile(sandbox.Path(QStringLiteral("home/.config/user-dirs.dirs")), "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(GetUserShellFolder(TUserShellFolder::Profile), sandbox.Home());
    EXPECT_EQ(GetUserShellFolder(TUserShellFolder::Desktop), sandbox.Home() + QStringLiteral("/Bureau"));
    // Programs has no line in user-dirs.dirs, so its default below the data folder is expected.
    EXPECT_EQ(GetUserShellFolder(TUserShellFolder::Programs),
              sandbox.Home() + QStringLiteral("/.local/share/applications/Programs"));

    // A folder the user moved stays where the user put it.
    ASSERT_TRUE(TQuickReg::WriteValue(UserShellFolders, QStringLiteral("Desktop"), QStringLiteral("%USERPROFILE%/Work")));
    // The registry value now takes precedence over the "Bureau" entry still in user-dirs.dirs, and
    // its %USERPROFILE% is expanded on reading.
    EXPECT_EQ(GetUserShellFolder(TUserShellFolder::Desktop), sandbox.Home() + QStringLiteral("/Work"));
}

TEST(GetProcesses, FindsOurChildAndEndsItPolitelyOrByForce)
{
    struct Case {
        // A pointer to a const member function lets one loop try both ways of ending a process,
        // each paired with the signal it should cause.
        void (TProcess::*end)() const;
        int signal;
    };
    const Case cases[] = {{&TProcess::CloseProcess, SIGTERM}, {&TProcess::KillProcess, SIGKILL}};
    for (const Case& c : cases) {
        const pid_t child = SpawnTestChild({"sleep", "30"});
        ASSERT_GT(child, 0);
        std::optional<TProcess> process;
        // Finding the id is not enough: the wait goes on until the entry also carries the expected
        // module name. The last snapshot stays in process, so the checks below use the very entry
        // that passed.
        const bool found = WaitUntil([&] {
            process = FindProcess(child);
            return process && process->Module == QLatin1String("sleep");
        });
        if (found) {
            EXPECT_EQ(process->ParentPID, getpid());
            (*process.*c.end)();
        } else {
            ADD_FAILURE() << "child " << child << " not listed";
            // Ends the child directly, so that it does not sleep on for its 30 seconds. The
            // expected signal below changes to SIGKILL to match.
            kill(child, SIGKILL);
        }
        EXPECT_EQ(TerminatingSignal(child), found ? c.signal : SIGKILL);
    }
}

TEST(ShellRun, StartsWithoutAShellAndSplitsTheParameterText)
{
    const TLinuxSandbox sandbox;
    const QString report = sandbox.Path(QStringLiteral("report"));
    const QString folder = sandbox.Path(QStringLiteral("tmp"));

    // The parameter text is split by quotes and blanks, a backslash keeps a quote as a character,
    // and "$(id)" must arrive literally because no shell reads it.
    ShellRun(TestChild, true, QStringLiteral("write-args \"%1\" -r \"/a b/Install Report.ini\" c\\\"d $(id)").arg(report),
             false, folder);

    // The report is written by another process, so its file has to be awaited before it is read.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(report); }));
    QFile file(report);
    file.open(QIODevice::ReadOnly);
    // Expected are the working folder and then the arguments after the report path, with zero
    // bytes between them. The folder is made canonical because a process sees its working folder
    // with links resolved. The explicit length of 37 is needed since the literal contains zero
    // bytes, and without it the array would end at the first one.
    EXPECT_EQ(file.readAll(), QFile::encodeName(QFileInfo(folder).canonicalFilePath())
                                  + QByteArray("\0-r\0/a b/Install Report.ini\0c\"d\0$(id)", 37));
}

TEST(ThemeSettings, DarkUnlessTheLightThemeIsChosen)
{
    const TLinuxSandbox sandbox;
    bool differs = false;
    // With nothing stored the query reports failure but still sets differs, and dark mode is the
    // result.
    EXPECT_FALSE(QueryPersonalizeValue(QStringLiteral("AppsUseLightTheme"), differs));
    EXPECT_TRUE(differs);
    EXPECT_TRUE(AppsUseDarkMode());

    ASSERT_TRUE(TQuickReg::CreateKey(Personalize));
    struct Case {
        std::int32_t stored;
        bool dark;
    };
    // Just the value 1 selects the light theme; 2 counts as dark, the same as 0.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
        ASSERT_TRUE(TQuickReg::WriteValue(Personalize, QStringLiteral("AppsUseLightTheme"), c.stored));
        EXPECT_TRUE(QueryPersonalizeValue(QStringLiteral("AppsUseLightTheme"), differs));
        EXPECT_EQ(differs, c.dark) << c.stored;
        EXPECT_EQ(AppsUseDarkMode(), c.dark) << c.stored;
    }
}

TEST(ThemeSettings, HighContrastFollowsItsOnFlag)
{
    const TLinuxSandbox sandbox;
    const QString key = QStringLiteral("HKCU\\Control Panel\\Accessibility\\HighContrast");
    EXPECT_FALSE(IsHighContrast());
    ASSERT_TRUE(TQuickReg::CreateKey(key));
    // The flags are stored as decimal text. 127 and 126 differ in the lowest bit alone, so this
    // pair shows that this bit decides and the other set bits do not.
    ASSERT_TRUE(TQuickReg::WriteValue(key, QStringLiteral("Flags"), QStringLiteral("127")));
    EXPECT_TRUE(IsHighContrast());
    ASSERT_TRUE(TQuickReg::WriteValue(key, QStringLiteral("Flags"), QStringLiteral("126")));
    EXPECT_FALSE(IsHighContrast());
}

TEST(LoadIconFromLocation, LoadsTheFileOfTheLocation)
{
    const TLinuxSandbox sandbox;
    const QString picture = sandbox.Path(QStringLiteral("app.png"));
    // The eight bytes of the PNG signature are followed by four that form no picture, so the check
    // on PngData shows that the file's bytes are kept as they are.
    WriteTestFile(picture, QByteArray("\x89PNG\r\n\x1a\nicon", 12));

    std::unique_ptr<Platform::TIcon> icon;
    // The ",2" is an icon index behind the path and has to be split off before the file can be
    // found.
    EXPECT_TRUE(LoadIconFromLocation(picture + QStringLiteral(",2"), icon));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->PngData(), QByteArray("\x89PNG\r\n\x1a\nicon", 12));

    std::unique_ptr<Platform::TIcon> none;
    EXPECT_FALSE(LoadIconFromLocation(sandbox.Path(QStringLiteral("missing.png,1")), none));
    EXPECT_FALSE(none);
}
