/*
 * Converts between calendar parts and a day count held in a double. Encoding turns a date into
 * whole days and a time into a fraction of a day, and the caller adds the two. Decoding first
 * rounds the double to whole milliseconds and then works with integers alone, so that date, hour
 * and weekday agree on the same instant even just before midnight.
 */
#include "DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace Platform {

namespace {

constexpr std::chrono::sys_days DateEpoch = std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

struct TTimeStamp {
    std::int64_t Day;       // days since the epoch
    std::int64_t TimeOfDay; // milliseconds since midnight
};

// The division truncates toward zero and the time is taken from the absolute value, so the
// fraction counts forward from midnight for negative values too: -1.25 gives day -1 and 21,600,000
// ms, which is 06:00 on 1899-12-29.
TTimeStamp ToTimeStamp(TDateTime value)
{
    const std::int64_t ms = ToMilliseconds(value);
    return {ms / MSecsPerDay, std::llabs(ms) % MSecsPerDay};
}

} // namespace

std::int64_t Round(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

std::int64_t ToMilliseconds(TDateTime value)
{
    return Round(value * static_cast<double>(MSecsPerDay));
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999)
        return false;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The signs are tested on the original integers, as the casts above turn negative numbers into
    // large unsigned ones. ok() knows month lengths and leap years: 2023-02-29 is refused,
    // 2024-02-29 accepted.
    if (month < 1 || day < 1 || !date.ok())
        return false;
    result = static_cast<TDateTime>((std::chrono::sys_days{date} - DateEpoch).count());
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        return false;
    // 18:00 gives 64,800,000 ms, a fraction of 0.75.
    const std::int64_t ms = hour * 3'600'000LL + minute * 60'000LL + second * 1'000LL + millisecond;
    result = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateParts DecodeDateTime(TDateTime value)
{
    const TTimeStamp stamp = ToTimeStamp(value);
    const std::chrono::year_month_day date{DateEpoch + std::chrono::days{stamp.Day}};
    TDateParts parts;
    parts.Year = static_cast<int>(date.year());
    parts.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    parts.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.Hour = static_cast<int>(stamp.TimeOfDay / 3'600'000);
    parts.Minute = static_cast<int>(stamp.TimeOfDay / 60'000 % 60);
    parts.Second = static_cast<int>(stamp.TimeOfDay / 1'000 % 60);
    parts.Millisecond = static_cast<int>(stamp.TimeOfDay % 1'000);
    return parts;
}

int DayOfWeekIndex(TDateTime value)
{
    // Day 0 (1899-12-30) was a Saturday, index 5.
    const std::int64_t index = (ToTimeStamp(value).Day + 5) % 7;
    // The remainder of a negative day can be negative: day -6 gives -1, which becomes 6, a Sunday.
    return static_cast<int>(index < 0 ? index + 7 : index);
}

int HourOf(TDateTime value)
{
    return static_cast<int>(ToTimeStamp(value).TimeOfDay / 3'600'000);
}

int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

} // namespace Platform
