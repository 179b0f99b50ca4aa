#pragma once

#include "Icon.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Qor {

/// One running process.
struct TProcess {
    QString Module;   ///< executable file name, without folder
    QString FileName; ///< full path of the executable; empty when the process cannot be inspected
    QString Command;  ///< command line; empty when it cannot be read
    std::int32_t PID = 0;
    std::int32_t ParentPID = 0;
    std::int32_t Modules = 0; ///< no module numbering here: always 0
    std::int32_t Threads = 0;
    std::int32_t Priority = 0;
    std::int32_t Flags = 0;

    /// Asks the process to end; does not wait and reports nothing.
    void CloseProcess() const;
    /// Ends the process at once; does not wait and reports nothing.
    void KillProcess() const;
    /// The icon of FileName; none when that file does not exist or has no icon.
    std::unique_ptr<Platform::TIcon> GetIcon() const;
};

/// The user shell folder kinds; each reads its value under the current user's
/// "User Shell Folders" key, except Profile.
enum class TUserShellFolder : std::uint8_t {
    Profile, AppData, LocalAppData, Documents, Pictures, Desktop, Music, Videos,
    NetHood, Recent, StartMenu, Startup, Downloads, Programs,
};

/// Empties List and fills it with one entry per running process.
void GetProcesses(std::vector<TProcess>& List);

bool IsUserAdmin();

/// Starts FileName, elevated when Admin, with Params split into its arguments and Directory
/// as working folder (empty: the current one). No shell is involved. Whether a window shows is
/// the started program's own choice here, so Show has no effect. Does not wait, reports nothing.
void ShellRun(const QString& FileName, bool Show, const QString& Params, bool Admin, const QString& Directory);

/// ExpandShellNames, then ExpandEnvironmentNames.
QString ExpandPath(const QString& Path);
/// Replaces "shell:" followed by a value name of the machine's, then the user's "Shell Folders"
/// key (ignoring case) by that value. A path without "shell:" (with this case) stays as it is.
QString ExpandShellNames(const QString& Path);
/// Replaces each %NAME% whose variable is set and not empty; every pair of consecutive "%"
/// signs is tried. Other text stays as it is.
QString ExpandEnvironmentNames(const QString& Path);

/// The folder of a user shell folder kind, environment names expanded; empty when its value
/// is missing.
QString GetUserShellFolder(TUserShellFolder Kind);

/// Loads the icon of the file named by an icon location ("file" or "file,index"). Files here
/// carry no numbered icons, so the index selects nothing. False when the file does not exist
/// or has no icon.
bool LoadIconFromLocation(const QString& Location, std::unique_ptr<Platform::TIcon>& Icon);

/// Reads value Name of the user's "Themes\Personalize" key: true when it exists, Differs telling
/// whether it is not 1; otherwise false with Differs true.
bool QueryPersonalizeValue(const QString& Name, bool& Differs);
/// Apps use the dark theme: "AppsUseLightTheme" is not 1 or missing.
bool AppsUseDarkMode();
/// The high-contrast setting ("Flags" of the user's "Accessibility\HighContrast" key) is on.
bool IsHighContrast();
/// The start-up dark-mode opt-in.
void InitDarkMode();

} // namespace Qor
