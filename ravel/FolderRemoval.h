#pragma once

#include <QString>

#include <optional>

namespace Ravel {

/// Why Path must not be deleted as an application's folder: not a folder, too long, holding a
/// character no path may hold, relative, a protected folder (see FolderRemoval.cpp's table) or
/// a folder above one, or a symbolic link. Nothing when it may be deleted. A folder is compared
/// as written and with its links resolved; a symbolic link only as written, since only the
/// link itself is ever removed.
std::optional<QString> FolderRejection(const QString& Path);

/// Deletes a folder depth first: each entry is made writable for its owner where possible and
/// deleted; a symbolic link is deleted itself, never followed; entries that cannot be deleted
/// stay and the walk goes on. Raises with FolderRejection's reason before deleting anything,
/// except that a Path that is itself a symbolic link (and no protected folder) is removed as a
/// link before the raise: what it points to is not the application's own and stays.
void DeleteFolder(const QString& Path);

} // namespace Ravel
