#include "IconFont.h"

#include <array>

namespace Platform {

namespace {

struct TIconMapping {
    char16_t CodePoint;
    char16_t Glyph;
};

// Icon-font code points the programs use, each with the installed glyph of the same meaning.
constexpr std::array<TIconMapping, 31> IconMappings{{
    {0xE9D2, 0xE6E1}, // growth graph -> show chart
    {0xE9E9, 0xEAF6}, // balance scale -> balance
    {0xE787, 0xE935}, // calendar -> calendar today
    {0xEA54, 0xE0B7}, // chat -> chat
    {0xE734, 0xE838}, // star -> star
    {0xE917, 0xE425}, // timer -> timer
    {0xE8F2, 0xE0BF}, // conversation -> forum
    {0xECCD, 0xE241}, // list -> bulleted list
    {0xE8BD, 0xE0C9}, // message -> message
    {0xE736, 0xE8D2}, // reading text -> subject lines
    {0xEE56, 0xEB94}, // distinct words -> letters
    {0xEDA7, 0xE262}, // characters -> text fields
    {0xE897, 0xE8FD}, // help -> question mark
    {0xE11D, 0xE8DC}, // encouragement -> thumb up
    {0xED59, 0xE7F2}, // smiley -> mood
    {0xE71B, 0xE157}, // link -> link
    {0xE8E5, 0xE226}, // attachment -> attach file
    {0xE003, 0xE835}, // check box outline -> blank check box
    {0xE005, 0xE834}, // checked box -> check box
    {0xE73B, 0xEB36}, // check box fill -> filled square of the same box
    {0xE73C, 0xE15B}, // indeterminate mark -> dash
    {0xE73E, 0xE5CA}, // check mark -> check
    {0xE915, 0xE061}, // radio bullet -> filled dot
    {0xE70D, 0xE5CF}, // chevron down -> expand more
    {0xE76C, 0xE5CC}, // chevron right -> chevron right
    {0xE8C8, 0xE14D}, // copy -> content copy
    {0xECE4, 0xE14B}, // blocked -> block
    {0xE107, 0xE872}, // delete -> delete
    {0xEA39, 0xE5C9}, // error badge -> cross in a filled circle
    {0xEA3A, 0xE836}, // circle ring -> empty radio circle
    {0xF259, 0xE5C3}, // running applications -> apps
}};

constexpr std::array<const char*, 2> IconFontNames{"Segoe Fluent Icons", "Segoe MDL2 Assets"};

} // namespace

bool IsIconFont(const QString& name)
{
    for (const char* iconFont : IconFontNames)
        if (name.compare(QLatin1String(iconFont), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<char16_t> IconGlyph(char16_t codePoint)
{
    for (const TIconMapping& mapping : IconMappings)
        if (mapping.CodePoint == codePoint)
            return mapping.Glyph;
    return std::nullopt;
}

QString MapIconText(const QString& text)
{
    QString mapped = text;
    for (QChar& c : mapped)
        if (const std::optional<char16_t> glyph = IconGlyph(c.unicode()))
            c = QChar(*glyph);
    return mapped;
}

} // namespace Platform
