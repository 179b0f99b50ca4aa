/*
 * Checks that TAppRegistration makes, finds and removes an application's two entries: a start menu
 * shortcut, kept here as a .desktop file, and a registry class under its App User Model ID. The
 * bool passed to its methods picks the user's own entries (false) or the machine-wide ones (true),
 * which live in different folders and hives. The fixture gives its tests a sandbox and a filled-in
 * FApp; they change what they need, register, and then inspect the files and the registry
 * directly.
 */
#include "Qor.WindowsRT.AppRegistration.h"

#include "Qor.Registry.h"

#include "DesktopEntry.h"
#include "Exception.h"

#include "../LinuxSandbox.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qor;

namespace {

const QString UserClass = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\AppUserModelId\\Quorvel.Parlix");
const QString MachineClass = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\AppUserModelId\\Quorvel.Parlix");

class AppRegistration : public ::testing::Test {
protected:
    AppRegistration()
    {
        // Puts a real program at the sandboxed path by copying the system's true command, so that
        // the executable exists when the application is registered.
        QDir().mkpath(QFileInfo(Executable).path());
        QFile::copy(QStandardPaths::findExecutable(QStringLiteral("true")), Executable);
        FApp.SetAppUserModelID(QStringLiteral("Quorvel.Parlix"));
        FApp.SetAppName(QStringLiteral("Parlix"));
        FApp.SetAppExecutable(Executable);
        FApp.SetAppDescription(QStringLiteral("Chat statistics"));
        FApp.SetAppLaunchArguments(QStringLiteral("-open \"last chat\""));
    }

    QString UserShortcut(const QString& name = QStringLiteral("Parlix")) const
    {
        return FSandbox.Home() + QStringLiteral("/.local/share/applications/Programs/") + name + QStringLiteral(".desktop");
    }
    QString MachineShortcut() const
    {
        return FSandbox.SystemData() + QStringLiteral("/applications/Programs/Parlix.desktop");
    }
    QString CachedIcon() const
    {
        return FSandbox.Home() + QStringLiteral("/.cache/notification-icons/Quorvel.Parlix.png");
    }
    void InstallExecutableIcon() const
    {
        // The PNG signature (8 bytes) and three letters make up the length of 11: enough for a
        // file to be found and cached, not a picture that can be decoded.
        WriteTestFile(FSandbox.SystemData() + QStringLiteral("/icons/hicolor/48x48/mimetypes/application-x-executable.png"),
                      QByteArray("\x89PNG\r\n\x1a\nexe", 11));
    }

    // Declared first because Executable is built from it, and members are initialised in this
    // order; it is also destroyed last, after FApp.
    const TLinuxSandbox FSandbox;
    const QString Executable = FSandbox.Path(QStringLiteral("opt/Parlix/parlix"));
    TAppRegistration FApp;
};

/// The message of the failure that action raises; empty when it raises none.
template <class Action>
QString FailureOf(Action&& action)
{
    // Only a Platform::Exception is turned into text. Anything else thrown escapes to the test
    // framework and fails the test.
    try {
        action();
    } catch (const Platform::Exception& failure) {
        return failure.Message();
    }
    return {};
}

} // namespace

TEST_F(AppRegistration, RegistersAShortcutAndARegistryClass)
{
    const QString icon = FSandbox.Path(QStringLiteral("parlix.png"));
    WriteTestFile(icon, "picture");
    // The shortcut splits this into the file and icon index 2, while the registry class takes the
    // whole text as a file name.
    FApp.SetAppIconPath(icon + QStringLiteral(",2"));
    FApp.SetAppShowInSettings(TWinBoolean::WinTrue);

    FApp.RegisterApp(false);

    const std::optional<Platform::TShortcut> shortcut = Platform::LoadShortcut(UserShortcut());
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->Target, Executable);
    // Not set by the test: the folder is derived from the executable's path.
    EXPECT_EQ(shortcut->WorkingFolder, FSandbox.Path(QStringLiteral("opt/Parlix")));
    EXPECT_EQ(shortcut->Arguments, QStringLiteral("-open \"last chat\""));
    EXPECT_EQ(shortcut->Description, QStringLiteral("Chat statistics"));
    EXPECT_EQ(shortcut->IconFile, icon);
    EXPECT_EQ(shortcut->IconIndex, 2);
    EXPECT_EQ(shortcut->AppUserModelID, QStringLiteral("Quorvel.Parlix"));
    EXPECT_EQ(TQuickReg::GetStringValue(UserClass, QStringLiteral("DisplayName")), QStringLiteral("Parlix"));
    // "file,2" is no file, so the class carries no icon.
    EXPECT_FALSE(TQuickReg::ValueExists(UserClass, QStringLiteral("IconUri")));
    EXPECT_EQ(TQuickReg::GetIntValue(UserClass, QStringLiteral("ShowInSettings")), 1);
    EXPECT_TRUE(FApp.Registered(false));
    EXPECT_FALSE(FApp.Registered(true));
}

TEST_F(AppRegistration, CachesTheExecutablesIconForTheClass)
{
    InstallExecutableIcon();

    // No icon path is set, so the icon comes from the executable's file type. It is put in the
    // cache, and both entries point at that file.
    FApp.RegisterApp(false);

    EXPECT_TRUE(QFileInfo::exists(CachedIcon()));
    EXPECT_EQ(TQuickReg::GetStringValue(UserClass, QStringLiteral("IconUri")), CachedIcon());
    EXPECT_EQ(Platform::LoadShortcut(UserShortcut())->IconFile, CachedIcon());
}

TEST_F(AppRegistration, UnregisteringRemovesShortcutClassAndCachedIcon)
{
    InstallExecutableIcon();
    FApp.RegisterApp(false);

    FApp.UnRegisterApp(false);

    EXPECT_FALSE(QFileInfo::exists(UserShortcut()));
    EXPECT_FALSE(TQuickReg::KeyExists(UserClass));
    EXPECT_FALSE(QFileInfo::exists(CachedIcon()));
    EXPECT_FALSE(FApp.RegisteredAny());
}

TEST_F(AppRegistration, ShowInSettingsIsLeftAloneByDefault)
{
    // A value already present stands for a choice made earlier. FApp has no ShowInSettings set, so
    // registering must keep the 1; the explicit WinFalse below then writes 0.
    ASSERT_TRUE(TQuickReg::CreateKey(UserClass));
    ASSERT_TRUE(TQuickReg::WriteValue(UserClass, QStringLiteral("ShowInSettings"), std::int32_t(1)));
    FApp.RegisterApp(false);
    EXPECT_EQ(TQuickReg::GetIntValue(UserClass, QStringLiteral("ShowInSettings")), 1);

    FApp.SetAppShowInSettings(TWinBoolean::WinFalse);
    FApp.RegisterApp(false);
    EXPECT_EQ(TQuickReg::GetIntValue(UserClass, QStringLiteral("ShowInSettings")), 0);
}

TEST_F(AppRegistration, NamesWithForbiddenCharactersGetUnderscores)
{
    // The slash and the colon each become an underscore and the space stays. Unregistering has to
    // apply the same mapping, or it would look for a file that does not exist.
    FApp.SetAppName(QStringLiteral("Parlix/Pro: 2"));
    FApp.RegisterApp(false);
    EXPECT_TRUE(QFileInfo::exists(UserShortcut(QStringLiteral("Parlix_Pro_ 2"))));

    FApp.UnRegisterApp(false);
    EXPECT_FALSE(QFileInfo::exists(UserShortcut(QStringLiteral("Parlix_Pro_ 2"))));
}

TEST_F(AppRegistration, MachineWideRegistrationAndUnRegisterAll)
{
    FApp.RegisterApp(true);
    EXPECT_TRUE(QFileInfo::exists(MachineShortcut()));
    EXPECT_TRUE(TQuickReg::KeyExists(MachineClass));
    EXPECT_TRUE(FApp.Registered(true));

    // Only the machine's shortcut left: UnRegisterAll still removes it, and nothing else fails.
    ASSERT_TRUE(TQuickReg::DeleteKey(MachineClass));
    // Being registered takes both entries, so the lone shortcut counts as none. UnRegisterAll
    // therefore cannot rely on RegisteredAny to decide whether there is work to do.
    EXPECT_FALSE(FApp.Registered(true));
    EXPECT_FALSE(FApp.RegisteredAny());
    FApp.UnRegisterAll();
    EXPECT_FALSE(QFileInfo::exists(MachineShortcut()));
}

TEST_F(AppRegistration, RaisesItsMessages)
{
    TAppRegistration withoutID;
    withoutID.SetAppName(QStringLiteral("Parlix"));
    EXPECT_EQ(FailureOf([&] { withoutID.RegisterApp(false); }), QStringLiteral("App User Model ID is empty."));
    EXPECT_EQ(FailureOf([&] { withoutID.UnRegisterApp(false); }), QStringLiteral("App User Model ID is empty."));

    // A shortcut folder that cannot be made: a file stands where the folder should be.
    WriteTestFile(FSandbox.Home() + QStringLiteral("/.local/share/applications/Programs"), "in the way");
    EXPECT_EQ(FailureOf([&] { FApp.RegisterApp(false); }), QStringLiteral("Failed to register application in start menu."));
}

TEST_F(AppRegistration, RaisesWhenTheMachineWideEntriesMayNotBeChanged)
{
    // Made while the test still has its rights, so that the child has an entry to remove.
    FApp.RegisterApp(true);
    const QString shortcutFolder = QFileInfo(MachineShortcut()).path();
    // Run as a user without administrator rights over the machine's hive, with the shortcut
    // folder writable or not; returns the two messages joined by "|".
    const auto messagesWithFolderMode = [&](QFile::Permissions folderMode) {
        const QString result = FSandbox.Path(QStringLiteral("results/messages"));
        // The rights are dropped in a child process so that the tests that follow keep theirs. Its
        // messages come back through a file, and the exit code only says whether that file was
        // written.
        const int code = RunInChild([&] {
            // Has to come before the rights are dropped, since a user who does not own the folder
            // may not change its mode.
            QFile::setPermissions(shortcutFolder, folderMode);
            DropAdministratorRights(FSandbox);
            TAppRegistration other;
            other.SetAppUserModelID(QStringLiteral("Quorvel.Other"));
            other.SetAppName(QStringLiteral("Other"));
            other.SetAppExecutable(Executable);
            TAppRegistration parlix;
            parlix.SetAppUserModelID(QStringLiteral("Quorvel.Parlix"));
            parlix.SetAppName(QStringLiteral("Parlix"));
            const QString messages = FailureOf([&] { other.RegisterApp(true); }) + u'|'
                + FailureOf([&] { parlix.UnRegisterApp(true); });
            QFile file(result);
            return file.open(QIODevice::WriteOnly) && file.write(messages.toUtf8()) > 0 ? 0 : 1;
        });
        RestoreOwnerRights(FSandbox);
        QFile file(result);
        file.open(QIODevice::ReadOnly);
        return code == 0 ? QString::fromUtf8(file.readAll()) : QStringLiteral("child failed");
    };
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions writable = readable | QFile::WriteOwner | QFile::WriteOther;
    // The child writes its result where any user may.
    QDir().mkpath(FSandbox.Path(QStringLiteral("results")));
    QFile::setPermissions(FSandbox.Path(QStringLiteral("results")), writable);

    // The two runs show the order of work. With the folder read-only both calls fail at the
    // shortcut; with it writable they get past the shortcut and fail at the registry class.
    EXPECT_EQ(messagesWithFolderMode(readable),
              QStringLiteral("Failed to register application in start menu.|Failed to unregister application in start menu."));
    EXPECT_EQ(messagesWithFolderMode(writable),
              QStringLiteral("Could not create registry class.|Could not delete registry class."));
    QFile::setPermissions(shortcutFolder, writable);
}

TEST(CurrentApp, DescribesTheRunningProgram)
{
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(CurrentApp.AppExecutable(), executable);
    EXPECT_EQ(CurrentApp.AppUserModelID(), QFileInfo(executable).fileName());
    CurrentApp.SetAppUserModelID(QStringLiteral("Quorvel.Tests"));
    EXPECT_EQ(CurrentApp.AppUserModelID(), QStringLiteral("Quorvel.Tests"));
    // CurrentApp is a global, so the ID set above is taken out again for later tests.
    CurrentApp.SetAppUserModelID(QString());
}
