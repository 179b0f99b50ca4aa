/*
 * Pins down the exact text that counts, durations, percentages, points and dates are shown as. The
 * functions are called directly with fixed values, and those that depend on a language get their
 * locale as an argument, so the machine's own settings play no part.
 */
#include "ValueFormats.h"

#include <gtest/gtest.h>

namespace Parlix {
namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);

// A count is cut to its low 32 bits and read as signed: 2^32 + 5 shows as 5, and 2^31 turns
// negative.
TEST(ValueFormats, CountsUseTheLowWordAndTheLocaleSeparator)
{
    struct Case {
        std::int64_t value;
        const char* text;
    } const cases[] = {
        {0, "0"}, {12345, "12,345"}, {-1234, "-1,234"}, {(std::int64_t{1} << 32) + 5, "5"}, {std::int64_t{1} << 31, "-2,147,483,648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCount(c.value, English), QString::fromLatin1(c.text));
    EXPECT_EQ(FormatCount(1234567, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1.234.567"));
}

TEST(ValueFormats, DurationsShowHoursOnlyWhenThereAreAny)
{
    // 3599 is the last value without hours, and 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not roll
    // over into days, so 360000 seconds show as 100 hours.
    struct Case {
        std::uint32_t seconds;
        const char* text;
    } const cases[] = {
        {0, "00:00"}, {45, "00:45"}, {90, "01:30"}, {3599, "59:59"}, {3725, "01:02:05"}, {360000, "100:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), QString::fromLatin1(c.text));
}

TEST(ValueFormats, PercentagesRoundHalfToEven)
{
    // 0.125F is exactly 12.5 percent and goes down to the even 12, while 0.135F goes up to 14.
    EXPECT_EQ(FormatPercentage(0.125F), QStringLiteral("12%"));
    EXPECT_EQ(FormatPercentage(0.135F), QStringLiteral("14%"));
    EXPECT_EQ(FormatPercentage(0.5F), QStringLiteral("50%"));
    EXPECT_EQ(FormatPercentage(0.50004F), QStringLiteral("50%"));
    EXPECT_EQ(FormatPercentage(1.0F), QStringLiteral("100%"));
    EXPECT_EQ(FocusPercent(0.125F), 12);
    // The other side's share is taken from the rounded number, so the two add up to 100.
    EXPECT_EQ(FormatPercent(100 - FocusPercent(0.125F)), QStringLiteral("88%"));
}

TEST(ValueFormats, PointsAndPeriod)
{
    // Points carry no thousands separator, unlike counts.
    EXPECT_EQ(FormatPoints(0), QStringLiteral("0 pts"));
    EXPECT_EQ(FormatPoints(1234567), QStringLiteral("1234567 pts"));
    double first = 0, last = 0;
    Platform::TryEncodeDate(2024, 2, 1, first);
    Platform::TryEncodeDate(2025, 12, 31, last);
    // The fraction is the time of day, here 18:00, and does not change the date shown.
    EXPECT_EQ(DateLabel(first + 0.75, English), QStringLiteral("1 Feb 2024"));
    EXPECT_EQ(FormatPeriod(first, last, English), QStringLiteral("From 1 Feb 2024 - 31 Dec 2025"));
    // Date 0 gets no special text: it is day zero of the count and shows as such.
    EXPECT_EQ(DateLabel(0, English), QStringLiteral("30 Dec 1899"));
}

} // namespace
} // namespace Parlix
