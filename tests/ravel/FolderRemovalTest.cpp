/*
 * Checks which folders may not be deleted, and what a deletion removes, leaves behind or throws
 * on. FolderRejection answers with a reason or with nothing, and DeleteFolder must throw for the
 * rejected paths it is offered. Deletions are only tried on targets set up in a throwaway sandbox,
 * while real system folders are merely put to FolderRejection. Symbolic links run through several
 * tests: a link may be removed, but what it points to must survive.
 */
#include "FolderRemoval.h"

#include "RavelTestSupport.h"

#include "Environment.h"
#include "Exception.h"
#include "ShellFolders.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Ravel;

namespace {

// Serves as both user id and group id.
constexpr uid_t NobodyId = 65534;

// QFileInfo::exists follows links and is false for one whose target is gone, so the second test is
// needed to notice a dangling link.
bool Exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

/// Gives a path and its folders to the unprivileged user, so that a child running as that
/// user can reach and change them.
void GiveToNobody(const QString& path)
{
    // Only this one path changes owner, not what lies below it, so callers list every folder and
    // file. Changing the owner to another user needs root.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), NobodyId, NobodyId), 0);
}

} // namespace

TEST(FolderRejection, RefusesEveryFolderThatIsNoApplicationsOwn)
{
    TLinuxSandbox sandbox;
    const QString home = sandbox.Home();
    // Several entries are other spellings of the home folder: a trailing slash, a detour through
    // Desktop/.. and a link. Others are unusable as targets: a relative path, a plain file, a path
    // with a zero character inside, and a 5000-character name, far beyond the 255 bytes that usual
    // Linux file systems allow.
    std::vector<QString> rejected = {
        QStringLiteral("/"),
        home,
        home + QStringLiteral("/"),
        home + QStringLiteral("/./Desktop/.."),
        sandbox.Path(),
        QFileInfo(sandbox.Path()).path(),
        sandbox.Path(QStringLiteral("home-link")),
        QStringLiteral("apps/Demo"),
        sandbox.Path(QStringLiteral("apps/Demo/file.txt")),
        sandbox.Path(QStringLiteral("apps/Demo")) + QChar(u'\0') + QStringLiteral("x"),
        sandbox.Path(QStringLiteral("apps/")) + QString(5000, u'a'),
        Platform::DataHomeFolder(),
        Platform::ConfigHomeFolder(),
        Platform::CacheHomeFolder(),
        Platform::TemporaryFolder(),
    };
    for (int kind = 0; kind < Platform::UserShellFolderKindCount; ++kind)
        rejected.push_back(Platform::UserShellFolderPath(kind));
    for (const auto directory : {Platform::TUserDirectory::Desktop, Platform::TUserDirectory::Documents,
                                 Platform::TUserDirectory::Downloads, Platform::TUserDirectory::Music,
                                 Platform::TUserDirectory::Pictures, Platform::TUserDirectory::Videos})
        rejected.push_back(Platform::UserDirectory(directory));
    // The file and the link must exist before the loop below, which would otherwise create folders
    // under their names.
    WriteTestFile(sandbox.Path(QStringLiteral("apps/Demo/file.txt")), "data");
    QFile::link(home, sandbox.Path(QStringLiteral("home-link")));
    // Missing folders are made where the path allows it, so that a refusal does not merely reflect
    // an absent folder.
    for (const QString& path : rejected)
        if (!Exists(path))
            QDir().mkpath(path);
    // From here the relative "apps/Demo" names a real folder, the same one that is accepted
    // further down by its absolute path. Its refusal therefore rests on being relative.
    const TWorkingFolder working(sandbox.Path());

    for (const QString& path : rejected) {
        EXPECT_TRUE(FolderRejection(path).has_value()) << path.toStdString();
        // Only what lies in the sandbox is offered for deletion, should the rejection fail.
        if (path.startsWith(sandbox.Path()) || QDir::isRelativePath(path)) {
            EXPECT_THROW(DeleteFolder(path), Platform::Exception) << path.toStdString();
        }
    }
    // A throw alone does not prove that nothing was deleted first, so two samples are looked up
    // afterwards.
    EXPECT_TRUE(Exists(sandbox.Path(QStringLiteral("apps/Demo/file.txt"))));
    EXPECT_TRUE(Exists(home + QStringLiteral("/Desktop")));

    // Protection covers the shared folder itself, not an application's folder below it: the data
    // home is refused, Maker/Demo inside it is not.
    for (const QString& path : {sandbox.Path(QStringLiteral("apps/Demo")),
                                Platform::DataHomeFolder() + QStringLiteral("/Maker/Demo"),
                                Platform::UserShellFolderPath(13) + QStringLiteral("/Demo")}) {
        QDir().mkpath(path);
        EXPECT_FALSE(FolderRejection(path).has_value()) << path.toStdString();
    }
}

TEST(FolderRejection, NamesTheReasonOfEachProtectedFolder)
{
    TLinuxSandbox sandbox;
    // An elevated run: the user who started it is this test's own user, whose real folders
    // are only looked at here, never offered for deletion.
    sandbox.Replace("PKEXEC_UID", QByteArray::number(::geteuid()));
    struct Case {
        QString Path;
        const char* Reason;
    };
    // A folder that contains a protected one is refused with the reason of what it holds, so /usr
    // must report system data and not the operating system.
    const Case cases[] = {
        {sandbox.SystemData(), "a system data folder"},
        {sandbox.Path(QStringLiteral("system")), "a system data folder"}, // holds one
        {QStringLiteral("/usr/share"), "a system data folder"},
        {QStringLiteral("/usr/local/share"), "a system data folder"},
        {QStringLiteral("/usr"), "a system data folder"}, // holds /usr/share
        {QStringLiteral("/etc/"), "a folder of the operating system"},
        {QStringLiteral("/var"), "a folder of the operating system"},
        {QStringLiteral("/opt"), "a folder of the operating system"},
        {QStringLiteral("/lib"), "a folder of the operating system"},
        {sandbox.Path(QStringLiteral("registry")), "a folder of the registry store"},
        {Platform::DataHomeFolder() + QStringLiteral("/qor-registry"), "a folder of the registry store"},
        {Platform::HomeFolder(), "the home folder"},
    };
    for (const Case& c : cases) {
        // Only sandbox paths are created; the system's own folders are taken as they are.
        if (c.Path.startsWith(sandbox.Path()))
            QDir().mkpath(c.Path);
        const std::optional<QString> reason = FolderRejection(c.Path);
        // Has to stop the test on failure, because the next line dereferences the reason.
        ASSERT_TRUE(reason.has_value()) << c.Path.toStdString();
        EXPECT_TRUE(reason->contains(QString::fromUtf8(c.Reason))) << reason->toStdString();
    }

    struct passwd* user = ::getpwuid(::geteuid());
    // getpwuid returns null for a user id without an account entry.
    ASSERT_NE(user, nullptr);
    const QString elevatingHome = QString::fromLocal8Bit(user->pw_dir);
    // An account can name a home folder that does not exist, in which case this last check is left
    // out.
    if (QFileInfo(elevatingHome).isDir()) {
        const std::optional<QString> reason = FolderRejection(elevatingHome);
        ASSERT_TRUE(reason.has_value());
        EXPECT_TRUE(reason->contains(QStringLiteral("the user who started this elevated run"))) << reason->toStdString();
    }
}

TEST(DeleteFolder, RemovesALinkedInstallFolderAsALinkAndFails)
{
    TLinuxSandbox sandbox;
    const QString target = sandbox.Path(QStringLiteral("elsewhere"));
    WriteTestFile(target + QStringLiteral("/marker.txt"), "marker");
    // With a trailing slash the system resolves the path through the link to its target, so both
    // spellings must be shown to hit only the link.
    for (const QString& written : {QStringLiteral("apps/Demo"), QStringLiteral("apps/Demo/")}) {
        const QString link = sandbox.Path(QStringLiteral("apps/Demo"));
        QDir().mkpath(sandbox.Path(QStringLiteral("apps")));
        // Made anew in each round, since the round before removed it; a link left over would make
        // this fail.
        ASSERT_TRUE(QFile::link(target, link));

        // The call throws although it does remove the link, so an exception here does not mean
        // that nothing changed.
        EXPECT_THROW(DeleteFolder(sandbox.Path(written)), Platform::Exception) << written.toStdString();

        EXPECT_FALSE(Exists(link)) << written.toStdString();
        EXPECT_TRUE(Exists(target + QStringLiteral("/marker.txt"))) << written.toStdString();
    }
}

TEST(DeleteFolder, RemovesTheWholeTreeButNoLinkedFolder)
{
    TLinuxSandbox sandbox;
    const QString app = sandbox.Path(QStringLiteral("apps/Demo"));
    const QString outside = sandbox.Path(QStringLiteral("outside/keep.txt"));
    WriteTestFile(outside, "keep");
    WriteTestFile(app + QStringLiteral("/bin/demo"), "program");
    WriteTestFile(app + QStringLiteral("/.hidden/config"), "hidden");
    WriteTestFile(app + QStringLiteral("/locked/readonly.txt"), "read only");
    QFile::setPermissions(app + QStringLiteral("/locked/readonly.txt"), QFileDevice::ReadOwner);
    // Deleting a file needs write permission on its folder, not on the file, so for an ordinary
    // user this folder blocks removal until its permissions are changed. It is locked only after
    // its file is in place. Root is not held back by either setting.
    QFile::setPermissions(app + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Following this link would delete keep.txt, which the check after the deletion would reveal.
    QFile::link(sandbox.Path(QStringLiteral("outside")), app + QStringLiteral("/linked-folder"));
    QFile::link(outside, app + QStringLiteral("/linked-file"));

    DeleteFolder(app);

    EXPECT_FALSE(Exists(app));
    EXPECT_TRUE(Exists(outside));
    // The parent stays even though it is now empty.
    EXPECT_TRUE(Exists(sandbox.Path(QStringLiteral("apps"))));
}

TEST(DeleteFolder, LeavesWhatItMayNotDeleteAndGoesOn)
{
    // Root is needed to hand files to another user and to switch to that user in the child.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder that the unprivileged user cannot change";
    TLinuxSandbox sandbox;
    const QString app = sandbox.Path(QStringLiteral("apps/Demo"));
    // By name, a.txt sorts before "system" and z after it, so a deletion that went through the
    // names in order and gave up at the held folder would leave z behind.
    WriteTestFile(app + QStringLiteral("/a.txt"), "a");
    WriteTestFile(app + QStringLiteral("/system/held.txt"), "held");
    WriteTestFile(app + QStringLiteral("/z/z.txt"), "z");
    // Only the sandbox's own folders are opened to the unprivileged user; "system" stays root's.
    QFile::setPermissions(sandbox.Path(), QFileInfo(sandbox.Path()).permissions() | QFileDevice::ExeOther);
    for (const QString& path : {sandbox.Path(QStringLiteral("apps")), app, app + QStringLiteral("/a.txt"),
                                app + QStringLiteral("/z"), app + QStringLiteral("/z/z.txt")})
        GiveToNobody(path);

    // Giving up root cannot be undone, so it happens in a child and the test itself keeps its
    // rights.
    const int code = RunInChild([&] {
        // The group goes first, because after setuid the process may no longer change it. Code 2
        // marks a failed switch, keeping it apart from a finished deletion.
        if (::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
            return 2;
        DeleteFolder(app);
        // Reached only if DeleteFolder returned without throwing, even though it had to leave
        // something behind.
        return 0;
    });

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Exists(app + QStringLiteral("/system/held.txt")));
    EXPECT_FALSE(Exists(app + QStringLiteral("/a.txt")));
    EXPECT_FALSE(Exists(app + QStringLiteral("/z")));
}
