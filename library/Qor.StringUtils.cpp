#include "Qor.StringUtils.h"

#include <algorithm>

namespace Qor {

namespace {

/// The 0-based start and length of positions From..To (1-based, both included) inside a text
/// of the given size; the length is 0 when nothing of the range lies inside.
std::pair<qsizetype, qsizetype> ClampedRange(qsizetype size, std::int64_t From, std::int64_t To)
{
    const std::int64_t first = std::max<std::int64_t>(From, 1);
    const std::int64_t last = std::min<std::int64_t>(To, size);
    if (last < first)
        return {0, 0};
    return {static_cast<qsizetype>(first - 1), static_cast<qsizetype>(last - first + 1)};
}

} // namespace

QString BoolToText(bool Value)
{
    return Value ? QStringLiteral("true") : QStringLiteral("false");
}

QString VersionToText(const TVersionRec& Version, QChar Separator, bool IncludeBuild)
{
    QString text = QString::number(Version.Major) + Separator + QString::number(Version.Minor) + Separator
        + QString::number(Version.Maintenance);
    if (IncludeBuild)
        text += Separator + QString::number(Version.Build);
    return text;
}

QString VersionToString(const TVersionRec& Version)
{
    return VersionToText(Version, u'.', false);
}

void SplitText(const QString& Text, const QString& Separator, std::vector<QString>& Parts)
{
    Parts.clear();
    if (Text.isEmpty())
        return;
    qsizetype start = 0;
    // An empty separator occurs nowhere: the text is one part.
    qsizetype found = Separator.isEmpty() ? -1 : Text.indexOf(Separator, start);
    while (found >= 0) {
        Parts.push_back(Text.sliced(start, found - start));
        start = found + Separator.size();
        found = Text.indexOf(Separator, start);
    }
    Parts.push_back(Text.sliced(start));
}

QString TextRange(const QString& Text, std::int32_t From, std::int32_t To, bool Exclusive)
{
    const std::int64_t first = Exclusive ? std::int64_t(From) + 1 : From;
    const std::int64_t last = Exclusive ? std::int64_t(To) - 1 : To;
    const auto [start, length] = ClampedRange(Text.size(), first, last);
    return Text.sliced(start, length);
}

QString RemoveRange(const QString& Text, std::int32_t From, std::int32_t To)
{
    const auto [start, length] = ClampedRange(Text.size(), From, To);
    QString result = Text;
    return result.remove(start, length);
}

} // namespace Qor
