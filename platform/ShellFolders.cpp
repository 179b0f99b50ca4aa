/*
 * Pairs numbered folder kinds with registry value names and with folders of this system, and
 * stores the pairs under the current user's Explorer keys. The same number indexes the name table
 * and selects the path, and the seeding loop joins the two. A new kind therefore needs an entry in
 * both, at the same number, and a higher UserShellFolderKindCount.
 */
#include "ShellFolders.h"

#include "Environment.h"
#include "Exception.h"
#include "Registry.h"

namespace Platform {

namespace {

QString DataSubFolder(const char* relative)
{
    return DataHomeFolder() + u'/' + QLatin1String(relative);
}

const QString ExplorerKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\");

// The slash in the prefix test keeps sibling folders out: with home /home/u, /home/u/Music becomes
// %USERPROFILE%/Music, while /home/u2/Music stays as it is.
QString ProfileRelative(const QString& path)
{
    const QString home = HomeFolder();
    if (path == home || path.startsWith(home + u'/'))
        return QLatin1String("%USERPROFILE%") + path.sliced(home.size());
    return path;
}

void SeedKey(TRegistry& registry, const QString& key, bool expandable)
{
    if (!registry.OpenKey(ExplorerKey + key, true))
        return;
    // Starts at 1 because kind 0 has an empty name, which in the registry means a key's default
    // value.
    for (int kind = 1; kind < UserShellFolderKindCount; ++kind) {
        const QString name = UserShellFolderValueName(kind);
        if (registry.ValueExists(name))
            continue;
        const QString path = UserShellFolderPath(kind);
        if (expandable)
            registry.WriteExpandString(name, ProfileRelative(path));
        else
            registry.WriteString(name, path);
    }
    registry.CloseKey();
}

} // namespace

QString UserShellFolderValueName(int kind)
{
    // The position is the kind, so the order must match the cases in UserShellFolderPath: the GUID
    // at index 12 goes with Downloads.
    static const char* const names[UserShellFolderKindCount] = {
        "",          "AppData",    "Local AppData", "Personal",   "My Pictures",
        "Desktop",   "My Music",   "My Video",      "NetHood",    "Recent",
        "Start Menu", "Startup",   "{374DE290-123F-4565-9164-39C4925E467B}", "Programs",
    };
    return kind >= 0 && kind < UserShellFolderKindCount ? QLatin1String(names[kind]) : QString();
}

QString UserShellFolderPath(int kind)
{
    switch (kind) {
    case 0: return HomeFolder();
    case 1: return ConfigHomeFolder();
    case 2: return DataHomeFolder();
    case 3: return UserDirectory(TUserDirectory::Documents);
    case 4: return UserDirectory(TUserDirectory::Pictures);
    case 5: return UserDirectory(TUserDirectory::Desktop);
    case 6: return UserDirectory(TUserDirectory::Music);
    case 7: return UserDirectory(TUserDirectory::Videos);
    case 8: return DataSubFolder("network-shortcuts");
    case 9: return DataSubFolder("recent");
    case 10: return DataSubFolder("applications");
    case 11: return ConfigHomeFolder() + QLatin1String("/autostart");
    case 12: return UserDirectory(TUserDirectory::Downloads);
    case 13: return DataSubFolder("applications/Programs");
    default: return {};
    }
}

QString NotificationIconCacheFolder()
{
    return CacheHomeFolder() + QLatin1String("/notification-icons");
}

bool SeedUserShellFolders()
{
    try {
        TRegistry registry(KEY_ALL_ACCESS);
        registry.SetRootKey(HKEY_CURRENT_USER);
        // Spans both keys: an exception while seeding either one skips Commit and ends in the
        // false result.
        TRegistryTransaction transaction(registry);
        SeedKey(registry, QStringLiteral("User Shell Folders"), true);
        SeedKey(registry, QStringLiteral("Shell Folders"), false);
        transaction.Commit();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

QString CommonProgramsFolder()
{
    // front() needs a non-empty list, so SystemDataFolders must return at least one folder.
    return SystemDataFolders().front() + QLatin1String("/applications/Programs");
}

} // namespace Platform
