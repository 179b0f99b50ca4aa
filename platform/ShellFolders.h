#pragma once

#include <QString>

namespace Platform {

constexpr int UserShellFolderKindCount = 14;

/// The value that names user shell folder kind 1..13 under the "User Shell Folders" and
/// "Shell Folders" keys; empty for kind 0 (the profile folder has no value) and unknown kinds.
QString UserShellFolderValueName(int kind);

/// The folder that stands for user shell folder kind 0..13 here: the home folder, the XDG base
/// and user folders, the applications folder as the Start menu with its "Programs" sub-folder
/// (launchers in sub-folders are found by the desktop), autostart as Startup. Empty for
/// unknown kinds.
QString UserShellFolderPath(int kind);

/// The machine-wide Start-menu programs folder: "applications/Programs" in the first system
/// data folder (/usr/local/share unless $XDG_DATA_DIRS says otherwise).
QString CommonProgramsFolder();

/// The per-user cache of application icons shown by notifications and launchers.
QString NotificationIconCacheFolder();

/// Fills the current user's "User Shell Folders" key (expandable, relative to %USERPROFILE%
/// where the folder lies in the home folder) and "Shell Folders" key (plain paths) with the
/// folders of kinds 1..13 wherever a value is missing, so that registry reads of these keys
/// find this system's folders. Values already there are kept. False when the store cannot be
/// written.
bool SeedUserShellFolders();

} // namespace Platform
