#include "Statistics.h"

#include "Classifiers.h"
#include "Qor.ArrayHelpers.h"
#include "Text.h"
#include "WordList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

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

/// Per-message work: counters, points, words, heat map; whether each message asks something
/// is kept for the conversation passes.
class TMessagePass {
public:
    explicit TMessagePass(TChatState& state) : FState(state) {}

    void Run()
    {
        const std::vector<TMessage>& messages = FState.ChatMessages;
        FAsks.reserve(messages.size());
        std::size_t bucket = 0;
        for (const TMessage& message : messages) {
            const TMessageClass cls = Classify(message);
            FAsks.push_back(cls.Questions > 0);
            AddToGrowth(message, cls.Points, bucket);
            AddCounters(message, cls);
            AddToHeatMap(message.Date);
        }
    }

    /// True when the message holds a question.
    bool Asks(const TMessage& message) const
    {
        return FAsks[static_cast<std::size_t>(&message - FState.ChatMessages.data())];
    }
    const TWordList& WordsMe() const { return FWordsMe; }
    const TWordList& WordsThem() const { return FWordsThem; }
    std::int64_t ReferencesToMe() const { return FReferencesToMe; }
    std::int64_t ReferencesToThem() const { return FReferencesToThem; }

private:
    TMessageClass Classify(const TMessage& message)
    {
        TWordList* words = message.Sender == TSender::Me ? &FWordsMe
            : message.Sender == TSender::Them            ? &FWordsThem
                                                         : nullptr;
        std::int64_t wordCount = 0;
        TMessageClass cls;
        if (Platform::LowerCasesPerCharacter(message.Text)) {
            // Lower-casing maps character by character here, so the words of the lower-cased
            // text are the lower-cased words of the text.
            FLower.resize(static_cast<std::size_t>(message.Text.size()));
            Platform::LowerCasePerCharacter(message.Text, FLower.data());
            const QStringView lower(FLower.data(), message.Text.size());
            cls = ClassifyText(message.Text, lower);
            if (words)
                ForEachWord(lower, [&](QStringView word) {
                    words->AddLowerCased(word);
                    ++wordCount;
                });
        } else {
            cls = ClassifyText(message.Text, Platform::LowerCase(message.Text));
            if (words)
                ForEachWord(message.Text, [&](QStringView word) {
                    words->AddLowerCased(Platform::LowerCase(word));
                    ++wordCount;
                });
        }
        FWordCount = wordCount;
        return cls;
    }

    void AddToGrowth(const TMessage& message, std::int64_t points, std::size_t& bucket)
    {
        std::vector<TGrowthInterval>& buckets = FState.GrowthIntervals;
        while (message.Date > buckets[bucket].EndDate && bucket + 1 < buckets.size())
            ++bucket;
        if (message.Sender == TSender::Me)
            buckets[bucket].PointsMe += points;
        else if (message.Sender == TSender::Them)
            buckets[bucket].PointsThem += points;
    }

    void AddCounters(const TMessage& message, const TMessageClass& cls)
    {
        const TSender sender = message.Sender;
        if (sender == TSender::Me) {
            FReferencesToMe += cls.SelfWords;
            FReferencesToThem += cls.PartnerWords;
        } else if (sender == TSender::Them) {
            // What the partner says about "you" concerns Me.
            FReferencesToMe += cls.PartnerWords;
            FReferencesToThem += cls.SelfWords;
        }
        FState.StatMessages.Add(sender, 1);
        FState.StatPoints.Add(sender, cls.Points);
        FState.StatWords.Add(sender, FWordCount);
        FState.StatCharacters.Add(sender, message.Text.size());
        FState.StatLaughs.Add(sender, cls.Laughs);
        FState.StatApologies.Add(sender, cls.Apologies);
        FState.StatQuestions.Add(sender, cls.Questions);
        FState.StatEncouragement.Add(sender, cls.Exclamations);
        FState.StatSmilies.Add(sender, cls.Smilies);
        FState.StatURLs.Add(sender, cls.Links);
        if (message.Attachment)
            FState.StatAttachments.Add(sender, 1);
    }

    void AddToHeatMap(TDateTime date)
    {
        FState.WeekHeatMap[static_cast<std::size_t>(Platform::DayOfWeekIndex(date))]
                          [static_cast<std::size_t>(TimeSlotOfHour(Platform::HourOf(date)))] += 1;
    }

    TChatState& FState;
    std::u16string FLower; ///< the current message lower-cased, reused from message to message
    std::vector<bool> FAsks; ///< per message; the conversation passes need no more than that
    TWordList FWordsMe, FWordsThem;
    std::int64_t FWordCount = 0;
    std::int64_t FReferencesToMe = 0;
    std::int64_t FReferencesToThem = 0;
};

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
        count, [&](std::int32_t i) { return words.Words()[static_cast<std::size_t>(top[static_cast<std::size_t>(i)])]; });
}

void CountConversations(TChatState& state, const TMessagePass& pass)
{
    for (const TConversation& conversation : state.Conversations) {
        const TMessage& first = conversation.Messages.front();
        const TMessage& last = conversation.Messages.back();
        state.StatStarted.Add(first.Sender, 1);
        if (conversation.Messages.size() == 1) {
            state.StatIgnored.Add(first.Sender, 1);
            continue;
        }
        state.StatEnded.Add(last.Sender, 1);
        for (std::size_t i = 0; i + 1 < conversation.Messages.size(); ++i) {
            const TMessage& a = conversation.Messages[i];
            const TMessage& b = conversation.Messages[i + 1];
            if (a.Sender == b.Sender && pass.Asks(a) && pass.Asks(b))
                state.StatDoubleMessages.Add(a.Sender, 1);
        }
        if (conversation.MessageCount() >= LongConversation) {
            const auto mine = std::count_if(conversation.Messages.begin(), conversation.Messages.end(),
                                            [](const TMessage& m) { return m.Sender == TSender::Me; });
            const auto theirs = std::count_if(conversation.Messages.begin(), conversation.Messages.end(),
                                              [](const TMessage& m) { return m.Sender == TSender::Them; });
            const double ratio = theirs == 0 ? std::numeric_limits<double>::infinity()
                                             : static_cast<double>(mine) / static_cast<double>(theirs);
            if (ratio >= DominantRatio)
                ++state.StatTopContributor.Me;
            else if (ratio <= DominatedRatio)
                ++state.StatTopContributor.Them;
        }
        if (pass.Asks(last))
            state.StatIgnored.Add(last.Sender, 1);
    }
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

bool Known(TSender sender)
{
    return sender != TSender::Unknown;
}

void MeasureResponses(TChatState& state)
{
    TResponseTally first, later;
    for (const TConversation& conversation : state.Conversations) {
        const std::span<const TMessage> messages = conversation.Messages;
        if (messages.size() >= 2 && Known(messages.front().Sender)) {
            const auto reply = std::find_if(messages.begin() + 1, messages.end(), [&](const TMessage& m) {
                return m.Sender != messages.front().Sender;
            });
            if (reply != messages.end())
                first.Add(reply->Sender, WholeSecondsBetween(messages.front().Date, reply->Date));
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
            later.Add(b.Sender, WholeSecondsBetween(a.Date, b.Date));
        }
    }
    state.StatFirstResponse = first.Means();
    state.StatAverageResponse = later.Means();
    const auto share = [](std::int64_t part, std::int64_t whole) {
        return whole > 0 ? static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)) : 0.0F;
    };
    state.StatImmediateReplies = {share(later.Immediate.Me, later.Count.Me),
                                  share(later.Immediate.Them, later.Count.Them)};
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
    ResetResults(state);
    if (!state.ChatMessages.empty()) {
        state.FirstDate = state.ChatMessages.front().Date;
        state.LastDate = state.ChatMessages.back().Date;
        BuildGrowthBuckets(state);
    }

    TMessagePass pass(state);
    pass.Run();
    ScaleHeatMap(state.WeekHeatMap);

    state.StatUniqueWords = {static_cast<std::int64_t>(pass.WordsMe().Size()),
                             static_cast<std::int64_t>(pass.WordsThem().Size())};
    state.TopWordsMe = TopWords(pass.WordsMe());
    state.TopWordsThem = TopWords(pass.WordsThem());

    CountConversations(state, pass);
    MeasureResponses(state);

    const std::int64_t references = pass.ReferencesToMe() + pass.ReferencesToThem();
    state.StatChatFocus = references != 0
        ? static_cast<float>(static_cast<double>(pass.ReferencesToMe()) / static_cast<double>(references))
        : NeutralFocus;
}

} // namespace Parlix
