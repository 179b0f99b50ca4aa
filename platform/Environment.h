#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace Platform {

/// Whether this build runs on Windows; the branches that only Windows has are skipped otherwise.
constexpr bool IsWindows()
{
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

/// The value of an environment name, empty when unset. The Windows names that programs ask
/// for (LOCALAPPDATA, APPDATA, USERPROFILE, TEMP, TMP, in any case) fall back to their
/// counterparts here when the environment does not hold them.
QString EnvironmentValue(const QString& name);

QString HomeFolder();        ///< $HOME
QString DataHomeFolder();    ///< $XDG_DATA_HOME or ~/.local/share
QString ConfigHomeFolder();  ///< $XDG_CONFIG_HOME or ~/.config
QString CacheHomeFolder();   ///< $XDG_CACHE_HOME or ~/.cache
QString TemporaryFolder();   ///< $TMPDIR or /tmp
/// $XDG_DATA_DIRS, or /usr/local/share and /usr/share, in order of preference.
std::vector<QString> SystemDataFolders();

/// The XDG user folders that have a user shell folder counterpart.
enum class TUserDirectory : std::uint8_t { Desktop, Documents, Downloads, Music, Pictures, Videos };

/// The folder named in $XDG_CONFIG_HOME/user-dirs.dirs, or the usual folder under the home
/// folder ("Desktop", "Documents", ...) when the file or the entry is missing.
QString UserDirectory(TUserDirectory directory);

/// The home, XDG base, applications, autostart and XDG user folders of the users who started
/// this run through an elevation (PKEXEC_UID, SUDO_UID), read from the password database and
/// their user-dirs.dirs; their base folders are the defaults below their home. Empty when no
/// such user is named.
std::vector<QString> ElevatingUserFolders();

/// The program's command line, argument 0 first. Read from the running process unless a
/// program or a test has set it.
const std::vector<QString>& ProgramArguments();
void SetProgramArguments(std::vector<QString> arguments);

} // namespace Platform
