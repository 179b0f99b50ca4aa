/*
 * Registers an application with the desktop under its App User Model ID and takes that
 * registration back. A registration consists of a Start-menu shortcut and a registry class key,
 * made either for the current user or, with Global, for the machine; an icon cache file may be
 * added. RegisterApp and UnRegisterApp derive the shortcut path from the name and the key from the
 * ID, so both must be the same at removal as they were at registration. Failures are raised as
 * Platform::Exception, and steps already done are not rolled back.
 */
#include "Qor.WindowsRT.AppRegistration.h"

#include "Qor.FileUtils.h"
#include "Qor.Registry.h"
#include "Qor.Windows.h"

#include "DesktopEntry.h"
#include "Exception.h"
#include "ProgramStart.h"
#include "ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Qor {

TCurrentAppRegistration CurrentApp;

namespace {

const QString DisplayNameValue = QStringLiteral("DisplayName");
const QString IconUriValue = QStringLiteral("IconUri");
const QString ShowInSettingsValue = QStringLiteral("ShowInSettings");

[[noreturn]] void Fail(const char* message)
{
    throw Platform::Exception(QString::fromLatin1(message));
}

QString WithTrailingSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Keeps the root as a folder: "/opt/app" gives "/opt", "/app" gives "/" instead of an empty
// string, and a bare file name gives an empty string.
QString FolderOf(const QString& path)
{
    const qsizetype separator = path.lastIndexOf(u'/');
    return separator < 0 ? QString() : path.left(std::max<qsizetype>(separator, 1));
}

} // namespace

std::unique_ptr<Platform::TIcon> TAppRegistration::GetAppIcon() const
{
    const QString executable = GetAppExecutable();
    if (!QFileInfo::exists(executable))
        return nullptr;
    std::unique_ptr<Platform::TIcon> icon;
    // An icon that cannot be loaded is treated like no icon, so a Platform::Exception from loading
    // does not stop a registration.
    try {
        LoadIconFromLocation(executable, icon);
    } catch (const Platform::Exception&) {
        return nullptr;
    }
    return icon;
}

QString TAppRegistration::GetAppName() const
{
    // The file name fallback also feeds the shortcut path, so an application without a set name
    // gets a shortcut named after its executable.
    return FAppName.isEmpty() ? QFileInfo(GetAppExecutable()).fileName() : FAppName;
}

QString TAppRegistration::GetAppUserModelID() const
{
    return FAppUserModelID;
}

QString TAppRegistration::GetAppExecutable() const
{
    return FAppExecutable;
}

void TAppRegistration::SetAppName(const QString& Value)
{
    FAppName = Value;
}

void TAppRegistration::SetAppUserModelID(const QString& Value)
{
    FAppUserModelID = Value;
}

void TAppRegistration::SetAppExecutable(const QString& Value)
{
    FAppExecutable = Value;
}

QString TAppRegistration::GetAppIconPath() const
{
    if (!FAppIconPath.isEmpty())
        return FAppIconPath;
    // Without a set path the executable's icon is saved anew into the cache on each call, so this
    // getter writes a file and can raise when the cache folder cannot be made.
    const std::unique_ptr<Platform::TIcon> icon = GetAppIcon();
    if (!icon)
        return {};
    const QString path = IconCachePath();
    icon->SaveToFile(path);
    return path;
}

QString TAppRegistration::RegistryClassPath(bool Global) const
{
    const QString id = GetAppUserModelID();
    // An empty ID must not yield a path: it would name the parent key that holds the classes of
    // all applications, and UnRegisterApp deletes the key it is given.
    if (id.isEmpty())
        return {};
    const QString hive = Global ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
    return hive + QLatin1String("\\Software\\Classes\\AppUserModelId\\") + id;
}

QString TAppRegistration::IconCachePath() const
{
    // The path depends on the ID alone, so the user's and the machine's registration share one
    // cache file. The folder is created even when the caller only wants to delete the file.
    const QString folder = Platform::NotificationIconCacheFolder();
    if (!QDir().mkpath(folder))
        throw Platform::Exception(QStringLiteral("Unable to create directory \"%1\"").arg(folder));
    // The ID becomes a file name: separators in it must not lead out of the cache folder.
    return folder + u'/' + SanitizeFileName(GetAppUserModelID()) + QLatin1String(".png");
}

void TAppRegistration::RequireUserModelID() const
{
    if (GetAppUserModelID().isEmpty())
        Fail("App User Model ID is empty.");
}

void TAppRegistration::RegisterApp(bool Global)
{
    // Checked before anything is written, so an empty ID leaves no shortcut behind.
    RequireUserModelID();
    const QString iconPath = GetAppIconPath();
    QString iconFile;
    std::int16_t iconIndex = 0;
    ParseIconLocation(iconPath, iconFile, iconIndex);
    // The shortcut is made before the registry class. If a later step raises, the shortcut stays,
    // which RegisteredPartly reports and UnRegisterAll can clean up.
    if (!CreateAppShortcut(GetAppUserModelID(), GetAppExecutable(), StartMenuShortcutPath(GetAppName(), Global),
                           FAppDescription, FAppLaunchArguments, iconFile, iconIndex))
        Fail("Failed to register application in start menu.");

    TWinRegistry registry;
    const QString classPath = RegistryClassPath(Global);
    // An existing key is reused, so registering again updates its values instead of failing.
    if (!registry.KeyExists(classPath) && !registry.CreateKey(classPath))
        Fail("Could not create registry class.");
    registry.WriteValue(classPath, DisplayNameValue, GetAppName());
    if (QFileInfo::exists(iconPath))
        registry.WriteValue(classPath, IconUriValue, iconPath);
    else
        registry.DeleteValue(classPath, IconUriValue);
    // WinDefault writes nothing, so a value already in the key stays as it is.
    if (FAppShowInSettings != TWinBoolean::WinDefault)
        registry.WriteValue(classPath, ShowInSettingsValue,
                            std::int32_t(FAppShowInSettings == TWinBoolean::WinTrue ? 1 : 0));
}

void TAppRegistration::UnRegisterApp(bool Global)
{
    RequireUserModelID();
    const QString shortcut = StartMenuShortcutPath(GetAppName(), Global);
    // A part that is already gone is skipped here and below, which lets a half-finished
    // registration be removed; only a part that exists and cannot be deleted raises.
    if (QFileInfo::exists(shortcut) && !QFile::remove(shortcut))
        Fail("Failed to unregister application in start menu.");

    TWinRegistry registry;
    const QString classPath = RegistryClassPath(Global);
    if (registry.KeyExists(classPath) && !registry.DeleteKey(classPath))
        Fail("Could not delete registry class.");

    QFile iconCache(IconCachePath());
    if (iconCache.exists() && !iconCache.remove())
        throw Platform::Exception(
            QStringLiteral("Cannot delete file \"%1\". %2").arg(iconCache.fileName(), iconCache.errorString()));
}

void TAppRegistration::UnRegisterAll()
{
    // Asks for either part rather than both, so remains of an interrupted registration are removed
    // too. If the user's removal raises, the machine's is not attempted.
    if (RegisteredPartly(false))
        UnRegisterApp(false);
    if (RegisteredPartly(true))
        UnRegisterApp(true);
}

bool TAppRegistration::Registered(bool Global) const
{
    // Needs both the shortcut and the key; the icon cache file does not count.
    return QFileInfo::exists(StartMenuShortcutPath(GetAppName(), Global))
        && TQuickReg::KeyExists(RegistryClassPath(Global));
}

bool TAppRegistration::RegisteredAny() const
{
    return Registered(false) || Registered(true);
}

bool TAppRegistration::RegisteredPartly(bool Global) const
{
    return QFileInfo::exists(StartMenuShortcutPath(GetAppName(), Global))
        || TQuickReg::KeyExists(RegistryClassPath(Global));
}

QString TCurrentAppRegistration::GetAppUserModelID() const
{
    const QString id = Platform::OwnAppUserModelID();
    // A program that has set no ID of its own is known by its executable's file name.
    return id.isEmpty() ? QFileInfo(GetAppExecutable()).fileName() : id;
}

void TCurrentAppRegistration::SetAppUserModelID(const QString& Value)
{
    // Goes to the platform instead of a field, matching the getter, which reads it back from
    // there.
    Platform::SetOwnAppUserModelID(Value);
}

QString TCurrentAppRegistration::GetAppExecutable() const
{
    return Platform::OwnExecutablePath();
}

QString StartMenuShortcutPath(const QString& Name, bool Global)
{
    // The machine's folder is used as it comes, while the user's is the Start Menu folder plus
    // "Programs/": a Start Menu at "/home/u/menu" gives "/home/u/menu/Programs/".
    const QString folder = Global
        ? WithTrailingSeparator(Platform::CommonProgramsFolder())
        : WithTrailingSeparator(ExpandPath(QStringLiteral("shell:Start Menu"))) + QLatin1String("Programs/");
    return folder + SanitizeFileName(Name) + Platform::ShortcutExtension();
}

bool CreateAppShortcut(const QString& ID, const QString& Executable, const QString& ShortcutPath,
                       const QString& Description, const QString& Arguments, const QString& IconFile,
                       std::int32_t IconIndex)
{
    Platform::TShortcut shortcut;
    shortcut.Arguments = Arguments;
    shortcut.Description = Description;
    shortcut.Target = Executable;
    shortcut.WorkingFolder = FolderOf(Executable);
    // Without an icon file the shortcut keeps its default icon fields, and IconIndex is ignored.
    if (!IconFile.isEmpty()) {
        shortcut.IconFile = IconFile;
        shortcut.IconIndex = IconIndex;
    }
    shortcut.AppUserModelID = ID;
    // The desktop makes no Start-menu "Programs" folders of its own: the first shortcut does.
    QDir().mkpath(QFileInfo(ShortcutPath).path());
    return Platform::SaveShortcut(ShortcutPath, shortcut);
}

} // namespace Qor
