#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

/// The entry names of a zip archive, in the order of its central directory.
/// Raises with the zip reader's own error text when the archive cannot be read.
QStringList ListZipEntries(const QString& archive);

/// Extracts every entry of the archive into folder (created with missing parents), in the
/// order of the archive's directory, re-creating sub-folders. Every entry must land inside the
/// folder: absolute names, ".." components and link entries are refused before anything is
/// written for them. Raises "ZIP file does not exist." when the archive is missing, and the
/// zip reader's own error text when it cannot be read; entries extracted before a failure stay.
void ExtractZipArchive(const QString& archive, const QString& folder);

} // namespace Platform
