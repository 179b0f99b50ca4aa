#include "Statistics.h"

#include "Classifiers.h"
#include "Parallel.h"
#include "Qor.ArrayHelpers.h"
#include "WordList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <span>
#include <utility>

namespace Parlix {

namespace {

constexpr int GrowthBucketCount = 150;
constexpr float HeatMapSaturation = 500;
constexpr std::int32_t LongConversation = 50;
constexpr double DominantRatio = 2.0;
constexpr double DominatedRatio = 0.5;
constexpr std::int64_t ImmediateReplySeconds = 90;
constexpr float NeutralFocus = 0.5F;

void ResetResults(TChatState& state)
{
    static_cast<TChatStatistics&>(state) = TChatStatistics{};
    state.FirstDate = 0;
    state.LastDate = 0;
    state.GrowthIntervals.clear();
    state.WeekHeatMap = {};
}

void BuildGrowthBuckets(TChatState& state)
{
    const double span = state.LastDate - state.FirstDate;
    state.GrowthIntervals.resize(GrowthBucketCount);
    for (int k = 0; k < GrowthBucketCount; ++k) {
        TGrowthInterval& bucket = state.GrowthIntervals[static_cast<std::size_t>(k)];
        bucket.StartDate = state.FirstDate + static_cast<double>(k) / GrowthBucketCount * span;
        bucket.EndDate = state.FirstDate + static_cast<double>(k + 1) / GrowthBucketCount * span;
    }
}

void AddPair(TInt64Pair& sum, const TInt64Pair& next)
{
    sum = {sum.Me + next.Me, sum.Them + next.Them};
}

/// What the per-message work finds in a run of consecutive messages. Tallies of consecutive runs
/// merge into the tally of the whole list: every figure is a whole-number sum and the word lists
/// keep their order of first use, so the result does not depend on how the list was cut.
struct TMessageTally {
    TInt64Pair Messages, Points, Words, Characters, Laughs, Apologies, Questions, Exclamations, Smilies, Links,
        Attachments;
    std::int64_t ReferencesToMe = 0;
    std::int64_t ReferencesToThem = 0;
    std::array<std::array<std::int64_t, HeatMapSlots>, HeatMapDays> HeatMap{};
    std::vector<TInt64Pair> GrowthPoints; ///< per growth bucket
    TWordList WordsMe, WordsThem;

    /// Adds the figures and words of the run that follows this one.
    void Append(const TMessageTally& next)
    {
        WordsMe.Append(next.WordsMe);
        WordsThem.Append(next.WordsThem);
        for (auto [pair, other] : {std::pair{&Messages, &next.Messages}, {&Points, &next.Points}, {&Words, &next.Words},
                                   {&Characters, &next.Characters}, {&Laughs, &next.Laughs},
                                   {&Apologies, &next.Apologies}, {&Questions, &next.Questions},
                                   {&Exclamations, &next.Exclamations}, {&Smilies, &next.Smilies},
                                   {&Links, &next.Links}, {&Attachments, &next.Attachments}})
            AddPair(*pair, *other);
        ReferencesToMe += next.ReferencesToMe;
        ReferencesToThem += next.ReferencesToThem;
        for (std::size_t day = 0; day < HeatMap.size(); ++day)
            for (std::size_t slot = 0; slot < HeatMap[day].size(); ++slot)
                HeatMap[day][slot] += next.HeatMap[day][slot];
        for (std::size_t bucket = 0; bucket < GrowthPoints.size(); ++bucket)
            AddPair(GrowthPoints[bucket], next.GrowthPoints[bucket]);
    }
};

/// The growth bucket a message dated `date` lands in when the cursor stands at `bucket`: the
/// cursor only moves forward, and stops at the last bucket.
std::size_t AdvanceBucket(std::span<const TGrowthInterval> buckets, TDateTime date, std::size_t bucket)
{
    while (date > buckets[bucket].EndDate && bucket + 1 < buckets.size())
        ++bucket;
    return bucket;
}

/// Per-message work on one run of consecutive messages: counters, points, words, heat map;
/// whether each message asks something is written to asks for the conversation passes.
class TMessagePass {
public:
    /// firstBucket: where the growth cursor stands when the run begins.
    TMessagePass(std::span<const TMessage> messages, std::span<const TGrowthInterval> buckets,
                 std::size_t firstBucket, std::span<std::uint8_t> asks)
        : FMessages(messages), FBuckets(buckets), FBucket(firstBucket), FAsks(asks)
    {
        FTally.GrowthPoints.resize(buckets.size());
    }

    TMessageTally Run()
    {
        for (std::size_t i = 0; i < FMessages.size(); ++i) {
            const TMessage& message = FMessages[i];
            const TMessageClass cls = Classify(message);
            FAsks[i] = cls.Questions > 0;
            AddToGrowth(message, cls.Points);
            AddCounters(message, cls);
            AddToHeatMap(message.Date);
        }
        return std::move(FTally);
    }

private:
    TMessageClass Classify(const TMessage& message)
    {
        TWordList* words = message.Sender == TSender::Me ? &FTally.WordsMe
            : message.Sender == TSender::Them            ? &FTally.WordsThem
                                                         : nullptr;
        return FClassifier.Classify(message.Text.Utf8(), words);
    }

    void AddToGrowth(const TMessage& message, std::int64_t points)
    {
        if (FBuckets.empty())
            return;
        FBucket = AdvanceBucket(FBuckets, message.Date, FBucket);
        FTally.GrowthPoints[FBucket].Add(message.Sender, points);
    }

    void AddCounters(const TMessage& message, const TMessageClass& cls)
    {
        const TSender sender = message.Sender;
        if (sender == TSender::Me) {
            FTally.ReferencesToMe += cls.SelfWords;
            FTally.ReferencesToThem += cls.PartnerWords;
        } else if (sender == TSender::Them) {
            // What the partner says about "you" concerns Me.
            FTally.ReferencesToMe += cls.PartnerWords;
            FTally.ReferencesToThem += cls.SelfWords;
        }
        FTally.Messages.Add(sender, 1);
        FTally.Points.Add(sender, cls.Points);
        FTally.Words.Add(sender, cls.Words);
        FTally.Characters.Add(sender, cls.Characters);
        FTally.Laughs.Add(sender, cls.Laughs);
        FTally.Apologies.Add(sender, cls.Apologies);
        FTally.Questions.Add(sender, cls.Questions);
        FTally.Exclamations.Add(sender, cls.Exclamations);
        FTally.Smilies.Add(sender, cls.Smilies);
        FTally.Links.Add(sender, cls.Links);
        if (message.Attachment)
            FTally.Attachments.Add(sender, 1);
    }

    void AddToHeatMap(TDateTime date)
    {
        ++FTally.HeatMap[static_cast<std::size_t>(Platform::DayOfWeekIndex(date))]
                        [static_cast<std::size_t>(TimeSlotOfHour(Platform::HourOf(date)))];
    }

    const std::span<const TMessage> FMessages;
    const std::span<const TGrowthInterval> FBuckets;
    std::size_t FBucket;
    const std::span<std::uint8_t> FAsks;
    TMessageTally FTally;
    TTextClassifier FClassifier;
};

/// Whether each message of the chat asks something, by its index in ChatMessages.
class TAsks {
public:
    TAsks(const std::vector<TMessage>& messages) : FMessages(messages), FAsks(messages.size()) {}

    bool operator()(const TMessage& message) const
    {
        return FAsks[static_cast<std::size_t>(&message - FMessages.data())] != 0;
    }
    std::span<std::uint8_t> Range(std::size_t begin, std::size_t end) { return std::span(FAsks).subspan(begin, end - begin); }

private:
    const std::vector<TMessage>& FMessages;
    std::vector<std::uint8_t> FAsks; ///< bytes, not bits: runs are written by threads side by side
};

/// Where the runs of the message pass begin, and where the last ends. One worker reads all in
/// one run. Several take half the messages in one run per worker, then a quarter, then the last
/// quarter the same way, so that a worker that finishes early takes on the smaller runs left
/// instead of waiting for the others; every run costs a merge of its word lists, a few cost little.
std::vector<std::size_t> TaperedRuns(std::size_t count, std::size_t workers)
{
    if (workers <= 1)
        return {0, count};
    constexpr int Levels = 3;
    std::vector<std::size_t> bounds{0};
    std::size_t begin = 0;
    for (int level = 0; level < Levels; ++level) {
        const std::size_t end = level + 1 == Levels ? count : begin + (count - begin) / 2;
        for (std::size_t run = 1; run <= workers; ++run)
            bounds.push_back(begin + (end - begin) * run / workers);
        begin = end;
    }
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end()); // no empty runs
    if (bounds.size() == 1)
        bounds.push_back(count); // no messages: one empty run
    return bounds;
}

/// Runs the message pass on tapered runs of the messages, `workers` side by side, and merges
/// their tallies in the order of the runs.
TMessageTally RunMessagePasses(const TChatState& state, TAsks& asks, std::size_t workers)
{
    const std::vector<TMessage>& messages = state.ChatMessages;
    const std::vector<std::size_t> bounds = TaperedRuns(messages.size(), workers);
    const std::size_t runs = bounds.size() - 1;

    // Where the growth cursor stands at the start of each run: a cheap walk over the dates.
    const std::span<const TGrowthInterval> buckets = state.GrowthIntervals;
    std::vector<std::size_t> firstBuckets(runs, 0);
    if (!buckets.empty()) {
        std::size_t bucket = 0;
        for (std::size_t run = 1; run < runs; ++run) {
            for (std::size_t i = bounds[run - 1]; i < bounds[run]; ++i)
                bucket = AdvanceBucket(buckets, messages[i].Date, bucket);
            firstBuckets[run] = bucket;
        }
    }

    // A finished run joins the first one as soon as every run before it has joined, so that
    // the joining is done while other runs are still read and their memory is taken again. One
    // thread joins at a time: it takes on whatever finishes meanwhile.
    std::vector<TMessageTally> tallies(runs);
    std::mutex joining;
    std::vector<bool> finished(runs);
    std::size_t joined = 0;
    bool joiner = false;
    Platform::RunInParallel(runs, [&](std::size_t run) {
        const std::size_t begin = bounds[run], end = bounds[run + 1];
        tallies[run] = TMessagePass(std::span(messages).subspan(begin, end - begin), buckets, firstBuckets[run],
                                    asks.Range(begin, end))
                           .Run();
        std::unique_lock lock(joining);
        finished[run] = true;
        if (joiner)
            return;
        joiner = true;
        for (; joined < runs && finished[joined]; ++joined) {
            if (joined == 0)
                continue;
            TMessageTally& next = tallies[joined];
            lock.unlock();
            tallies.front().Append(next);
            next = {};
            lock.lock();
        }
        joiner = false;
    });
    return std::move(tallies.front());
}

void StoreTally(TChatState& state, const TMessageTally& tally)
{
    state.StatMessages = tally.Messages;
    state.StatPoints = tally.Points;
    state.StatWords = tally.Words;
    state.StatCharacters = tally.Characters;
    state.StatLaughs = tally.Laughs;
    state.StatApologies = tally.Apologies;
    state.StatQuestions = tally.Questions;
    state.StatEncouragement = tally.Exclamations;
    state.StatSmilies = tally.Smilies;
    state.StatURLs = tally.Links;
    state.StatAttachments = tally.Attachments;
    for (std::size_t bucket = 0; bucket < state.GrowthIntervals.size(); ++bucket) {
        state.GrowthIntervals[bucket].PointsMe = tally.GrowthPoints[bucket].Me;
        state.GrowthIntervals[bucket].PointsThem = tally.GrowthPoints[bucket].Them;
    }
    // Counting by adding 1.0 to a float gives the count itself up to 2^24, beyond which a
    // cell is saturated either way.
    for (std::size_t day = 0; day < tally.HeatMap.size(); ++day)
        for (std::size_t slot = 0; slot < tally.HeatMap[day].size(); ++slot)
            state.WeekHeatMap[day][slot] = static_cast<float>(tally.HeatMap[day][slot]);
}

void ScaleHeatMap(THeatMap& heatMap)
{
    for (auto& day : heatMap)
        for (float& cell : day)
            cell = std::min(cell / HeatMapSaturation, 1.0F);
}

std::vector<QString> TopWords(const TWordList& words)
{
    const auto top = TopThreeIndices(words.Counts());
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(words.Size(), top.size()));
    return Qor::TArrayUtils<QString>::Build(
        count, [&](std::int32_t i) { return words.Word(static_cast<std::size_t>(top[static_cast<std::size_t>(i)])); });
}

/// Sums and counts of response times per side.
struct TResponseTally {
    TInt64Pair Sum, Count, Immediate;

    void Add(TSender sender, std::int64_t seconds)
    {
        Sum.Add(sender, seconds);
        Count.Add(sender, 1);
        if (seconds < ImmediateReplySeconds)
            Immediate.Add(sender, 1);
    }
    TInt64Pair Means() const
    {
        return {Count.Me > 0 ? Sum.Me / Count.Me : 0, Count.Them > 0 ? Sum.Them / Count.Them : 0};
    }
};

/// What the conversation passes find in a run of consecutive conversations. Every figure is a
/// whole-number sum, so the tallies of the runs add up to that of the whole chat however it was
/// cut; the means and shares are taken from the sums at the end.
struct TConversationTally {
    TInt64Pair Started, Ended, TopContributor, DoubleMessages, Ignored;
    TResponseTally First, Later;

    /// Adds the tally of another run.
    void Append(const TConversationTally& next)
    {
        for (auto [pair, other] : {std::pair{&Started, &next.Started}, {&Ended, &next.Ended},
                                   {&TopContributor, &next.TopContributor}, {&DoubleMessages, &next.DoubleMessages},
                                   {&Ignored, &next.Ignored}, {&First.Sum, &next.First.Sum},
                                   {&First.Count, &next.First.Count}, {&First.Immediate, &next.First.Immediate},
                                   {&Later.Sum, &next.Later.Sum}, {&Later.Count, &next.Later.Count},
                                   {&Later.Immediate, &next.Later.Immediate}})
            AddPair(*pair, *other);
    }
};

void CountConversation(const TConversation& conversation, const TAsks& asks, TConversationTally& tally)
{
    const TMessage& first = conversation.Messages.front();
    const TMessage& last = conversation.Messages.back();
    tally.Started.Add(first.Sender, 1);
    if (conversation.Messages.size() == 1) {
        tally.Ignored.Add(first.Sender, 1);
        return;
    }
    tally.Ended.Add(last.Sender, 1);
    for (std::size_t i = 0; i + 1 < conversation.Messages.size(); ++i) {
        const TMessage& a = conversation.Messages[i];
        const TMessage& b = conversation.Messages[i + 1];
        if (a.Sender == b.Sender && asks(a) && asks(b))
            tally.DoubleMessages.Add(a.Sender, 1);
    }
    if (conversation.MessageCount() >= LongConversation) {
        const auto mine = std::count_if(conversation.Messages.begin(), conversation.Messages.end(),
                                        [](const TMessage& m) { return m.Sender == TSender::Me; });
        const auto theirs = std::count_if(conversation.Messages.begin(), conversation.Messages.end(),
                                          [](const TMessage& m) { return m.Sender == TSender::Them; });
        const double ratio = theirs == 0 ? std::numeric_limits<double>::infinity()
                                         : static_cast<double>(mine) / static_cast<double>(theirs);
        if (ratio >= DominantRatio)
            ++tally.TopContributor.Me;
        else if (ratio <= DominatedRatio)
            ++tally.TopContributor.Them;
    }
    if (asks(last))
        tally.Ignored.Add(last.Sender, 1);
}

bool Known(TSender sender)
{
    return sender != TSender::Unknown;
}

void MeasureResponses(const TConversation& conversation, TConversationTally& tally)
{
    const std::span<const TMessage> messages = conversation.Messages;
    if (messages.size() >= 2 && Known(messages.front().Sender)) {
        const auto reply = std::find_if(messages.begin() + 1, messages.end(), [&](const TMessage& m) {
            return m.Sender != messages.front().Sender;
        });
        if (reply != messages.end())
            tally.First.Add(reply->Sender, WholeSecondsBetween(messages.front().Date, reply->Date));
    }
    bool firstResponseSeen = false;
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        const TMessage& a = messages[i];
        const TMessage& b = messages[i + 1];
        if (a.Sender == b.Sender || !Known(a.Sender) || !Known(b.Sender))
            continue;
        if (!firstResponseSeen) {
            firstResponseSeen = true; // measured as the first response
            continue;
        }
        tally.Later.Add(b.Sender, WholeSecondsBetween(a.Date, b.Date));
    }
}

/// The conversation passes on `parts` runs of the conversations side by side, merged in order.
TConversationTally RunConversationPasses(const std::vector<TConversation>& conversations, const TAsks& asks,
                                         std::size_t parts)
{
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(conversations.size(), 1));
    std::vector<TConversationTally> tallies(parts);
    Platform::RunInParallel(parts, [&](std::size_t part) {
        const std::size_t begin = conversations.size() * part / parts;
        const std::size_t end = conversations.size() * (part + 1) / parts;
        for (std::size_t i = begin; i < end; ++i) {
            CountConversation(conversations[i], asks, tallies[part]);
            MeasureResponses(conversations[i], tallies[part]);
        }
    });
    for (std::size_t part = 1; part < parts; ++part)
        tallies.front().Append(tallies[part]);
    return tallies.front();
}

void StoreConversationTally(TChatState& state, const TConversationTally& tally)
{
    state.StatStarted = tally.Started;
    state.StatEnded = tally.Ended;
    state.StatTopContributor = tally.TopContributor;
    state.StatDoubleMessages = tally.DoubleMessages;
    state.StatIgnored = tally.Ignored;
    state.StatFirstResponse = tally.First.Means();
    state.StatAverageResponse = tally.Later.Means();
    const auto share = [](std::int64_t part, std::int64_t whole) {
        return whole > 0 ? static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)) : 0.0F;
    };
    state.StatImmediateReplies = {share(tally.Later.Immediate.Me, tally.Later.Count.Me),
                                  share(tally.Later.Immediate.Them, tally.Later.Count.Them)};
}

} // namespace

std::int64_t WholeSecondsBetween(TDateTime a, TDateTime b)
{
    return std::llabs(Platform::ToMilliseconds(a) - Platform::ToMilliseconds(b)) / 1000;
}

int TimeSlotOfHour(int hour)
{
    if (hour >= 4 && hour <= 7)
        return 0;
    if (hour >= 8 && hour <= 10)
        return 1;
    if (hour >= 11 && hour <= 16)
        return 2;
    if (hour >= 17 && hour <= 21)
        return 3;
    return 4;
}

void AnalizeDatabase(TChatState& state)
{
    constexpr std::size_t MessagesPerPart = 20'000; // below this a thread costs more than it saves
    AnalizeDatabase(state, std::min(Platform::WorkerCount(), state.ChatMessages.size() / MessagesPerPart + 1));
}

void AnalizeDatabase(TChatState& state, std::size_t parts)
{
    ResetResults(state);
    if (!state.ChatMessages.empty()) {
        state.FirstDate = state.ChatMessages.front().Date;
        state.LastDate = state.ChatMessages.back().Date;
        BuildGrowthBuckets(state);
    }

    TAsks asks(state.ChatMessages);
    const TMessageTally tally = RunMessagePasses(state, asks, parts);
    StoreTally(state, tally);
    ScaleHeatMap(state.WeekHeatMap);

    state.StatUniqueWords = {static_cast<std::int64_t>(tally.WordsMe.Size()),
                             static_cast<std::int64_t>(tally.WordsThem.Size())};
    state.TopWordsMe = TopWords(tally.WordsMe);
    state.TopWordsThem = TopWords(tally.WordsThem);

    StoreConversationTally(state, RunConversationPasses(state.Conversations, asks, parts));

    const std::int64_t references = tally.ReferencesToMe + tally.ReferencesToThem;
    state.StatChatFocus = references != 0
        ? static_cast<float>(static_cast<double>(tally.ReferencesToMe) / static_cast<double>(references))
        : NeutralFocus;
}

} // namespace Parlix
