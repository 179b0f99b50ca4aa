/*
 * These tests run the steps of an uninstall one by one against files, shortcuts and registry keys
 * they create first. Step 1 removes shortcuts and the app registration, step 2 the folders, and
 * step 3 the registry record. The steps share the unit: a failure is noted in UninstallFailed and
 * stays there, and step 3 sets UninstallSucceeded only if nothing failed before. The last test
 * covers the tick counter that paces the steps. Most tables recreate what the previous row may
 * have deleted, so rows do not depend on each other.
 */
#include "UninstallSteps.h"

#include "MainUnit.h"

#include "RavelTestSupport.h"

#include "Qor.Registry.h"
#include "Qor.Windows.h"
#include "Qor.WindowsRT.AppRegistration.h"

#include <QFileInfo>

#include <memory>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Ravel;

namespace {

// Both hives hold the same path, so a test can tell which of the two a deletion reached.
const QString UserKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Maker\\Demo");
const QString MachineKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Maker\\Demo");

// The name goes into the path unchecked, so "../Demo" gives a path in the folder above. The
// shortcut test relies on that to place a file outside the menu folder.
QString ShortcutIn(Qor::TUserShellFolder folder, const QString& name)
{
    return Qor::GetUserShellFolder(folder) + u'/' + name + QStringLiteral(".desktop");
}

// Each call writes the program file and the settings file again, so a later call restores what an
// earlier uninstall deleted. The data folder lies two levels below .local/share, which lets a test
// aim at the shared parent instead.
TMainUnit DemoUnit(const TLinuxSandbox& sandbox)
{
    TMainUnit unit;
    TAppInfo& info = unit.AppInfo;
    info.AppName = QStringLiteral("Demo");
    info.InstallPath = sandbox.Path(QStringLiteral("apps/Demo"));
    info.AppDataPath = sandbox.Home() + QStringLiteral("/.local/share/Maker/Demo");
    info.UserInstall = true;
    info.RemoveProgramData = true;
    WriteTestFile(info.InstallPath + QStringLiteral("/demo"), "program");
    WriteTestFile(info.AppDataPath + QStringLiteral("/settings.ini"), "[A]\n");
    return unit;
}

// This only fills in the description and registers nothing. Every call returns a new object, so a
// later query reads the stored registration and not something remembered by the object that made
// it.
std::unique_ptr<Qor::TAppRegistration> Registration()
{
    auto registration = std::make_unique<Qor::TAppRegistration>();
    registration->SetAppUserModelID(QStringLiteral("Maker.Demo"));
    registration->SetAppName(QStringLiteral("Demo"));
    return registration;
}

} // namespace

TEST(RemoveShortcuts, DeletesOnlyTheShortcutsTheInstallerMade)
{
    TLinuxSandbox sandbox;
    struct Case {
        QString AppName;
        bool CreateStartMenu;
        bool CreateDesktop;
        bool StartMenuLeft;
        bool DesktopLeft;
    };
    // A cleared flag means the installer did not make that shortcut, so a file of the same name is
    // left alone. In the last row both flags are set and still nothing is deleted.
    const Case cases[] = {
        {QStringLiteral("Demo"), true, true, false, false},
        {QStringLiteral("Demo"), false, true, true, false},
        {QStringLiteral("Demo"), true, false, false, true},
        // A name that cannot be a file name finds no file, not one in another folder.
        {QStringLiteral("../Demo"), true, true, true, true},
    };
    for (const Case& c : cases) {
        const QString startMenu = ShortcutIn(Qor::TUserShellFolder::Programs, QStringLiteral("Demo"));
        const QString desktop = ShortcutIn(Qor::TUserShellFolder::Desktop, QStringLiteral("Demo"));
        // This is the file that "../Demo" would reach if the name were joined to the menu folder
        // as it stands. It must survive every row.
        const QString outside = ShortcutIn(Qor::TUserShellFolder::Programs, QStringLiteral("../Demo"));
        for (const QString& path : {startMenu, desktop, outside})
            WriteTestFile(path, "[Desktop Entry]\n");
        TMainUnit unit;
        unit.AppInfo.AppName = c.AppName;
        unit.AppInfo.CreateStartMenu = c.CreateStartMenu;
        unit.AppInfo.CreateDesktop = c.CreateDesktop;
        RunUninstallStep(unit, 1);
        // Finding no shortcut to delete does not count as a failure.
        EXPECT_FALSE(unit.UninstallFailed);
        EXPECT_EQ(QFileInfo::exists(startMenu), c.StartMenuLeft) << c.AppName.toStdString();
        EXPECT_EQ(QFileInfo::exists(desktop), c.DesktopLeft) << c.AppName.toStdString();
        EXPECT_TRUE(QFileInfo::exists(outside));
    }
}

TEST(RemoveShortcuts, UnregistersTheUserModelIDOfTheInstallsScope)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a machine-wide registration needs administrator rights";
    TLinuxSandbox sandbox;
    struct Case {
        bool UserInstall;
        bool Unregister;
        bool UserLeft;
        bool MachineLeft;
    };
    // A per-user install removes only the user's registration and leaves the machine's. A
    // machine-wide install removes both. With Unregister off, both stay whatever the scope.
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        // Both scopes are registered again in each round, false for the current user and true for
        // the machine, because the previous row may have removed either.
        Registration()->RegisterApp(false);
        Registration()->RegisterApp(true);
        TMainUnit unit;
        unit.AppInfo.AppName = QStringLiteral("Demo");
        unit.AppInfo.AppModelID = QStringLiteral("Maker.Demo");
        unit.AppInfo.AppModelUninstallUnregister = c.Unregister;
        unit.AppInfo.UserInstall = c.UserInstall;
        RunUninstallStep(unit, 1);
        EXPECT_FALSE(unit.UninstallFailed);
        EXPECT_EQ(Registration()->Registered(false), c.UserLeft) << c.UserInstall << c.Unregister;
        EXPECT_EQ(Registration()->Registered(true), c.MachineLeft) << c.UserInstall << c.Unregister;
    }
}

TEST(RemoveFolders, DeletesTheInstallFolderAndTheDataFolderUnlessKept)
{
    TLinuxSandbox sandbox;
    for (const bool removeData : {true, false}) {
        TMainUnit unit = DemoUnit(sandbox);
        unit.AppInfo.RemoveProgramData = removeData;
        RunUninstallStep(unit, 2);
        EXPECT_FALSE(unit.UninstallFailed);
        EXPECT_FALSE(QFileInfo::exists(unit.AppInfo.InstallPath));
        EXPECT_EQ(QFileInfo::exists(unit.AppInfo.AppDataPath + QStringLiteral("/settings.ini")), !removeData);
    }
    // Empty paths mean there is nothing to delete. The step must pass over them without failing,
    // even with the data option on.
    TMainUnit empty;
    empty.AppInfo.RemoveProgramData = true;
    RunUninstallStep(empty, 2);
    EXPECT_FALSE(empty.UninstallFailed);
}

TEST(RemoveFolders, ARejectedInstallFolderFailsAndKeepsTheDataFolder)
{
    TLinuxSandbox sandbox;
    TMainUnit unit = DemoUnit(sandbox);
    // A folder that holds the user's own documents must be refused as an install folder. The
    // refusal also ends the step before the data folder, which is valid here, is touched.
    unit.AppInfo.InstallPath = Qor::GetUserShellFolder(Qor::TUserShellFolder::Documents);
    WriteTestFile(unit.AppInfo.InstallPath + QStringLiteral("/letter.txt"), "mine");
    RunUninstallStep(unit, 2);
    EXPECT_TRUE(unit.UninstallFailed);
    EXPECT_TRUE(QFileInfo::exists(unit.AppInfo.InstallPath + QStringLiteral("/letter.txt")));
    EXPECT_TRUE(QFileInfo::exists(unit.AppInfo.AppDataPath + QStringLiteral("/settings.ini")));

    // Now the install folder is valid and the data path is the shared parent of all applications'
    // data. The install folder is handled first, so it is already gone when the data path is
    // refused and the step fails.
    TMainUnit data = DemoUnit(sandbox);
    data.AppInfo.AppDataPath = sandbox.Home() + QStringLiteral("/.local/share");
    RunUninstallStep(data, 2);
    EXPECT_TRUE(data.UninstallFailed);
    EXPECT_FALSE(QFileInfo::exists(data.AppInfo.InstallPath));
    EXPECT_TRUE(QFileInfo::exists(data.AppInfo.AppDataPath + QStringLiteral("/Maker/Demo/settings.ini")));
}

TEST(RemoveRegistryRecord, DeletesTheRecordFromTheReportsHive)
{
    TLinuxSandbox sandbox;
    struct Case {
        QString Hive;
        QString Record;
        bool Failed;
        bool UserLeft;
        bool MachineLeft;
    };
    const Case cases[] = {
        {QStringLiteral("HKLM"), QStringLiteral("Software\\Maker\\Demo"), false, true, false},
        {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("Software\\Maker\\Demo"), false, true, false},
        // Hive names are matched with case: anything unknown is the current user's.
        {QStringLiteral("hklm"), QStringLiteral("Software\\Maker\\Demo"), false, false, true},
        {QString(), QStringLiteral("\\Software\\Maker\\Demo\\"), false, false, true},
        {QStringLiteral("HKCU"), QStringLiteral("software\\maker\\DEMO"), false, false, true},
        {QStringLiteral("HKCU"), QString(), false, true, true},
        {QStringLiteral("HKCU"), QStringLiteral("\\\\"), false, true, true},
        {QStringLiteral("HKCU"), QStringLiteral("Software\\Maker\\Missing"), false, true, true},
        // Keys that hold every application's keys: never deleted.
        {QStringLiteral("HKCU"), QStringLiteral("\\Software\\"), true, true, true},
        {QStringLiteral("HKCU"), QStringLiteral("SOFTWARE\\\\microsoft"), true, true, true},
        {QStringLiteral("HKCU"), QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"), true, true, true},
        {QStringLiteral("HKLM"), QStringLiteral("Software\\Classes"), true, true, true},
        {QStringLiteral("HKLM"), QStringLiteral("software\\wow6432node\\Policies"), true, true, true},
    };
    for (const Case& c : cases) {
        Qor::TWinRegistry registry;
        for (const QString& key : {UserKey, MachineKey}) {
            // The key gets a subkey and a value, so deleting the record has to remove a whole tree
            // and not just an empty key.
            ASSERT_TRUE(registry.CreateKey(key + QStringLiteral("\\Sub")));
            registry.WriteValue(key, QStringLiteral("Version"), QStringLiteral("1.0"));
        }
        TMainUnit unit;
        unit.AppInfo.RegistryHIVE = c.Hive;
        unit.AppInfo.RegistryRecord = c.Record;
        // Step 3 runs alone here, so the success flag does not depend on steps 1 and 2 having run.
        RunUninstallStep(unit, 3);
        const std::string row = (c.Hive + u' ' + c.Record).toStdString();
        EXPECT_EQ(unit.UninstallFailed, c.Failed) << row;
        EXPECT_EQ(unit.UninstallSucceeded, !c.Failed) << row;
        EXPECT_EQ(registry.KeyExists(UserKey + QStringLiteral("\\Sub")), c.UserLeft) << row;
        EXPECT_EQ(registry.KeyExists(MachineKey + QStringLiteral("\\Sub")), c.MachineLeft) << row;
        // Only the record itself goes; its parent key stays even when the record was its only
        // child.
        EXPECT_TRUE(registry.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Maker"))) << row;
    }

    // A key of one name is the application's own when no other application shares it.
    Qor::TWinRegistry registry;
    ASSERT_TRUE(registry.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\Demo\\Sub")));
    TMainUnit unit;
    // No hive is set, so the record is looked up under the current user.
    unit.AppInfo.RegistryRecord = QStringLiteral("Demo");
    RunUninstallStep(unit, 3);
    EXPECT_TRUE(unit.UninstallSucceeded);
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Demo")));
}

TEST(RunUninstallStep, AFailedStepKeepsTheLaterStepsAndTheResultFailed)
{
    TLinuxSandbox sandbox;
    Qor::TWinRegistry registry;
    ASSERT_TRUE(registry.CreateKey(UserKey));
    TMainUnit unit = DemoUnit(sandbox);
    unit.AppInfo.InstallPath = sandbox.Home();
    unit.AppInfo.RegistryRecord = QStringLiteral("Software\\Maker\\Demo");
    // The loop also passes 0 and 4, which lie outside the three real steps and must not disturb
    // the result. Step 2 fails on the home folder, step 3 still deletes the key, and the failure
    // outlasts both later calls.
    for (std::int32_t step = 0; step <= 4; ++step)
        RunUninstallStep(unit, step);
    EXPECT_TRUE(unit.UninstallFailed);
    EXPECT_FALSE(unit.UninstallSucceeded);
    EXPECT_FALSE(registry.KeyExists(UserKey));

    TMainUnit clean = DemoUnit(sandbox);
    for (std::int32_t step = 1; step <= 2; ++step)
        RunUninstallStep(clean, step);
    // Two good steps are not yet a success: the flag is set by step 3, which succeeds here
    // although the unit names no record.
    EXPECT_FALSE(clean.UninstallSucceeded);
    RunUninstallStep(clean, 3);
    EXPECT_TRUE(clean.UninstallSucceeded);
}

TEST(UninstallTick, ShowsThirdsAndEndsOnTheFourthTickOrAfterAFailure)
{
    struct Tick {
        std::int32_t Progress;
        bool Ends;
    };
    // The progress follows from the count of earlier ticks: 0 of 3 gives 0, 1 of 3 gives 33, 2 of
    // 3 is 66.7 and rounds to 67, and 3 of 3 gives 100.
    const Tick expected[] = {{0, false}, {33, false}, {67, false}, {100, true}};
    TMainUnit unit;
    for (const Tick& tick : expected) {
        // The progress is read before the tick is counted, so the first tick shows 0.
        EXPECT_EQ(UninstallTickProgress(unit.StepCount), tick.Progress);
        EXPECT_EQ(CountUninstallTick(unit), tick.Ends) << tick.Progress;
    }

    TMainUnit failing;
    // The first tick counts to 1 and goes on. After the failure the second tick ends the run at a
    // count of 2, well before the fourth.
    EXPECT_FALSE(CountUninstallTick(failing));
    failing.UninstallFailed = true;
    EXPECT_TRUE(CountUninstallTick(failing));
    EXPECT_EQ(failing.StepCount, 2);
}
