#pragma once

#include "DateTime.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace Parlix {

/// A count: the value's low 32 bits as a signed integer, with the locale's thousands separator.
QString FormatCount(std::int64_t value, const QLocale& locale = QLocale::system());
/// A whole percentage: "12%".
QString FormatPercent(std::int64_t percent);
/// A fraction 0..1 as a percentage, rounded half to even: 0.125 gives "12%".
QString FormatPercentage(float fraction);
/// Whole seconds as "mm:ss", or "hh:mm:ss" from one hour on; hours are not wrapped.
QString FormatDuration(std::uint32_t seconds);
/// Points: "123 pts".
QString FormatPoints(std::int64_t points);
/// A date as "d mmm yyyy" with the locale's short month name: "1 Feb 2024".
QString DateLabel(Platform::TDateTime date, const QLocale& locale = QLocale::system());
/// "From <first> - <last>".
QString FormatPeriod(Platform::TDateTime first, Platform::TDateTime last, const QLocale& locale = QLocale::system());
/// The share of Me in percent for a chat focus, rounded half to even.
std::int64_t FocusPercent(float chatFocus);

} // namespace Parlix
