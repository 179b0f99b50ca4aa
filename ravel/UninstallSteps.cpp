/*
 * Removes an installed application in numbered steps: shortcuts and app registration, then
 * folders, then the registry record. RunUninstallStep is the entry point for a step and turns a
 * raised failure into UninstallFailed, so a caller can go on to the next number. The steps only
 * read the install report; the outcome is kept in the two result flags of TMainUnit. Things that
 * are already gone count as removed, so an uninstall can be repeated.
 */
#include "UninstallSteps.h"

#include "FolderRemoval.h"
#include "MainUnit.h"

#include "Qor.Registry.h"
#include "Qor.Windows.h"
#include "Qor.WindowsRT.AppRegistration.h"

#include "DateTime.h"
#include "DesktopEntry.h"
#include "Exception.h"
#include "Processes.h"
#include "Registry.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace Ravel {

namespace {

/// Full access in the 64-bit view, so that a 32-bit build reaches the native keys.
constexpr std::uint32_t RecordAccess = Platform::KEY_ALL_ACCESS | Platform::KEY_WOW64_64KEY;

/// The shortcut of the application in Folder; nothing when the name cannot be a file name there.
std::optional<QString> ShortcutPath(Qor::TUserShellFolder Folder, const QString& AppName)
{
    // A separator in the name would make the path lead into another folder, so such a name has no
    // shortcut to delete.
    if (AppName.contains(u'/') || AppName.contains(QChar(u'\0')))
        return std::nullopt;
    const QString folder = Qor::GetUserShellFolder(Folder);
    return (folder.endsWith(u'/') ? folder : folder + u'/') + AppName + Platform::ShortcutExtension();
}

void DeleteShortcut(Qor::TUserShellFolder Folder, const QString& AppName)
{
    const std::optional<QString> path = ShortcutPath(Folder, AppName);
    // A shortcut the user has already deleted is no failure.
    if (!path || !QFileInfo(*path).isFile())
        return;
    QFile file(*path);
    // The raise ends step 1, so the removals that come after this one in RemoveShortcuts are not
    // tried.
    if (!file.remove())
        throw Platform::Exception(QStringLiteral("Cannot delete file \"%1\". %2").arg(*path, file.errorString()));
}

void UnregisterAppModel(const TAppInfo& Info)
{
    Qor::TAppRegistration registration;
    registration.SetAppUserModelID(Info.AppModelID);
    registration.SetAppName(Info.AppName);
    if (Info.UserInstall)
        registration.UnRegisterApp(false);
    else
        registration.UnRegisterAll();
}

bool FolderExists(const QString& path)
{
    // Lets RemoveFolders pass over a missing folder, for which DeleteFolder would raise. A link to
    // a folder counts as existing and is left to DeleteFolder to judge.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

/// The key names of a record path, without the empty ones that separators around them leave.
QStringList KeyNames(const QString& Record)
{
    // For example, "\Software\\App\" gives Software and App.
    return Record.split(u'\\', Qt::SkipEmptyParts);
}

/// Keys that hold every application's keys, below a hive and below its 32-bit view key.
const QStringList SharedKeys = {
    QStringLiteral("Software"),
    QStringLiteral("Software\\Classes"),
    QStringLiteral("Software\\Microsoft"),
    QStringLiteral("Software\\Microsoft\\Windows"),
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion"),
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
    QStringLiteral("Software\\Policies"),
    QStringLiteral("Software\\WOW6432Node"),
    QStringLiteral("Software\\WOW6432Node\\Classes"),
    QStringLiteral("Software\\WOW6432Node\\Microsoft"),
    QStringLiteral("Software\\WOW6432Node\\Microsoft\\Windows"),
    QStringLiteral("Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion"),
    QStringLiteral("Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
    QStringLiteral("Software\\WOW6432Node\\Policies"),
};

bool IsSharedKey(const QStringList& names)
{
    // Only the whole path counts: "software\" is shared, while "Software\App" is not in the list
    // and may be deleted. Case is ignored, as registry key names ignore it.
    return SharedKeys.contains(names.join(u'\\'), Qt::CaseInsensitive);
}

} // namespace

void RunUninstallStep(TMainUnit& Unit, std::int32_t Step)
{
    try {
        switch (Step) {
        case 1:
            RemoveShortcuts(Unit);
            break;
        case 2:
            RemoveFolders(Unit);
            break;
        case 3:
            RemoveRegistryRecord(Unit);
            break;
        default:
            // An unknown number leaves both result flags untouched.
            return;
        }
    } catch (const std::exception&) {
        // The failure's text is not shown: the result page and the exit code tell it.
        Unit.UninstallFailed = true;
    }
    // Success is decided at the last step alone and needs every earlier failure to have been
    // recorded, so the steps must run in ascending order on the same Unit.
    if (Step == UninstallStepCount && !Unit.UninstallFailed)
        Unit.UninstallSucceeded = true;
}

void RemoveShortcuts(const TMainUnit& Unit)
{
    const TAppInfo& info = Unit.AppInfo;
    if (info.CreateStartMenu)
        DeleteShortcut(Qor::TUserShellFolder::Programs, info.AppName);
    if (info.CreateDesktop)
        DeleteShortcut(Qor::TUserShellFolder::Desktop, info.AppName);
    if (!info.AppModelID.isEmpty() && info.AppModelUninstallUnregister)
        UnregisterAppModel(info);
}

void RemoveFolders(const TMainUnit& Unit)
{
    const TAppInfo& info = Unit.AppInfo;
    // A refused install folder raises here, and the data folder then stays too. Single entries
    // that cannot be deleted raise nothing, so the step goes on.
    if (FolderExists(info.InstallPath))
        DeleteFolder(info.InstallPath);
    if (info.RemoveProgramData && FolderExists(info.AppDataPath))
        DeleteFolder(info.AppDataPath);
}

void RemoveRegistryRecord(const TMainUnit& Unit)
{
    const TAppInfo& info = Unit.AppInfo;
    const QStringList names = KeyNames(info.RegistryRecord);
    // A record that is empty or made of separators alone names no key, and the step ends without a
    // failure.
    if (names.isEmpty())
        return;
    if (IsSharedKey(names)) {
        const QString reason =
            QStringLiteral("The registry record \"%1\" holds other applications' keys and is left in place.")
                .arg(info.RegistryRecord);
        // Written out here because RunUninstallStep drops the text of what is raised; the raise
        // itself marks the uninstall as failed.
        Platform::WriteStandardErrorLine(QStringLiteral("<!> ") + reason);
        throw Platform::Exception(reason);
    }
    Platform::TRegistry registry(RecordAccess);
    registry.SetRootKey(Qor::TWinRegistry::StringToHive(info.RegistryHIVE, Platform::HKEY_CURRENT_USER));
    if (!registry.KeyExists(info.RegistryRecord))
        return;
    try {
        registry.DeleteKey(info.RegistryRecord);
    } catch (const Platform::Exception&) {
        // A record that cannot be deleted leaves the uninstall successful.
    }
}

std::int32_t UninstallTickProgress(std::int32_t StepCount)
{
    // The division is done in double, since whole numbers would give 0 until the last step. With
    // three steps, the counts 1, 2 and 3 give 33, 67 and 100.
    return static_cast<std::int32_t>(Platform::Round(StepCount / double(UninstallStepCount) * 100));
}

bool CountUninstallTick(TMainUnit& Unit)
{
    // Counted before the test, so StepCount already names the step of this tick. With three steps,
    // ticks 1 to 3 return false and tick 4 returns true; after a failure the next tick returns
    // true at once.
    ++Unit.StepCount;
    return Unit.StepCount > UninstallStepCount || Unit.UninstallFailed;
}

} // namespace Ravel
