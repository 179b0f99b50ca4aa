#pragma once

#include <QString>

#include <optional>

namespace Platform {

/// The installed icon font that stands for the original platform's icon fonts.
inline constexpr const char* IconFontFamily = "Material Icons";

/// True for the names of the original platform's icon fonts.
bool IsIconFont(const QString& name);

/// The installed font's glyph that means what an icon-font code point means, if the table has one.
std::optional<char16_t> IconGlyph(char16_t codePoint);

/// Text written in an icon font, with each code point the table knows replaced by its installed glyph.
QString MapIconText(const QString& text);

} // namespace Platform
