#pragma once

#include "ChatModel.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Parlix {

// Keyword lists, in lower case. English and Romanian; the order is kept as given.

inline constexpr std::array<QStringView, 10> LaughWords = {
    u"xd", u"haha", u"lol", u"hah", u"\U0001F602", u"\U0001F923", u"\U0001F605", u"\U0001F606", u"\U0001F601",
    u"\U0001F639"};

inline constexpr std::array<QStringView, 15> ApologyWords = {
    u"sorry", u"apologize", u"sry", u"sowwy", u"scuze", u"iertar", u"iert\u0103", u"imi pare rau",
    u"\u00EEmi pare r\u0103u", u"imi pare r\u0103u", u"\u00EEmi pare rau", u"\U0001F614", u"\U0001F494",
    u"\U0001F64F", u"\U0001F622"};

inline constexpr std::array<QStringView, 20> QuestionPhrases = {
    u"question", u"intrebare\u021B", u"\u00EEntrebare", u"\u00EE\u021Bi", u"iti", u"ask you", u"pot sa",
    u"pot s\u0103", u"can i", u"vrei s\u0103", u"vrei sa", u"ai vrea", u"ce crezi", u"would you", u"what do you",
    u"should i", u"should we", u"should you", u"ar trebui", u"ti-ar "};

inline constexpr std::array<QStringView, 17> SmileyWords = {
    u":)", u":(", u":\\", u":/", u":|", u":o", u":p", u":t", u":]", u":[", u"^-^", u"^_^", u":d", u":*(", u":*)",
    u":')", u":'("};

inline constexpr std::array<QStringView, 4> LinkPrefixes = {u"https://", u"http://", u"www.", u"ftp://"};

/// Words by which a writer speaks of themself; "am" stands twice on purpose.
inline constexpr std::array<QStringView, 19> SelfWords = {
    u"i", u"myself", u"me", u"am", u"am", u"\u00EEns\u0103mi", u"insami", u"ins\u0103mi", u"\u00EEnsami",
    u"\u00EEnsumi", u"insumi", u"eu", u"sunt", u"\u00EEs", u"is", u"ma", u"m\u0103", u"a\u0219", u"as"};

/// Words by which a writer speaks of the person addressed.
inline constexpr std::array<QStringView, 17> PartnerWords = {
    u"you", u"yourself", u"are", u"tu", u"ai", u"e\u0219ti", u"esti", u"\u00EEns\u0103\u0219i", u"insasi",
    u"insa\u0219i", u"ins\u0103si", u"\u00EEnsa\u0219i", u"\u00EEns\u0103si", u"\u00EEnsu\u0219i", u"insusi",
    u"insu\u0219i", u"\u00EEnsusi"};

/// Everything the statistics need to know about one message text.
struct TMessageClass {
    std::int32_t Laughs = 0;
    std::int32_t Apologies = 0;
    std::int32_t Questions = 0;
    std::int32_t Exclamations = 0;
    std::int32_t Smilies = 0;
    std::int32_t Links = 0;
    std::int32_t SelfWords = 0;
    std::int32_t PartnerWords = 0;
    std::int64_t Points = 0;
    std::int64_t Characters = 0; ///< UTF-16 code units
    std::int64_t Words = 0;      ///< counted only where the words are collected

    bool operator==(const TMessageClass&) const = default;
};

class TWordList;

/// Classifies message texts on their UTF-8 bytes, one pass of the keyword automaton each. Keeps
/// its lower-casing buffer from text to text: one classifier per thread.
class TTextClassifier {
public:
    /// Classifies a valid UTF-8 text; words, when given, gets its lower-cased words in order.
    /// Out of line: inlined into a larger loop, its automaton's tables leave the registers.
    [[gnu::noinline]] TMessageClass Classify(QByteArrayView text, TWordList* words = nullptr);

private:
    std::string FLower;
};

TMessageClass ClassifyMessage(const TMessage& message);

/// Sum of the occurrences of every keyword of list in the lower-cased text; an entry counts
/// as often as it stands in the list.
std::int32_t CountKeywords(const TMessage& message, std::span<const QStringView> list);
/// Question phrases, or else question marks.
std::int32_t CountQuestions(const TMessage& message);
std::int32_t CountSelfWords(const TMessage& message);
std::int32_t CountPartnerWords(const TMessage& message);
/// Length plus the bonuses for punctuation, thanks, emoticons and affection.
std::int64_t MessagePoints(const TMessage& message);

/// True for the characters words are made of: ASCII letters and digits, "_", and every code
/// unit above U+007F.
constexpr bool IsWordCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c > 0x7F;
}

constexpr bool IsWordUnit(QChar c)
{
    return IsWordCharacter(c.unicode());
}

/// Word bytes of UTF-8: every byte of a character above U+007F is above 0x7F, so UTF-8 splits
/// into the same words as UTF-16.
inline constexpr std::array<bool, 256> WordBytes = [] {
    std::array<bool, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = IsWordCharacter(static_cast<char16_t>(byte));
    return table;
}();

constexpr bool IsWordUnit(char c)
{
    return WordBytes[static_cast<unsigned char>(c)];
}

/// Calls visit(word) for every word of text (QStringView or QByteArrayView), in order, as it
/// is written.
template <class View, class Visit>
void ForEachWord(View text, Visit&& visit)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsWordUnit(text[i])) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            visit(text.sliced(start, i - start));
            start = -1;
        }
    }
    if (start >= 0)
        visit(text.sliced(start));
}

/// The words of S in order, lower-cased.
std::vector<QString> SplitWords(QStringView S);

/// Indices of the three largest counts, largest first; among equal counts the lowest index
/// ranks first; -1 where there is no such entry.
std::array<std::int64_t, 3> TopThreeIndices(std::span<const std::int64_t> Counts);

} // namespace Parlix
