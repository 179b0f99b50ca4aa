#pragma once

#include <QString>

#include <cstdint>

namespace Qor {

/// The program's arguments, numbered from 1 (0 is the program's own path and is not used here).
/// They come from Platform::ProgramArguments, which tests may set.
std::int32_t ParamCount();

/// Argument Index, with a leading "/" read as "-" (the other option prefix). An argument with
/// a further "/" is a path, not an option, and stays as it is. Empty when out of range.
QString GetParameter(std::int32_t Index);

/// Every argument through GetParameter, those with a blank between double quotes, joined by
/// one blank.
QString GetAllParameters();

/// The number of the first argument that is the option Name (lower case, without the hyphen):
/// one leading "-", the rest equal to Name after lower-casing A to Z. -1 when there is none.
std::int32_t FindParameter(const QString& Name);
bool HasParameter(const QString& Name);

} // namespace Qor
