/*
 * Turns a chat message into figures: hits per keyword group, length, points and, on request, its
 * words. BuildMatcher gives each keyword a counter, one shared matcher fills those counters in a
 * pass over the lower-cased text, and Summarize derives the result from them.
 * TTextClassifier::Classify runs this and keeps its lower-case buffer between calls, so one
 * classifier object must not serve two threads at once. The small per-message functions are
 * wrappers around it, while CountKeywords, SplitWords and TopThreeIndices work without the
 * matcher.
 */
#include "Classifiers.h"

#include "KeywordMatcher.h"
#include "Qor.StringSearch.h"
#include "Text.h"
#include "WordList.h"

#include <algorithm>
#include <string_view>

namespace Parlix {

namespace {

/// What the one-pass matcher counts in the lower-cased text.
enum TCounter : std::int32_t {
    // The values index TCounts, so they must run from zero without gaps, and CounterCount must
    // stay last because it sizes both that array and the matcher.
    Laugh,
    Apology,
    QuestionPhrase,
    QuestionMark,
    ExclamationMark,
    Smiley,
    Link,
    SelfWord,
    PartnerWord,
    FullStop,
    ThanksBonus,      ///< "thx", "ms", "mersi"
    AffectionBonus,   ///< "<3", "^-^", "^_^", "ily"
    EmoticonBonus,    ///< the emoticons whose case cannot differ between the text and its lower case
    LowerSmileD,      ///< ":d": the text may hold ":D"
    LowerXd,          ///< "xd": the text may hold "xd"
    CounterCount
};

// Each bonus is added at most once per text, however often its keywords occur.
constexpr std::int64_t PunctuationBonus = 1;
constexpr std::int64_t ThanksPoints = 25;
constexpr std::int64_t EmoticonPoints = 50;
constexpr std::int64_t AffectionPoints = 100;

// Keywords are matched against lower-cased text, so one containing a capital would never be found.
// The vectors utf8 and counters run in parallel: entry i of one belongs to entry i of the other.
TKeywordMatcher BuildMatcher()
{
    std::vector<QByteArray> utf8;
    std::vector<TCounter> counters;
    const auto add = [&](std::span<const QStringView> list, TCounter counter) {
        for (const QStringView keyword : list) {
            utf8.push_back(keyword.toUtf8());
            counters.push_back(counter);
        }
    };
    add(LaughWords, Laugh);
    add(ApologyWords, Apology);
    add(QuestionPhrases, QuestionPhrase);
    add(SmileyWords, Smiley);
    add(LinkPrefixes, Link);
    add(SelfWords, SelfWord);
    add(PartnerWords, PartnerWord);
    static constexpr QStringView question[] = {u"?"};
    static constexpr QStringView exclamation[] = {u"!"};
    static constexpr QStringView fullStop[] = {u"."};
    static constexpr QStringView thanks[] = {u"thx", u"ms", u"mersi"};
    static constexpr QStringView affection[] = {u"<3", u"^-^", u"^_^", u"ily"};
    static constexpr QStringView emoticons[] = {u":)", u":\\", u":(", u":|", u":]", u":["};
    static constexpr QStringView smileD[] = {u":d"};
    static constexpr QStringView xd[] = {u"xd"};
    add(question, QuestionMark);
    add(exclamation, ExclamationMark);
    add(fullStop, FullStop);
    add(thanks, ThanksBonus);
    add(affection, AffectionBonus);
    add(emoticons, EmoticonBonus);
    add(smileD, LowerSmileD);
    add(xd, LowerXd);
    std::vector<TKeywordMatcher::TKeyword> keywords;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        keywords.push_back({utf8[i], counters[i]});
    return TKeywordMatcher(keywords, CounterCount);
}

// Built on the first call and shared from then on. Initialization of a function-local static is
// thread-safe, so concurrent first calls still build it once.
const TKeywordMatcher& Matcher()
{
    static const TKeywordMatcher matcher = BuildMatcher();
    return matcher;
}

using TCounts = std::array<std::int32_t, CounterCount>;

std::string_view StdView(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

/// The figures of a text from the counts over its lower case and its UTF-16 length.
TMessageClass Summarize(QByteArrayView text, const TCounts& counts, qsizetype utf16Length)
{
    TMessageClass result;
    result.Laughs = counts[Laugh];
    result.Apologies = counts[Apology];
    // Phrases take precedence and question marks are only the fallback, so the two are never
    // summed: two phrases and three "?" give 2, no phrase and three "?" give 3.
    result.Questions = counts[QuestionPhrase] > 0 ? counts[QuestionPhrase] : counts[QuestionMark];
    result.Exclamations = counts[ExclamationMark];
    result.Smilies = counts[Smiley];
    result.Links = counts[Link];
    result.SelfWords = counts[SelfWord];
    result.PartnerWords = counts[PartnerWord];
    result.Characters = utf16Length;

    // ":D" and "xd" count only as written; the lower-cased text says when to look.
    const bool emoticon = counts[EmoticonBonus] > 0 || (counts[LowerSmileD] > 0 && text.contains(":D"))
        || (counts[LowerXd] > 0 && text.contains("xd"));
    // Length is the base and the bonuses come on top: "thx!!" has 5 characters, plus 1 for the
    // exclamation marks and 25 for the thanks, which makes 31.
    result.Points = result.Characters + (counts[FullStop] > 0 ? PunctuationBonus : 0)
        + (counts[ExclamationMark] > 0 ? PunctuationBonus : 0) + (counts[QuestionMark] > 0 ? PunctuationBonus : 0)
        + (counts[ThanksBonus] > 0 ? ThanksPoints : 0) + (emoticon ? EmoticonPoints : 0)
        + (counts[AffectionBonus] > 0 ? AffectionPoints : 0);
    return result;
}

} // namespace

// Without words, only keywords are counted and the result's Words keeps its initial value. With
// words, each word is also added to the list, repeats included, and Words holds their number.
TMessageClass TTextClassifier::Classify(QByteArrayView text, TWordList* words)
{
    // Lower-casing can lengthen UTF-8 text ("Ⱥ" takes two bytes, "ⱥ" three), so text.size() would
    // be too small a buffer.
    const auto room = static_cast<std::size_t>(Platform::LowerCaseUtf8Room(text.size()));
    if (FLower.size() < room)
        FLower.resize(std::max(room, FLower.size() * 2));
    // The braces zero the counters; they must start at zero for each text because the matcher adds
    // to them.
    TCounts counts{};
    if (const auto lowered = Platform::TryLowerCasePerCharacter(text, FLower.data())) {
        const QByteArrayView lower(FLower.data(), lowered->Bytes);
        if (!words) {
            Matcher().Count(lower, counts);
            return Summarize(text, counts, lowered->Utf16Length);
        }
        // Lower-casing maps character by character here, so the words of the lower-cased text
        // are the lower-cased words of the text. One pass finds keywords and words: the word
        // test fills the time the automaton waits for its next state.
        TKeywordMatcher::TScan scan(Matcher());
        std::int64_t wordCount = 0;
        // Null means that the scan is between words; otherwise it points at the first byte of the
        // current word.
        const char* wordStart = nullptr;
        const char* const end = lower.data() + lower.size();
        for (const char* p = lower.data(); p != end; ++p) {
            scan.Step(static_cast<unsigned char>(*p), counts);
            if (IsWordUnit(*p)) {
                if (!wordStart)
                    wordStart = p;
            } else if (wordStart) {
                // The view points into FLower, whose bytes the next Classify call overwrites.
                words->AddLowerCased(std::string_view(wordStart, static_cast<std::size_t>(p - wordStart)));
                ++wordCount;
                wordStart = nullptr;
            }
        }
        // A word that reaches the end of the text has no separator after it to close it in the
        // loop, so it is added here.
        if (wordStart) {
            words->AddLowerCased(std::string_view(wordStart, static_cast<std::size_t>(end - wordStart)));
            ++wordCount;
        }
        TMessageClass result = Summarize(text, counts, lowered->Utf16Length);
        result.Words = wordCount;
        return result;
    }

    // Taken when the text cannot be lowered character by character. Words are then cut from the
    // original text and lowered one at a time, since cutting the lowered text might give different
    // words.
    const QByteArray lower = Platform::LowerCase(QString::fromUtf8(text)).toUtf8();
    Matcher().Count(lower, counts);
    TMessageClass result = Summarize(text, counts, Platform::Utf16Length(text));
    if (words) {
        ForEachWord(text, [&](QByteArrayView word) {
            const QByteArray lowerWord = Platform::LowerCase(QString::fromUtf8(word)).toUtf8();
            words->AddLowerCased(StdView(lowerWord));
            ++result.Words;
        });
    }
    return result;
}

// Uses a temporary classifier, so the buffer is allocated anew on each call; a loop over many
// messages does better with one long-lived TTextClassifier.
TMessageClass ClassifyMessage(const TMessage& message)
{
    return TTextClassifier().Classify(message.Text.Utf8());
}

// Adds up the occurrences of each keyword separately, so a stretch of text that matches two
// keywords counts for both. Only the text is lowered; keywords are passed on as given.
std::int32_t CountKeywords(const TMessage& message, std::span<const QStringView> list)
{
    const QString lower = Platform::LowerCase(message.Text.ToString());
    std::int32_t count = 0;
    for (const QStringView keyword : list)
        count += Qor::CountOccurrences(keyword, lower);
    return count;
}

// Runs the whole classification for one figure, as do the three functions below. A caller needing
// several figures of a message should call ClassifyMessage once.
std::int32_t CountQuestions(const TMessage& message)
{
    return ClassifyMessage(message).Questions;
}

std::int32_t CountSelfWords(const TMessage& message)
{
    return ClassifyMessage(message).SelfWords;
}

std::int32_t CountPartnerWords(const TMessage& message)
{
    return ClassifyMessage(message).PartnerWords;
}

std::int64_t MessagePoints(const TMessage& message)
{
    return ClassifyMessage(message).Points;
}

// Words are cut first and lowered afterwards, and repeated words stay separate entries.
std::vector<QString> SplitWords(QStringView S)
{
    std::vector<QString> words;
    ForEachWord(S, [&words](QStringView word) { words.push_back(Platform::LowerCase(word)); });
    return words;
}

// Gives the positions of the three largest values, largest first; places left unfilled hold -1,
// which callers must check before indexing. Zero counts are ranked too. For {5, 9, 5, 7} the
// result is {1, 3, 0}: the 7 moves the first 5 to third place and pushes the second one out.
std::array<std::int64_t, 3> TopThreeIndices(std::span<const std::int64_t> Counts)
{
    constexpr std::int64_t Lowest = INT32_MIN;
    std::array<std::int64_t, 3> best{Lowest, Lowest, Lowest};
    std::array<std::int64_t, 3> index{-1, -1, -1};
    for (std::size_t i = 0; i < Counts.size(); ++i) {
        const std::int64_t value = Counts[i];
        const auto at = static_cast<std::int64_t>(i);
        // The strict comparison keeps the earlier position ahead when values are equal.
        if (value > best[0]) {
            // The right-hand side is complete before the assignment, so best[0] and best[1] are
            // still the old values as they move down a place. index must shift in the same way to
            // stay paired with best.
            best = {value, best[0], best[1]};
            index = {at, index[0], index[1]};
        } else if (value > best[1]) {
            best = {best[0], value, best[1]};
            index = {index[0], at, index[1]};
        } else if (value > best[2]) {
            best[2] = value;
            index[2] = at;
        }
    }
    return index;
}

} // namespace Parlix
