#pragma once

#include "Text.h"

#include <QStringView>

#include <cstdint>

namespace Qor {

/// Number of occurrences of Sub in S, overlapping ones included ("aa" occurs three times in
/// "aaaa"). An empty Sub gives 0. With IgnoreCase both are lower-cased first.
inline std::int32_t CountOccurrences(QStringView Sub, QStringView S, bool IgnoreCase = false)
{
    if (Sub.isEmpty())
        return 0;
    if (IgnoreCase)
        return CountOccurrences(Platform::LowerCase(Sub), Platform::LowerCase(S));
    std::int32_t count = 0;
    for (qsizetype at = S.indexOf(Sub); at >= 0; at = S.indexOf(Sub, at + 1))
        ++count;
    return count;
}

} // namespace Qor
