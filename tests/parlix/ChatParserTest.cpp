/*
 * Checks the reading of chat exports, from single dates and header lines up to whole files, their
 * health counts and the cut into conversations. Two kinds of proof are used: tables with results
 * worked out by hand, and comparison with ParseLineByLine, a second reading of the same text that
 * must give the same messages. ParseChatText yields the messages alone, while ReadChatText also
 * tells the detected format and the health counts, and can be told to work in several parts. Dates
 * are doubles that count days, and a date of 0 marks one that could not be read.
 */
#include "ChatParser.h"

#include "Exception.h"
#include "ChatGenerator.h"
#include "LineByLineParser.h"
#include "Report.h"
#include "SampleChats.h"
#include "Statistics.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Parlix {
namespace {

// A fixed year keeps the window for two-digit years from moving with the calendar, which would
// change the expected dates.
constexpr int ThisYear = 2025;

// Builds an expected date as whole days plus the fraction of the day, so 12:00 adds 0.5. A day or
// time that does not exist fails the test here instead of turning into a wrong expectation.
double At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    double date = 0, time = 0;
    EXPECT_TRUE(Platform::TryEncodeDate(year, month, day, date));
    EXPECT_TRUE(Platform::TryEncodeTime(hour, minute, second, ms, time));
    return date + time;
}

TEST(ParseChatDateTime, ReadsTheShapesOfExports)
{
    // An expected 0 means the text must be refused. Refusal needs a number out of range, such as
    // month 31 or hour 24, or text that fits no shape. A time zone offset is accepted but does not
    // shift the time: 22:15 +01:00 stays 22:15.
    struct Case {
        const char16_t* text;
        double expected;
    } const cases[] = {
        {u"31/12/2023, 22:15", At(2023, 12, 31, 22, 15)},
        {u"1/2/24, 9:05 PM", At(2024, 2, 1, 21, 5)},
        {u"1/2/24, 9:05\u202FPM", At(2024, 2, 1, 21, 5)}, // narrow no-break space of current exports
        {u"1/2/24,\u00A09:05\u00A0pm", At(2024, 2, 1, 21, 5)},
        {u"1/2/24, 12:00 AM", At(2024, 2, 1, 0, 0)},
        {u"1/2/24, 12:30 pm", At(2024, 2, 1, 12, 30)},
        {u"1/2/24, 11:59 am", At(2024, 2, 1, 11, 59)},
        {u"1/2/24, PM 9:05", At(2024, 2, 1, 21, 5)}, // marker before the hour
        {u"  31/12/2023,  22:15  ", At(2023, 12, 31, 22, 15)},
        {u"31/12/2023, 22:15:30", At(2023, 12, 31, 22, 15, 30)},
        {u"31/12/2023, 22:15:30.25", At(2023, 12, 31, 22, 15, 30, 250)},
        {u"31/12/2023, 22:15:30,5", At(2023, 12, 31, 22, 15, 30, 500)},
        {u"31/12/2023, 22:15:30.1234", At(2023, 12, 31, 22, 15, 30, 123)}, // finer digits name the same millisecond
        {u"31/12/2023, 22", At(2023, 12, 31, 22, 0)},
        {u"31/12/2023, 22:15 +01:00", At(2023, 12, 31, 22, 15)},
        {u"29/2/24, 10:00", At(2024, 2, 29, 10, 0)},
        {u"1/2/75, 10:00", At(1975, 2, 1, 10, 0)}, // two-digit years: window 1975..2074
        {u"1/2/74, 10:00", At(2074, 2, 1, 10, 0)},
        {u"1/2/0, 10:00", At(2000, 2, 1, 10, 0)},
        {u"1/2/024, 10:00", At(24, 2, 1, 10, 0)}, // three digits: taken as written
        {u"12/31/23, 10:00", 0},                  // month first is misread: month 31
        {u"05/13/24, 10:00", 0},
        {u"29/2/23, 10:00", 0},
        {u"31/12/2023, 24:00", 0},
        {u"31/12/2023, 22:60", 0},
        {u"1/2/24, 13:05 PM", 0},
        {u"1/2/24, 0:05 AM", 0},
        {u"1/2/24, AM 9:05 PM", 0},
        {u"31/12/2023, 22:15 later", 0},
        {u"31/12/20234, 22:15", 0},
        {u"31-12-2023, 22:15", 0},
        {u"", 0},
        {u"hello", 0},
    };
    // The comparison allows a few units in the last place, since day and fraction may be added up
    // along different paths.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseChatDateTime(QStringView(c.text), ThisYear), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(ParseChatDateTime, YearWindowFollowsTheCurrentYear)
{
    // The window starts 50 years before the current year. For 2040 it covers 1990 to 2089, so 80
    // becomes 2080 and 90 is the first year that falls into the 1900s.
    EXPECT_DOUBLE_EQ(ParseChatDateTime(u"1/1/80, 0:00", 2040), At(2080, 1, 1));
    EXPECT_DOUBLE_EQ(ParseChatDateTime(u"1/1/90, 0:00", 2040), At(1990, 1, 1));
}

TEST(IsMessageHeader, FollowsTheThreeRules)
{
    // A header has a " - ", at least two slashes before the first one, and no ": " that begins
    // before it. The colon in 22:15 does no harm because no blank follows it. Nothing checks that
    // the slashes belong to a date, so "sizes 1/2 and 3/4 - both fit" passes.
    struct Case {
        const char16_t* line;
        bool header;
    } const cases[] = {
        {u"31/12/2023, 22:15 - Ann: see you", true},
        {u"1/2/24, 9:05 PM - Bob: ok", true},
        {u"31/12/2023, 22:16 - Messages and calls are end-to-end encrypted", true},
        {u"sizes 1/2 and 3/4 - both fit", true}, // looks like a header, so it is one
        {u"Note: a - b 1/2/3", false},           // ": " before " - "
        {u"1/2/3: x - y", false},
        {u"31/12/2023, 22:15 -Ann: x", false},
        {u"31/12 - 2023/1", false},              // second "/" after " - "
        {u"31/12/2023: - x", false},             // ": " that ends in the dash's first character
        {u"a - b 31/12/2023 - c", false},        // slashes only after the first " - "
        {u"1/2/3 - a: b - c", true},             // ": " after the first " - "
        {u"1/2/3 -x y- - z", true},              // dashes without both blanks come first
        {u"- 1/2/3 - x", true},
        {u"1/2/3 a - b: c - d", true},
        {u"1/2/3 --- x", false},
        {u"1/2/3 -", false},
        {u"1/2/ - ", true},
        {u"1/2/3 :- x", false},
        {u"1/2/3 x: - y", false},                // ": " right before the dash
        {u" - ", false},
        {u"just a line", false},
        {u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMessageHeader(QStringView(c.line)), c.header) << QString::fromUtf16(c.line).toStdString();
}

TEST(ParseMessage, SplitsSenderAndTextAndMarksAttachments)
{
    // Each text is one whole message as it is gathered from the file, with its lines joined by
    // carriage returns. The partner is "anna" throughout, so "Ann" and "Anna " with its blank are
    // other people, while "ANNA" matches.
    struct Case {
        const char16_t* text;
        // Me stands for any named sender who is not the partner. Unknown is left for texts without
        // a ": " after the header, which are notices.
        TSender sender;
        // The name runs up to the first ": " after the dash, even across a line break, which is
        // how "notice\rBob" becomes a sender. Later colons stay in the text.
        const char16_t* senderName;
        const char16_t* body;
        // True with an empty name for "<Media omitted>", which does not say which file it was. The
        // marker is matched by exact case, so "<media omitted>" remains ordinary text.
        bool attachment;
        const char16_t* attachmentName;
    } const cases[] = {
        {u"31/12/2023, 22:15 - Ann: hello", TSender::Me, u"Ann", u"hello", false, u""},
        {u"31/12/2023, 22:15 - ANNA: x", TSender::Them, u"ANNA", u"x", false, u""},
        {u"31/12/2023, 22:15 - Anna : x", TSender::Me, u"Anna ", u"x", false, u""},
        {u"31/12/2023, 22:15 - Bob: a: b", TSender::Me, u"Bob", u"a: b", false, u""},
        {u"31/12/2023, 22:15 - You changed this group's icon", TSender::Unknown, u"", u"You changed this group's icon", false, u""},
        {u"31/12/2023, 22:15 - Ann: <Media omitted>", TSender::Me, u"Ann", u"", true, u""},
        {u"31/12/2023, 22:15 - Ann: <media omitted>", TSender::Me, u"Ann", u"<media omitted>", false, u""},
        {u"31/12/2023, 22:15 - Ann: IMG-1.jpg (file attached)\rlook", TSender::Me, u"Ann", u"look", true, u"IMG-1.jpg"},
        {u"31/12/2023, 22:15 - Ann: doc.pdf (file attached)", TSender::Me, u"Ann", u"", true, u"doc.pdf"},
        // The character after the marker goes whole, also where it takes two code units.
        {u"31/12/2023, 22:15 - Ann: a.jpg (file attached)\U0001F602 hi", TSender::Me, u"Ann", u" hi", true, u"a.jpg"},
        {u"31/12/2023, 22:15 - notice\rBob: late colon", TSender::Me, u"notice\rBob", u"late colon", false, u""},
    };
    for (const Case& c : cases) {
        const auto message = ParseMessage(QStringView(c.text), QStringLiteral("anna"));
        // The result is empty when the text has no " - ". The ASSERT has to come before the fields
        // are read, because reading through an empty optional is undefined.
        ASSERT_TRUE(message) << QString::fromUtf16(c.text).toStdString();
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(message->Sender, c.sender);
        EXPECT_EQ(message->SenderName, QString::fromUtf16(c.senderName));
        EXPECT_EQ(message->Text, QString::fromUtf16(c.body));
        EXPECT_EQ(message->Attachment, c.attachment);
        EXPECT_EQ(message->AttachmentName, QString::fromUtf16(c.attachmentName));
    }
    EXPECT_EQ(ParseMessage(u"31/12/2023, 22:15 - Ann: hi", QStringLiteral("ann"))->Sender, TSender::Them);
    EXPECT_FALSE(ParseMessage(u"no separator here", QStringLiteral("ann")));
}

// Gives the table-free tests a fixed year and a default partner in lower case, so that they also
// rely on matching without regard to case.
std::vector<TMessage> Parse(const QByteArray& text, const QString& partner = QStringLiteral("ann"))
{
    return ParseChatText(text, partner, ThisYear);
}

TEST(ParseChatText, GathersContinuationLinesWithCarriageReturns)
{
    // The lines "hello", "second line" and an empty one are joined by carriage returns, so the
    // blank line leaves the closing \r in the first text. The break after "hi" merely ends the
    // last line and adds nothing.
    const auto messages = Parse("31/12/2023, 22:15 - Ann: hello\nsecond line\n\n31/12/2023, 22:20 - Bob: hi\n");
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].Sender, TSender::Them);
    EXPECT_EQ(messages[0].Text, QStringLiteral("hello\rsecond line\r"));
    EXPECT_EQ(messages[1].Sender, TSender::Me);
    EXPECT_EQ(messages[1].Text, QStringLiteral("hi"));
    EXPECT_DOUBLE_EQ(messages[1].Date, At(2023, 12, 31, 22, 20));
}

TEST(ParseChatText, EveryLineBreakStyleGivesTheSameMessages)
{
    // The lines a, b, an empty one and c become "a\rb\r\rc". Reading \r\n as two breaks would
    // double each \r in the text.
    const QByteArray lf = "lead-in\n31/12/2023, 22:15 - Ann: a\nb\n\nc\n31/12/2023, 22:16 - Bob: d\n";
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace("\n", "\r");
    QByteArray bom = "\xEF\xBB\xBF" + lf;
    // The byte order mark is taken off by the caller before parsing, so the last variant checks
    // SkipUtf8Bom together with the parser.
    for (const QByteArray& text : {lf, crlf, cr, QByteArray(Platform::SkipUtf8Bom(bom).toByteArray())}) {
        const auto messages = Parse(text);
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(messages[0].Text, QStringLiteral("a\rb\r\rc"));
        EXPECT_EQ(messages[1].Text, QStringLiteral("d"));
    }
}

TEST(ParseChatText, DropsNoticesTextBeforeTheFirstHeaderAndSenderlessHeaders)
{
    // Of the four headers after the lead-in that could start a message, the look-alike and the
    // group notice have no sender and are dropped. The look-alike still ends Ann's message, so it
    // must not be appended to "hello". The last line has no line break, which must not matter.
    const auto messages = Parse("before any header\n"
                                "31/12/2023, 22:15 - Messages and calls are end-to-end encrypted\n"
                                "31/12/2023, 22:15 - Ann: hello\n"
                                "sizes 1/2 and 3/4 - both fit\n"
                                "31/12/2023, 22:17 - Bob: hi\n"
                                "31/12/2023, 22:18 - You changed this group's icon");
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].Text, QStringLiteral("hello")); // the look-alike line belongs to no message
    EXPECT_EQ(messages[1].Text, QStringLiteral("hi"));
}

TEST(ParseChatText, KeepsMessagesWithUnreadableDatesAndHandlesEmptyInput)
{
    // The only date reads month first, which proves that order.
    const auto provenMonthFirst = Parse("05/13/24, 10:00 - Ann: x\n");
    ASSERT_EQ(provenMonthFirst.size(), 1U);
    EXPECT_DOUBLE_EQ(provenMonthFirst[0].Date, At(2024, 5, 13, 10, 0));
    // Under the day-first order most dates prove, the month-first one stays unreadable.
    const auto messages = Parse("31/12/2023, 22:15 - Ann: a\n05/13/24, 10:00 - Ann: b\n1/1/2024, 09:00 - Bob: c\n");
    ASSERT_EQ(messages.size(), 3U);
    // The 31 in the first line settles day first for the whole text, and 05/13 would then be month
    // 13. The message is kept with date 0 so that its text is not lost.
    EXPECT_EQ(messages[1].Date, 0);
    EXPECT_DOUBLE_EQ(messages[2].Date, At(2024, 1, 1, 9, 0));
    EXPECT_TRUE(Parse("").empty());
    EXPECT_TRUE(Parse("no header\nat all\n").empty());
}

TEST(ParseChatText, DecodesUtf8AndRejectsInvalidBytes)
{
    // The blank before PM is the three-byte form of U+202F, so the time depends on decoding the
    // header as well as the text.
    const auto messages = Parse("1/2/24, 9:05\xE2\x80\xAFPM - Ann: caf\xC3\xA9 \xF0\x9F\x98\x82\n", QStringLiteral("ANN"));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].Text, QStringLiteral("caf\u00E9 \U0001F602"));
    EXPECT_DOUBLE_EQ(messages[0].Date, At(2024, 2, 1, 21, 5));
    // The four inputs are a byte that UTF-8 never uses, a sequence cut short, an encoded surrogate
    // and an overlong slash. Three of them contain no header at all, so bytes outside messages are
    // checked too.
    for (const char* invalid : {"31/12/2023, 22:15 - Ann: \xFF", "\xC3", "a\xED\xA0\x80", "\xC0\xAF"})
        EXPECT_THROW(Parse(invalid), Platform::Exception) << invalid;
}

TEST(ParseChatText, AgreesWithTheLineByLineReading)
{
    // Mixes \r\n, \n and lone \r in one text. "1/2 - 3/4" has one slash before the dash and
    // continues Ann's message, while "1/1/24 - " is a header without a sender and is dropped,
    // which leaves five messages.
    const QByteArray text = "x\r\n\r\n31/12/2023, 22:15 - Ann: a\r\n1/2 - 3/4\r\n31/12/2023, 22:16 - Bob: IMG.jpg (file attached)\r\n"
                            "cap\rtion\n\n1/1/24, 1:00 am - Ann: \xF0\x9F\x98\x82 hah\n1/1/24 - \n2/1/24, 3:00 - Ann: a - b: c\n"
                            "  \n2/1/24, 3:00 - Bob: \n\n";
    const QString partner = QStringLiteral("Ann");
    // ParseLineByLine takes no year, so the real current year is passed here instead of the fixed
    // one.
    const auto fast = ParseChatText(text, partner, Platform::CurrentYear());
    // The count is checked on its own, because two readings that both lose a message would still
    // agree.
    EXPECT_EQ(fast.size(), 5U);
    EXPECT_TRUE(SameMessages(fast, ParseLineByLine(QString::fromUtf8(text), partner)));
}

TEST(ParseChatText, HeaderRulesHoldWhereverTheDashLies)
{
    // Each rule with its " - " moved across the first 32 bytes of the line and beyond them,
    // in lines shorter and longer than that; the last lines leave fewer than 32 bytes to read.
    const char* const shapes[] = {
        "1/2/24, 9:05%1 - Ann: a",
        "1/2/24, 9:05%1 - ",
        "1/2/24, 9:05 -x-%1 - Ann: b", // minuses without both blanks come first
        "1/2/24, 9:05%1: x - y",       // ": " before the dash
        "1/2/24, 9:05%1 x: - y",       // ": " that ends in the dash's blank
        "1/2%1 - 3/4",                 // one slash before the dash
        "a%1 - b 1/2/24 - c",          // slashes only after the dash
        "1/2/24, 9:05%1 -",            // the line ends in the minus
    };
    // A known message opens the text, so the first padded line already has to end the message
    // before it.
    QByteArray text = "1/2/24, 9:00 - Bob: first\n";
    // "1/2/24, 9:05" has 12 characters, so in the first shape the minus moves from offset 13 to
    // offset 43 and crosses byte 32 on the way.
    for (int pad = 0; pad <= 30; ++pad)
        for (const char* shape : shapes)
            text += QByteArray(shape).replace("%1", QByteArray(pad, ' ')) + '\n';
    text += "1/2/24, 9:06 - Ann: z";
    const QString partner = QStringLiteral("Ann");
    const auto fast = ParseChatText(text, partner, ThisYear);
    // In each of the 31 rounds two of the eight shapes become messages. The header without text is
    // dropped and the rest are no headers. The first and last lines add two, which makes 64.
    EXPECT_EQ(fast.size(), 2U * 31 + 2);
    EXPECT_TRUE(SameMessages(fast, ParseLineByLine(QString::fromUtf8(text), partner)));
}

TEST(ParseChatText, HeadersOfOneDayReadAsEachAlone)
{
    // Headers that begin with the day of the one before, and some that only seem to.
    const QByteArray text = "1/2/24, 9:05 - Ann: a\n"
                            "1/2/24, 9:06 - Ann: b\n"
                            "1/2/245, 9:06 - Ann: c\n" // the day's text, but a longer year
                            "1/2/24 9:07 pm - Ann: d\n"
                            "1/2/2, 9:07 - Ann: e\n"
                            "1/2/24 - Ann: f\n"         // the day alone
                            "1/2/24, 9:07:30 - Ann: g\n"
                            " 1/2/24, 9:09 - Ann: h\n"
                            "1/2/24, 9:09 - Ann: i\n"
                            "1/2/24,9:10 - Ann: j\n";
    const QString partner = QStringLiteral("Ann");
    const TParsedChat chat = ReadChatText(text, partner, ThisYear);
    // All ten lines must be headers with a sender, so that the index of a message below equals the
    // index of its line.
    ASSERT_EQ(chat.Messages.size(), 10U);
    EXPECT_TRUE(chat.Format.Original);
    EXPECT_TRUE(SameMessages(chat.Messages, ParseLineByLine(QString::fromUtf8(text), partner)));
    // "1/2/24" is also the beginning of "1/2/245", so taking over the date of the line above on
    // that match alone would give 2024 instead of the year 245. A day without a time means
    // midnight, and the one-digit year 2 means 2002.
    const double expected[] = {At(2024, 2, 1, 9, 5), At(2024, 2, 1, 9, 6), At(245, 2, 1, 9, 6), At(2024, 2, 1, 21, 7),
                               At(2002, 2, 1, 9, 7), At(2024, 2, 1),        At(2024, 2, 1, 9, 7, 30),
                               At(2024, 2, 1, 9, 9), At(2024, 2, 1, 9, 9), At(2024, 2, 1, 9, 10)};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_DOUBLE_EQ(chat.Messages[i].Date, expected[i]) << i;
}

TEST(ParseChatText, AgreesWithTheLineByLineReadingOnGeneratedChats)
{
    // With some dates made unreadable, both readings have to keep such messages and agree on them,
    // so the count stays at 3000.
    Tools::TChatOptions options;
    options.MessageCount = 3000;
    options.Group = true;
    options.UnreadableDateRate = 0.05;
    for (const auto format : {Tools::TChatTimeFormat::Hour12, Tools::TChatTimeFormat::Mixed}) {
        options.TimeFormat = format;
        // The narrow no-break space is used in one of the two rounds, so the ordinary blank before
        // AM and PM is covered by the other.
        options.NarrowSpaceBeforeMarker = format == Tools::TChatTimeFormat::Mixed;
        const QByteArray text = Tools::GenerateChat(options).Text;
        const auto fast = ParseChatText(text, options.Partner, Platform::CurrentYear());
        EXPECT_EQ(fast.size(), 3000U);
        EXPECT_TRUE(SameMessages(fast, ParseLineByLine(QString::fromUtf8(text), options.Partner)));
    }
}

/// One small export per format family, as phones in several languages write them.
TEST(ReadChatText, ReadsEveryFormatFamily)
{
    struct Case {
        const char* name;
        const char* text;
        // Notices are not part of these counts. The bracket row with marks has five headers, one
        // of them a notice, which gives four messages, and its deleted message still counts as
        // one.
        std::size_t messages, fromThem, attachments;
        // A notice is mostly a header without a sender, but in the bracket row the encryption line
        // carries Ann's name and must still be recognised.
        std::int64_t notices;
        double first, last;
        // True in the first row alone. The three fields after it are not compared for that row.
        bool original;
        TLineStyle style;
        TDateOrder order;
        char16_t separator;
        // The order is proven when a number above 12 can only be a day, as in 31.12.23, or when
        // the year comes first. With 01.02.24 and 03.02.24 both orders fit, so day first is a
        // guess.
        bool proven;
    } const cases[] = {
        {"day first, the original shape",
         "31/12/2023, 22:14 - Messages and calls are end-to-end encrypted.\n"
         "31/12/2023, 22:15 - Ann: hi\n1/1/2024, 9:05 - Alex: <Media omitted>\n",
         2, 1, 1, 1, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), true, TLineStyle::Dash, TDateOrder::DayMonthYear, u'/', true},
        {"month first with narrow spaces before PM",
         "12/31/23, 10:14\u202FPM - Messages and calls are end-to-end encrypted.\n"
         "12/31/23, 10:15\u202FPM - Ann: hi\nsecond line\n1/2/24, 9:05\u202FAM - Alex: IMG-1.jpg (file attached)\n",
         2, 1, 1, 1, At(2023, 12, 31, 22, 15), At(2024, 1, 2, 9, 5), false, TLineStyle::Dash, TDateOrder::MonthDayYear, u'/', true},
        {"dots, day first, 24 hours",
         "31.12.23, 22:15 - Ann: Hallo\n01.01.24, 09:05 - Alex: Frohes Neues!\n01.01.24, 09:06 - Alex hat die Gruppe verlassen\n",
         2, 1, 0, 1, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Dash, TDateOrder::DayMonthYear, u'.', true},
        {"bracket lines with marks, seconds and media lines",
         "\u200E[12/31/23, 10:14:59\u202FPM] Ann: \u200EMessages and calls are end-to-end encrypted.\n"
         "[12/31/23, 10:15:00\u202FPM] Ann: hi 1/2 - see: this\n"
         "\u200E[12/31/23, 10:16:00\u202FPM] Alex: \u200Eimage omitted\n"
         "[1/2/24, 9:05:30\u202FAM] \u202AAnn\u202C: \u200E<attached: 00000004-PHOTO-2024-01-02-09-05-30.jpg>\n"
         "[1/2/24, 9:06:00\u202FAM] Alex: \u200EThis message was deleted.\n",
         4, 2, 2, 1, At(2023, 12, 31, 22, 15), At(2024, 1, 2, 9, 6), false, TLineStyle::Bracket, TDateOrder::MonthDayYear, u'/', true},
        {"bracket lines without a comma",
         "[31.12.23 22:15:00] Ann: hoi\n[01.01.24 09:05:00] Alex: \u200Esticker omitted\n",
         2, 1, 1, 0, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Bracket, TDateOrder::DayMonthYear, u'.', true},
        {"year first with dashes, no comma",
         "2023-12-31 22:15 - Ann: hi\n2024-01-01 09:05 - Alex: ok\n",
         2, 1, 0, 0, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Dash, TDateOrder::YearMonthDay, u'-', true},
        {"year first with dots and a marker before the hour",
         "2023. 12. 31. \uC624\uD6C4 10:15 - Ann: \uC548\uB155\n2024. 1. 1. \uC624\uC804 9:05 - Alex: \u3147\u3147\n",
         2, 1, 0, 0, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Dash, TDateOrder::YearMonthDay, u'.', true},
        {"year first with slashes and a marker glued to the hour",
         "2023/12/31 \u4E0B\u534810:15 - Ann: \u4F60\u597D\n2024/1/1 \u4E0A\u53489:05 - Alex: \u597D\n",
         2, 1, 0, 0, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Dash, TDateOrder::YearMonthDay, u'/', true},
        {"spaced markers with a no-break space",
         "31/12/2023, 10:15\u00A0p.\u00A0m. - Ann: hola\n1/1/2024, 9:05 a. m. - Alex: buenas\n",
         2, 1, 0, 0, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Dash, TDateOrder::DayMonthYear, u'/', true},
        {"every number 12 or less: day first, guessed",
         "01.02.24, 10:00 - Ann: a\n03.02.24, 10:00 - Alex: b\n",
         2, 1, 0, 0, At(2024, 2, 1, 10, 0), At(2024, 2, 3, 10, 0), false, TLineStyle::Dash, TDateOrder::DayMonthYear, u'.', false},
        {"hour and minute joined by a dot, a trailing dot",
         "31-12-2023 22.15. - Ann: hoi\n01-01-2024 09.05. - Alex: hee\n",
         2, 1, 0, 0, At(2023, 12, 31, 22, 15), At(2024, 1, 1, 9, 5), false, TLineStyle::Dash, TDateOrder::DayMonthYear, u'-', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TParsedChat chat = ReadChatText(QByteArray(c.text), QStringLiteral("ann"), ThisYear);
        // An ASSERT, because front() and back() below must not be called on an empty vector.
        ASSERT_EQ(chat.Messages.size(), c.messages);
        // The partner is given as "ann", so the rows whose names are wrapped in direction marks
        // match only once those marks are removed.
        EXPECT_EQ(std::ranges::count(chat.Messages, TSender::Them, &TMessage::Sender), static_cast<std::ptrdiff_t>(c.fromThem));
        EXPECT_EQ(std::ranges::count(chat.Messages, true, &TMessage::Attachment), static_cast<std::ptrdiff_t>(c.attachments));
        EXPECT_EQ(chat.Health.NoticesSkipped, c.notices);
        EXPECT_EQ(chat.Health.UnreadableDates, 0);
        EXPECT_DOUBLE_EQ(chat.Messages.front().Date, c.first);
        EXPECT_DOUBLE_EQ(chat.Messages.back().Date, c.last);
        EXPECT_EQ(chat.Format.Original, c.original);
        EXPECT_EQ(chat.Format.OrderProven, c.proven);
        if (!c.original) {
            EXPECT_EQ(chat.Format.Style, c.style);
            EXPECT_EQ(chat.Format.Order, c.order);
            EXPECT_EQ(chat.Format.DateSeparator, c.separator);
        }
        // The second reading has to detect the same format by itself, so each row tests both
        // readers.
        EXPECT_TRUE(SameMessages(chat.Messages, ParseLineByLine(QString::fromUtf8(c.text), QStringLiteral("ann"))));
    }
}

TEST(ReadChatText, ReadingInPartsGivesWhatOneReadingGives)
{
    for (const TSampleChat& chat : SampleChats()) {
        // Reading in one part is the reference for the others. It must not be empty, or the
        // comparisons would hold without showing anything.
        const TParsedChat whole = ReadChatText(chat.Text, QStringLiteral("Ann"), ThisYear, 1);
        ASSERT_FALSE(whole.Messages.empty()) << chat.Name;
        for (const std::size_t parts : {2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << chat.Name << ", " << parts << " parts");
            // Part borders may fall inside a message or a line, so the pieces have to be joined
            // without losing or doubling one. The counts are compared too, because they are
            // gathered per part and added up.
            const TParsedChat inParts = ReadChatText(chat.Text, QStringLiteral("Ann"), ThisYear, parts);
            EXPECT_TRUE(SameMessages(inParts.Messages, whole.Messages));
            EXPECT_EQ(inParts.Format.Original, whole.Format.Original);
            EXPECT_EQ(inParts.Format.Style, whole.Format.Style);
            EXPECT_EQ(inParts.Format.Order, whole.Format.Order);
            EXPECT_EQ(inParts.Health.HeaderLines, whole.Health.HeaderLines);
            EXPECT_EQ(inParts.Health.NoticesSkipped, whole.Health.NoticesSkipped);
            EXPECT_EQ(inParts.Health.LinesNotUnderstood, whole.Health.LinesNotUnderstood);
            EXPECT_EQ(inParts.Health.UnreadableDates, whole.Health.UnreadableDates);
        }
    }
    // Invalid UTF-8 in a late part fails the reading as a whole.
    QByteArray text = SampleChats()[2].Text;
    // The byte 0xFF never occurs in UTF-8, so writing it over any byte makes the text invalid.
    // Five bytes before the end puts it in the last of the four parts.
    text[text.size() - 5] = '\xFF';
    EXPECT_THROW(ReadChatText(text, QStringLiteral("Ann"), ThisYear, 4), Platform::Exception);
}

TEST(ReadChatText, LongTextsAndRunsWithAndWithoutCarriageReturnsReadInParts)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i) {
        // Minutes run from 10 to 59 and always have two digits, and the number at the end of each
        // text tells which message was lost or moved.
        text += "31/12/2023, 22:" + QByteArray::number(10 + i % 50) + " - Ann: line " + QByteArray::number(i);
        // Holds for messages 7, 57, 107 and 157, so both halves of the text get two long ones.
        if (i % 50 == 7)
            text += "\n" + QByteArray(40'000, 'x') + "\nend"; // longer than the room a reader takes at a time
        text += i < 100 ? "\r\n" : "\n";                     // the second half has no CR at all
    }
    // The reference is made once, from the whole text, since it does not depend on the number of
    // parts.
    const std::vector<TMessage> reference = ParseLineByLine(QString::fromUtf8(text), QStringLiteral("Ann"));
    ASSERT_EQ(reference.size(), 200U);
    for (const std::size_t parts : {1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << parts << " parts");
        const TParsedChat chat = ReadChatText(text, QStringLiteral("Ann"), ThisYear, parts);
        EXPECT_TRUE(SameMessages(chat.Messages, reference));
        ASSERT_EQ(chat.Messages.size(), 200U);
        // Message 157 is a long one from the half without carriage returns. Its line breaks must
        // still come out as \r, as they do in the other half.
        EXPECT_EQ(chat.Messages[157].Text.Utf8(), "line 157\r" + QByteArray(40'000, 'x') + "\rend");
        // Message 8 follows a long one, so it shows that nothing of the long line spills over into
        // the next message.
        EXPECT_EQ(chat.Messages[8].Text.Utf8(), "line 8");
    }
}

TEST(ReadChatText, RefusesInvalidUtf8WhereverItLiesAndKeepsEveryValidForm)
{
    QByteArray text;
    // The text has to exceed 1 MiB by more than one line, because the search below needs a line
    // break after that point.
    for (int i = 0; text.size() < (1 << 20) + 4096; ++i) // more than one block of the reader
        text += "31/12/2023, 22:15 - Ann: caf\xC3\xA9 \xF0\x9F\x98\x82 line " + QByteArray::number(i) + "\n";
    const qsizetype firstBlockEnd = text.indexOf('\n', 1 << 20);
    // Where a sequence goes: the start, across chunk boundaries, the last byte of the first block
    // and of the text, and after the final line break.
    const qsizetype positions[] = {0, 14, 15, 31, 1000, firstBlockEnd, text.size() - 1, text.size()};
    // The valid forms sit at the edges of what UTF-8 allows, each next to an invalid neighbour:
    // \xED\x9F\xBF is the last code point before the surrogates and \xED\xA0\x80 the first
    // surrogate.
    struct Case {
        const char* bytes;
        bool valid;
    } const cases[] = {
        {"\xC3\xA9", true},
        {"\xE0\xA0\x80", true},         // lowest three-byte form
        {"\xED\x9F\xBF", true},         // just below the surrogates
        {"\xEF\xBF\xBF", true},         // a noncharacter is still UTF-8
        {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
        {"\xFF", false},
        {"\x80", false},                // continuation byte alone
        {"\xC0\xAF", false},            // overlong
        {"\xE0\x80\xAF", false},        // overlong
        {"\xF0\x80\x80\xAF", false},    // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // beyond U+10FFFF
        {"\xF0\x9F\x98", false},        // cut short
        {"\xC3", false},
    };
    for (const Case& c : cases) {
        // Each position lies between two whole characters of the text. Byte 31, for example, is
        // where a four-byte character begins. Inside one, even a valid insertion would break the
        // text around it.
        for (const qsizetype position : positions) {
            SCOPED_TRACE(testing::Message() << QByteArray(c.bytes).toHex().toStdString() << " at " << position);
            QByteArray changed = text;
            // The bytes are inserted and not written over others, so everything around them stays
            // valid and a refusal can come from them alone. At the end of the text nothing
            // follows, which tests a sequence cut off by the end.
            changed.insert(position, c.bytes);
            if (!c.valid) {
                EXPECT_THROW(ReadChatText(changed, QStringLiteral("Ann"), ThisYear, 2), Platform::Exception);
                continue;
            }
            // A valid insertion may spoil the first header or its date. That is fine here, since
            // the result is compared with the other reading and not with a fixed list.
            const TParsedChat chat = ReadChatText(changed, QStringLiteral("Ann"), ThisYear, 2);
            EXPECT_TRUE(SameMessages(chat.Messages, ParseLineByLine(QString::fromUtf8(changed), QStringLiteral("Ann"))));
        }
    }
}

TEST(ReadChatText, BracketMediaAndSenderNamesLoseTheirMarks)
{
    const TParsedChat chat = ReadChatText(
        "[12/31/23, 10:15:00 PM] \u202AAnn\u202C: \u200E<attached: 00000004-PHOTO.jpg>\nlook\n"
        "[12/31/23, 10:16:00 PM] Alex: Plan.pdf \u2022 3 pages \u200Edocument omitted\n",
        QStringLiteral("\u200EAnn"), ThisYear);
    // The partner's name carries a mark of its own. Marks have to be removed on both sides, or the
    // sender "Ann" would not match and would count as Me.
    ASSERT_EQ(chat.Messages.size(), 2U);
    EXPECT_EQ(chat.Messages[0].SenderName, QStringLiteral("Ann"));
    EXPECT_EQ(chat.Messages[0].Sender, TSender::Them);
    EXPECT_EQ(chat.Messages[0].AttachmentName, QStringLiteral("00000004-PHOTO.jpg"));
    // The line after the attachment marker is its caption and becomes the text of the message.
    EXPECT_EQ(chat.Messages[0].Text, QStringLiteral("look"));
    // The name ends before the bullet, so the page count is part of neither the name nor the text.
    EXPECT_EQ(chat.Messages[1].AttachmentName, QStringLiteral("Plan.pdf"));
    EXPECT_TRUE(chat.Messages[1].Text.IsEmpty());
}

TEST(ReadChatText, AFormatIsDecidedForTheWholeFile)
{
    // Month-first dates; a quoted day-first header and a bracket line inside messages change nothing.
    const TParsedChat chat = ReadChatText("12/31/23, 10:15 PM - Ann: he wrote\n"
                                          "31/12/2023, 22:15 - Bob: this\n"
                                          "[12/31/23, 10:15:00 PM] Ann: and this\n"
                                          "1/13/24, 9:05 AM - Alex: ok\n"
                                          "intro without header\n",
                                          QStringLiteral("ann"), ThisYear);
    // Five lines give three messages: the bracket line and the last line are no headers in the
    // dash style chosen for this file, so they continue the message above them.
    ASSERT_EQ(chat.Messages.size(), 3U);
    // 12/31 and 1/13 can only be month first and outnumber the single 31/12, so one quoted line
    // does not turn the order for the rest.
    EXPECT_EQ(chat.Format.Order, TDateOrder::MonthDayYear);
    EXPECT_EQ(chat.Messages[1].Date, 0); // the quoted line names month 31
    EXPECT_EQ(chat.Health.UnreadableDates, 1);
    EXPECT_EQ(chat.Messages[0].Text, QStringLiteral("he wrote"));
    EXPECT_EQ(chat.Messages[1].Text, QStringLiteral("this\r[12/31/23, 10:15:00 PM] Ann: and this"));
    EXPECT_EQ(chat.Messages[2].Text, QStringLiteral("ok\rintro without header"));
}

TEST(ReadChatText, HealthCountsWhatWasLeftOutOrDoubtful)
{
    const TParsedChat chat = ReadChatText("exported from a phone\n\n"
                                          "2/1/24, 10:00 - Ann: later\n"
                                          "1/1/24, 10:00 - Bob: earlier\n"
                                          "1/1/24, 10:01 - You changed this group's icon\n"
                                          "1/1/24, 25:00 - Bob: no such hour\n",
                                          QStringLiteral("ann"), ThisYear);
    // The header with hour 25 still gives a message, while the group notice does not, so four
    // headers leave three messages.
    EXPECT_EQ(chat.Messages.size(), 3U);
    // The first line counts, but the blank line after it does not.
    EXPECT_EQ(chat.Health.LinesNotUnderstood, 1);
    // Only 1/1 after 2/1 counts. The last message has no readable date, and its 0 must not be
    // taken for an earlier day.
    EXPECT_EQ(chat.Health.OutOfOrder, 1);
    EXPECT_EQ(chat.Health.NoticesSkipped, 1);
    EXPECT_EQ(chat.Health.UnreadableDates, 1);
    // No number is above 12, so 2/1/24 could be either order.
    EXPECT_FALSE(chat.Format.OrderProven);
    // The warnings concern the lines left out, the message out of order, the unreadable date and
    // the guessed order. Skipped notices are normal and give none.
    EXPECT_EQ(chat.Health.Warnings(chat.Format, 3).size(), 4);
}

TEST(ReadChatText, WarnsAtTheMessengersExportCap)
{
    // Reaching a cap exactly already counts as a chat that may have been cut off, while one
    // message less than the lower cap reports 0.
    for (const auto& [count, cap] : {std::pair{40'000, ExportCapWithoutMedia}, {10'000, ExportCapWithMedia}, {9'999, std::int64_t{0}}}) {
        std::vector<TMessage> messages(static_cast<std::size_t>(count));
        TParseHealth health;
        // The messages are blank, since the cap depends on how many there are.
        health.CountMessages(messages);
        EXPECT_EQ(health.ExportCap, cap) << count;
    }
}

/// The statistics of a chat as --json gives them, without the keys that tell how it was read.
QJsonObject StatisticsOf(const QByteArray& text, const QString& partner)
{
    TChatState state;
    state.ChatPartner = partner;
    TParsedChat chat = ReadChatText(text, partner, Platform::CurrentYear());
    state.ChatMessages = std::move(chat.Messages);
    // The messages are moved into the state first and the conversations are cut from there. After
    // the move the parsed chat can no longer be relied on to hold them. The analysis needs both in
    // place.
    state.Conversations = CutConversations(state.ChatMessages);
    AnalizeDatabase(state);
    QJsonObject json = QJsonDocument::fromJson(JsonReport(state)).object();
    // These two keys differ between format families by design, and leaving them in would make
    // equal statistics compare as different.
    json.remove(u"format"_qs);
    json.remove(u"health"_qs);
    return json;
}

TEST(ReadChatText, EveryGeneratedFormatFamilyGivesTheStatisticsOfTheOriginalShape)
{
    Tools::TChatOptions options;
    options.MessageCount = 3000;
    options.Group = true;
    // The default format gives the reference report. Later rounds change nothing but the format,
    // so any other difference comes from the reading.
    const QJsonObject original = StatisticsOf(Tools::GenerateChat(options).Text, options.Partner);
    // A missing key would read as 0, so this stops the test before two empty reports can be found
    // equal.
    ASSERT_EQ(original[u"message_count"].toInt(), 3000);
    for (const Tools::TChatFormatFamilyName& family : Tools::FormatFamilies()) {
        SCOPED_TRACE(family.Name);
        options.Format = family.Family;
        const QByteArray text = Tools::GenerateChat(options).Text;
        EXPECT_EQ(StatisticsOf(text, options.Partner), original);
        const TParsedChat chat = ReadChatText(text, options.Partner, Platform::CurrentYear());
        EXPECT_EQ(chat.Format.Original, family.Family == Tools::TChatFormatFamily::Original);
        EXPECT_TRUE(chat.Format.OrderProven);
        // The three counts are added because all must be 0: a generated chat contains nothing to
        // doubt, whatever its format.
        EXPECT_EQ(chat.Health.UnreadableDates + chat.Health.LinesNotUnderstood + chat.Health.OutOfOrder, 0);
        EXPECT_TRUE(SameMessages(chat.Messages, ParseLineByLine(QString::fromUtf8(text), options.Partner)));
    }
}

TEST(CutConversations, SplitsAtPausesOfMoreThanTwoHours)
{
    const double start = At(2024, 1, 1, 10, 0);
    // Times count in days, so two hours are 1/12 and a second is 1/86400.
    const double twoHours = 1.0 / 12;
    const double second = 1.0 / 86400;
    std::vector<TMessage> messages(4);
    // The messages lie at 0:00:00, 2:00:01, 3:59:01 and 6:00:00 after the start. The pauses are
    // 2:00:01, 1:59:00 and 2:00:59, so the first and the last one cut and the middle one does not,
    // which gives conversations of 1, 2 and 1 messages.
    const double dates[] = {start, start + twoHours + second, start + twoHours + second + (twoHours - 60 * second),
                            start + 3 * twoHours};
    for (std::size_t i = 0; i < messages.size(); ++i) {
        messages[i].Sender = i % 2 ? TSender::Me : TSender::Them;
        messages[i].Date = dates[i];
    }
    const auto conversations = CutConversations(messages);
    ASSERT_EQ(conversations.size(), 3U);
    EXPECT_EQ(conversations[0].MessageCount(), 1);
    EXPECT_EQ(conversations[1].MessageCount(), 2);
    // Compared exactly, because start and end are dates taken over from messages and not computed.
    EXPECT_EQ(conversations[1].StartTime, dates[1]);
    EXPECT_EQ(conversations[1].EndTime, dates[2]);
    EXPECT_EQ(conversations[1].FirstMessage().Date, dates[1]);
    EXPECT_EQ(conversations[1].LastMessage().Date, dates[2]);
    EXPECT_EQ(conversations[2].MessageCount(), 1);
    EXPECT_TRUE(CutConversations({}).empty());
}

TEST(CutConversations, MessagesWithoutDatesFormOneConversation)
{
    // The dates stay 0, so each pause is 0 and never exceeds two hours. A chat whose dates are all
    // unreadable therefore counts as one conversation that starts and ends at 0.
    std::vector<TMessage> messages(3);
    for (TMessage& message : messages)
        message.Sender = TSender::Me;
    const auto conversations = CutConversations(messages);
    ASSERT_EQ(conversations.size(), 1U);
    EXPECT_EQ(conversations[0].StartTime, 0);
    EXPECT_EQ(conversations[0].EndTime, 0);
}

} // namespace
} // namespace Parlix
