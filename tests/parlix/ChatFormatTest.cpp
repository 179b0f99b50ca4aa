/*
 * Tests the reading of chat time stamps under a given format and the inference of that format from
 * the chat's lines. Expected times are built with At and formats with Format, then compared with
 * what ReadFormatDateTime returns. The inference tests feed short chats in which lines disagree or
 * leave the order open, and check which reading wins.
 */
#include "ChatFormat.h"

#include <gtest/gtest.h>

namespace Parlix {
namespace {

// A fixed year, handed to each call that needs the current one, keeps the results independent of
// the day the tests run.
constexpr int ThisYear = 2025;

// Adds the date and time parts into one number. The encoders' results are checked, so a mistyped
// expected date fails instead of passing unnoticed.
double At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    double date = 0, time = 0;
    EXPECT_TRUE(Platform::TryEncodeDate(year, month, day, date));
    EXPECT_TRUE(Platform::TryEncodeTime(hour, minute, second, ms, time));
    return date + time;
}

TChatFormat Format(TDateOrder order, char16_t separator)
{
    TChatFormat format;
    // Format sets the order and separator explicitly; InferChatFormat leaves Original true when it
    // finds no header line.
    format.Original = false;
    format.Order = order;
    format.DateSeparator = separator;
    return format;
}

TEST(ReadFormatDateTime, ReadsTheMarkersAndClocksOfManyLanguages)
{
    // Three outcomes are told apart: a time, 0 for text of the right shape that names no real date
    // or hour, and no value for text of another shape. So "31/02/2023, 10:15" gives 0. 12:05 AM
    // becomes 0:05, and the fraction .1234 is cut to 123 milliseconds.
    const TChatFormat dayFirst = Format(TDateOrder::DayMonthYear, u'/');
    struct Case {
        const char16_t* text;
        double expected;
    } const cases[] = {
        {u"31/12/2023, 10:15 PM", At(2023, 12, 31, 22, 15)},
        {u"31/12/2023, 10:15\u202Fp.m.", At(2023, 12, 31, 22, 15)},
        {u"31/12/2023, 10:15 a.\u00A0m.", At(2023, 12, 31, 10, 15)},
        {u"31/12/2023, 10:15 p. m.", At(2023, 12, 31, 22, 15)},     // Spanish
        {u"31/12/2023, 10:15 nachm.", At(2023, 12, 31, 22, 15)},    // German
        {u"31/12/2023, 10:15 vm.", At(2023, 12, 31, 10, 15)},       // Dutch
        {u"31/12/2023, 10:15 da tarde", At(2023, 12, 31, 22, 15)},  // Portuguese
        {u"31/12/2023, \uC624\uD6C4 10:15", At(2023, 12, 31, 22, 15)}, // Korean, before the hour
        {u"31/12/2023 \u4E0A\u534810:15", At(2023, 12, 31, 10, 15)},   // Chinese, glued to the hour
        {u"31/12/2023 \u5348\u5F8C10:15", At(2023, 12, 31, 22, 15)},   // Japanese
        {u"31/12/2023, 12:05 AM", At(2023, 12, 31, 0, 5)},
        {u"31/12/2023, 22.15", At(2023, 12, 31, 22, 15)},
        {u"31/12/2023, 22:15:30.1234", At(2023, 12, 31, 22, 15, 30, 123)},
        {u"31/12/23, 22:15.", At(2023, 12, 31, 22, 15)},
        {u"31/12/2023, 13:15 PM", 0},  // shaped like a date and time, but no such hour
        {u"31/02/2023, 10:15", 0},     // no such day
        {u"12/31/2023, 10:15", 0},     // not under day-first order
    };
    for (const Case& c : cases) {
        const auto value = ReadFormatDateTime(QStringView(c.text), dayFirst, ThisYear);
        // Has to stop the test on failure, because the next line dereferences the value.
        ASSERT_TRUE(value) << QString::fromUtf16(c.text).toStdString();
        EXPECT_DOUBLE_EQ(*value, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
    // These have no time, trailing words, another separator, an unknown word before the hour, two
    // markers or no year, and must give no value instead of 0.
    for (const char16_t* text : {u"31/12/2023", u"31/12/2023, 10:15 later", u"31.12.2023, 10:15", u"31/12/2023 klo 10.15",
                                 u"31/12/2023, 10:15 AM PM", u"31/12, 10:15"})
        EXPECT_FALSE(ReadFormatDateTime(QStringView(text), dayFirst, ThisYear)) << QString::fromUtf16(text).toStdString();
}

TEST(InferChatFormat, TheOrderUnderWhichMostDatesExistWins)
{
    // "1/2/24" fits both orders and proves nothing, while "12/13/24" can only be month first, as
    // there is no month 13. With no such date, day first is assumed and marked unproven. In the
    // stray case two dates speak for day first and one against.
    struct Case {
        const char* text;
        TDateOrder order;
        bool proven;
    } const cases[] = {
        {"1/2/24, 10:00 - a: x\n12/13/24, 10:00 - a: y\n", TDateOrder::MonthDayYear, true},
        {"1/2/24, 10:00 - a: x\n13/12/24, 10:00 - a: y\n", TDateOrder::DayMonthYear, true},
        {"1/2/24, 10:00 - a: x\n2/3/24, 10:00 - a: y\n", TDateOrder::DayMonthYear, false},
        // One stray month-first date among day-first ones does not switch the order.
        {"13/1/24, 10:00 - a: x\n14/1/24, 10:00 - a: y\n1/13/24, 10:00 - a: z\n", TDateOrder::DayMonthYear, true},
        {"2024-01-02 10:00 - a: x\n", TDateOrder::YearMonthDay, true},
    };
    for (const Case& c : cases) {
        const TChatFormat format = InferChatFormat(QByteArrayView(c.text), ThisYear);
        EXPECT_FALSE(format.Original) << c.text;
        EXPECT_EQ(format.Order, c.order) << c.text;
        EXPECT_EQ(format.OrderProven, c.proven) << c.text;
    }
    EXPECT_TRUE(InferChatFormat("no header\n- at all\n", ThisYear).Original);
}

TEST(InferChatFormat, MostLinesDecideTheStyleAndSeparator)
{
    // Three bracket lines outweigh one dash line. The date inside b's message does not count as a
    // header, and the last line is to be recognised despite the invisible mark before its bracket.
    const TChatFormat format = InferChatFormat("[31.12.23, 22:15:00] a: x\n[01.01.24, 09:00:00] b: 1/1/24, 10:00 - q\n"
                                               "1/1/24, 10:00 - quoted: z\n\u200E[02.01.24, 10:00:00] a: y\n",
                                               ThisYear);
    EXPECT_EQ(format.Style, TLineStyle::Bracket);
    EXPECT_EQ(format.DateSeparator, u'.');
    EXPECT_FALSE(format.TwelveHour);
    EXPECT_EQ(format.Describe(), QStringLiteral("bracket lines, day.month.year, 24-hour clock"));
}

TEST(TrimInvisibleMarks, RemovesMarksAtBothEndsOnly)
{
    // The mark inside the name stays, since only the ends are trimmed; text made of marks alone
    // becomes empty.
    EXPECT_EQ(TrimInvisibleMarks(u"\u200E\u202AAnn\u200Fx\u202C\u2069"), QStringLiteral("Ann\u200Fx"));
    EXPECT_EQ(TrimInvisibleMarks(u"\u2066\u2067"), QString());
}

} // namespace
} // namespace Parlix
