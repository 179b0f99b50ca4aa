#include "ChatParser.h"

#include "Exception.h"
#include "ChatGenerator.h"
#include "LineByLineParser.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace Parlix {
namespace {

constexpr int ThisYear = 2025;

double At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    double date = 0, time = 0;
    EXPECT_TRUE(Platform::TryEncodeDate(year, month, day, date));
    EXPECT_TRUE(Platform::TryEncodeTime(hour, minute, second, ms, time));
    return date + time;
}

TEST(ParseChatDateTime, ReadsTheShapesOfExports)
{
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
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseChatDateTime(QStringView(c.text), ThisYear), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(ParseChatDateTime, YearWindowFollowsTheCurrentYear)
{
    EXPECT_DOUBLE_EQ(ParseChatDateTime(u"1/1/80, 0:00", 2040), At(2080, 1, 1));
    EXPECT_DOUBLE_EQ(ParseChatDateTime(u"1/1/90, 0:00", 2040), At(1990, 1, 1));
}

TEST(IsMessageHeader, FollowsTheThreeRules)
{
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
        {u"just a line", false},
        {u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMessageHeader(QStringView(c.line)), c.header) << QString::fromUtf16(c.line).toStdString();
}

TEST(ParseMessage, SplitsSenderAndTextAndMarksAttachments)
{
    struct Case {
        const char16_t* text;
        TSender sender;
        const char16_t* senderName;
        const char16_t* body;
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
        {u"31/12/2023, 22:15 - notice\rBob: late colon", TSender::Me, u"notice\rBob", u"late colon", false, u""},
    };
    for (const Case& c : cases) {
        const auto message = ParseMessage(QStringView(c.text), QStringLiteral("anna"));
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

std::vector<TMessage> Parse(const QByteArray& text, const QString& partner = QStringLiteral("ann"))
{
    return ParseChatText(text, partner, ThisYear);
}

TEST(ParseChatText, GathersContinuationLinesWithCarriageReturns)
{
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
    const QByteArray lf = "lead-in\n31/12/2023, 22:15 - Ann: a\nb\n\nc\n31/12/2023, 22:16 - Bob: d\n";
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace("\n", "\r");
    QByteArray bom = "\xEF\xBB\xBF" + lf;
    for (const QByteArray& text : {lf, crlf, cr, QByteArray(Platform::SkipUtf8Bom(bom).toByteArray())}) {
        const auto messages = Parse(text);
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(messages[0].Text, QStringLiteral("a\rb\r\rc"));
        EXPECT_EQ(messages[1].Text, QStringLiteral("d"));
    }
}

TEST(ParseChatText, DropsNoticesTextBeforeTheFirstHeaderAndSenderlessHeaders)
{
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
    const auto messages = Parse("05/13/24, 10:00 - Ann: x\n");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].Date, 0);
    EXPECT_TRUE(Parse("").empty());
    EXPECT_TRUE(Parse("no header\nat all\n").empty());
}

TEST(ParseChatText, DecodesUtf8AndRejectsInvalidBytes)
{
    const auto messages = Parse("1/2/24, 9:05\xE2\x80\xAFPM - Ann: caf\xC3\xA9 \xF0\x9F\x98\x82\n", QStringLiteral("ANN"));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].Text, QStringLiteral("caf\u00E9 \U0001F602"));
    EXPECT_DOUBLE_EQ(messages[0].Date, At(2024, 2, 1, 21, 5));
    for (const char* invalid : {"31/12/2023, 22:15 - Ann: \xFF", "\xC3", "a\xED\xA0\x80", "\xC0\xAF"})
        EXPECT_THROW(Parse(invalid), Platform::Exception) << invalid;
}

TEST(ParseChatText, AgreesWithTheLineByLineReading)
{
    const QByteArray text = "x\r\n\r\n31/12/2023, 22:15 - Ann: a\r\n1/2 - 3/4\r\n31/12/2023, 22:16 - Bob: IMG.jpg (file attached)\r\n"
                            "cap\rtion\n\n1/1/24, 1:00 am - Ann: \xF0\x9F\x98\x82 hah\n1/1/24 - \n2/1/24, 3:00 - Ann: a - b: c\n"
                            "  \n2/1/24, 3:00 - Bob: \n\n";
    const QString partner = QStringLiteral("Ann");
    const auto fast = ParseChatText(text, partner, Platform::CurrentYear());
    EXPECT_EQ(fast.size(), 5U);
    EXPECT_TRUE(SameMessages(fast, ParseLineByLine(QString::fromUtf8(text), partner)));
}

TEST(ParseChatText, AgreesWithTheLineByLineReadingOnGeneratedChats)
{
    Tools::TChatOptions options;
    options.MessageCount = 3000;
    options.Group = true;
    options.UnreadableDateRate = 0.05;
    for (const auto format : {Tools::TChatTimeFormat::Hour12, Tools::TChatTimeFormat::Mixed}) {
        options.TimeFormat = format;
        options.NarrowSpaceBeforeMarker = format == Tools::TChatTimeFormat::Mixed;
        const QByteArray text = Tools::GenerateChat(options).Text;
        const auto fast = ParseChatText(text, options.Partner, Platform::CurrentYear());
        EXPECT_EQ(fast.size(), 3000U);
        EXPECT_TRUE(SameMessages(fast, ParseLineByLine(QString::fromUtf8(text), options.Partner)));
    }
}

TEST(CutConversations, SplitsAtPausesOfMoreThanTwoHours)
{
    const double start = At(2024, 1, 1, 10, 0);
    const double twoHours = 1.0 / 12;
    const double second = 1.0 / 86400;
    std::vector<TMessage> messages(4);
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
    EXPECT_EQ(conversations[1].StartTime, dates[1]);
    EXPECT_EQ(conversations[1].EndTime, dates[2]);
    EXPECT_EQ(conversations[1].FirstMessage().Date, dates[1]);
    EXPECT_EQ(conversations[1].LastMessage().Date, dates[2]);
    EXPECT_EQ(conversations[2].MessageCount(), 1);
    EXPECT_TRUE(CutConversations({}).empty());
}

TEST(CutConversations, MessagesWithoutDatesFormOneConversation)
{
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
