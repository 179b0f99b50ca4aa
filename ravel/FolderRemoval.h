#pragma once

#include <QString>

#include <optional>

namespace Ravel {

/// Why Path must not be deleted as an application's folder: not a folder, too long, holding a
/// character no path may hold, relative, the file-system root, the home folder or a folder
/// above it, one of the user's shell and XDG base folders, or the temporary folder itself.
/// Nothing when it may be deleted. Symbolic links are followed for the comparison.
std::optional<QString> FolderRejection(const QString& Path);

/// Deletes a folder depth first: each entry is made writable for its owner where possible and
/// deleted; a symbolic link is deleted itself, never followed; entries that cannot be deleted
/// stay and the walk goes on. Raises with FolderRejection's reason before deleting anything.
void DeleteFolder(const QString& Path);

} // namespace Ravel
