#pragma once

#include <cstdint>

namespace Platform {

/// Days since 1899-12-30 00:00, local wall-clock time; the fraction is the time of day.
using TDateTime = double;

constexpr std::int64_t MSecsPerDay = 86'400'000;

/// Day number of a calendar date (years 1 to 9999); false when the date does not exist.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
/// Fraction of a day for a time of day; false when a part is out of range.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);

struct TDateParts {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
/// Splits a date-time into its parts after rounding it to whole milliseconds,
/// as the class library does (so 23:59:59.9996 is the next day's midnight).
TDateParts DecodeDateTime(TDateTime value);

/// 0 for Monday up to 6 for Sunday.
int DayOfWeekIndex(TDateTime value);
int HourOf(TDateTime value);
int CurrentYear();

/// Whole milliseconds of a date-time, rounded to the nearest (halves to even).
std::int64_t ToMilliseconds(TDateTime value);

/// Nearest integer, halves to the even neighbour.
std::int64_t Round(double value);

} // namespace Platform
