/*
 * Installs the demo program into a sandboxed home folder and compares the report file, the files
 * on disk and the registry with the paths the installer returns. A second test checks that a
 * missing uninstaller and an all-users install without rights are refused. The sandbox must exist
 * before the options are built, as these place the uninstaller file inside it.
 */
#include "DemoInstaller.h"

#include "../LinuxSandbox.h"

#include "Qor.Registry.h"

#include "Exception.h"
#include "IniFile.h"

#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Tools;

namespace {

/// Any existing executable serves as the uninstaller to copy.
TDemoInstallOptions Options(const TLinuxSandbox& sandbox)
{
    TDemoInstallOptions options;
    options.Uninstaller = sandbox.Path(QStringLiteral("dist/ravel"));
    WriteTestFile(options.Uninstaller, "uninstaller");
    return options;
}

} // namespace

TEST(InstallDemo, WritesAReportThatNamesWhatItInstalled)
{
    TLinuxSandbox sandbox;
    const TDemoInstallation installed = InstallDemo(Options(sandbox));

    const Platform::TIniFile report(installed.ReportFile);
    // The fallback differs from the expected values, so an absent key fails the comparison and
    // shows up by name.
    const auto read = [&](const char* section, const char* key) {
        return report.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("missing"));
    };
    EXPECT_EQ(read("Report", "Report Version"), QStringLiteral("1.1.0"));
    EXPECT_EQ(read("Application", "Name"), QStringLiteral("Ravel Demo"));
    EXPECT_EQ(read("Application", "Install Path"), installed.InstallFolder);
    EXPECT_EQ(read("Application", "Data Path"), installed.DataFolder);
    EXPECT_EQ(read("Application", "Executable"), installed.Executable);
    EXPECT_EQ(read("Installation", "User Install"), QStringLiteral("1"));
    EXPECT_EQ(read("Installation", "Registry HIVE"), QStringLiteral("HKCU"));
    EXPECT_EQ(read("App Model", "Identifier"), QStringLiteral("QuorvelSoftware.RavelDemo"));

    EXPECT_EQ(installed.InstallFolder, sandbox.Home() + QStringLiteral("/.local/share/Programs/Ravel Demo"));
    EXPECT_TRUE(QFileInfo(installed.Executable).isExecutable());
    EXPECT_TRUE(QFileInfo(installed.Uninstaller).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(installed.DataFolder + QStringLiteral("/settings.ini")));
    EXPECT_TRUE(QFileInfo::exists(sandbox.Home() + QStringLiteral("/Desktop/Ravel Demo.desktop")));
    // The report stores the record without its hive, so the hive is put in front before the
    // lookup.
    EXPECT_TRUE(Qor::TQuickReg::KeyExists(QStringLiteral("HKEY_CURRENT_USER\\") + read("Installation", "Registry Record")));
}

TEST(InstallDemo, RefusesWhatItCannotInstall)
{
    TLinuxSandbox sandbox;
    TDemoInstallOptions missing = Options(sandbox);
    missing.Uninstaller = sandbox.Path(QStringLiteral("nowhere/ravel"));
    EXPECT_THROW(InstallDemo(missing), Platform::Exception);

    TDemoInstallOptions allUsers = Options(sandbox);
    allUsers.AllUsers = true;
    // Giving up root cannot be undone, so it happens in a child process. Its exit code tells the
    // outcomes apart: 0 for refused, 1 for installed, 2 for rights that could not be dropped.
    const int refused = RunInChild([&] {
        constexpr uid_t nobody = 65534;
        // The group goes first, because a process that has given up its user id may no longer
        // change its group.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            return 2;
        try {
            InstallDemo(allUsers);
        } catch (const Platform::Exception&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(refused, 0) << "an all-users install without administrator rights";
    // Checked after both attempts, so it covers what either of them might have left behind.
    EXPECT_FALSE(QFileInfo::exists(DefaultInstallFolder(false, QStringLiteral("Ravel Demo"))));
}
