#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace Tools {

/// How the generated headers write the time. Mixed switches between the two shapes from one
/// conversation to the next.
enum class TChatTimeFormat : std::uint8_t { Hour12, Hour24, Mixed };

/// The header shapes of real exports. Original writes "31/12/2023, 22:15 - Name: text" (the
/// clock as TimeFormat says); the others write the same chat in another shape, named by
/// FormatFamilies().
enum class TChatFormatFamily : std::uint8_t {
    Original,
    MonthFirst,        ///< "12/31/23, 10:15 PM - "
    Dotted,            ///< "31.12.23, 22:15 - "
    DashedNoComma,     ///< "31-12-2023 22:15 - "
    YearFirst,         ///< "2023-12-31 22:15 - "
    Korean,            ///< "2023. 12. 31. <PM> 10:15 - ", the marker before the hour
    Chinese,           ///< "2023/12/31 <PM>10:15 - ", the marker glued to the hour
    Spanish,           ///< "31/12/23, 10:15 p. m. - "
    DottedTime,        ///< "31-12-2023 22.15. - "
    Bracket,           ///< "[31/12/2023, 22:15:00] ", the clock as TimeFormat says
    BracketMonthFirst, ///< "[12/31/23, 10:15:00 PM] "
    BracketDotted,     ///< "[31.12.23 22:15:00] "
};

struct TChatFormatFamilyName {
    TChatFormatFamily Family;
    const char* Name;
};

/// Every family with its command-line name ("original", "month-first", ...).
std::span<const TChatFormatFamilyName> FormatFamilies();

/// Everything that shapes a generated chat. The same options always give the same bytes.
struct TChatOptions {
    /// Header lines with a sender; notices come on top of these.
    int MessageCount = 400;
    std::uint64_t Seed = 1;
    QString Partner = QStringLiteral("Ann");
    /// The exporting user's names; the first one is the usual one.
    QStringList OwnNames { QStringLiteral("Alex") };
    bool Group = false;
    /// The other members of a group chat (used only when Group is set).
    QStringList GroupMembers { QStringLiteral("Bogdan"), QStringLiteral("Carla"), QStringLiteral("Dan") };
    TChatTimeFormat TimeFormat = TChatTimeFormat::Mixed;
    QDate StartDate { 2023, 3, 1 };
    /// Chance (0 to 1) that a text message carries emoji.
    double EmojiDensity = 0.3;
    /// Current exports put U+202F (narrow no-break space) before AM/PM; older ones a blank.
    bool NarrowSpaceBeforeMarker = true;
    /// Chance (0 to 1) that a message dated after the 12th of a month has its date written
    /// month-first, which a day-first reader cannot read.
    double UnreadableDateRate = 0.0;
    /// The shape of the header lines; every family holds the same messages at the same times.
    TChatFormatFamily Format = TChatFormatFamily::Original;
};

struct TGeneratedChat {
    /// The chat text, UTF-8, LF line ends.
    QByteArray Text;
    /// The attached files the text names, in order of appearance.
    QStringList MediaFiles;
};

/// Generates a chat export. Raises Platform::Exception for options it cannot honour
/// (a negative count, a name that would break the line grammar, a rate outside 0 to 1).
TGeneratedChat GenerateChat(const TChatOptions& options);

/// "WhatsApp Chat with NAME" + extension (".zip" or ".txt"); bracket-style families name their
/// exports "WhatsApp Chat - NAME" + extension.
QString ChatFileName(const QString& partner, const QString& extension, TChatFormatFamily family = TChatFormatFamily::Original);

/// Writes the chat text alone to path.
void WriteChatText(const TChatOptions& options, const QString& path);

/// Writes a zip archive holding ChatFileName(partner, ".txt") (bracket-style families:
/// "_chat.txt") plus a small dummy file for every attached file the text names.
void WriteChatArchive(const TChatOptions& options, const QString& path);

} // namespace Tools
