/*
 * Checks how chat messages are classified, scored and split into words, at two levels. Tables of
 * fixed inputs with known results pin down the helper functions, such as CountKeywords, SplitWords
 * and MessagePoints. The randomized and generated-chat tests then require the single-pass
 * classifiers, ClassifyMessage and TTextClassifier, to match a slow reference that runs one search
 * per keyword. LiteralClass builds that reference from the same helpers and LiteralPoints, so a
 * mistake in a helper shifts the reference too, and the fixed tables are what expose it. The tests
 * share no state and can run in any order.
 */
#include "Classifiers.h"

#include "ChatGenerator.h"
#include "ChatParser.h"
#include "Qor.StringSearch.h"
#include "Text.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <random>

namespace Parlix {
namespace {

// Builds a message that differs between tests only in its text; the sender is always Me.
TMessage MessageWith(const QString& text)
{
    TMessage message;
    message.Text = text;
    message.Sender = TSender::Me;
    return message;
}

TEST(CountOccurrences, CountsOverlappingMatches)
{
    // The search moves on by one position after a hit, not by the length of the match: "haha"
    // starts at 0 and at 2.
    EXPECT_EQ(Qor::CountOccurrences(u"haha", u"hahaha"), 2);
    EXPECT_EQ(Qor::CountOccurrences(u"aa", u"aaaa"), 3);
    // An empty needle counts as no match rather than one at every position.
    EXPECT_EQ(Qor::CountOccurrences(u"", u"aaaa"), 0);
    // Matching is case-sensitive unless the third argument is true.
    EXPECT_EQ(Qor::CountOccurrences(u"HA", u"haha"), 0);
    EXPECT_EQ(Qor::CountOccurrences(u"HA", u"haha", true), 2);
}

// Every list entry is counted separately and the counts are summed, so entries that overlap or
// appear twice in a list add up. Upper-case text matches too, including letters outside ASCII.
TEST(Classifiers, CountKeywordsAndQuestions)
{
    struct Case {
        const char16_t* text;
        std::span<const QStringView> list;
        std::int32_t expected;
    } const cases[] = {
        {u"hahaha", LaughWords, 4},               // "haha" twice and "hah" twice
        {u"HAHA", LaughWords, 2},
        {u"\U0001F602\U0001F602", LaughWords, 2},
        {u"https://www.x.org http://y", LinkPrefixes, 3},
        {u"this is it", SelfWords, 5},            // "i" three times, "is" twice
        {u"I am", SelfWords, 3},                  // "am" stands twice in the list
        {u"E\u0218TI tu", PartnerWords, 2},
        {u"\u00CEmi pare r\u0103u", ApologyWords, 1},
        {u"sorry \U0001F64F\U0001F3FB", ApologyWords, 2}, // skin tone keeps the bare emoji
        {u":) :D :'(", SmileyWords, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountKeywords(MessageWith(QString::fromUtf16(c.text)), c.list), c.expected)
            << QString::fromUtf16(c.text).toStdString();

    // Question phrases take precedence over question marks: "can i" occurs once, so the result is
    // 1 although the text has two marks. Marks are counted only when no phrase is found, as in the
    // next case, which gives 3.
    EXPECT_EQ(CountQuestions(MessageWith(QStringLiteral("can i come? ok?"))), 1);
    EXPECT_EQ(CountQuestions(MessageWith(QStringLiteral("ok?? really?"))), 3);
    EXPECT_EQ(CountQuestions(MessageWith(QStringLiteral("Should I?"))), 1);
    EXPECT_EQ(CountQuestions(MessageWith(QStringLiteral("fine"))), 0);
}

// The score starts at the length in UTF-16 code units and adds 1 for each kind of mark present, 25
// for thanks, 50 for an emoticon and 100 for affection. In "a. b! c? d..." the 13 units and three
// kinds of mark give 16; the repeated dots add nothing. Likewise "^_^ ^-^" is 7 + 100, not 7 +
// 200.
TEST(Classifiers, MessagePointsGrantsEachBonusOnce)
{
    struct Case {
        const char16_t* text;
        std::int64_t points;
    } const cases[] = {
        {u"", 0},
        {u"Thx! :)", 83},           // 7 + "!" + thanks + emoticon
        {u"love you <3 :D", 164},   // 14 + emoticon + affection
        {u"items", 30},             // "ms" inside a word
        {u"family", 106},           // "ily" inside a word
        {u"XD", 2},                 // "xd" counts only as written
        {u"xd xd", 55},
        {u":d", 2},                 // ":D" counts only as written
        {u"a. b! c? d...", 16},
        {u"^_^ ^-^", 107},
        {u"\U0001F602", 2},         // two code units
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessagePoints(MessageWith(QString::fromUtf16(c.text))), c.points) << QString::fromUtf16(c.text).toStdString();
}

TEST(Classifiers, SplitWordsLowerCasesWordsAndSplitsAtAsciiPunctuation)
{
    // The apostrophe splits "Don't" into two words, while the underscore stays inside a word and
    // an emoji forms a word of its own.
    const std::vector<QString> expected = {u"don"_qs, u"t"_qs, u"stop"_qs, u"caf\u00E9_2"_qs, u"\U0001F642"_qs};
    EXPECT_EQ(SplitWords(u"Don't stop!! Caf\u00C9_2 \U0001F642"), expected);
    // Text made up of separators alone yields no words, not a list of empty strings.
    EXPECT_TRUE(SplitWords(u" ,.;' ").empty());
}

TEST(Classifiers, WordListKeepsOrderOfFirstUseAndCountsOnlyLongWords)
{
    TWordList words;
    // The first use of a word sets its count to 1, whatever its length. Later uses raise it only
    // for long words, so "hello" reaches 2 while "hi" stays at 1.
    for (const QStringView word : {u"Hello", u"hello", u"hi", u"hi"})
        AddWord(word, words);
    // The extra parentheses stop the macro from reading the commas inside the braces as argument
    // separators.
    EXPECT_EQ(words.Words(), (std::vector<QString>{u"hello"_qs, u"hi"_qs}));
    EXPECT_EQ(words.Counts(), (std::vector<std::int64_t>{2, 1}));
}

// Returns positions, not counts, from the highest count down: {1, 3, 3, 2} gives 1, 2, 3. With
// fewer than three entries, the unused places hold -1.
TEST(Classifiers, TopThreeIndicesPrefersEarlierEntriesOnTies)
{
    struct Case {
        std::vector<std::int64_t> counts;
        std::array<std::int64_t, 3> expected;
    } const cases[] = {
        {{1, 3, 3, 2}, {1, 2, 3}},
        {{5}, {0, -1, -1}},
        {{}, {-1, -1, -1}},
        {{1, 1, 1, 1}, {0, 1, 2}},
        {{1, 2, 3, 4}, {3, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopThreeIndices(c.counts), c.expected);
}

/// The bonus rules read literally, one search per trigger.
std::int64_t LiteralPoints(const QString& text)
{
    // Thanks and "ily" are looked up in the lower-cased text, emoticons in the text as written, so
    // "MERSI" scores but "XD" does not.
    const QString lower = Platform::LowerCase(text);
    const auto any = [](const QString& s, std::initializer_list<const char16_t*> triggers) {
        for (const char16_t* trigger : triggers)
            if (s.contains(QStringView(trigger)))
                return true;
        return false;
    };
    std::int64_t points = text.size();
    // Each contains() yields a bool that is added as 0 or 1, so this line adds at most 3 however
    // many marks there are.
    points += text.contains(u'.') + text.contains(u'!') + text.contains(u'?');
    points += any(lower, {u"thx", u"ms", u"mersi"}) ? 25 : 0;
    points += any(text, {u":)", u":\\", u":(", u":|", u":D", u"xd", u":]", u":["}) ? 50 : 0;
    // The || binds tighter than the conditional, so a heart and "ily" together still add 100 once.
    points += any(text, {u"<3", u"^-^", u"^_^"}) || lower.contains(u"ily") ? 100 : 0;
    return points;
}

TEST(Classifiers, OnePassClassificationEqualsSearchingEachKeyword)
{
    // Random texts built from keyword fragments, upper-case variants and emoji.
    const std::vector<QString> pieces = {
        u"ha"_qs, u"h"_qs, u"XD"_qs, u"xd"_qs, u"lol"_qs, u"I"_qs, u"am"_qs, u"is"_qs, u"you"_qs, u"ARE"_qs, u" "_qs,
        u"?"_qs, u"!"_qs, u"."_qs, u":"_qs, u")"_qs, u"D"_qs, u"d"_qs, u"can i"_qs, u"ti-ar "_qs, u"\u00EE\u021Bi"_qs,
        u"\u00CE\u021AI"_qs, u"https://"_qs, u"www."_qs, u"<3"_qs, u"^_^"_qs, u"ily"_qs, u"MS"_qs, u"mersi"_qs,
        u"\U0001F602"_qs, u"\U0001F64F\U0001F3FB"_qs, u"sorry"_qs, u"\u0130"_qs, u"\u03A3"_qs, u"'"_qs, u"\\"_qs};
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Between 0 and 11 pieces are joined, so empty messages are covered, as are keywords that
        // form across a joint, such as ":" followed by ")".
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % pieces.size()];
        const TMessage message = MessageWith(text);
        const TMessageClass cls = ClassifyMessage(message);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(cls.Laughs, CountKeywords(message, LaughWords));
        EXPECT_EQ(cls.Apologies, CountKeywords(message, ApologyWords));
        EXPECT_EQ(cls.Smilies, CountKeywords(message, SmileyWords));
        EXPECT_EQ(cls.Links, CountKeywords(message, LinkPrefixes));
        EXPECT_EQ(cls.SelfWords, CountKeywords(message, SelfWords));
        EXPECT_EQ(cls.PartnerWords, CountKeywords(message, PartnerWords));
        const std::int32_t phrases = CountKeywords(message, QuestionPhrases);
        // A one-entry list lets CountKeywords count a single punctuation mark.
        static constexpr QStringView questionMark[] = {u"?"};
        static constexpr QStringView exclamationMark[] = {u"!"};
        EXPECT_EQ(cls.Questions, phrases > 0 ? phrases : CountKeywords(message, questionMark));
        EXPECT_EQ(cls.Exclamations, CountKeywords(message, exclamationMark));
        EXPECT_EQ(cls.Points, LiteralPoints(text));
    }
}

/// Today's reading of a message, on UTF-16: each keyword list searched on its own.
TMessageClass LiteralClass(const QString& text)
{
    const TMessage message = MessageWith(text);
    TMessageClass cls;
    cls.Laughs = CountKeywords(message, LaughWords);
    cls.Apologies = CountKeywords(message, ApologyWords);
    cls.Smilies = CountKeywords(message, SmileyWords);
    cls.Links = CountKeywords(message, LinkPrefixes);
    cls.SelfWords = CountKeywords(message, SelfWords);
    cls.PartnerWords = CountKeywords(message, PartnerWords);
    static constexpr QStringView questionMark[] = {u"?"};
    static constexpr QStringView exclamationMark[] = {u"!"};
    const std::int32_t phrases = CountKeywords(message, QuestionPhrases);
    cls.Questions = phrases > 0 ? phrases : CountKeywords(message, questionMark);
    cls.Exclamations = CountKeywords(message, exclamationMark);
    cls.Points = LiteralPoints(text);
    // Length is measured in UTF-16 code units, so an emoji outside the basic plane counts as 2; a
    // classifier reading UTF-8 has to convert to match.
    cls.Characters = text.size();
    // Repeated words count each time here, unlike in a TWordList, which stores each word once.
    cls.Words = static_cast<std::int64_t>(SplitWords(text).size());
    return cls;
}

TEST(Classifiers, Utf8ClassificationEqualsTodaysReadingOnRandomUnicode)
{
    // Keyword fragments, ASCII punctuation, letters whose lower case differs in byte count or
    // needs the locale (U+0130, final sigma), Romanian letters, emoji with modifiers.
    const std::u32string pool = U"aZhHxXdDlLoOiIsSmMyY  ?!.:)(^_-<3'\\/\r\u00CE\u00EE\u0102\u0103\u0218\u0219"
                                U"\u021A\u021B\u00C9\u00DF\u023A\u0130\u03A3\u03C3\u212A\u2022\u200E\uFF21"
                                U"\U0001F602\U0001F923\U0001F64F\U0001F3FB\U0001F642\U00010400";
    std::mt19937 random(11);
    // Both bounds of the distribution are inclusive, hence the size minus one; texts run from 0 to
    // 24 code points.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1), length(0, 24);
    for (int round = 0; round < 5000; ++round) {
        std::u32string text(length(random), U' ');
        for (char32_t& c : text)
            c = pool[pick(random)];
        const QString utf16 = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
        SCOPED_TRACE(utf16.toStdString());
        // A new list for each text, since the check below expects the words of this text alone.
        TWordList words;
        // Compares the whole result at once and ends the test at the first mismatch, so the trace
        // shows a single failing text.
        ASSERT_EQ(TTextClassifier().Classify(utf16.toUtf8(), &words), LiteralClass(utf16));
        // A linear search keeps the order of first use, which a sorted set would lose and which
        // Words() must reproduce.
        std::vector<QString> distinct; // the words of today's splitter, each at its first use
        for (const QString& word : SplitWords(utf16))
            if (std::ranges::find(distinct, word) == distinct.end())
                distinct.push_back(word);
        ASSERT_EQ(words.Words(), distinct);
    }
}

TEST(Classifiers, Utf8ClassificationEqualsTodaysReadingOnGeneratedChatsOfEveryFormat)
{
    for (const Tools::TChatFormatFamilyName& family : Tools::FormatFamilies()) {
        Tools::TChatOptions options;
        options.MessageCount = 300;
        options.Group = true;
        options.EmojiDensity = 0.9;
        options.Format = family.Family;
        const auto chat = ReadChatText(Tools::GenerateChat(options).Text, options.Partner, 2025);
        // Makes sure the parser recovered all the generated messages; otherwise the loop below
        // could pass after comparing only some of them.
        ASSERT_EQ(chat.Messages.size(), 300U) << family.Name;
        TTextClassifier classifier; // reused from message to message, as the statistics do
        // The list gathers words over the whole chat, so this also checks that a message's result
        // does not depend on words already stored.
        TWordList words;
        for (const TMessage& message : chat.Messages) {
            const QString text = message.Text.ToString();
            ASSERT_EQ(classifier.Classify(message.Text.Utf8(), &words), LiteralClass(text)) << family.Name << ": " << text.toStdString();
        }
    }
}

// A repeat is counted from five UTF-16 code units upwards. Neither bytes nor visible characters
// decide: two emoji take eight bytes but only four units, so their count stays at 1, and one added
// letter brings it to 2.
TEST(Classifiers, WordListCountsLongWordsByTheirUtf16Length)
{
    struct Case {
        const char16_t* word;
        std::int64_t countAfterTwo;
    } const cases[] = {
        {u"four", 1},
        {u"fives", 2},
        {u"\u00EEns\u0103", 1},    // four characters in six bytes
        {u"\u00EEns\u0103mi", 2},  // six characters in eight bytes
        {u"\U0001F602\U0001F602", 1}, // four code units in eight bytes
        {u"\U0001F602\U0001F602a", 2},
    };
    for (const Case& c : cases) {
        TWordList words;
        AddWord(QStringView(c.word), words);
        AddWord(QStringView(c.word), words);
        // Comparing with a one-element vector also proves that the second AddWord found the
        // existing entry instead of adding another.
        EXPECT_EQ(words.Counts(), (std::vector<std::int64_t>{c.countAfterTwo})) << QString::fromUtf16(c.word).toStdString();
    }
}

} // namespace
} // namespace Parlix
