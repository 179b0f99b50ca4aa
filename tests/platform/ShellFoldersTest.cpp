#include "ShellFolders.h"

#include "Registry.h"

#include "../LinuxSandbox.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

const QString ExplorerKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\");

std::optional<TRegRawValue> ReadUserValue(const QString& key, const QString& name)
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKey(ExplorerKey + key, false))
        return std::nullopt;
    return registry.ReadRawValue(name);
}

QString ReadUserString(const QString& key, const QString& name)
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_USER);
    return registry.OpenKey(ExplorerKey + key, false) ? registry.ReadString(name) : QString();
}

} // namespace

TEST(UserShellFolders, EachKindHasItsFolderHere)
{
    const TLinuxSandbox sandbox;
    WriteTestFile(sandbox.Path(QStringLiteral("home/.config/user-dirs.dirs")), "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const QString home = sandbox.Home();
    struct Case {
        int kind;
        const char* valueName;
        QString folder;
    };
    const Case cases[] = {
        {0, "", home},
        {1, "AppData", home + QStringLiteral("/.config")},
        {2, "Local AppData", home + QStringLiteral("/.local/share")},
        {3, "Personal", home + QStringLiteral("/Documents")},
        {5, "Desktop", home + QStringLiteral("/Bureau")},
        {10, "Start Menu", home + QStringLiteral("/.local/share/applications")},
        {11, "Startup", home + QStringLiteral("/.config/autostart")},
        {12, "{374DE290-123F-4565-9164-39C4925E467B}", home + QStringLiteral("/Downloads")},
        {13, "Programs", home + QStringLiteral("/.local/share/applications/Programs")},
        {14, "", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserShellFolderValueName(c.kind), QString::fromLatin1(c.valueName)) << c.kind;
        EXPECT_EQ(UserShellFolderPath(c.kind), c.folder) << c.kind;
    }
    EXPECT_EQ(CommonProgramsFolder(), sandbox.SystemData() + QStringLiteral("/applications/Programs"));
}

TEST(UserShellFolders, SeedingFillsMissingValuesAndKeepsOthers)
{
    const TLinuxSandbox sandbox;
    {
        TRegistry registry(KEY_ALL_ACCESS);
        registry.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(ExplorerKey + QStringLiteral("User Shell Folders"), true));
        registry.WriteExpandString(QStringLiteral("Personal"), QStringLiteral("/srv/documents"));
    }

    ASSERT_TRUE(SeedUserShellFolders());

    const std::optional<TRegRawValue> desktop = ReadUserValue(QStringLiteral("User Shell Folders"), QStringLiteral("Desktop"));
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->Kind, TRegValueKind::ExpandString);
    EXPECT_EQ(ReadUserString(QStringLiteral("User Shell Folders"), QStringLiteral("Desktop")),
              QStringLiteral("%USERPROFILE%/Desktop"));
    EXPECT_EQ(ReadUserString(QStringLiteral("User Shell Folders"), QStringLiteral("Personal")),
              QStringLiteral("/srv/documents"));
    EXPECT_EQ(ReadUserString(QStringLiteral("Shell Folders"), QStringLiteral("Programs")),
              sandbox.Home() + QStringLiteral("/.local/share/applications/Programs"));
}

TEST(UserShellFolders, FoldersOutsideTheHomeFolderStayAbsolute)
{
    TLinuxSandbox sandbox;
    sandbox.Replace("XDG_DATA_HOME", "/srv/data");

    ASSERT_TRUE(SeedUserShellFolders());

    EXPECT_EQ(ReadUserString(QStringLiteral("User Shell Folders"), QStringLiteral("Local AppData")),
              QStringLiteral("/srv/data"));
}
