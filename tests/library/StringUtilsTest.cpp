/*
 * Checks helpers that turn flags and versions into text, split text at a separator, and take or
 * remove a range by position. SplitText and TextRange run through tables of cases, and a failure
 * prints the case's input. Positions count from 1, and a range reaching past the text is cut to
 * it.
 */
#include "Qor.StringUtils.h"

#include <gtest/gtest.h>

using namespace Qor;

TEST(StringUtils, BoolAndVersionTexts)
{
    EXPECT_EQ(BoolToText(true), QStringLiteral("true"));
    EXPECT_EQ(BoolToText(false), QStringLiteral("false"));
    EXPECT_EQ(VersionToString({1, 1, 0, 0}), QStringLiteral("1.1.0"));
    EXPECT_EQ(VersionToText({10, 0, 19045, 3}, u'.', true), QStringLiteral("10.0.19045.3"));
    // The first number is the largest unsigned 32-bit value, which would print as -1 if it passed
    // through a signed type.
    EXPECT_EQ(VersionToText({4294967295u, 2, 3, 4}, u'-', false), QStringLiteral("4294967295-2-3"));
}

TEST(SplitText, CutsAtEverySeparator)
{
    struct Case {
        QString text;
        QString separator;
        std::vector<QString> parts;
    };
    // Empty text gives no parts, yet a lone separator gives two empty ones. An empty separator
    // leaves the text whole, and letter case counts.
    const Case cases[] = {
        {QStringLiteral("a,b"), QStringLiteral(", "), {QStringLiteral("a,b")}},
        {QStringLiteral("a, b"), QStringLiteral(", "), {QStringLiteral("a"), QStringLiteral("b")}},
        {QString(), QStringLiteral(","), {}},
        {QStringLiteral(","), QStringLiteral(","), {QString(), QString()}},
        {QStringLiteral("a,,b,"), QStringLiteral(","), {QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}},
        {QStringLiteral("aXbxc"), QStringLiteral("x"), {QStringLiteral("aXb"), QStringLiteral("c")}},
        {QStringLiteral("abc"), QString(), {QStringLiteral("abc")}},
        {QStringLiteral("one\rtwo\r"), QStringLiteral("\r"), {QStringLiteral("one"), QStringLiteral("two"), QString()}},
    };
    for (const Case& c : cases) {
        // Starting with an old entry shows that SplitText replaces the list's content instead of
        // adding to it.
        std::vector<QString> parts{QStringLiteral("left over")};
        SplitText(c.text, c.separator, parts);
        EXPECT_EQ(parts, c.parts) << c.text.toStdString();
    }
}

TEST(TextRange, TakesPositionsBothIncludedOrStrictlyBetween)
{
    const QString text = QStringLiteral("abcdef");
    struct Case {
        std::int32_t from, to;
        bool exclusive;
        const char* expected;
    };
    // From 2 to 4 gives "bcd", or just "c" when both ends are excluded. From 0 to 3 exclusive
    // leaves positions 1 and 2, and a reversed range gives empty text.
    const Case cases[] = {
        {2, 4, false, "bcd"}, {2, 4, true, "c"},  {-3, 2, false, "ab"}, {0, 3, true, "ab"},
        {5, 99, false, "ef"}, {4, 2, false, ""},  {3, 4, true, ""},     {7, 9, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRange(text, c.from, c.to, c.exclusive), QString::fromLatin1(c.expected))
            << c.from << ".." << c.to << (c.exclusive ? " exclusive" : "");
}

TEST(RemoveRange, DropsPositionsBothIncluded)
{
    const QString text = QStringLiteral("abcdef");
    EXPECT_EQ(RemoveRange(text, 2, 4), QStringLiteral("aef"));
    EXPECT_EQ(RemoveRange(text, 1, 1), QStringLiteral("bcdef"));
    EXPECT_EQ(RemoveRange(text, 5, 99), QStringLiteral("abcd"));
    EXPECT_EQ(RemoveRange(text, 4, 2), text);
}
