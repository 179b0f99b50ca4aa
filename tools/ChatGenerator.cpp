/*
 * Builds an invented chat in the shape of a messenger's text export and saves it as plain text or
 * as a zip with small media files. GenerateChat checks the options and runs one TChatWriter, which
 * appends conversation after conversation to a single buffer while its clock, FMinute, moves
 * forward. The header shape comes from a table row per format family; the content comes from a
 * seeded random stream. The same options therefore give the same chat, and the order and number of
 * random draws are part of the result: one draw more or less changes everything after it. Both
 * save functions start from GenerateChat and differ in how they store its result.
 */
#include "ChatGenerator.h"

#include "ChatVocabulary.h"
#include "Exception.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace Tools {

namespace {

using namespace std::string_view_literals;
namespace V = Vocabulary;

constexpr int MinutesPerDay = 24 * 60;
// Conversations are cut at gaps of more than two hours: pauses inside one stay below that,
// pauses between two stay above it.
constexpr int LongestPauseInConversation = 100;
constexpr int ShortestPauseBetweenConversations = 125;
constexpr int FirstHourAwake = 7;
// Big chats get longer conversations rather than a span of centuries.
constexpr int ConversationsInBigChats = 2000;
// A floor for small chats: 5000 messages divided by 2000 conversations would give 2, which is
// raised to 10, while 100000 messages give 50. NextConversationLength builds the range 2 to 2 *
// typical - 2 from it, which needs a value of at least 2.
constexpr int ShortestTypicalConversation = 10;
constexpr int LongConversation = 50;

constexpr std::string_view EncryptionNotice =
    "Messages and calls are end-to-end encrypted. No one outside of this chat, not even WhatsApp, "
    "can read or listen to them. Tap to learn more.";
constexpr std::string_view MediaOmitted = "<Media omitted>";
constexpr std::string_view FileAttached = " (file attached)";

/// splitmix64: small, fast and the same on every machine and library version, which the
/// standard distributions are not.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) {}

    std::uint64_t Next()
    {
        // The state itself only steps by a constant; the mixing below works on a copy. Overflow
        // wraps modulo 2^64, as unsigned arithmetic does, and a seed of 0 works like any other.
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// 0 to count - 1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
    /// low to high, both included.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // The top 53 bits, as many as a double holds exactly, give a value from 0 up to but not
    // including 1. A probability of 0 is therefore never met and 1 always is. One draw is used
    // whatever the probability.
    bool Chance(double probability) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < probability; }
    // The list must not be empty, since Below would then divide by zero.
    std::string_view Pick(V::Words words) { return words[Below(static_cast<int>(words.size()))]; }
    /// Favours the first entries, as people repeat their favourite phrases.
    std::string_view PickFrequent(V::Words words)
    {
        // The smaller of two even draws leans towards the front: of 10 entries the first comes up
        // in 19% of the calls and the last in 1%.
        const int size = static_cast<int>(words.size());
        const int first = Below(size);
        const int second = Below(size);
        return words[std::min(first, second)];
    }

private:
    std::uint64_t FState;
};

struct TLanguage {
    V::Words Phrases;
    V::Words Questions;
    V::Words Apologies;
};
const TLanguage English { V::EnglishPhrases, V::EnglishQuestions, V::EnglishApologies };
const TLanguage Romanian { V::RomanianPhrases, V::RomanianQuestions, V::RomanianApologies };

struct TMediaKind {
    std::string_view Prefix;
    std::string_view Extension;
    // The weights are percentages and have to add up to 100, because WriteAttachment walks the
    // table with a roll from 0 to 99 and has no other stop.
    int Weight;
    bool MayHaveCaption;
    std::string_view Content; // a few bytes with the format's signature
};
// The sv suffix keeps the full length of contents with zero bytes in them; a plain C string would
// end at the first one. The literal for the video is split because an f right after \x14 would be
// read as another hex digit.
constexpr std::array MediaKinds {
    TMediaKind { "IMG", "jpg", 60, true, "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\xFF\xD9"sv },
    TMediaKind { "VID", "mp4", 15, true, "\0\0\0\x14" "ftypisom\0\0\x02\0isom"sv },
    TMediaKind { "PTT", "opus", 10, false, "OggS\0\x02\0\0\0\0\0\0\0\0OpusHead"sv },
    TMediaKind { "STK", "webp", 8, false, "RIFF\x04\0\0\0WEBP"sv },
    TMediaKind { "DOC", "pdf", 7, false, "%PDF-1.4\n%%EOF\n"sv },
};

// ---------------------------------------------------------------------------------------------
// Header shapes of the format families

enum class TDateOrder : std::uint8_t { DayMonthYear, MonthDayYear, YearMonthDay };
// FromOptions follows the 12 or 24 hour style chosen for the current conversation; the other two
// fix the clock whatever the options say.
enum class TClock : std::uint8_t { FromOptions, Twelve, TwentyFour };

// One row describes how a family writes the start of a line. WriteShapedDateTime reads the date
// and time columns; for Original, WriteDateTime writes the date itself, so of that row the family,
// the name and Bracket take effect.
struct TFamilyShape {
    TChatFormatFamily Family;
    const char* Name;
    bool Bracket;
    TDateOrder Order;
    std::string_view DateSeparator;
    bool DateEndsWithDot; ///< a "." after the last number of the date
    // A minimum, not a fixed width: with 1 the day 5 is written as 5 and the day 25 as 25, with 2
    // they become 05 and 25.
    int NumberWidth;      ///< digits of day and month, zero-padded
    bool FourDigitYear;
    std::string_view AfterDate;
    TClock Clock;
    std::string_view Am, Pm;
    bool MarkerFirst;
    const char* MarkerGap; ///< between time and marker; nullptr: as NarrowSpaceBeforeMarker says
    char TimeSeparator;
    bool Seconds;
    bool TrailingDot;
};

using enum TChatFormatFamily;
// The rows are filled by position, so a new column has to go into all of them at the same place.
// FormatFamilies hands out the families in this order.
constexpr TFamilyShape FamilyShapes[] = {
    {Original, "original", false, TDateOrder::DayMonthYear, "/", false, 2, true, ", ", TClock::FromOptions, "AM", "PM", false, nullptr, ':', false, false},
    {MonthFirst, "month-first", false, TDateOrder::MonthDayYear, "/", false, 1, false, ", ", TClock::Twelve, "AM", "PM", false, nullptr, ':', false, false},
    {Dotted, "dotted", false, TDateOrder::DayMonthYear, ".", false, 2, false, ", ", TClock::TwentyFour, {}, {}, false, nullptr, ':', false, false},
    {DashedNoComma, "dashed", false, TDateOrder::DayMonthYear, "-", false, 2, true, " ", TClock::TwentyFour, {}, {}, false, nullptr, ':', false, false},
    {YearFirst, "year-first", false, TDateOrder::YearMonthDay, "-", false, 2, true, " ", TClock::TwentyFour, {}, {}, false, nullptr, ':', false, false},
    {Korean, "korean", false, TDateOrder::YearMonthDay, ". ", true, 1, true, " ", TClock::Twelve, "\uC624\uC804", "\uC624\uD6C4", true, " ", ':', false, false},
    {Chinese, "chinese", false, TDateOrder::YearMonthDay, "/", false, 1, true, " ", TClock::Twelve, "\u4E0A\u5348", "\u4E0B\u5348", true, "", ':', false, false},
    {Spanish, "spanish", false, TDateOrder::DayMonthYear, "/", false, 1, false, ", ", TClock::Twelve, "a.\u00A0m.", "p.\u00A0m.", false, "\u00A0", ':', false, false},
    {DottedTime, "dotted-time", false, TDateOrder::DayMonthYear, "-", false, 2, true, " ", TClock::TwentyFour, {}, {}, false, nullptr, '.', false, true},
    {Bracket, "bracket", true, TDateOrder::DayMonthYear, "/", false, 2, true, ", ", TClock::FromOptions, "AM", "PM", false, nullptr, ':', true, false},
    {BracketMonthFirst, "bracket-month-first", true, TDateOrder::MonthDayYear, "/", false, 1, false, ", ", TClock::Twelve, "AM", "PM", false, nullptr, ':', true, false},
    {BracketDotted, "bracket-dotted", true, TDateOrder::DayMonthYear, ".", false, 2, false, " ", TClock::TwentyFour, {}, {}, false, nullptr, ':', true, false},
};

// The result of the search is used without a check for "not found", so every family passed in
// needs its row in the table. The reference stays valid, as the table is static.
const TFamilyShape& ShapeOf(TChatFormatFamily family)
{
    return *std::ranges::find(FamilyShapes, family, &TFamilyShape::Family);
}

/// The mark bracket-style exports put before the texts of notices and media lines.
constexpr std::string_view LeftToRightMark = "\u200E";
/// Their media lines, in place of "<Media omitted>".
constexpr std::array BracketMediaLines{"image omitted"sv, "video omitted"sv, "audio omitted"sv, "sticker omitted"sv, "GIF omitted"sv};

/// Message kinds other than plain text, with their chance in percent.
constexpr int MediaOmittedPercent = 3;
// WriteMessageBody subtracts these from one roll in turn, and what remains of the 100 is plain
// text.
constexpr int AttachmentPercent = 3;
constexpr int DeletedPercent = 1;
constexpr int LinkPercent = 3;

// In a header the name stands between " - " and ": ", and a line break ends the line. A name
// containing one of these could not be told from the header around it, so it is refused here and
// not altered silently.
void CheckName(const QString& name, const QString& role)
{
    const bool breaksHeader = name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))
        || name.contains(QLatin1String(": ")) || name.contains(QLatin1String(" - "));
    if (breaksHeader)
        throw Platform::Exception(QStringLiteral("The %1 name \"%2\" cannot stand in a chat header.").arg(role, name));
}

void CheckRate(double rate, const QString& what)
{
    // Phrased as "not inside the range" because comparisons with NaN are false: this way NaN is
    // refused as well.
    if (!(rate >= 0.0 && rate <= 1.0))
        throw Platform::Exception(QStringLiteral("The %1 must lie between 0 and 1.").arg(what));
}

// Runs before anything is written. The writer relies on it: it takes the first own name without
// looking, and calculates dates from the start date. A message count of 0 is allowed and gives a
// chat of opening notices alone.
void CheckOptions(const TChatOptions& options)
{
    if (options.MessageCount < 0)
        throw Platform::Exception(QStringLiteral("The message count cannot be negative."));
    if (!options.StartDate.isValid())
        throw Platform::Exception(QStringLiteral("The start date is not a valid date."));
    if (options.OwnNames.isEmpty())
        throw Platform::Exception(QStringLiteral("At least one own name is needed."));
    CheckName(options.Partner, QStringLiteral("partner"));

    for (const QString& name : options.OwnNames)
        CheckName(name, QStringLiteral("own"));
    // The members' names matter only in a group, as the writer drops the list otherwise.
    if (options.Group) {
        for (const QString& name : options.GroupMembers)
            CheckName(name, QStringLiteral("group member"));
    }
    CheckRate(options.EmojiDensity, QStringLiteral("emoji density"));
    CheckRate(options.UnreadableDateRate, QStringLiteral("unreadable date rate"));
}

// Collects the digits from the last to the first and then writes them in reverse. The do loop
// makes 0 come out as one digit; 7 with width 2 becomes 07, while 2024 with width 2 stays whole.
// The value must not be negative, because the remainders would then be no digits.
void AppendNumber(QByteArray& out, int value, int width)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int pad = count; pad < width; ++pad)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

void Append(QByteArray& out, std::string_view text)
{
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

// Names are converted once at the start, so that each header just appends bytes.
QList<QByteArray> ToUtf8(const QStringList& names)
{
    QList<QByteArray> result;
    for (const QString& name : names)
        result.append(name.toUtf8());
    return result;
}

/// Writes one chat: the opening notices, then conversation after conversation.
class TChatWriter {
public:
    explicit TChatWriter(const TChatOptions& options);
    TGeneratedChat Write();

private:
    // Speakers are plain numbers: 0 and 1 as named here, and from 2 on the group members in list
    // order.
    enum TSpeaker : int { Me = 0, Partner = 1 };

    void WriteOpeningNotices();
    void WriteOccasionalNotice();
    void WriteConversation(int length);
    int NextConversationLength(int remaining, bool first);
    int NextSpeaker(int current);
    void ChooseConversationStyle();
    void PauseBetweenConversations();
    void PauseInConversation();

    void WriteNotice(const QByteArray& text);
    void WriteHeader(int speaker);
    void WriteDateTime();
    void WriteShapedDateTime(const QDate& date, int minuteOfDay, bool monthFirst);
    void WriteLineStart(std::string_view name);
    void WriteMessageBody(int speaker);
    void WriteTextMessage();
    void WriteSentence();
    void WriteDecorations();
    void WriteAttachment();
    void WriteLink();

    // A reference, so the options have to outlive the writer. GenerateChat creates and uses the
    // writer within one expression.
    const TChatOptions& FOptions;
    TRandom FRandom;
    // Unreadable dates draw from their own stream, so asking for a few changes nothing else.
    TRandom FDateRandom;
    TGeneratedChat FChat;
    const QByteArray FPartner;
    const QList<QByteArray> FOwnNames;
    const QList<QByteArray> FMembers;
    // Has to stay declared after FMembers: members are initialised in order of declaration, and
    // this one reads the list's size.
    const int FSpeakerCount;
    const int FTypicalConversation;

    // State of the conversation being written.
    std::int64_t FMinute = 0; // since StartDate 00:00
    bool FTwelveHour = false;
    const TLanguage* FLanguage = &English;
    QByteArray FOwnName;

    // Starts as a null date, which differs from any real one, so the first attachment sets it and
    // starts the counter.
    QDate FMediaDate;
    int FMediaCounter = 0;
    const TFamilyShape& FShape;
    // Counts the omitted media of bracket styles, to take their texts in turn instead of drawing
    // them.
    int FOmittedCount = 0;
};

TChatWriter::TChatWriter(const TChatOptions& options)
    : FOptions(options)
    , FRandom(options.Seed)
    , FDateRandom(options.Seed ^ 0xD1B54A32D192ED03ull)
    , FPartner(options.Partner.toUtf8())
    , FOwnNames(ToUtf8(options.OwnNames))
    , FMembers(options.Group ? ToUtf8(options.GroupMembers) : QList<QByteArray>())
    , FSpeakerCount(2 + static_cast<int>(FMembers.size()))
    , FTypicalConversation(std::max(ShortestTypicalConversation, options.MessageCount / ConversationsInBigChats))
    , FShape(ShapeOf(options.Format))
{
}

// A writer serves for one chat, as its text is moved out at the end.
TGeneratedChat TChatWriter::Write()
{
    // An estimate of 72 bytes for a message, to spare repeated growth. A longer chat still fits,
    // since the array grows on demand.
    FChat.Text.reserve(static_cast<qsizetype>(FOptions.MessageCount) * 72 + 1024);
    FMinute = FRandom.Between(9 * 60, 21 * 60);
    // Has to come before the opening notices, because their time stamps already use the 12 or 24
    // hour style picked here.
    ChooseConversationStyle();
    WriteOpeningNotices();
    int remaining = FOptions.MessageCount;
    bool first = true;
    while (remaining > 0) {
        // Later conversations move the clock first and then write their notice, so a notice
        // carries the minute in which its conversation starts.
        if (!first) {
            PauseBetweenConversations();
            ChooseConversationStyle();
            WriteOccasionalNotice();
        }
        // At least 1 and at most what is left, so the loop ends with exactly the requested number
        // of messages. Notices are not counted.
        const int length = NextConversationLength(remaining, first);
        WriteConversation(length);
        remaining -= length;
        first = false;
    }
    // The move is spelled out because FChat is a member, which a plain return would copy.
    return std::move(FChat);
}

void TChatWriter::ChooseConversationStyle()
{
    // Mixed uses a draw here and the fixed formats do not, so changing to Mixed alters the rest of
    // the chat too, not just its time stamps.
    FTwelveHour = FOptions.TimeFormat == TChatTimeFormat::Mixed ? FRandom.Chance(0.5)
                                                                : FOptions.TimeFormat == TChatTimeFormat::Hour12;
    FLanguage = FRandom.Chance(0.5) ? &Romanian : &English;
    // With a single own name no draw is made. With two, the first is used for 92.5% of the
    // conversations: 85% directly, plus half of the remaining 15%.
    const bool usualName = FOwnNames.size() == 1 || FRandom.Chance(0.85);
    FOwnName = usualName ? FOwnNames.front() : FOwnNames[FRandom.Below(static_cast<int>(FOwnNames.size()))];
}

void TChatWriter::PauseBetweenConversations()
{
    // About a third of the gaps last one to three days plus up to twelve hours; the others last
    // from 125 minutes to twelve hours.
    FMinute += FRandom.Chance(0.35) ? FRandom.Between(1, 3) * MinutesPerDay + FRandom.Below(12 * 60)
                                    : FRandom.Between(ShortestPauseBetweenConversations, 12 * 60);
    // Nobody starts talking between one and seven in the morning; moving on keeps the gap long.
    const std::int64_t minuteOfDay = FMinute % MinutesPerDay;
    // A start at 03:00, minute 180, moves on by 420 - 180 = 240 minutes to 07:00 and then by up to
    // 179 more. Time is only added, so the gap cannot fall below its minimum.
    if (minuteOfDay >= 60 && minuteOfDay < FirstHourAwake * 60)
        FMinute += FirstHourAwake * 60 - minuteOfDay + FRandom.Below(3 * 60);
}

void TChatWriter::PauseInConversation()
{
    // 45% of the messages share the minute of the one before and 30% follow a minute later; 15%
    // wait 2 to 5 minutes, 8% wait 6 to 30 and 2% longer. The hour is not looked at, so a
    // conversation may run past midnight, and its headers then show the next date.
    const int roll = FRandom.Below(100);
    if (roll < 45)
        return;
    if (roll < 75)
        FMinute += 1;
    else if (roll < 90)
        FMinute += FRandom.Between(2, 5);
    else if (roll < 98)
        FMinute += FRandom.Between(6, 30);
    else
        FMinute += FRandom.Between(31, LongestPauseInConversation);
}

int TChatWriter::NextConversationLength(int remaining, bool first)
{
    // The first talk of a chat is a long one; later ones are mostly short or typical.
    int length = 0;
    // A roll of 100 lies above both limits and leads straight to the long branch, without using a
    // draw. With a typical length of 10 the ranges are 1 to 5, 2 to 18 and 50 to 80.
    const int roll = first ? 100 : FRandom.Below(100);
    if (roll < 35)
        length = FRandom.Between(1, 5);
    else if (roll < 85)
        length = FRandom.Between(2, 2 * FTypicalConversation - 2);
    else
        length = FRandom.Between(LongConversation, LongConversation + 3 * FTypicalConversation);
    return std::min(length, remaining);
}

int TChatWriter::NextSpeaker(int current)
{
    if (FRandom.Chance(0.38)) // a double message
        return current;
    // Draws among the others by leaving a gap at the current speaker: with four speakers and
    // current 1, the draws 0, 1 and 2 become 0, 2 and 3. Two speakers simply alternate here.
    const int other = FRandom.Below(FSpeakerCount - 1);
    return other < current ? other : other + 1;
}

void TChatWriter::WriteConversation(int length)
{
    int speaker = FRandom.Below(FSpeakerCount);
    for (int i = 0; i < length; ++i) {
        // The first message takes the minute at which the conversation starts, as Write has
        // already moved the clock.
        if (i > 0) {
            PauseInConversation();
            speaker = NextSpeaker(speaker);
        }
        WriteHeader(speaker);
        WriteMessageBody(speaker);
        // The line break is added here because the message bodies leave their last line open.
        FChat.Text += '\n';
    }
}

void TChatWriter::WriteOpeningNotices()
{
    WriteNotice(QByteArray(EncryptionNotice.data(), static_cast<qsizetype>(EncryptionNotice.size())));
    if (!FOptions.Group)
        return;
    // In a group, the partner's name also serves as the person who created it.
    const std::string_view group = FRandom.Pick(V::GroupNames);
    WriteNotice(FPartner + " created group \"" + QByteArray(group.data(), static_cast<qsizetype>(group.size())) + '"');
    WriteNotice(FPartner + " added you");
}

void TChatWriter::WriteOccasionalNotice()
{
    // Checked before every conversation but the first, so about three in a hundred of them open
    // with a notice.
    if (!FRandom.Chance(0.03))
        return;
    if (!FOptions.Group) {
        WriteNotice(FRandom.Chance(0.5)
                ? "Your security code with " + FPartner + " changed. Tap to learn more."
                : FPartner + " changed their phone number to a new number. Tap to message or add the new number.");
        return;
    }
    switch (FRandom.Below(3)) {
    case 0: WriteNotice("You changed this group's icon"); break;
    case 1: WriteNotice(FPartner + " changed this group's icon"); break;
    default: WriteNotice("You changed the group description"); break;
    }
}

void TChatWriter::WriteNotice(const QByteArray& text)
{
    // A bracket notice has a name and a colon just like a message, and the marks set it apart. In
    // the other styles a notice has no name, so its text follows the " - " directly.
    if (FShape.Bracket) {
        // Bracket-style notices stand under the chat's name, their text after a mark.
        Append(FChat.Text, LeftToRightMark);
        WriteLineStart(std::string_view(FPartner.constData(), static_cast<std::size_t>(FPartner.size())));
        Append(FChat.Text, LeftToRightMark);
    } else {
        WriteDateTime();
        FChat.Text += " - ";
    }
    FChat.Text += text;
    FChat.Text += '\n';
}

void TChatWriter::WriteHeader(int speaker)
{
    // Members start at speaker 2, so speaker 2 is entry 0 of the list.
    const QByteArray& name = speaker == Me ? FOwnName : speaker == Partner ? FPartner : FMembers[speaker - 2];
    WriteLineStart(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

void TChatWriter::WriteLineStart(std::string_view name)
{
    if (FShape.Bracket)
        FChat.Text += '[';
    WriteDateTime();
    FChat.Text += FShape.Bracket ? "] " : " - ";
    Append(FChat.Text, name);
    FChat.Text += ": ";
}

void TChatWriter::WriteDateTime()
{
    const QDate date = FOptions.StartDate.addDays(FMinute / MinutesPerDay);
    const int minuteOfDay = static_cast<int>(FMinute % MinutesPerDay);
    const int hour = minuteOfDay / 60;
    // The swap is limited to days above 12, since the result then has no valid month: 25 March
    // becomes 03/25 in a day-first chat. With 5 March the swap would give 03/05, another valid
    // date, and nobody would notice. The test on the day comes first, so small days take no draw
    // from the date stream.
    const bool monthFirst = date.day() > 12 && FDateRandom.Chance(FOptions.UnreadableDateRate);
    if (FShape.Family != Original) {
        WriteShapedDateTime(date, minuteOfDay, monthFirst);
        return;
    }
    const int first = monthFirst ? date.month() : date.day();
    const int second = monthFirst ? date.day() : date.month();
    QByteArray& out = FChat.Text;
    // The clock style also changes the date: 5 March 2024 at 21:07 is written "5/3/24, 9:07 PM"
    // here and "05/03/2024, 21:07" in the other branch.
    if (FTwelveHour) {
        AppendNumber(out, first, 1);
        out += '/';
        AppendNumber(out, second, 1);
        out += '/';
        AppendNumber(out, date.year() % 100, 2);
        out += ", ";
        // Hours 0 and 12 both appear as 12, and 13 becomes 1.
        AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, 1);
        out += ':';
        AppendNumber(out, minuteOfDay % 60, 2);
        out += FOptions.NarrowSpaceBeforeMarker ? "\u202F" : " ";
        out += hour < 12 ? "AM" : "PM";
    } else {
        AppendNumber(out, first, 2);
        out += '/';
        AppendNumber(out, second, 2);
        out += '/';
        AppendNumber(out, date.year(), 4);
        out += ", ";
        AppendNumber(out, hour, 2);
        out += ':';
        AppendNumber(out, minuteOfDay % 60, 2);
    }
}

void TChatWriter::WriteShapedDateTime(const QDate& date, int minuteOfDay, bool monthFirst)
{
    QByteArray& out = FChat.Text;
    // For an unreadable date the two values trade places, so from here on day and month name the
    // position in the text. The order of the family is applied afterwards, which makes the swap
    // work for all of them.
    const int day = monthFirst ? date.month() : date.day();
    const int month = monthFirst ? date.day() : date.month();
    const int year = FShape.FourDigitYear ? date.year() : date.year() % 100;
    const int yearWidth = FShape.FourDigitYear ? 4 : 2;
    // Each number travels with its width, so the loop below can write them without knowing which
    // one is the year.
    const std::array<std::pair<int, int>, 3> numbers
        = FShape.Order == TDateOrder::DayMonthYear   ? std::array{std::pair{day, FShape.NumberWidth}, std::pair{month, FShape.NumberWidth}, std::pair{year, yearWidth}}
        : FShape.Order == TDateOrder::MonthDayYear ? std::array{std::pair{month, FShape.NumberWidth}, std::pair{day, FShape.NumberWidth}, std::pair{year, yearWidth}}
                                                    : std::array{std::pair{year, yearWidth}, std::pair{month, FShape.NumberWidth}, std::pair{day, FShape.NumberWidth}};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            Append(out, FShape.DateSeparator);
        AppendNumber(out, numbers[i].first, numbers[i].second);
    }
    if (FShape.DateEndsWithDot)
        out += '.';
    Append(out, FShape.AfterDate);

    const bool twelveHour = FShape.Clock == TClock::Twelve || (FShape.Clock == TClock::FromOptions && FTwelveHour);
    const int hour = minuteOfDay / 60;
    const std::string_view marker = hour < 12 ? FShape.Am : FShape.Pm;
    // The test is for a null pointer, not for an empty text: Chinese has an empty gap, which means
    // none at all, while null leaves the choice to the options.
    const std::string_view gap = FShape.MarkerGap ? std::string_view(FShape.MarkerGap)
                                                  : FOptions.NarrowSpaceBeforeMarker ? "\u202F"sv : " "sv;
    if (twelveHour && FShape.MarkerFirst) {
        Append(out, marker);
        Append(out, gap);
    }
    // Twelve-hour times are not padded, so 14:07 appears as 2:07, and 09:07 on a 24 hour clock
    // keeps its zero.
    AppendNumber(out, twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour, twelveHour ? 1 : 2);
    out += FShape.TimeSeparator;
    AppendNumber(out, minuteOfDay % 60, 2);
    if (FShape.Seconds) {
        out += FShape.TimeSeparator;
        // The clock counts whole minutes, so the seconds are always 00.
        AppendNumber(out, 0, 2);
    }
    if (FShape.TrailingDot)
        out += '.';
    if (twelveHour && !FShape.MarkerFirst) {
        Append(out, gap);
        Append(out, marker);
    }
}

void TChatWriter::WriteMessageBody(int speaker)
{
    // One roll decides the kind, and each step takes its share off: 0 to 2 is omitted media, 3 to
    // 5 an attachment, 6 a deleted message, 7 to 9 a link and the rest text. A roll of 5 becomes 2
    // and then -1, an attachment.
    int roll = FRandom.Below(100);
    // Bracket-style texts are drawn without the random stream, so every family holds the same chat.
    if ((roll -= MediaOmittedPercent) < 0) {
        if (FShape.Bracket) {
            Append(FChat.Text, LeftToRightMark);
            Append(FChat.Text, BracketMediaLines[static_cast<std::size_t>(FOmittedCount++) % BracketMediaLines.size()]);
        } else {
            Append(FChat.Text, MediaOmitted);
        }
    } else if ((roll -= AttachmentPercent) < 0) {
        WriteAttachment();
    } else if ((roll -= DeletedPercent) < 0) {
        if (FShape.Bracket)
            Append(FChat.Text, LeftToRightMark);
        FChat.Text += speaker == Me ? "You deleted this message" : "This message was deleted";
    }
    else if ((roll -= LinkPercent) < 0) {
        WriteLink();
    } else {
        WriteTextMessage();
    }
}

void TChatWriter::WriteTextMessage()
{
    // The further lines of a message have no header. A blank line may come before one of them, but
    // a sentence always follows, so the message does not end with an empty line.
    WriteSentence();
    if (!FRandom.Chance(0.08))
        return;
    const int extraLines = FRandom.Between(1, 3);
    for (int i = 0; i < extraLines; ++i) {
        FChat.Text += '\n';
        if (FRandom.Chance(0.3))
            FChat.Text += '\n';
        WriteSentence();
    }
}

void TChatWriter::WriteSentence()
{
    QByteArray& out = FChat.Text;
    // One sentence in ten slips into the other language. FLanguage itself is left alone, so the
    // conversation then goes on in its own.
    const TLanguage& language = FRandom.Chance(0.1) ? (FLanguage == &English ? Romanian : English) : *FLanguage;
    // Kept as an index, because appending may move the buffer and would leave a pointer dangling.
    const qsizetype start = out.size();
    if (FRandom.Chance(0.05)) {
        Append(out, FRandom.Pick(language.Apologies));
        out += ' ';
    }
    const bool question = FRandom.Chance(0.15);
    Append(out, question ? FRandom.PickFrequent(language.Questions) : FRandom.PickFrequent(language.Phrases));
    // Looks at one byte and touches plain a to z only. A letter outside ASCII begins with a byte
    // beyond that range in UTF-8 and stays as it is.
    if (out[start] >= 'a' && out[start] <= 'z' && FRandom.Chance(0.25))
        out[start] = static_cast<char>(out[start] - 'a' + 'A');
    // Mostly one or two phrases; now and then somebody tells a whole story.
    const int roll = FRandom.Below(100);
    // Questions get no further phrase. For the others 45% stay with one phrase, 49% add one or
    // two, and 6% add four to ten.
    const int morePhrases = question || roll < 45 ? 0 : roll < 94 ? FRandom.Between(1, 2) : FRandom.Between(4, 10);
    for (int i = 0; i < morePhrases; ++i) {
        out += FRandom.Pick(std::array { ", "sv, " "sv, ". "sv });
        Append(out, FRandom.PickFrequent(language.Phrases));
    }
    if (question)
        Append(out, FRandom.Pick(std::array { "?"sv, "?"sv, "??"sv, " ?"sv }));
    else if (FRandom.Chance(0.06))
        out += FRandom.Chance(0.7) ? "!" : "!!";
    WriteDecorations();
}

void TChatWriter::WriteDecorations()
{
    QByteArray& out = FChat.Text;
    const auto appendWord = [&](V::Words words) {
        out += ' ';
        Append(out, FRandom.Pick(words));
    };
    if (FRandom.Chance(0.10))
        appendWord(V::Laughs);
    if (FRandom.Chance(0.08))
        appendWord(V::Smileys);
    if (FRandom.Chance(0.04))
        appendWord(V::Affection);
    // The density is the chance that a sentence ends in emoji. If it does, one to three follow,
    // with a space before the first and none between them.
    if (FRandom.Chance(FOptions.EmojiDensity)) {
        appendWord(V::Emoji);
        const int more = FRandom.Below(3);
        for (int i = 0; i < more; ++i)
            Append(out, FRandom.Pick(V::Emoji));
    }
}

void TChatWriter::WriteAttachment()
{
    // Walks the table until the roll drops below zero: 72 less 60 leaves 12, and 12 less 15 is
    // negative, so the second kind is taken.
    int roll = FRandom.Below(100);
    const TMediaKind* kind = MediaKinds.data();
    while ((roll -= kind->Weight) >= 0)
        ++kind;

    const QDate date = FOptions.StartDate.addDays(FMinute / MinutesPerDay);
    // The numbers start again each day and are shared by all kinds. As the clock does not go back,
    // a date and number pair does not return, which keeps the file names unique within the
    // archive. A first image on 5 March 2024 is named IMG-20240305-WA0001.jpg.
    if (date != FMediaDate) {
        FMediaDate = date;
        FMediaCounter = 0;
    }
    QByteArray name;
    Append(name, kind->Prefix);
    name += '-';
    AppendNumber(name, date.year(), 4);
    AppendNumber(name, date.month(), 2);
    AppendNumber(name, date.day(), 2);
    name += "-WA";
    AppendNumber(name, ++FMediaCounter, 4);
    name += '.';
    Append(name, kind->Extension);

    // The name is recorded as well as written, so WriteChatArchive can add a file for each mention
    // in the text.
    FChat.MediaFiles.append(QString::fromUtf8(name));
    if (FShape.Bracket) {
        Append(FChat.Text, LeftToRightMark);
        FChat.Text += "<attached: " + name + '>';
    } else {
        FChat.Text += name;
        Append(FChat.Text, FileAttached);
    }
    // The caption goes on a line of its own below the file's name. Kinds without captions skip the
    // draw.
    if (kind->MayHaveCaption && FRandom.Chance(0.5)) {
        FChat.Text += '\n';
        WriteSentence();
    }
}

void TChatWriter::WriteLink()
{
    static constexpr std::string_view IdCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Append(FChat.Text, FRandom.Pick(V::LinkIntros));
    Append(FChat.Text, FRandom.Pick(V::LinkStarts));
    const int idLength = FRandom.Between(6, 11);
    for (int i = 0; i < idLength; ++i)
        FChat.Text += IdCharacters[static_cast<std::size_t>(FRandom.Below(static_cast<int>(IdCharacters.size())))];
    WriteDecorations();
}

// Finds the kind again by the extension, as the chat keeps just the names. An unknown extension
// gives an empty content.
std::string_view MediaContent(const QString& name)
{
    for (const TMediaKind& kind : MediaKinds) {
        if (name.endsWith(QLatin1Char('.') + QLatin1String(kind.Extension.data(), static_cast<qsizetype>(kind.Extension.size()))))
            return kind.Content;
    }
    return {};
}

/// A zip archive being written; entries point into buffers kept alive until Close.
class TZipWriter {
public:
    explicit TZipWriter(const QString& path);
    void Add(const QString& name, QByteArray content, zip_int32_t compression, QDate date);
    void Close();

private:
    // Runs when the writer is destroyed before Close has succeeded, for example by an exception,
    // and drops the pending changes instead of writing them.
    struct Discard {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    [[noreturn]] void Fail() const;

    QString FPath;
    std::unique_ptr<zip_t, Discard> FArchive;
    // The vector may grow and move its arrays, but their bytes stay where they are on the heap, so
    // the pointers given to libzip remain valid.
    std::vector<QByteArray> FBuffers;
};

TZipWriter::TZipWriter(const QString& path) : FPath(path)
{
    int code = 0;
    // The flags create the file if needed and ignore what an existing one holds.
    FArchive.reset(zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!FArchive) {
        // There is no archive to ask for the error at this point, so the code is turned into text
        // through a separate error object. The text is copied before that object is released.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw Platform::Exception(QStringLiteral("Cannot create \"%1\". %2").arg(path, text));
    }
}

// Reads the last error from the archive itself, so it has to be called while the archive is still
// open.
void TZipWriter::Fail() const
{
    throw Platform::Exception(QStringLiteral("Cannot write \"%1\". %2")
                                  .arg(FPath, QString::fromLocal8Bit(zip_strerror(FArchive.get()))));
}

void TZipWriter::Add(const QString& name, QByteArray content, zip_int32_t compression, QDate date)
{
    FBuffers.push_back(std::move(content));
    const QByteArray& buffer = FBuffers.back();
    // The final 0 tells libzip not to free the bytes, since FBuffers owns them. They are read in
    // Close and not here.
    zip_source_t* source = zip_source_buffer(FArchive.get(), buffer.constData(), static_cast<zip_uint64_t>(buffer.size()), 0);
    if (!source)
        Fail();
    const zip_int64_t index = zip_file_add(FArchive.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // Once added, the source belongs to the archive. After a failure it still belongs to the
    // caller, so it is freed here.
    if (index < 0) {
        zip_source_free(source);
        Fail();
    }
    // A fixed DOS time, so the archive does not depend on the clock or the time zone.
    const auto dosDate = static_cast<zip_uint16_t>(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    // A DOS time holds the hour in its top five bits, so this is 12:00:00. The date counts years
    // from 1980: 5 March 2024 gives 44 << 9 | 3 << 5 | 5, which is 22629. Years before 1980 do not
    // fit, so the caller has to limit the date.
    const zip_uint16_t dosNoon = 12 << 11;
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(FArchive.get(), entry, compression, 0) != 0
        || zip_file_set_dostime(FArchive.get(), entry, dosNoon, dosDate, 0) != 0)
        Fail();
}

void TZipWriter::Close()
{
    // The file is written here. If that fails, the archive is still open and owned, so Fail can
    // read its error and the deleter then discards it.
    if (zip_close(FArchive.get()) != 0)
        Fail();
    static_cast<void>(FArchive.release()); // zip_close freed it
}

} // namespace

TGeneratedChat GenerateChat(const TChatOptions& options)
{
    CheckOptions(options);
    return TChatWriter(options).Write();
}

std::span<const TChatFormatFamilyName> FormatFamilies()
{
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const auto names = [] {
        std::array<TChatFormatFamilyName, std::size(FamilyShapes)> result{};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = {FamilyShapes[i].Family, FamilyShapes[i].Name};
        return result;
    }();
    return names;
}

// The extension is appended as given, so it has to bring its own dot.
QString ChatFileName(const QString& partner, const QString& extension, TChatFormatFamily family)
{
    return (ShapeOf(family).Bracket ? QStringLiteral("WhatsApp Chat - ") : QStringLiteral("WhatsApp Chat with ")) + partner
        + extension;
}

void WriteChatText(const TChatOptions& options, const QString& path)
{
    const TGeneratedChat chat = GenerateChat(options);
    // The text goes to a temporary file that replaces the target on commit, so a failure on the
    // way leaves an existing file as it was.
    QSaveFile file(path);
    // The steps run in order and stop at the first failure. Comparing the number of bytes also
    // catches a partial write.
    if (!file.open(QIODevice::WriteOnly) || file.write(chat.Text) != chat.Text.size() || !file.commit())
        throw Platform::Exception(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()));
}

void WriteChatArchive(const TChatOptions& options, const QString& path)
{
    TGeneratedChat chat = GenerateChat(options);
    // The stamp is cosmetic; a DOS date holds only the years 1980 to 2107.
    const QDate stamp = std::clamp(options.StartDate, QDate(1980, 1, 1), QDate(2107, 12, 31));
    // Opened after the chat has been generated, so options that are refused do not touch the file.
    TZipWriter archive(path);
    const QString textName = ShapeOf(options.Format).Bracket ? QStringLiteral("_chat.txt") : ChatFileName(options.Partner, QStringLiteral(".txt"));
    // The text is moved out of the chat and its list of media names stays usable for the loop
    // below. The text is compressed; the media are a few bytes each and are stored as they are.
    archive.Add(textName, std::move(chat.Text), ZIP_CM_DEFLATE, stamp);
    for (const QString& name : chat.MediaFiles) {
        const std::string_view content = MediaContent(name);
        archive.Add(name, QByteArray(content.data(), static_cast<qsizetype>(content.size())), ZIP_CM_STORE, stamp);
    }
    // Has to be called explicitly: without it the destructor discards everything that was added.
    archive.Close();
}

} // namespace Tools
