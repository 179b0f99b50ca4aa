/*
 * Gives the library its desktop services: running processes, program start, path expansion, shell
 * folders, icons and theme settings. The functions keep no state between calls; they call the
 * Platform layer or read through TWinRegistry. The longest chain is the one for folders:
 * GetUserShellFolder reads a registry value and hands it to ExpandPath, which resolves shell names
 * first and environment names second, so a %NAME% inside a shell folder's value is still expanded.
 */
#include "Qor.Windows.h"

#include "Qor.FileUtils.h"
#include "Qor.Registry.h"

#include "Environment.h"
#include "Processes.h"
#include "ProgramStart.h"
#include "ShellFolders.h"
#include "Text.h"

#include <QFileInfo>

namespace Qor {

namespace {

// Carries no hive, unlike the keys below, because ExpandShellNames puts the machine's and then the
// user's hive in front of it.
const QString ShellFoldersPath = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\");
const QString UserShellFoldersKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");
const QString PersonalizeKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize\\");
const QString HighContrastKey = QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Accessibility\\HighContrast");
constexpr int HighContrastOnFlag = 0x1;

const QString ShellMarker = QStringLiteral("shell:");

// Tries each value name of the key as a token. With a value Desktop holding "/home/u/Desktop", the
// path "shell:desktop/a.txt" becomes "/home/u/Desktop/a.txt"; a key without values gives Path back
// unchanged.
QString ReplaceShellNamesOfKey(QString Path, const QString& KeyLocation)
{
    TWinRegistry registry;
    for (const QString& name : registry.GetValueNames(KeyLocation)) {
        const QString token = ShellMarker + Platform::LowerCase(name);
        if (Platform::LowerCase(Path).contains(token))
            Path.replace(token, registry.GetStringValue(KeyLocation, name), Qt::CaseInsensitive);
    }
    return Path;
}

} // namespace

void TProcess::CloseProcess() const
{
    Platform::RequestProcessEnd(PID);
}

void TProcess::KillProcess() const
{
    Platform::ForceProcessEnd(PID);
}

std::unique_ptr<Platform::TIcon> TProcess::GetIcon() const
{
    return Platform::LoadFileIcon(FileName);
}

void GetProcesses(std::vector<TProcess>& List)
{
    List.clear();
    for (Platform::TProcessEntry& entry : Platform::RunningProcesses()) {
        TProcess process;
        // The strings are moved out of the entry, which is not used again after this pass of the
        // loop.
        process.Module = std::move(entry.Module);
        process.FileName = std::move(entry.FileName);
        process.Command = std::move(entry.Command);
        process.PID = entry.PID;
        process.ParentPID = entry.ParentPID;
        process.Threads = entry.Threads;
        process.Priority = entry.Priority;
        process.Flags = entry.Flags;
        List.push_back(std::move(process));
    }
}

bool IsUserAdmin()
{
    return Platform::IsAdministrator();
}

void ShellRun(const QString& FileName, [[maybe_unused]] bool Show, const QString& Params, bool Admin,
              const QString& Directory)
{
    Platform::StartProgram(FileName, Platform::SplitCommandLine(Params), Directory, Admin);
}

QString ExpandPath(const QString& Path)
{
    return ExpandEnvironmentNames(ExpandShellNames(Path));
}

QString ExpandShellNames(const QString& Path)
{
    if (!Path.contains(ShellMarker))
        return Path;
    // Comes before both lookups, since they resolve only names the keys already hold.
    Platform::SeedUserShellFolders();
    // The machine's folders come first: a name in both keys resolves to the machine's.
    const QString machine = ReplaceShellNamesOfKey(Path, QLatin1String("HKEY_LOCAL_MACHINE\\") + ShellFoldersPath);
    return ReplaceShellNamesOfKey(machine, QLatin1String("HKEY_CURRENT_USER\\") + ShellFoldersPath);
}

QString ExpandEnvironmentNames(const QString& Path)
{
    QString result = Path;
    // Pairs are searched in the unchanged Path while replacements go into result, so offsets stay
    // valid and "%" signs inside an inserted value never open a pair.
    qsizetype offset = 0;
    for (;;) {
        const qsizetype open = Path.indexOf(u'%', offset);
        const qsizetype close = open < 0 ? -1 : Path.indexOf(u'%', open + 1);
        if (close < 0)
            return result;
        const QString value = Platform::EnvironmentValue(Path.sliced(open + 1, close - open - 1));
        if (!value.isEmpty()) {
            const QString token = Path.sliced(open, close - open + 1);
            const qsizetype at = result.indexOf(token, 0, Qt::CaseInsensitive);
            if (at >= 0)
                result.replace(at, token.size(), value);
        }
        // The closing sign may open the next pair. In "%A%B%" with A set to "x", the first pass
        // leaves "xB%"; the second looks for "%B%", no longer finds it in result and changes
        // nothing.
        offset = close;
    }
}

QString GetUserShellFolder(TUserShellFolder Kind)
{
    if (Kind == TUserShellFolder::Profile)
        return ExpandPath(QStringLiteral("%USERPROFILE%"));
    Platform::SeedUserShellFolders();
    TWinRegistry registry;
    // The enum's numeric value selects the value name, so reordering TUserShellFolder would make
    // kinds read the wrong folders.
    const QString value =
        registry.GetStringValue(UserShellFoldersKey, Platform::UserShellFolderValueName(static_cast<int>(Kind)));
    return ExpandPath(value);
}

bool LoadIconFromLocation(const QString& Location, std::unique_ptr<Platform::TIcon>& Icon)
{
    QString fileName;
    std::int16_t index = 0;
    ParseIconLocation(Location, fileName, index);
    if (!QFileInfo::exists(fileName))
        return false;
    // Replaces the caller's icon even when loading yields none, whereas a missing file leaves it
    // untouched.
    Icon = Platform::LoadFileIcon(fileName);
    return Icon != nullptr;
}

bool QueryPersonalizeValue(const QString& Name, bool& Differs)
{
    TWinRegistry registry;
    if (!registry.GetValueExists(PersonalizeKey, Name)) {
        Differs = true;
        return false;
    }
    Differs = registry.GetIntValue(PersonalizeKey, Name) != 1;
    return true;
}

bool AppsUseDarkMode()
{
    bool differs = true;
    // The result can be ignored because Differs is set on both paths; a missing value therefore
    // counts as dark.
    QueryPersonalizeValue(QStringLiteral("AppsUseLightTheme"), differs);
    return differs;
}

bool IsHighContrast()
{
    TWinRegistry registry;
    // Text that is not a number converts to 0 and so reads as off. Only the lowest bit decides:
    // "127" is on, "126" is off.
    return (registry.GetValueAsString(HighContrastKey, QStringLiteral("Flags")).toInt() & HighContrastOnFlag) != 0;
}

void InitDarkMode()
{
    // The per-program opt-in exists only in the Windows theme library; elsewhere every program
    // follows the desktop's colour scheme, so start-up has nothing to switch on.
}

} // namespace Qor
