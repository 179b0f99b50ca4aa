/*
 * Generates chats from small option sets and judges the exported text with parsers written here,
 * so the generator is checked from its output and not from its own idea of it. The text is cut
 * into lines, headers are told apart from continuation lines, and their times are read back and
 * compared. Files and archives are written from the same options and must equal the chat made in
 * memory, which works because equal options give equal bytes. The tests share no state: each
 * starts from Options and changes single fields before it calls the generator.
 */
#include "ChatGenerator.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

using Tools::TChatOptions;
using Tools::TChatTimeFormat;

namespace {

// Splitting a text that ends in a line feed leaves one empty piece at the end, which is dropped
// here. No more than one is removed, so an empty last line of a message survives: "a\n\n" gives
// "a" and "". An empty text gives an empty list.
QStringList Lines(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

/// The chat reader's header rule: " - " present, no ": " before it, two "/" before it.
bool IsHeader(const QString& line)
{
    const qsizetype dash = line.indexOf(QLatin1String(" - "));
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    // The second search starts one past the first slash. Without a slash the first search yields
    // -1, so the second starts at 0 and yields -1 too, as it does when there is a single slash.
    const qsizetype secondSlash = line.indexOf(QLatin1Char('/'), line.indexOf(QLatin1Char('/')) + 1);
    // For "03/01/23, 9:05 PM - Ann: hi" the slashes are at 2 and 5, the dash at 17 and the colon
    // at 23, so the line passes. The colon inside the time does not count because no blank follows
    // it.
    return dash >= 0 && (colon < 0 || colon > dash) && secondSlash >= 0 && secondSlash < dash;
}

/// A header with a sender: the chat reader turns it into a message.
bool IsMessageHeader(const QString& line)
{
    // IsHeader has already ruled out a ": " before the dash, so this part only separates senders
    // from notices, which have no ": ". A notice whose wording held ": " would be counted as a
    // message.
    return IsHeader(line) && line.indexOf(QLatin1String(": ")) > 0;
}

// Counts headers and not lines, so captions and continuation lines add nothing, however many lines
// a message spans.
qsizetype CountMessages(const QByteArray& text)
{
    const QStringList lines = Lines(text);
    return std::count_if(lines.begin(), lines.end(), IsMessageHeader);
}

/// The time of a header in either of the two shapes the exports use, read day first.
std::optional<QDateTime> HeaderTime(const QString& line)
{
    // The blank before the marker may be a plain space or U+202F, since the generator can write
    // either. This shape demands a two-digit year and the next one a four-digit year, so no line
    // can match both.
    static const QRegularExpression hour12(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}), (\d{1,2}):(\d{2})[ \x{202F}](AM|PM) - )"));
    static const QRegularExpression hour24(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{4}), (\d{2}):(\d{2}) - )"));
    if (const auto match = hour12.match(line); match.hasMatch()) {
        const int hour = match.captured(4).toInt();
        // The pattern lets through hours such as 0 or 13. The remainder below would quietly turn
        // 13 into 1, so such hours are rejected first.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder maps 12 to 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
        // and 9 PM gives 21.
        const int hour24Clock = hour % 12 + (match.captured(6) == QLatin1String("PM") ? 12 : 0);
        // Group 1 is the day and group 2 the month. A month-first date such as 03/15/23 asks for
        // month 15, makes the date invalid and ends in nullopt.
        const QDate date(2000 + match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
        const QTime time(hour24Clock, match.captured(5).toInt());
        // UTC has no daylight saving changes, so the distance between two header times equals the
        // distance on the clock.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    } else if (const auto match24 = hour24.match(line); match24.hasMatch()) {
        const QDate date(match24.captured(3).toInt(), match24.captured(2).toInt(), match24.captured(1).toInt());
        const QTime time(match24.captured(4).toInt(), match24.captured(5).toInt());
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    // Reached both when no shape matches and when a shape matches but the calendar or the clock
    // rejects the numbers.
    return std::nullopt;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error. A decoder with state
    // would keep it and wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's call returns a lazy proxy, and the conversion to QString does the decoding.
    // The variable must stay although its text is not used, or hasError would have nothing to
    // report.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Sets the count and the seed and leaves the other fields at their defaults. Expectations below
// such as the partner name "Ann" rest on those defaults.
TChatOptions Options(int messages, std::uint64_t seed)
{
    TChatOptions options;
    options.MessageCount = messages;
    options.Seed = seed;
    return options;
}

// Returns an empty array both for a failure and for an entry without content. Callers that expect
// content must therefore check for emptiness.
QByteArray ReadZipEntry(zip_t* archive, zip_int64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return {};
    // The buffer gets its full size up front because zip_fread writes straight into its memory.
    QByteArray content(static_cast<qsizetype>(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return {};
    const zip_int64_t read = zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    // A short read or an error (-1) differs from the recorded size and gives an empty array, so
    // partial content never reaches a comparison.
    return read == static_cast<zip_int64_t>(stat.size) ? content : QByteArray();
}

/// Every entry of a zip archive, name to content.
std::map<QString, QByteArray> ReadZip(const QString& path)
{
    // An archive that cannot be opened gives an empty map. Two entries of the same name fall
    // together into one, which a caller can notice by comparing the number of entries.
    std::map<QString, QByteArray> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        entries[QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0))] = ReadZipEntry(archive, i);
    // The archive was opened for reading, so it is closed by discarding it, which frees the handle
    // without writing anything.
    zip_discard(archive);
    return entries;
}

} // namespace

TEST(ChatGenerator, SameOptionsGiveSameBytesAndSeedsDiffer)
{
    // The chat is generated anew for each comparison, so state left over from an earlier call
    // would show up as a difference.
    const QByteArray first = Tools::GenerateChat(Options(500, 7)).Text;
    EXPECT_EQ(Tools::GenerateChat(Options(500, 7)).Text, first);
    EXPECT_NE(Tools::GenerateChat(Options(500, 8)).Text, first);
}

TEST(ChatGenerator, WritesTheRequestedNumberOfMessagesAsValidUtf8)
{
    // Pairs a label for failure messages with one change to the common options.
    struct Case {
        const char* what;
        std::function<void(TChatOptions&)> change;
    };
    const Case cases[] = {
        { "an empty chat", [](TChatOptions& o) { o.MessageCount = 0; } },
        { "a single message", [](TChatOptions& o) { o.MessageCount = 1; } },
        { "a 12-hour chat", [](TChatOptions& o) { o.TimeFormat = TChatTimeFormat::Hour12; } },
        { "a 24-hour chat with blanks before AM/PM", [](TChatOptions& o) { o.TimeFormat = TChatTimeFormat::Hour24; o.NarrowSpaceBeforeMarker = false; } },
        { "a group chat", [](TChatOptions& o) { o.Group = true; o.MessageCount = 3000; } },
        { "a long chat with unreadable dates", [](TChatOptions& o) { o.MessageCount = 30000; o.UnreadableDateRate = 0.1; } },
        { "emoji everywhere and two own names", [](TChatOptions& o) { o.EmojiDensity = 1.0; o.OwnNames = { "Alex", "Alex Work" }; } },
    };
    for (const Case& c : cases) {
        TChatOptions options = Options(800, 11);
        c.change(options);
        const QByteArray text = Tools::GenerateChat(options).Text;
        // The expected count is read after the change, as some cases replace the 800 set above.
        // Swapped dates keep their slashes, so headers with unreadable dates are still counted.
        EXPECT_EQ(CountMessages(text), options.MessageCount) << c.what;
        EXPECT_TRUE(IsValidUtf8(text)) << c.what;
    }
}

TEST(ChatGenerator, TimesAreValidInOrderAndMakeShortAndLongConversations)
{
    for (const std::uint64_t seed : { 1, 2, 3 }) {
        const QStringList lines = Lines(Tools::GenerateChat(Options(600, seed)).Text);
        std::vector<QDateTime> times;
        for (const QString& line : lines) {
            if (!IsHeader(line))
                continue;
            const auto time = HeaderTime(line);
            // An assertion and not an expectation, because the next lines dereference the time.
            ASSERT_TRUE(time) << "unreadable header: " << line.toStdString();
            if (!times.empty()) {
                // Equal times are allowed: headers carry no seconds, so several messages can share
                // a minute.
                ASSERT_GE(*time, times.back()) << line.toStdString();
            }
            times.push_back(*time);
        }
        // Conversations are cut at gaps of more than two hours.
        std::vector<int> conversationLengths { 1 };
        qint64 longestGap = 0;
        // The list starts with a conversation of one for the first header. Headers at 10:00, 10:05
        // and 13:00 have gaps of 300 and 10500 seconds; the second exceeds 7200, so the lengths go
        // from 1 to 2 and then to 2, 1. Notices are counted along with messages.
        for (std::size_t i = 1; i < times.size(); ++i) {
            const qint64 gap = times[i - 1].secsTo(times[i]);
            longestGap = std::max(longestGap, gap);
            if (gap > 2 * 3600)
                conversationLengths.push_back(0);
            ++conversationLengths.back();
        }
        // Asks for at least one conversation of 50 or more headers and one of 5 or fewer, for each
        // seed separately.
        EXPECT_GE(*std::max_element(conversationLengths.begin(), conversationLengths.end()), 50) << seed;
        EXPECT_LE(*std::min_element(conversationLengths.begin(), conversationLengths.end()), 5) << seed;
        EXPECT_GE(longestGap, 24 * 3600) << seed;
    }
}

// One group chat of 1000 messages must show all the features in the table, so a change to the
// generator's random choices can make a rare feature vanish from this seed.
TEST(ChatGenerator, ModestChatShowsEveryFeature)
{
    TChatOptions options = Options(1000, 5);
    options.Group = true;
    const QByteArray text = Tools::GenerateChat(options).Text;
    const QStringList lines = Lines(text);
    // Hands the predicate an index and not a line, so that it can look at neighbouring lines.
    // Predicates that search the whole text ignore the index.
    const auto anyLine = [&](const std::function<bool(qsizetype)>& test) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (test(i))
                return true;
        }
        return false;
    };
    // Does not check the index, so callers keep it in range. The continuation case asks for i - 1
    // only after finding that line i is no header, which relies on the chat opening with one.
    const auto attachedAt = [&](qsizetype i) { return lines[i].endsWith(QLatin1String(" (file attached)")); };
    // The returned predicate outlives this call, so it copies the needle pointer and refers to the
    // text, which lives as long as the test. The search compares UTF-8 bytes.
    const auto contains = [&](const char* needle) { return [&text, needle](qsizetype) { return text.contains(needle); }; };

    struct Case {
        const char* feature;
        std::function<bool(qsizetype)> present;
    };
    // The line after an attachment decides between the two attachment cases: a header means no
    // caption, anything else is the caption. The continuation case leaves captions out, so it
    // needs a message that really spans lines.
    const Case cases[] = {
        { "the encryption notice opens the chat", [&](qsizetype i) { return i == 0 && lines[0].contains(QLatin1String(" - Messages and calls are end-to-end encrypted.")); } },
        { "group notices", contains("Ann created group \"") },
        { "12-hour times with U+202F before the marker", contains("\u202FPM - ") },
        { "24-hour times", [&](qsizetype i) { return QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d{4}, \d\d:\d\d - )")).match(lines[i]).hasMatch(); } },
        { "a group member speaks", contains(" - Carla: ") },
        { "omitted media", [&](qsizetype i) { return lines[i].endsWith(QLatin1String(": <Media omitted>")); } },
        { "an attached file with a caption", [&](qsizetype i) { return attachedAt(i) && i + 1 < lines.size() && !IsHeader(lines[i + 1]); } },
        { "an attached file without a caption", [&](qsizetype i) { return attachedAt(i) && i + 1 < lines.size() && IsHeader(lines[i + 1]); } },
        { "a continuation line", [&](qsizetype i) { return !lines[i].isEmpty() && !IsHeader(lines[i]) && !attachedAt(i - 1); } },
        { "an empty continuation line", [&](qsizetype i) { return lines[i].isEmpty(); } },
        { "laughs", contains("haha") },
        { "laughing emoji", contains("😂") },
        { "English apologies", contains("sorry") },
        { "Romanian apologies with diacritics", contains("îmi pare") },
        { "English question phrases", contains("what do you") },
        { "Romanian question phrases", contains("ce crezi") },
        { "question marks", contains("?") },
        { "smileys", contains(":)") },
        { "links", contains("https://") },
        { "emoji with skin tones", [&](qsizetype) { return text.contains("👍🏻") || text.contains("👍🏽") || text.contains("💪🏽"); } },
        { "English self and partner words", [&](qsizetype) { return text.contains(" I ") && text.contains("you"); } },
        { "Romanian self and partner words", [&](qsizetype) { return text.contains("sunt") && text.contains("ești"); } },
        { "Romanian comma-below letters", [&](qsizetype) { return text.contains("ș") && text.contains("ț"); } },
        { "affection that earns points", contains("<3") },
        { "a deleted message", [&](qsizetype) { return text.contains("This message was deleted") || text.contains("You deleted this message"); } },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(anyLine(c.present)) << c.feature;
}

TEST(ChatGenerator, UnreadableDatesChangeOnlyTheDates)
{
    TChatOptions options = Options(2000, 4);
    // The 24-hour shape has a two-digit day and month at fixed positions, which the slicing below
    // depends on.
    options.TimeFormat = TChatTimeFormat::Hour24;
    const QStringList readable = Lines(Tools::GenerateChat(options).Text);
    options.UnreadableDateRate = 0.05;
    const QStringList unreadable = Lines(Tools::GenerateChat(options).Text);

    // The loop indexes both lists with one counter, so differing lengths must stop the test here.
    ASSERT_EQ(unreadable.size(), readable.size());
    int monthFirst = 0;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        if (readable[i] == unreadable[i])
            continue;
        // dd/mm swapped: the day (now second) is above 12, so the "month" cannot be read.
        const QString& line = unreadable[i];
        // Swaps the first two fields back: "03/15/2023, ..." gives "15", then "03", then "/2023,
        // ...", and so "15/03/2023, ...". Equality with the readable line proves that nothing else
        // changed.
        EXPECT_EQ(line.mid(3, 2) + QLatin1Char('/') + line.mid(0, 2) + line.mid(5), readable[i]);
        EXPECT_FALSE(HeaderTime(line)) << line.toStdString();
        ++monthFirst;
    }
    // Without this the test would also pass if the rate had no effect at all.
    EXPECT_GT(monthFirst, 0);
}

TEST(ChatGenerator, WrittenFilesHoldTheChatAndItsMediaFiles)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TChatOptions options = Options(1000, 9);
    const Tools::TGeneratedChat chat = Tools::GenerateChat(options);
    // An empty list would leave the media loop at the end with nothing to check.
    ASSERT_FALSE(chat.MediaFiles.isEmpty());

    const QString textPath = folder.filePath(QStringLiteral("chat.txt"));
    Tools::WriteChatText(options, textPath);
    QFile textFile(textPath);
    ASSERT_TRUE(textFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(textFile.readAll(), chat.Text);

    const QString archivePath = folder.filePath(Tools::ChatFileName(options.Partner, QStringLiteral(".zip")));
    EXPECT_TRUE(archivePath.endsWith(QLatin1String("/WhatsApp Chat with Ann.zip")));
    Tools::WriteChatArchive(options, archivePath);
    const std::map<QString, QByteArray> entries = ReadZip(archivePath);
    // One entry per media file plus the chat text, so stray entries fail the test as well as
    // missing ones.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(chat.MediaFiles.size()) + 1);
    const auto text = entries.find(QStringLiteral("WhatsApp Chat with Ann.txt"));
    ASSERT_NE(text, entries.end());
    EXPECT_EQ(text->second, chat.Text);
    for (const QString& media : chat.MediaFiles) {
        const auto entry = entries.find(media);
        ASSERT_NE(entry, entries.end()) << media.toStdString();
        // Also catches an entry that could not be read, since ReadZipEntry answers a failure with
        // empty content.
        EXPECT_FALSE(entry->second.isEmpty()) << media.toStdString();
        EXPECT_TRUE(chat.Text.contains(media.toUtf8() + " (file attached)")) << media.toStdString();
    }
}

TEST(ChatGenerator, BracketStyleArchivesAreNamedAsThoseExportsAre)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TChatOptions options = Options(200, 3);
    options.Format = Tools::TChatFormatFamily::BracketDotted;
    const Tools::TGeneratedChat chat = Tools::GenerateChat(options);
    const QString archivePath = folder.filePath(Tools::ChatFileName(options.Partner, QStringLiteral(".zip"), options.Format));
    EXPECT_TRUE(archivePath.endsWith(QLatin1String("/WhatsApp Chat - Ann.zip")));
    Tools::WriteChatArchive(options, archivePath);
    const std::map<QString, QByteArray> entries = ReadZip(archivePath);
    // In this style the text entry has a fixed name, while in the slash style it is named after
    // the partner like the archive.
    const auto text = entries.find(QStringLiteral("_chat.txt"));
    ASSERT_NE(text, entries.end());
    EXPECT_EQ(text->second, chat.Text);
    // The text must open with U+200E, the left-to-right mark, directly before the bracket.
    EXPECT_TRUE(chat.Text.startsWith("\u200E[01.03.23 "));
    for (const QString& media : chat.MediaFiles)
        EXPECT_TRUE(chat.Text.contains("<attached: " + media.toUtf8() + '>')) << media.toStdString();
}

TEST(ChatGenerator, RefusesOptionsThatWouldBreakTheChat)
{
    struct Case {
        const char* what;
        std::function<void(TChatOptions&)> change;
    };
    // Names holding ": ", " - " or a line break are refused because those marks divide a header: a
    // reader would cut "Ann: x" after "Ann" and take the rest as message text.
    const Case cases[] = {
        { "a negative count", [](TChatOptions& o) { o.MessageCount = -1; } },
        { "an empty partner name", [](TChatOptions& o) { o.Partner.clear(); } },
        { "a partner name with \": \"", [](TChatOptions& o) { o.Partner = QStringLiteral("Ann: x"); } },
        { "an own name with \" - \"", [](TChatOptions& o) { o.OwnNames = { QStringLiteral("A - B") }; } },
        { "a group member name with a line break", [](TChatOptions& o) { o.Group = true; o.GroupMembers = { QStringLiteral("A\nB") }; } },
        { "no own name", [](TChatOptions& o) { o.OwnNames.clear(); } },
        { "an emoji density above 1", [](TChatOptions& o) { o.EmojiDensity = 1.5; } },
        { "a negative unreadable date rate", [](TChatOptions& o) { o.UnreadableDateRate = -0.1; } },
        { "an invalid start date", [](TChatOptions& o) { o.StartDate = QDate(); } },
    };
    for (const Case& c : cases) {
        // The starting options are valid, so the one change made by the case is what causes the
        // exception.
        TChatOptions options = Options(10, 1);
        c.change(options);
        EXPECT_THROW(Tools::GenerateChat(options), std::runtime_error) << c.what;
    }
}
