/*
 * Checks how Windows-style variables and known folders are answered on Linux. The sandbox supplies
 * a home folder and its own environment, single variables are then replaced or removed, and the
 * tests compare the resulting paths. A value that is set and usable wins, otherwise a default
 * below the home folder or /tmp serves.
 */
#include "Environment.h"

#include "../LinuxSandbox.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(EnvironmentValue, WindowsNamesFallBackToTheirCounterparts)
{
    const TLinuxSandbox sandbox;
    struct Case {
        const char* name;
        QString expected;
    };
    // "temp" in small letters gives the same folder as "TEMP". HOME is passed through as it is,
    // and SYSTEMROOT has no counterpart, so it comes back empty.
    const Case cases[] = {
        {"LOCALAPPDATA", sandbox.Path(QStringLiteral("home/.local/share"))},
        {"APPDATA", sandbox.Path(QStringLiteral("home/.config"))},
        {"USERPROFILE", sandbox.Home()},
        {"TEMP", sandbox.Path(QStringLiteral("tmp"))},
        {"TMP", sandbox.Path(QStringLiteral("tmp"))},
        {"temp", sandbox.Path(QStringLiteral("tmp"))},
        {"HOME", sandbox.Home()},
        {"SYSTEMROOT", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnvironmentValue(QString::fromLatin1(c.name)), c.expected) << c.name;
}

TEST(EnvironmentValue, TheEnvironmentWinsAndBaseFoldersHaveDefaults)
{
    TLinuxSandbox sandbox;
    // A variable that is really set wins over its counterpart. With XDG_CONFIG_HOME removed,
    // APPDATA falls back to .config in the home folder.
    sandbox.Replace("LOCALAPPDATA", "/data/local");
    sandbox.Replace("XDG_CONFIG_HOME", std::nullopt);
    sandbox.Replace("XDG_CACHE_HOME", "relative/cache"); // relative values do not count
    sandbox.Replace("TMPDIR", std::nullopt);

    EXPECT_EQ(EnvironmentValue(QStringLiteral("LOCALAPPDATA")), QStringLiteral("/data/local"));
    EXPECT_EQ(EnvironmentValue(QStringLiteral("APPDATA")), sandbox.Home() + QStringLiteral("/.config"));
    EXPECT_EQ(CacheHomeFolder(), sandbox.Home() + QStringLiteral("/.cache"));
    EXPECT_EQ(TemporaryFolder(), QStringLiteral("/tmp"));
}

TEST(UserDirectory, ReadsUserDirsAndFallsBackPerEntry)
{
    const TLinuxSandbox sandbox;
    // $HOME is expanded, escaped quotes are restored, and a folder may be the home folder itself.
    // The fallback works entry by entry: Pictures is relative and Downloads is missing, so these
    // two get their usual names while the others keep what the file says.
    WriteTestFile(sandbox.Path(QStringLiteral("home/.config/user-dirs.dirs")),
                  "# written by the desktop\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n"
                  "XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME\"\n"
                  "XDG_PICTURES_DIR=relative\n");
    struct Case {
        TUserDirectory directory;
        QString expected;
    };
    const Case cases[] = {
        {TUserDirectory::Desktop, sandbox.Home() + QStringLiteral("/Schreibtisch")},
        {TUserDirectory::Documents, QStringLiteral("/srv/docs")},
        {TUserDirectory::Music, sandbox.Home() + QStringLiteral("/My \"Music\"")},
        {TUserDirectory::Videos, sandbox.Home()},
        {TUserDirectory::Pictures, sandbox.Home() + QStringLiteral("/Pictures")},
        {TUserDirectory::Downloads, sandbox.Home() + QStringLiteral("/Downloads")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDirectory(c.directory), c.expected) << int(c.directory);
}

TEST(UserDirectory, UsesTheUsualFoldersWithoutUserDirs)
{
    // A new sandbox holds no user-dirs.dirs, so the English default names are used.
    const TLinuxSandbox sandbox;
    EXPECT_EQ(UserDirectory(TUserDirectory::Desktop), sandbox.Home() + QStringLiteral("/Desktop"));
    EXPECT_EQ(UserDirectory(TUserDirectory::Downloads), sandbox.Home() + QStringLiteral("/Downloads"));
}
