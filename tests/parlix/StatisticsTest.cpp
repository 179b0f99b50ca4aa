/*
 * Checks the figures that AnalizeDatabase derives from a chat, from growth buckets and heat map to
 * response times, words and focus. Hand-made chats go through Chat: Add queues messages, Analyse
 * cuts them into conversations and runs the analysis, and the test reads the returned state. The
 * last test instead takes sample texts through reading, cutting, analysis and report, and compares
 * runs split into different numbers of parts. Dates are doubles that count days, with the time of
 * day as the fraction, and pairs hold Me first and Them second.
 */
#include "Statistics.h"

#include "ChatParser.h"
#include "Report.h"
#include "SampleChats.h"

#include <gtest/gtest.h>

namespace Parlix {
namespace {

constexpr double Second = 1.0 / 86400;

// Adding whole days to the result moves the weekday and keeps the time: Monday(9, 30) + 6 is
// Sunday 9:30.
double Monday(int hour, int minute = 0)
{
    double date = 0, time = 0;
    Platform::TryEncodeDate(2024, 1, 1, date); // a Monday
    Platform::TryEncodeTime(hour, minute, 0, 0, time);
    return date + time;
}

/// A chat built message by message, analysed like a loaded one.
class Chat {
public:
    // Messages keep the order of the calls, whatever their dates, so a test can put one out of
    // order on purpose. Returning the chat itself lets calls be chained.
    Chat& Add(TSender sender, double date, const QString& text = QStringLiteral("x"))
    {
        TMessage message;
        message.Sender = sender;
        message.SenderName = TSenderName(sender == TSender::Them ? u"Ann" : u"Bob");
        message.Date = date;
        message.Text = text;
        FState.ChatMessages.push_back(message);
        return *this;
    }
    // The conversations have to be cut before AnalizeDatabase runs, as it reads them from the
    // state. The result refers to the chat's own state, so a later call overwrites what an earlier
    // one returned.
    const TChatState& Analyse()
    {
        FState.Conversations = CutConversations(FState.ChatMessages);
        AnalizeDatabase(FState);
        return FState;
    }

private:
    TChatState FState;
};

// Without messages there is no period to divide, so the bucket list stays empty instead of holding
// 150 empty buckets.
TEST(AnalizeDatabase, EmptyChatGivesZerosAndNeutralFocus)
{
    Chat chat;
    const TChatState& state = chat.Analyse();
    EXPECT_TRUE(state.GrowthIntervals.empty());
    EXPECT_EQ(state.FirstDate, 0);
    EXPECT_EQ(state.LastDate, 0);
    EXPECT_EQ(state.StatMessages, (TInt64Pair{0, 0}));
    EXPECT_EQ(state.StatFirstResponse, (TInt64Pair{0, 0}));
    EXPECT_TRUE(state.TopWordsMe.empty());
    EXPECT_FLOAT_EQ(state.StatChatFocus, 0.5F);
    EXPECT_EQ(state.WeekHeatMap, THeatMap{});
}

TEST(AnalizeDatabase, AnalysingTwiceGivesTheSameResult)
{
    Chat chat;
    chat.Add(TSender::Me, Monday(9), QStringLiteral("hello hello haha?")).Add(TSender::Them, Monday(9, 1), QStringLiteral("you!"));
    // A copy, not a reference: the second Analyse works on the same state, and the comparisons
    // below would otherwise hold the state against itself.
    const TChatState first = chat.Analyse();
    const TChatState& second = chat.Analyse();
    EXPECT_EQ(second.StatMessages, first.StatMessages);
    EXPECT_EQ(second.StatWords, first.StatWords);
    // Figures that piled up over the two runs would give 4 here.
    EXPECT_EQ(second.StatLaughs, (TInt64Pair{2, 0}));
    EXPECT_EQ(second.TopWordsMe, first.TopWordsMe);
    EXPECT_EQ(second.WeekHeatMap, first.WeekHeatMap);
}

TEST(AnalizeDatabase, GrowthBucketsCoverThePeriod)
{
    // With a single message the period has no length, yet there are still 150 buckets. They start
    // and end on the same date, and the message's three characters go to the first one.
    Chat single;
    single.Add(TSender::Me, Monday(9), QStringLiteral("abc"));
    const TChatState& one = single.Analyse();
    ASSERT_EQ(one.GrowthIntervals.size(), 150U);
    EXPECT_EQ(one.GrowthIntervals[0].PointsMe, 3);
    EXPECT_EQ(one.GrowthIntervals[149].StartDate, one.FirstDate);
    EXPECT_EQ(one.GrowthIntervals[149].EndDate, one.FirstDate);

    Chat spread;
    const double start = Monday(0);
    const double last = start + 150 * Second * 60; // one minute a bucket
    // Written as 1/150 of the period because the test needs the exact edge: start + 60 * Second
    // could round to a neighbouring double and fall on the other side of it.
    const double firstEnd = start + 1.0 / 150 * (last - start);
    // The texts are 1 to 5 characters long, so each expected figure tells which message landed
    // there. "bb" sits on the edge and still belongs to bucket 0, "ccc" opens bucket 1, and
    // "dddd", dated a day earlier, is counted there too instead of going back. The period starts
    // at the first message, not at the earliest date, or "a" would not be in bucket 0.
    spread.Add(TSender::Me, start, QStringLiteral("a"))
        .Add(TSender::Them, firstEnd, QStringLiteral("bb")) // exactly at bucket 0's end
        .Add(TSender::Them, firstEnd + Second, QStringLiteral("ccc"))
        .Add(TSender::Me, start - 1, QStringLiteral("dddd"))          // earlier than the cursor: stays
        .Add(TSender::Me, last, QStringLiteral("eeeee"));
    const TChatState& state = spread.Analyse();
    EXPECT_EQ(state.GrowthIntervals[0].PointsMe, 1);
    EXPECT_EQ(state.GrowthIntervals[0].PointsThem, 2);
    EXPECT_EQ(state.GrowthIntervals[1].PointsThem, 3);
    EXPECT_EQ(state.GrowthIntervals[1].PointsMe, 4);
    EXPECT_EQ(state.GrowthIntervals[149].PointsMe, 5);
    EXPECT_EQ(state.LastDate, last);
}

TEST(AnalizeDatabase, HeatMapCountsByWeekdayAndSlotAndSaturates)
{
    // The rows stand at the edges of the slots: 4:00 opens slot 0, 8:00 slot 1, 11:00 slot 2,
    // 17:00 slot 3 and 22:00 slot 4, which runs past midnight to 3:59. The early hours count for
    // the weekday they fall on, so Monday 0:30 is in Monday's slot 4.
    struct Case {
        int hour;
        int minute;
        int slot;
    } const cases[] = {{0, 30, 4}, {3, 59, 4}, {4, 0, 0}, {7, 59, 0}, {8, 0, 1}, {10, 59, 1},
                       {11, 0, 2}, {16, 59, 2}, {17, 0, 3}, {21, 59, 3}, {22, 0, 4}, {23, 59, 4}};
    for (const Case& c : cases) {
        Chat chat;
        // 250 messages fill half a cell, so 500 fill it. The 1000 of the busy chat below would
        // make 2.0 and are held at 1.0.
        for (int i = 0; i < 250; ++i)
            chat.Add(TSender::Me, Monday(c.hour, c.minute));
        EXPECT_FLOAT_EQ(chat.Analyse().WeekHeatMap[0][static_cast<std::size_t>(c.slot)], 0.5F) << c.hour << ":" << c.minute;
    }
    Chat busy;
    for (int i = 0; i < 1000; ++i)
        busy.Add(TSender::Them, Monday(9, 30) + 6); // Sunday
    const TChatState& state = busy.Analyse();
    EXPECT_FLOAT_EQ(state.WeekHeatMap[6][1], 1.0F);
    EXPECT_FLOAT_EQ(state.WeekHeatMap[0][1], 0.0F);
}

TEST(AnalizeDatabase, ConversationCountsFollowWhoStartsEndsAndAsks)
{
    Chat chat;
    const double t = Monday(12);
    chat.Add(TSender::Me, t, QStringLiteral("can i come?"))
        .Add(TSender::Me, t + 10 * Second, QStringLiteral("ok?"))
        .Add(TSender::Them, t + 70 * Second, QStringLiteral("yes"))
        .Add(TSender::Me, t + 1, QStringLiteral("alone")) // a day later: its own conversation
        .Add(TSender::Them, t + 2, QStringLiteral("hi"))
        .Add(TSender::Me, t + 2 + Second, QStringLiteral("why?"));
    const TChatState& state = chat.Analyse();
    ASSERT_EQ(state.Conversations.size(), 3U);
    EXPECT_EQ(state.StatStarted, (TInt64Pair{2, 1}));
    EXPECT_EQ(state.StatEnded, (TInt64Pair{1, 1}));
    EXPECT_EQ(state.StatDoubleMessages, (TInt64Pair{1, 0}));
    EXPECT_EQ(state.StatIgnored, (TInt64Pair{2, 0})); // the lone message, and a question left last
    // Their 70 seconds run from the first message of the conversation, not from my second one ten
    // seconds later.
    EXPECT_EQ(state.StatFirstResponse, (TInt64Pair{1, 70}));
    // No conversation here goes on after its first response, so there is nothing to average and
    // the result is 0.
    EXPECT_EQ(state.StatAverageResponse, (TInt64Pair{0, 0}));
}

TEST(AnalizeDatabase, ResponseTimesSkipTheFirstResponse)
{
    Chat chat;
    const double t = Monday(12);
    chat.Add(TSender::Me, t).Add(TSender::Them, t + 60 * Second).Add(TSender::Me, t + 120 * Second)
        .Add(TSender::Them, t + 220 * Second).Add(TSender::Them, t + 230 * Second).Add(TSender::Me, t + 330 * Second);
    const TChatState& state = chat.Analyse();
    EXPECT_EQ(state.StatFirstResponse, (TInt64Pair{0, 60}));
    // My replies take 60 and 100 seconds, the second measured from Their latest message at 230,
    // not from the one at 220. Their reply after 60 seconds is the first response and stays out,
    // which leaves 220 - 120 = 100.
    EXPECT_EQ(state.StatAverageResponse, (TInt64Pair{(60 + 100) / 2, 100}));
    // Of my two replies the one after 60 seconds counts as immediate and the one after 100 does
    // not, hence one half.
    EXPECT_FLOAT_EQ(state.StatImmediateReplies.Me, 0.5F);
    EXPECT_FLOAT_EQ(state.StatImmediateReplies.Them, 0.0F);
}

TEST(AnalizeDatabase, TopContributorNeedsALongConversationAndATwofoldShare)
{
    // Exactly twice as many messages is enough: 40 against 20 counts, while 39 against 21 falls
    // short of 42.
    struct Case {
        int mine;
        int theirs;
        TInt64Pair expected;
    } const cases[] = {
        {40, 20, {1, 0}}, {39, 21, {0, 0}}, {60, 0, {1, 0}}, {20, 40, {0, 1}}, {0, 60, {0, 1}}, {30, 19, {0, 0}},
    };
    for (const Case& c : cases) {
        Chat chat;
        // One second between messages keeps them in a single conversation.
        double t = Monday(12);
        for (int i = 0; i < c.mine + c.theirs; ++i, t += Second)
            chat.Add(i < c.mine ? TSender::Me : TSender::Them, t);
        EXPECT_EQ(chat.Analyse().StatTopContributor, c.expected) << c.mine << "/" << c.theirs;
    }
}

TEST(AnalizeDatabase, WordsCountsAndTopWords)
{
    Chat chat;
    chat.Add(TSender::Me, Monday(9), QStringLiteral("Okay okay HELLO"))
        .Add(TSender::Me, Monday(9, 1), QStringLiteral("hello, \u00C9T\u00C9"))
        .Add(TSender::Them, Monday(9, 2), QStringLiteral("a b"));
    const TChatState& state = chat.Analyse();
    EXPECT_EQ(state.StatWords, (TInt64Pair{5, 2}));
    EXPECT_EQ(state.StatUniqueWords, (TInt64Pair{3, 2}));
    // Case and the comma are dropped before counting, also for accented letters. "hello" leads
    // although "okay" appears first and just as often.
    EXPECT_EQ(state.TopWordsMe, (std::vector<QString>{u"hello"_qs, u"okay"_qs, u"\u00E9t\u00E9"_qs}));
    EXPECT_EQ(state.TopWordsThem, (std::vector<QString>{u"a"_qs, u"b"_qs}));
    // Spaces and punctuation count, and an accented letter is one character: "Okay okay HELLO" has
    // 15 and the second text 6 + 1 + 3 = 10.
    EXPECT_EQ(state.StatCharacters, (TInt64Pair{15 + 10, 3}));
}

TEST(AnalizeDatabase, ChatFocusWeighsWhoIsTalkedAbout)
{
    Chat chat;
    chat.Add(TSender::Me, Monday(9), QStringLiteral("I"))        // Me about Me
        .Add(TSender::Them, Monday(9, 1), QStringLiteral("you")) // Them about Me
        .Add(TSender::Them, Monday(9, 2), QStringLiteral("eu"));  // Them about Them
    // Two of the three mentions are about Me. A chat without such words gets the neutral 0.5, as
    // there is nothing to divide by.
    EXPECT_FLOAT_EQ(chat.Analyse().StatChatFocus, 2.0F / 3.0F);
    Chat neutral;
    neutral.Add(TSender::Me, Monday(9), QStringLiteral("ok"));
    EXPECT_FLOAT_EQ(neutral.Analyse().StatChatFocus, 0.5F);
}

TEST(WholeSecondsBetween, DropsTheRemainderOfMilliseconds)
{
    const double t = Monday(12);
    EXPECT_EQ(WholeSecondsBetween(t, t + 1.999 * Second), 1);
    // The order of the two dates does not matter, the result is the distance between them.
    EXPECT_EQ(WholeSecondsBetween(t + 90 * Second, t), 90);
    EXPECT_EQ(WholeSecondsBetween(0, 1), 86400);
}

/// The chat text read and analysed, both in `parts` runs side by side.
QByteArray ReportInParts(const QByteArray& text, std::size_t parts)
{
    TChatState state;
    state.ChatPartner = QStringLiteral("Ann");
    // The same number of parts goes to the reader and to the analysis, so a difference in the
    // report can come from either.
    state.ChatMessages = ReadChatText(text, state.ChatPartner, 2025, parts).Messages;
    state.Conversations = CutConversations(state.ChatMessages);
    AnalizeDatabase(state, parts);
    return JsonReport(state);
}

TEST(AnalizeDatabase, AnalysingInPartsGivesTheSameReport)
{
    // The report writes every figure so that it reads back to the same bits.
    for (const TSampleChat& chat : SampleChats()) {
        // The run in one part is the reference, and the reports are compared byte by byte.
        const QByteArray whole = ReportInParts(chat.Text, 1);
        for (const std::size_t parts : {2, 3, 8})
            EXPECT_EQ(ReportInParts(chat.Text, parts), whole) << chat.Name << ", " << parts << " parts";
    }
}

} // namespace
} // namespace Parlix
