/*
 * Cleans file names and splits icon locations by plain text work; ParseIconLocation also asks the
 * file system whether the whole location exists.
 */
#include "Qor.FileUtils.h"

#include <QFileInfo>

#include <optional>

namespace Qor {

namespace {

/// A decimal integer with an optional sign, nothing else; nothing when out of 32-bit range.
std::optional<std::int32_t> ParseDecimal(const QString& text)
{
    const qsizetype digitsStart = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // Empty text or a lone sign has no digits and is no number.
    if (text.size() == digitsStart)
        return std::nullopt;
    for (qsizetype i = digitsStart; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const std::int32_t value = text.toInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

QString SanitizeFileName(const QString& Name)
{
    static const QString forbidden = QStringLiteral("/|<>\\?\":*") + QChar(u'\0');
    QString result = Name;
    for (QChar& c : result)
        if (forbidden.contains(c))
            c = u'_';
    return result;
}

void ParseIconLocation(const QString& Location, QString& FileName, std::int16_t& Index)
{
    // These defaults stand on every early return below.
    FileName = Location;
    Index = 0;
    if (QFileInfo::exists(Location))
        return;
    const qsizetype nameStart = Location.lastIndexOf(u'/') + 1;
    const qsizetype comma = Location.lastIndexOf(u',');
    // A comma in a folder name, as in "/a,1/b", does not start an index; a missing comma gives -1
    // and also ends here.
    if (comma < nameStart)
        return;
    const std::optional<std::int32_t> number = ParseDecimal(Location.sliced(comma + 1).remove(u' '));
    if (!number)
        return;
    // Larger numbers wrap: 70000 becomes 4464.
    Index = static_cast<std::int16_t>(*number);
    FileName = Location.left(comma);
}

} // namespace Qor
