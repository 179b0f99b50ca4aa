/*
 * Checks the date arithmetic that the rest builds on: a date is a double counting days from
 * 1899-12-30, with the time as its fraction. Calendar dates are encoded and decoded again, values
 * out of range are refused, and weekday and hour are read from numbers close to midnight. Rounding
 * is tested on its own.
 */
#include "DateTime.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

// Halves go to the even side for negative values too: -1.5 becomes -2 and -0.5 becomes 0.
TEST(Round, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double value;
        std::int64_t rounded;
    } const cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {262.5, 262}, {12.5, 12}, {0.49999, 0}, {2.51, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
}

TEST(DateTime, EncodesAndDecodesCalendarDates)
{
    // 2024-02-29 is 31 + 28 = 59 days after 2024-01-01, so 45292 + 59 = 45351. Dates before day
    // zero are negative.
    struct Case {
        int year, month, day;
        double number;
    } const cases[] = {{1899, 12, 30, 0}, {1900, 1, 1, 2}, {2024, 1, 1, 45292}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}};
    for (const Case& c : cases) {
        // None of the expected numbers is -1, so the row for day zero cannot pass on a value that
        // was never written.
        double value = -1;
        ASSERT_TRUE(TryEncodeDate(c.year, c.month, c.day, value));
        EXPECT_EQ(value, c.number);
        const TDateParts parts = DecodeDateTime(value);
        EXPECT_EQ(parts.Year, c.year);
        EXPECT_EQ(parts.Month, c.month);
        EXPECT_EQ(parts.Day, c.day);
    }
    double unused = 0;
    // Years run from 1 to 9999. The first element names the tuple type, and the bare braces after
    // it take that type over.
    for (const auto& [y, m, d] : {std::tuple{2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31}, {0, 1, 1}, {10000, 1, 1}})
        EXPECT_FALSE(TryEncodeDate(y, m, d, unused)) << y << "-" << m << "-" << d;
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, unused));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, unused));
}

TEST(DateTime, WeekdayAndHourComeFromTheMillisecondCount)
{
    double monday = 0;
    TryEncodeDate(2024, 1, 1, monday);
    EXPECT_EQ(DayOfWeekIndex(monday), 0);
    EXPECT_EQ(DayOfWeekIndex(monday + 6.5), 6);
    EXPECT_EQ(DayOfWeekIndex(0), 5); // 1899-12-30 was a Saturday
    EXPECT_EQ(HourOf(monday + 0.75), 18);
    // Half a millisecond before midnight rounds up into the next day.
    const double almostTuesday = monday + 1 - 0.4 / MSecsPerDay;
    // Weekday and hour have to move together: an hour of 0 still paired with Monday would be a
    // whole day off.
    EXPECT_EQ(DayOfWeekIndex(almostTuesday), 1);
    EXPECT_EQ(HourOf(almostTuesday), 0);
    const TDateParts parts = DecodeDateTime(monday + (13 * 3600 + 14 * 60 + 15) / 86400.0 + 0.123 / 86400);
    EXPECT_EQ(parts.Hour, 13);
    EXPECT_EQ(parts.Minute, 14);
    EXPECT_EQ(parts.Second, 15);
    EXPECT_EQ(parts.Millisecond, 123);
}

} // namespace
} // namespace Platform
