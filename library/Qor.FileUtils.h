#pragma once

#include <QString>

#include <cstdint>

namespace Qor {

/// Name with each of / NUL | < > \ ? " : * replaced by an underscore.
QString SanitizeFileName(const QString& Name);

/// Splits an icon location "file,index" into the file and the icon index. A location that
/// names an existing file is that file with index 0; otherwise a number after the last comma
/// of the file-name part (blanks ignored) is the index, kept in 16 bits, and the text before
/// the comma the file. Without such a number the whole location is the file, index 0.
void ParseIconLocation(const QString& Location, QString& FileName, std::int16_t& Index);

} // namespace Qor
