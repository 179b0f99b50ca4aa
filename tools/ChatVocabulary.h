/*
 * Compile-time tables of UTF-8 text from which chat messages can be put together. The tables hold
 * string views of literals, so using them allocates nothing and the text lives as long as the
 * program. Their array types differ with their lengths; Words is the common view that lets one
 * function take whichever table it is given. Since picks depend on position, adding, removing or
 * moving an entry can change the text that a given seed produces.
 */
#pragma once

// Word lists of the chat generator, UTF-8. Lists of everyday phrases are ordered from the most
// to the least used, because the generator favours their first entries (real chats repeat a
// few words a lot). No entry contains " - " or a line break: a continuation line made of these
// words must never look like a message header.

#include <array>
#include <span>
#include <string_view>

namespace Tools::Vocabulary {

using Words = std::span<const std::string_view>;

// to_array takes the length from the list, so a new entry needs no count changed.
inline constexpr std::array EnglishPhrases = std::to_array<std::string_view>({
    "ok", "yeah", "I think so", "me too", "sounds good", "I am home now", "you are right",
    "not sure yet", "I will call you later", "are you still at work", "I miss you", "good morning",
    "good night", "I just woke up", "let me check", "tell me when you are free", "that was fun",
    "I am so tired today", "the train is late again", "I made pasta", "we could go to the park",
    "my phone died", "you are the best", "I forgot my keys", "the weather is nice today",
    "traffic is terrible", "I am watching a movie", "send me the pictures", "happy birthday",
    "I bought the tickets", "you look great in that photo", "I need coffee", "almost there",
    "we are out of milk", "I can pick you up at 7", "your mom called", "the meeting ran late",
    "I did it myself", "see you at 8", "what a long day",
});

// Some phrases appear with and without diacritics, such as "ești acasă" and "esti acasa". They are
// different byte strings, so both spellings must stay. Hyphens as in "mi-e" have no blanks around
// them and so keep clear of the header separator.
inline constexpr std::array RomanianPhrases = std::to_array<std::string_view>({
    "da", "bine", "nu știu", "și eu", "sunt acasă", "ai dreptate", "te sun mai târziu",
    "mă gândeam la tine", "bună dimineața", "noapte bună", "am ajuns", "ești acasă", "tu ce faci",
    "sunt obosită azi", "hai la o cafea", "mi-e dor de tine", "aș vrea să ieșim", "unde ești",
    "am luat biletele", "trenul iar întârzie", "eu am terminat", "vin în 10 minute",
    "e frig afară", "abia m-am trezit", "am uitat cheile", "ne vedem la 8", "ești cea mai bună",
    "mama ta a sunat", "nu mai avem lapte", "mă uit la un film", "trimite-mi pozele",
    "la mulți ani", "am făcut paste", "însumi n-aș fi crezut", "stai puțin", "ce zi lungă",
    "esti acasa", "sunt pe drum", "tu esti mai rapida", "insumi am facut-o",
});

// Entries carry no question mark; code that wants one has to add it.
inline constexpr std::array EnglishQuestions = std::to_array<std::string_view>({
    "what do you think", "can I call you", "would you like to come", "should we order pizza",
    "should I bring something", "can I ask you something", "what do you want for dinner",
    "quick question", "should you be up this late", "are you coming", "where are you",
    "did you eat",
});

inline constexpr std::array RomanianQuestions = std::to_array<std::string_view>({
    "ce crezi", "vrei să mergem la film", "pot să te sun", "ai vrea să vii",
    "ar trebui să plecăm", "îți place", "ti-ar plăcea să mergem", "vrei sa vii",
    "pot sa te intreb ceva", "am o întrebare", "iti place", "ai mâncat",
});

inline constexpr std::array EnglishApologies = std::to_array<std::string_view>({
    "sorry", "sorry!!", "sry", "so sorry about that", "I apologize", "sowwy", "😔", "💔",
});

// The second to fifth entries are one phrase in all four spellings: î or i in the first word,
// times ă or a in the last, gives 2 x 2 = 4.
inline constexpr std::array RomanianApologies = std::to_array<std::string_view>({
    "scuze", "îmi pare rău", "imi pare rau", "îmi pare rau", "imi pare rău", "cer iertare", "🙏",
    "😢",
});

inline constexpr std::array Laughs = std::to_array<std::string_view>({
    "haha", "hahaha", "lol", "xD", "XD", "hahahaha", "hah", "😂", "😂😂😂", "🤣", "😅", "😆",
    "😁", "😹",
});

// ":\\" is two characters, a colon and one backslash.
inline constexpr std::array Smileys = std::to_array<std::string_view>({
    ":)", ":))", ":D", ":(", ":P", ":/", ":p", ":|", ":o", "^_^", "^-^", ":')", ":'(", ":]",
    ":[", ":\\", ";)", ":*",
});

// Words that earn extra points: thanks and affection.
inline constexpr std::array Affection = std::to_array<std::string_view>({
    "thx", "mersi", "ms", "<3", "ily", "love you <3", "thanks", "mersi mult",
});

// Several entries are more than one code point: a flag is two, a skin tone adds one to its base,
// and a joined sequence here has four. Use an entry whole; cutting it by code point leaves a
// different or broken sign.
inline constexpr std::array Emoji = std::to_array<std::string_view>({
    "❤️", "😍", "😘", "🥰", "😊", "🙂", "🎉", "🔥", "✨", "😴", "🤔", "🙄", "😎", "🍕", "☕",
    "🚆", "🇷🇴",
    "👍🏻", "👍🏽", "👋🏼", "👌🏿", "💪🏽", "🙏🏾", // with skin tones
    "🤦‍♀️", "🤷‍♂️", // joined sequences
});

// Each entry stops at "=" or "/", so a tail can be appended directly.
inline constexpr std::array LinkStarts = std::to_array<std::string_view>({
    "https://www.example.com/watch?v=", "https://maps.example.org/place/", "http://example.net/",
    "www.example.com/article/", "ftp://files.example.org/share/",
});

// Entries with text end in a blank, so a link can follow without a separator.
inline constexpr std::array LinkIntros = std::to_array<std::string_view>({
    "", "look at this ", "uite ", "this one ", "vezi aici ",
});

inline constexpr std::array GroupNames = std::to_array<std::string_view>({
    "Weekend plans", "Family", "Colegii", "Excursie la munte",
});

} // namespace Tools::Vocabulary
