#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace Qor {

/// A four-part version number.
struct TVersionRec {
    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
    std::uint32_t Maintenance = 0;
    std::uint32_t Build = 0;
};

QString BoolToText(bool Value); ///< "true" or "false"

/// Major, minor and maintenance in decimal joined by Separator; with IncludeBuild also the build.
QString VersionToText(const TVersionRec& Version, QChar Separator, bool IncludeBuild);
/// "major.minor.maintenance".
QString VersionToString(const TVersionRec& Version);

/// Splits Text at every occurrence of Separator (with case). An empty text gives no parts; a
/// separator at the end gives a last, empty part.
void SplitText(const QString& Text, const QString& Separator, std::vector<QString>& Parts);

/// The characters from position From to To (1-based, both included); with Exclusive only
/// those strictly between them. A start before 1 is taken as 1.
QString TextRange(const QString& Text, std::int32_t From, std::int32_t To, bool Exclusive);

/// Text without the characters from position From to To (1-based, both included).
QString RemoveRange(const QString& Text, std::int32_t From, std::int32_t To);

} // namespace Qor
