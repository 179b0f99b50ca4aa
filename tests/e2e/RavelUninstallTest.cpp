// The ravel program end to end: the demo installer installs a sample application in a sandbox,
// then ravel runs as a separate process and the machine's state is checked.
#include "../LinuxSandbox.h"

#include "Qor.Registry.h"
#include "Qor.Windows.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Both paths come from macros that the build has to define as string literals. The fixture copies
// the two files into the sandbox, and the tests start those copies.
const QString BuiltRavel = QStringLiteral(RAVEL_PROGRAM);
const QString BuiltDemoInstaller = QStringLiteral(DEMO_INSTALLER);
const QString AppName = QStringLiteral("Ravel Demo");
// Written without a hive: KeyExists puts the hive in front, so the same path serves the per-user
// checks under HKEY_CURRENT_USER and the all-users checks under HKEY_LOCAL_MACHINE.
const QString RecordKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ravel Demo");
const QString ClassKey = QStringLiteral("Software\\Classes\\AppUserModelId\\QuorvelSoftware.RavelDemo");
// Has to stay equal to the ids given to setpriv in Run. With another number, GiveSandboxToNobody
// would hand the files to a user the programs do not run as.
constexpr uid_t NobodyId = 65534;

// Compared character for character with what the program prints, so the spelling has to follow the
// program's text exactly.
const QString NoReportMessage =
    QStringLiteral("The uninstaller cannot start as there is no install report file avalabile");
const QString MismatchMessage =
    QStringLiteral("The installer report version is mismatched. Installation cannot continue");
// This is the console form. On standard error the same text comes without the four characters "<!>
// ", which is why that test compares with mid(4).
const QString NoDisplayLine = QStringLiteral(
    "<!> The uninstall wizard needs a display, and none can be opened. Run the uninstaller with -silent to remove the "
    "application without one.");

// A file that is missing or cannot be opened gives the same empty array as an empty file. Where
// the difference matters, check that the file exists as well.
QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// How a program is started.
struct TStart {
    bool FromConsole = false; ///< through a console shell that stays its parent
    bool AsNobody = false;    ///< as the unprivileged user
    // When empty, the program starts in the test's own folder, or in the sandbox's root if
    // AsNobody is set.
    QString WorkingFolder;
};

struct TResult {
    // Stays -1 when the program could not be started at all, so a comparison with an expected code
    // fails instead of passing by chance.
    int ExitCode = -1;
    QStringList Lines;      ///< standard output, one entry per line
    QStringList ErrorLines; ///< standard error, one entry per line
};

// A file that cannot be opened gives an empty list, the same as a program that wrote nothing.
QStringList LinesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Splitting "a\nb\n" gives "a", "b" and an empty string, and the empty rest is dropped. An
    // empty file splits into one empty string and so ends as an empty list, while a single line
    // break ends as one empty line. Text after the last line break would be lost.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeLast(); // after the last line break
    return lines;
}

/// Where the demo went, as its report says.
struct TDemo {
    // Install works these paths out from the --all-users option and the sandbox's folders. It does
    // not read them from the report, whose existence is all it checks.
    QString InstallFolder;
    QString DataFolder;
    QString Report;
    QString Uninstaller;
};

/// A sandbox for whole runs: HOME, the XDG folders, TMPDIR, QOR_REGISTRY_DIR and the system
/// data folders lie in one temporary folder, which the unprivileged user may enter.
class RavelEndToEnd : public ::testing::Test {
protected:
    RavelEndToEnd()
    {
        // A temporary copy whose first instance has ended becomes this test's child, not the
        // child of whatever runs the test (which may be a shell).
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        // With no runtime folder the temporary copy goes below TMPDIR. The test of that copy sets
        // the variable itself for its second round.
        FSandbox.Replace("XDG_RUNTIME_DIR", std::nullopt);
        // The build may lie in a folder that only its owner may enter: the programs run from
        // the sandbox, where the unprivileged user reaches them too.
        for (const auto& [built, copy] : {std::pair{BuiltRavel, Ravel}, std::pair{BuiltDemoInstaller, DemoInstaller}}) {
            // QFile::copy creates no folders and does not overwrite, so the target folder has to
            // exist first.
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(built, copy);
            // A copy takes over the permissions of the built file, which may shut out other users.
            // Read and execute rights for everyone let the unprivileged user start it.
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
        }
        // Without the execute right on the sandbox's root the unprivileged user could reach
        // nothing below it, whatever the rights of the single files.
        QFile::setPermissions(FSandbox.Path(), QFileInfo(FSandbox.Path()).permissions() | QFileDevice::ReadOther
                                                   | QFileDevice::ExeOther);
    }
    ~RavelEndToEnd() override
    {
        // Collects the children that have ended, adopted temporary copies included, without
        // waiting for those still running. waitpid gives 0 when the rest still run and -1 when
        // there are none, and both end the loop.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }

    /// Runs a program with its standard output captured.
    TResult Run(const QStringList& arguments, const TStart& start = {}) const
    {
        // The wrappers go on from the inside out. With both flags set the command is setpriv, then
        // bash, then the program, so the shell is already unprivileged and is still the program's
        // direct parent.
        QStringList argv = arguments;
        if (start.FromConsole) {
            // The first argument after the script becomes $0 and the others "$@", so paths with
            // spaces arrive whole without any quoting here. The closing exit passes on the
            // program's code and keeps bash from replacing itself with the program, which would
            // leave no shell as the parent.
            argv = QStringList{QStandardPaths::findExecutable(QStringLiteral("bash")), QStringLiteral("-c"),
                               QStringLiteral("\"$0\" \"$@\"; exit $?")}
                + arguments;
        }
        // Without root rights the test runs unprivileged already.
        if (start.AsNobody && ::geteuid() == 0) {
            // Dropping the supplementary groups matters too, since root's groups could still open
            // files to the program. The "--" ends setpriv's own options, so those of the program
            // are not taken for its own.
            argv = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--")}
                + argv;
        }
        const QString output = FSandbox.Path(QStringLiteral("output.txt"));
        const QString errors = FSandbox.Path(QStringLiteral("errors.txt"));
        // The old files go first, so that a process from an earlier run that still has one open
        // cannot write into this run's output.
        QFile::remove(output);
        QFile::remove(errors);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The encoded names stay in variables until after the spawn, so the pointers handed to the
        // actions remain valid.
        const QByteArray outputName = QFile::encodeName(output);
        const QByteArray errorsName = QFile::encodeName(errors);
        // Both streams in files: a terminal of the test's own would count as a console.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The child opens both files before setpriv gives up root's rights. The unprivileged
        // program inherits the open descriptors and needs no rights on the files themselves.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The test's own working folder may be closed to the unprivileged user.
        const QString workingFolder = start.WorkingFolder.isEmpty() && start.AsNobody ? FSandbox.Path() : start.WorkingFolder;
        // The actions run in the order they were added, so the folder changes after the two files
        // are open and before the program starts.
        const QByteArray folder = QFile::encodeName(workingFolder);
        if (!workingFolder.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
        const TArgumentVector spawnArguments(argv);
        pid_t child = -1;
        // The "p" form looks the program up in PATH, which setpriv and unshare need as they are
        // given by bare name. Passing environ hands on the test's environment. The call returns an
        // error number rather than -1, so anything but 0 is a failure.
        const int started = posix_spawnp(&child, spawnArguments.Program(), &actions, nullptr, spawnArguments.Data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        TResult result;
        if (started != 0)
            return result;
        // A run that has not ended after two minutes (a dialog nobody answers, say) is killed.
        result.ExitCode = WaitForChild(child, 120'000);
        // Read once the started process has ended. A temporary copy that outlives it may write
        // later, so a test that cares has to read output.txt again.
        result.Lines = LinesOf(output);
        result.ErrorLines = LinesOf(errors);
        return result;
    }

    TDemo Install(const QStringList& options = {}, bool asNobody = false) const
    {
        TStart start;
        start.AsNobody = asNobody;
        // The demo installer is handed the sandbox's ravel as the uninstaller to install. It ends
        // up as "ravel" in the install folder, which is the path kept in TDemo::Uninstaller.
        const TResult installed =
            Run(QStringList{DemoInstaller, QStringLiteral("--uninstaller"), Ravel} + options, start);
        // gtest's ASSERT macros return without a value and cannot be used in a function that
        // returns one. After a failed install the caller therefore goes on, with the failure
        // already recorded.
        EXPECT_EQ(installed.ExitCode, 0) << installed.Lines.join(u'\n').toStdString();
        const bool allUsers = options.contains(QStringLiteral("--all-users"));
        TDemo demo;
        demo.InstallFolder = allUsers ? FSandbox.SystemData() + QStringLiteral("/Ravel Demo")
                                      : FSandbox.Home() + QStringLiteral("/.local/share/Programs/Ravel Demo");
        demo.DataFolder = allUsers ? FSandbox.SystemData() + QStringLiteral("/Quorvel Software/Ravel Demo")
                                   : FSandbox.Home() + QStringLiteral("/.local/share/Quorvel Software/Ravel Demo");
        demo.Report = demo.InstallFolder + QStringLiteral("/InstallReport.ini");
        demo.Uninstaller = demo.InstallFolder + QStringLiteral("/ravel");
        EXPECT_TRUE(QFileInfo::exists(demo.Report));
        return demo;
    }

    /// Hands the whole sandbox to the unprivileged user (who owns it already without root).
    void GiveSandboxToNobody() const
    {
        if (::geteuid() != 0)
            return;
        // Hidden is needed for folders such as .local, and System for links whose target is
        // missing. Without them parts of the tree would stay with root.
        QDirIterator entries(FSandbox.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
        // lchown changes a link itself and not what it points to, and the iterator does not
        // descend into linked folders, so nothing outside the sandbox changes owner through a
        // link.
        while (entries.hasNext())
            ::lchown(QFile::encodeName(entries.next()).constData(), NobodyId, NobodyId);
        ::lchown(QFile::encodeName(FSandbox.Path()).constData(), NobodyId, NobodyId);
    }

    QString StartMenuShortcut(bool allUsers = false) const
    {
        return allUsers ? FSandbox.SystemData() + QStringLiteral("/applications/Programs/Ravel Demo.desktop")
                        : FSandbox.Home() + QStringLiteral("/.local/share/applications/Programs/Ravel Demo.desktop");
    }
    // Takes no allUsers flag because the tests look for this shortcut in the user's home for both
    // kinds of install.
    QString DesktopShortcut() const { return FSandbox.Home() + QStringLiteral("/Desktop/Ravel Demo.desktop"); }
    static QString TempCopyName() { return QStringLiteral("uninstaller_temp"); }
    /// What the sandbox's temporary folder holds.
    QStringList TemporaryEntries() const
    {
        // Hidden entries are listed too, so a leftover whose name starts with a dot does not go
        // unnoticed.
        return QDir(FSandbox.Path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    static bool KeyExists(const QString& hive, const QString& key)
    {
        // Hive and key are joined into one path, such as
        // HKEY_CURRENT_USER\Software\Classes\AppUserModelId\QuorvelSoftware.RavelDemo.
        Qor::TWinRegistry registry;
        return registry.KeyExists(hive + u'\\' + key);
    }

    /// Everything the demo installed for one user is gone.
    void ExpectRemoved(const TDemo& demo) const
    {
        // The data folder is left out because whether it goes depends on the options, so callers
        // check it themselves. EXPECT rather than ASSERT reports all leftovers of a run at once.
        EXPECT_FALSE(QFileInfo::exists(demo.InstallFolder));
        EXPECT_FALSE(QFileInfo::exists(StartMenuShortcut()));
        EXPECT_FALSE(QFileInfo::exists(DesktopShortcut()));
        EXPECT_FALSE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), ClassKey));
        EXPECT_FALSE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), RecordKey));
    }

    // Has to be declared before the two paths below: members are initialised in the order of
    // declaration, and both paths are built from it.
    TLinuxSandbox FSandbox;
    const QString Ravel = FSandbox.Path(QStringLiteral("bin/ravel"));
    const QString DemoInstaller = FSandbox.Path(QStringLiteral("bin/ravel-demo-install"));
};

} // namespace

TEST_F(RavelEndToEnd, SilentUninstallRemovesEverythingTheDemoInstalled)
{
    const TDemo demo = Install();
    // These checks give the later ones their meaning. If the demo had never created the shortcuts
    // and keys, ExpectRemoved would pass without any uninstall.
    ASSERT_TRUE(QFileInfo::exists(StartMenuShortcut()));
    ASSERT_TRUE(QFileInfo::exists(DesktopShortcut()));
    ASSERT_TRUE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), ClassKey));
    ASSERT_TRUE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), RecordKey));

    const TResult result = Run({Ravel, QStringLiteral("-r"), demo.Report, QStringLiteral("-silent")});

    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(result.Lines.isEmpty()) << "no console started it";
    ExpectRemoved(demo);
    EXPECT_FALSE(QFileInfo::exists(demo.DataFolder));
}

TEST_F(RavelEndToEnd, KeepAppDataLeavesTheDataFolder)
{
    const TDemo demo = Install();
    // The options are spelled differently on purpose: "/r" with a slash and "-SILENT" in capitals
    // have to work like "-r" and "-silent".
    const TResult result =
        Run({Ravel, QStringLiteral("/r"), demo.Report, QStringLiteral("-keep-app-data"), QStringLiteral("-SILENT")});
    EXPECT_EQ(result.ExitCode, 0);
    ExpectRemoved(demo);
    // Looks at a file inside the folder, since an emptied folder that still exists would not count
    // as kept data.
    EXPECT_TRUE(QFileInfo::exists(demo.DataFolder + QStringLiteral("/settings.ini")));
}

TEST_F(RavelEndToEnd, FromTheInstallFolderTheTemporaryCopyFinishesAndRemovesItself)
{
    // Another user's file at the name every user's copy once shared changes nothing.
    const QString foreign = FSandbox.Path(QStringLiteral("tmp/uninstaller_temp"));
    WriteTestFile(foreign, "someone else's");
    const QString runtime = FSandbox.Path(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // A runtime folder is private to its user, so it gets owner rights alone, as a real one has.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Without a runtime folder the copy goes into a folder of its own in the temporary folder.
    for (const QString& runtimeFolder : {QString(), runtime}) {
        if (!runtimeFolder.isEmpty())
            FSandbox.Replace("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        // Installed anew in each round, because the round before has removed it.
        const TDemo demo = Install();
        // Started from a console, yet the copy's parent is the first instance: no line at all.
        TStart start;
        start.FromConsole = true;
        start.WorkingFolder = demo.InstallFolder;
        // No report is named here. The install folder is both the working folder and the folder of
        // the program, so the report lies in either place.
        const TResult result = Run({demo.Uninstaller, QStringLiteral("-silent")}, start);

        const std::string row = runtimeFolder.toStdString();
        EXPECT_EQ(result.ExitCode, 0) << row;
        // The first instance can end while the copy is still at work, so the state is polled. The
        // round is over when the install folder is gone, the temporary folder holds nothing but
        // the other user's file and the runtime folder is empty.
        EXPECT_TRUE(WaitUntil([&] {
            return !QFileInfo::exists(demo.InstallFolder) && TemporaryEntries() == QStringList{TempCopyName()}
                && QDir(runtime).isEmpty();
        })) << row << " " << TemporaryEntries().join(u' ').toStdString();
        ExpectRemoved(demo);
        EXPECT_FALSE(QFileInfo::exists(demo.DataFolder)) << row;
        EXPECT_EQ(FileContent(foreign), "someone else's") << row;
        // Read again after the copy has finished, because the lines in the result were taken when
        // the first instance ended and would miss anything the copy wrote.
        EXPECT_EQ(FileContent(FSandbox.Path(QStringLiteral("output.txt"))), QByteArray()) << row;
    }
}

TEST_F(RavelEndToEnd, ACopyThatCannotStartEndsWithCode1AndSaysSo)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "needs root and unshare to mount a temporary folder without execute rights";
    const TDemo demo = Install();
    TStart start;
    // unshare and the sh script each replace themselves with the next program, so the uninstaller
    // ends up as the direct child of the console shell and counts as started from a console.
    start.FromConsole = true;
    // The temporary folder is a fresh file system that runs no programs, seen by this run alone.
    const TResult result = Run({QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("mount -t tmpfs -o noexec none \"$TMPDIR\" && exec \"$0\" \"$@\""),
                                demo.Uninstaller, QStringLiteral("-silent")},
                               start);
    if (result.Lines.isEmpty() && result.ExitCode != 1)
        GTEST_SKIP() << "this machine does not let a test mount a file system";
    EXPECT_EQ(result.ExitCode, 1);
    ASSERT_EQ(result.Lines.size(), 1);
    // Only the start and the end are compared, as the folder in between is chosen at run time.
    EXPECT_TRUE(result.Lines[0].startsWith(QStringLiteral("The temporary copy of the uninstaller \"")));
    EXPECT_TRUE(result.Lines[0].endsWith(QStringLiteral("/uninstaller_temp\" cannot be started.")));
    // The report and the registry record are still there, so a copy that fails to start leaves the
    // installation usable for another try.
    EXPECT_TRUE(QFileInfo::exists(demo.Report));
    EXPECT_TRUE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), RecordKey));
}

TEST_F(RavelEndToEnd, AnAllUsersInstallWithoutAdministratorRightsStartsTheElevatedInstance)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the all-users demo install needs administrator rights";
    const TDemo demo = Install({QStringLiteral("--all-users")});
    // The elevation prompt is pkexec, found in PATH: here a stand-in that records its arguments.
    const QString bin = FSandbox.Path(QStringLiteral("elevation"));
    // Writes one argument per line into a file beside itself. An argument with a space stays on
    // one line, so the test can tell "a b" from two arguments.
    WriteTestFile(bin + QStringLiteral("/pkexec"),
                  "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$(dirname \"$0\")/arguments\"\n");
    QFile::setPermissions(bin + QStringLiteral("/pkexec"), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(bin, QFileInfo(bin).permissions() | QFileDevice::WriteOther);
    FSandbox.Replace("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    // The elevated instance opens its window on the user's display; a malformed setting stays behind.
    FSandbox.Replace("DISPLAY", ":7");
    // The space makes this value malformed, and the expected arguments below hold no
    // WAYLAND_DISPLAY entry.
    FSandbox.Replace("WAYLAND_DISPLAY", "wayland-0 -e");
    // Unset so that the expected arguments do not depend on the machine that runs the test.
    FSandbox.Replace("XAUTHORITY", std::nullopt);

    TStart start;
    start.FromConsole = true;
    start.AsNobody = true;
    const QString spaced = QStringLiteral("a b");
    const TResult result = Run({Ravel, QStringLiteral("-r"), demo.Report, QStringLiteral("/silent"), spaced}, start);

    // Code 3 tells a run that handed over to an elevated instance from one that finished (0) or
    // failed (1).
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Lines, (QStringList{QString(), QStringLiteral("(!) Restarting as administrator")}));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(bin + QStringLiteral("/arguments")); }));
    QFile recorded(bin + QStringLiteral("/arguments"));
    // The shell creates the file before the loop writes to it, so its existence does not mean it
    // has content. The QFileInfo is built anew on each try, since one that is kept would go on
    // reporting its first size.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(recorded).size() > 0; }));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The elevated command starts with env and the display, then the program's real path, then
    // -alluser and -force ahead of the user's own arguments. "/silent" arrives as "-silent", the
    // unknown "a b" is passed on whole, and the empty last entry comes from the final line break.
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()).split(u'\n'),
              (QStringList{QStringLiteral("/usr/bin/env"), QStringLiteral("DISPLAY=:7"), QFileInfo(Ravel).canonicalFilePath(),
                           QStringLiteral("-alluser"), QStringLiteral("-force"),
                           QStringLiteral("-r"), demo.Report, QStringLiteral("-silent"), spaced, QString()}));
    EXPECT_TRUE(QFileInfo::exists(demo.InstallFolder));
}

TEST_F(RavelEndToEnd, AnAdministratorRemovesAnAllUsersInstallWithoutElevation)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an all-users install needs administrator rights";
    const TDemo demo = Install({QStringLiteral("--all-users")});
    ASSERT_TRUE(QFileInfo::exists(StartMenuShortcut(true)));
    ASSERT_TRUE(KeyExists(QStringLiteral("HKEY_LOCAL_MACHINE"), RecordKey));

    const TResult result = Run({Ravel, QStringLiteral("-r"), demo.Report, QStringLiteral("-silent")});

    // Code 0 and not 3: with root's rights the run does the work itself and hands nothing over.
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(demo.InstallFolder));
    EXPECT_FALSE(QFileInfo::exists(demo.DataFolder));
    EXPECT_FALSE(QFileInfo::exists(StartMenuShortcut(true)));
    EXPECT_FALSE(QFileInfo::exists(DesktopShortcut()));
    EXPECT_FALSE(KeyExists(QStringLiteral("HKEY_LOCAL_MACHINE"), ClassKey));
    EXPECT_FALSE(KeyExists(QStringLiteral("HKEY_LOCAL_MACHINE"), RecordKey));
}

TEST_F(RavelEndToEnd, AMissingOrWrongVersionReportEndsWithCode10)
{
    const TDemo demo = Install();
    QFile report(demo.Report);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray content = report.readAll();
    report.close();
    // Made from the real report with just the version changed, so nothing else can be the cause of
    // the refusal. If the searched text were not in the report, replace would change nothing and
    // the last case would fail by uninstalling the demo.
    WriteTestFile(FSandbox.Path(QStringLiteral("old/InstallReport.ini")),
                  QByteArray(content).replace("Report Version=1.1.0", "Report Version=1.0.0"));
    // A working folder without a report, so the case that names none cannot pick one up from
    // there.
    QDir().mkpath(FSandbox.Path(QStringLiteral("empty")));

    struct Case {
        QStringList Arguments;
        QString Message;
    };
    // The second case shows that a missing report comes before -help: the run ends with code 10
    // and prints no help.
    const Case cases[] = {
        {{QStringLiteral("-silent")}, NoReportMessage},
        {{QStringLiteral("-help"), QStringLiteral("-r"), FSandbox.Path(QStringLiteral("missing.ini"))}, NoReportMessage},
        {{QStringLiteral("-silent"), QStringLiteral("-r"), FSandbox.Path(QStringLiteral("old/InstallReport.ini"))},
         MismatchMessage},
    };
    for (const Case& c : cases) {
        TStart start;
        start.FromConsole = true;
        start.WorkingFolder = FSandbox.Path(QStringLiteral("empty"));
        const TResult result = Run(QStringList{Ravel} + c.Arguments, start);
        EXPECT_EQ(result.ExitCode, 10) << c.Message.toStdString();
        // The whole list is compared, so the message has to be the single line, without the blank
        // line that opens an uninstall run.
        EXPECT_EQ(result.Lines, QStringList{c.Message});
    }
    EXPECT_TRUE(QFileInfo::exists(demo.InstallFolder));
    EXPECT_TRUE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), RecordKey));
}

TEST_F(RavelEndToEnd, WithoutAConsoleAndADisplayMessagesGoToStandardError)
{
    const TDemo demo = Install();
    FSandbox.Replace("DISPLAY", std::nullopt);
    FSandbox.Replace("WAYLAND_DISPLAY", std::nullopt);
    struct Case {
        QStringList Arguments;
        QByteArray Platform; ///< QT_QPA_PLATFORM; empty for none
        int ExitCode;
        QString FirstErrorLine;
    };
    const Case cases[] = {
        {{QStringLiteral("-silent"), QStringLiteral("-r"), FSandbox.Path(QStringLiteral("MISSING"))}, {}, 10, NoReportMessage},
        // A window drawn offscreen is seen by nobody: a dialog there would wait forever.
        {{QStringLiteral("-silent"), QStringLiteral("-r"), FSandbox.Path(QStringLiteral("MISSING"))}, "offscreen", 10,
         NoReportMessage},
        {{QStringLiteral("-help"), QStringLiteral("-r"), demo.Report}, {}, 0, QStringLiteral("Avalabile Parameters:")},
        // Nobody could answer the wizard: it does not start, and nothing is removed.
        {{QStringLiteral("-start"), QStringLiteral("-r"), demo.Report}, {}, 1, NoDisplayLine.mid(4)},
    };
    for (const Case& c : cases) {
        // An empty Platform removes the variable altogether, as a variable set to an empty value
        // is not the same as none.
        FSandbox.Replace("QT_QPA_PLATFORM", c.Platform.isEmpty() ? std::nullopt : std::optional(c.Platform));
        // Started without the console shell, so the messages have to go to standard error and
        // standard output has to stay empty.
        const TResult result = Run(QStringList{Ravel} + c.Arguments);
        const std::string row = c.Arguments.join(u' ').toStdString() + " " + c.Platform.toStdString();
        EXPECT_EQ(result.ExitCode, c.ExitCode) << row;
        EXPECT_TRUE(result.Lines.isEmpty()) << row;
        // value(0) gives an empty string when nothing was written, so the check fails with a
        // message instead of reading past the list.
        EXPECT_EQ(result.ErrorLines.value(0), c.FirstErrorLine) << row << "\n" << result.ErrorLines.join(u'\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(demo.InstallFolder));
}

TEST_F(RavelEndToEnd, FromAConsoleShellItWritesTheLinesOfEachMode)
{
    // Compared as a whole, with its blank second and last lines, so a changed, missing or extra
    // line in the program's help fails the test.
    const QStringList help = {
        QStringLiteral("Avalabile Parameters:"),
        QString(),
        QStringLiteral("------------------------"),
        QStringLiteral("-help -> Shows this information"),
        QStringLiteral("-silent -> Installs the program in the background with no GUI"),
        QStringLiteral("-start -> Starts the instalation process after opening the program"),
        QStringLiteral("-auto-close -> Close the uninstaller after the operation completed"),
        QStringLiteral("-keep-app-data -> Set the install path"),
        QStringLiteral("-auto-delete -> Auto-delete installer when closed"),
        QStringLiteral("-r <filename> -> Load installer report"),
        QString(),
    };
    struct Case {
        QStringList Options;
        int ExitCode;
        QStringList Lines;
    };
    // Without a display the wizard modes end at once, unsuccessful.
    FSandbox.Replace("DISPLAY", std::nullopt);
    FSandbox.Replace("WAYLAND_DISPLAY", std::nullopt);
    // A per-user install run without administrator rights says so before the type.
    const QStringList opening = ::geteuid() == 0 ? QStringList{QString()}
                                               : QStringList{QString(), QStringLiteral("(!) User Install Type: false")};
    // The first and last cases show which option wins: -help over -silent, with nothing removed,
    // and -silent over -start, with no wizard and so no need for a display.
    const Case cases[] = {
        {{QStringLiteral("-help"), QStringLiteral("-silent")}, 0, help},
        {{}, 1, {QString(), NoDisplayLine}},
        {{QStringLiteral("-start")}, 1, opening + QStringList{QStringLiteral("(!) Uninstall type: normal"), NoDisplayLine}},
        {{QStringLiteral("-silent"), QStringLiteral("-start")},
         0,
         opening + QStringList{QStringLiteral("(!) Uninstall type: silent"), QStringLiteral("(!) Successfully uninstalled!")}},
    };
    for (const Case& c : cases) {
        // Installed again for each case, so that none depends on what the one before left behind.
        const TDemo demo = Install();
        TStart start;
        start.FromConsole = true;
        const TResult result = Run(QStringList{Ravel, QStringLiteral("-r"), demo.Report} + c.Options, start);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Options.join(u' ').toStdString();
        EXPECT_EQ(result.Lines, c.Lines) << c.Options.join(u' ').toStdString();
        // The folder has to survive a failed run and a help run. For -help (code 0) the right side
        // is true, for no options (code 1) it is true, and for -silent -start (code 0, no -help)
        // it is false, so the folder must be gone.
        EXPECT_EQ(QFileInfo::exists(demo.InstallFolder), c.ExitCode != 0 || c.Options.contains(QStringLiteral("-help")));
    }
}

TEST_F(RavelEndToEnd, AnUnprivilegedUserGetsTheUserInstallLine)
{
    // Has to come before the install, which runs as the unprivileged user and could not create its
    // folders in a sandbox that root owns.
    GiveSandboxToNobody();
    const TDemo demo = Install({}, true);
    TStart start;
    start.FromConsole = true;
    start.AsNobody = true;
    const TResult result = Run({Ravel, QStringLiteral("-r"), demo.Report, QStringLiteral("-silent")}, start);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Lines, (QStringList{QString(), QStringLiteral("(!) User Install Type: false"),
                                         QStringLiteral("(!) Uninstall type: silent"),
                                         QStringLiteral("(!) Successfully uninstalled!")}));
    ExpectRemoved(demo);
}

TEST_F(RavelEndToEnd, AnEntryThatCannotBeDeletedStaysAndTheRunSucceeds)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder that the unprivileged user cannot change";
    GiveSandboxToNobody();
    const TDemo demo = Install({}, true);
    // A folder of another user inside the install folder: its file cannot be deleted.
    const QString held = demo.InstallFolder + QStringLiteral("/shared/held.txt");
    // Written after the sandbox was handed over, so the folder "shared" belongs to root. Deleting
    // a file takes write rights on its folder, which the unprivileged user lacks here. Handing
    // over the sandbox again after this line would undo the setup.
    WriteTestFile(held, "held");

    TStart start;
    start.AsNobody = true;
    const TResult result = Run({Ravel, QStringLiteral("-r"), demo.Report, QStringLiteral("-silent")}, start);

    // The entry that stays does not turn the run into a failure, and the checks below show that
    // its neighbours, the data folder and the registry record still go.
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_FALSE(QFileInfo::exists(demo.InstallFolder + QStringLiteral("/ravel-demo")));
    EXPECT_FALSE(QFileInfo::exists(demo.Report));
    EXPECT_FALSE(QFileInfo::exists(demo.DataFolder));
    EXPECT_FALSE(KeyExists(QStringLiteral("HKEY_CURRENT_USER"), RecordKey));
}

TEST_F(RavelEndToEnd, ARejectedFolderIsLeftInPlaceAndTheRunFails)
{
    GiveSandboxToNobody();
    const QString home = FSandbox.Home();
    const QString dataHome = home + QStringLiteral("/.local/share");
    // Each of the folders named below gets a file that belongs to something else, so a wrongful
    // deletion shows as a lost file.
    WriteTestFile(home + QStringLiteral("/notes.txt"), "mine");
    WriteTestFile(dataHome + QStringLiteral("/other-app/state"), "other");
    WriteTestFile(FSandbox.Path(QStringLiteral("work/apps/file")), "relative");
    WriteTestFile(FSandbox.Path(QStringLiteral("tmp/session")), "temporary");
    WriteTestFile(FSandbox.SystemData() + QStringLiteral("/applications/other.desktop"), "machine-wide");
    WriteTestFile(FSandbox.Path(QStringLiteral("registry/marker")), "registry");
    WriteTestFile(FSandbox.Path(QStringLiteral("target/marker")), "linked");
    QDir().mkpath(FSandbox.Path(QStringLiteral("links")));
    QFile::link(FSandbox.Path(QStringLiteral("target")), FSandbox.Path(QStringLiteral("links/Demo")));
    GiveSandboxToNobody();
    struct Case {
        QString InstallPath;
        QString DataPath;
        // A file in or below the folder named by the case, which has to be there unchanged after
        // the run.
        QString Kept;
    };
    // Covers the home folder, a folder above it, a relative path, the temporary folder, the shared
    // data folders, the registry's own folder, and paths that end in a slash.
    const Case cases[] = {
        {home, QString(), home + QStringLiteral("/notes.txt")},
        {FSandbox.Path(), QString(), home + QStringLiteral("/notes.txt")},
        {QStringLiteral("apps"), QString(), FSandbox.Path(QStringLiteral("work/apps/file"))},
        {FSandbox.Path(QStringLiteral("tmp")), QString(), FSandbox.Path(QStringLiteral("tmp/session"))},
        {QString(), dataHome, dataHome + QStringLiteral("/other-app/state")},
        {QString(), home + QStringLiteral("/Desktop/"), home + QStringLiteral("/notes.txt")},
        {FSandbox.SystemData(), QString(), FSandbox.SystemData() + QStringLiteral("/applications/other.desktop")},
        {FSandbox.Path(QStringLiteral("registry")), QString(), FSandbox.Path(QStringLiteral("registry/marker"))},
        // The link goes, what it points to stays.
        {FSandbox.Path(QStringLiteral("links/Demo/")), QString(), FSandbox.Path(QStringLiteral("target/marker"))},
    };
    for (const Case& c : cases) {
        QDir().mkpath(home + QStringLiteral("/Desktop"));
        const QString report = FSandbox.Path(QStringLiteral("reports/InstallReport.ini"));
        // The version is the accepted one, so the run gets past the version check and fails on the
        // folder and not with code 10.
        WriteTestFile(report, "[Report]\nReport Version=1.1.0\n[Application]\nName=Bad\nInstall Path=" + c.InstallPath.toUtf8()
                                  + "\nData Path=" + c.DataPath.toUtf8() + "\n[Installation]\nUser Install=1\n");
        // Repeated in each round because the report, and a newly made Desktop folder, were written
        // with the test's own rights and belong to root.
        GiveSandboxToNobody();
        TStart start;
        start.FromConsole = true;
        start.AsNobody = true;
        // From here the relative "apps" leads to work/apps, where a file is waiting. Resolving the
        // path against the working folder would delete it.
        start.WorkingFolder = FSandbox.Path(QStringLiteral("work"));
        const QByteArray before = FileContent(c.Kept);
        const TResult result = Run({Ravel, QStringLiteral("-r"), report, QStringLiteral("-silent")}, start);
        const std::string row = (c.InstallPath + u' ' + c.DataPath).toStdString();
        EXPECT_EQ(result.ExitCode, 1) << row;
        // For an empty list the index is -1, for which value gives an empty string, so a run
        // without output fails the check instead of crashing the test.
        EXPECT_EQ(result.Lines.value(result.Lines.size() - 1), QStringLiteral("<!> Error: an error occured")) << row;
        EXPECT_TRUE(QFileInfo::exists(c.Kept)) << row;
        EXPECT_EQ(FileContent(c.Kept), before) << row;
        EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Desktop"))) << row;
    }
}

TEST_F(RavelEndToEnd, AnElevatedRunKeepsTheFoldersOfTheUserWhoStartedIt)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "needs root and unshare to give the run a password database of its own";
    // The user who asked for the elevation lives in the sandbox: a password database seen by
    // this run alone names them, and their own user-dirs.dirs moves their desktop.
    const QString user = FSandbox.Path(QStringLiteral("starter"));
    // User id 4242 gets a home inside the sandbox, so the folders at stake are not those of a real
    // account.
    WriteTestFile(FSandbox.Path(QStringLiteral("passwd")),
                  "root:x:0:0:root:/root:/bin/sh\nstarter:x:4242:4242::" + QFile::encodeName(user) + ":/bin/sh\n");
    // Moves the desktop away from its usual name, so the run can protect it only by reading this
    // user's own file and not by assuming "Desktop".
    WriteTestFile(user + QStringLiteral("/.config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const QString marker = QStringLiteral("/marker.txt");
    const QString folders[] = {user, user + QStringLiteral("/.local/share"), user + QStringLiteral("/Schreibtisch")};
    for (const QString& folder : folders)
        WriteTestFile(folder + marker, "the starter's");
    // pkexec sets this variable to the id of the user who called it. Setting it by hand makes a
    // root run look like one that was elevated for user 4242.
    FSandbox.Replace("PKEXEC_UID", "4242");

    for (const QString& folder : folders) {
        const QString report = FSandbox.Path(QStringLiteral("reports/InstallReport.ini"));
        WriteTestFile(report, "[Report]\nReport Version=1.1.0\n[Application]\nName=Bad\nInstall Path=" + folder.toUtf8()
                                  + "\n[Installation]\nUser Install=1\n");
        TStart start;
        start.FromConsole = true;
        // In the script $0 is ravel and $1 the password file. After the bind mount, shift drops
        // $1, so exec starts ravel with -r, the report and -silent. The mount lives in unshare's
        // own namespace, so the machine's /etc/passwd stays as it is for other processes.
        const TResult result = Run({QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                                    QStringLiteral("mount --bind \"$1\" /etc/passwd && shift && exec \"$0\" \"$@\""), Ravel,
                                    FSandbox.Path(QStringLiteral("passwd")), QStringLiteral("-r"), report, QStringLiteral("-silent")},
                                   start);
        if (result.Lines.isEmpty() && result.ExitCode != 1)
            GTEST_SKIP() << "this machine does not let a test mount a file";
        EXPECT_EQ(result.ExitCode, 1) << folder.toStdString();
        EXPECT_EQ(result.Lines.value(result.Lines.size() - 1), QStringLiteral("<!> Error: an error occured")) << folder.toStdString();
        // The exit code alone would not show a folder that was emptied before the run failed, so
        // the file's content is compared as well.
        EXPECT_EQ(FileContent(folder + marker), "the starter's") << folder.toStdString();
    }
}
