#pragma once

#include "DateTime.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

namespace Parlix {

using Platform::TDateTime;

/// How a header line frames its date: "DATE, TIME - Name: text" or "[DATE, TIME] Name: text".
enum class TLineStyle : std::uint8_t { Dash, Bracket };
enum class TDateOrder : std::uint8_t { DayMonthYear, MonthDayYear, YearMonthDay };

/// The shape of one chat export's header lines, decided once for the whole file.
struct TChatFormat {
    /// The original grammar: a " - " with two "/" before it, day first (see ChatParser.h).
    /// Every other field describes the header lines only when this is false.
    bool Original = true;
    TLineStyle Style = TLineStyle::Dash;
    TDateOrder Order = TDateOrder::DayMonthYear;
    char16_t DateSeparator = u'/';
    /// Most header times carry an AM/PM marker.
    bool TwelveHour = false;
    /// Some date exists under the chosen order only; false when the order is a guess.
    bool OrderProven = false;

    /// "dash lines, day/month/year, 24-hour clock" and the like.
    QString Describe() const;
};

/// A year of one or two digits placed in the hundred years that begin fifty years before
/// currentYear (with 2025: 75 is 1975, 74 is 2074).
int WindowedYear(int twoDigitYear, int currentYear);

/// The direction marks phones put into exports (U+200E, U+200F, U+202A to U+202E,
/// U+2066 to U+2069).
bool IsInvisibleMark(char16_t c);
/// text without the invisible marks at its start and end.
QStringView TrimInvisibleMarks(QStringView text);

/// Decides the format from every header-shaped line of a chat text (valid UTF-8): the style and
/// separator most lines share, then the date order under which most of their dates exist; on a
/// tie day first, not proven. Gives the original format when no line is shaped like a header.
TChatFormat InferChatFormat(QByteArrayView utf8, int currentYear);

/// The value of a header's date-time text under a format that is not the original one; no value
/// when the text does not have the shape of a date and a time, 0 when it names a date or time
/// that does not exist.
std::optional<TDateTime> ReadFormatDateTime(QStringView text, const TChatFormat& format, int currentYear);

/// A header line of a non-original format, cut into its parts. Char is char (UTF-8) or char16_t.
template <class Char>
struct THeaderParts {
    std::basic_string_view<Char> DateText;
    /// Without invisible marks around it; empty for a notice.
    std::basic_string_view<Char> SenderName;
    /// Offset of the message text in the gathered text.
    std::size_t TextStart = 0;
};

/// Cuts a gathered message (header line, then continuation lines) when its first line is a
/// header under format: the date framed as the style says and shaped like a date and a time.
/// The sender ends at the first ": " of the header line; without one the line is a notice.
template <class Char>
std::optional<THeaderParts<Char>> SplitHeader(std::basic_string_view<Char> gathered, const TChatFormat& format);

extern template std::optional<THeaderParts<char>> SplitHeader(std::string_view, const TChatFormat&);
extern template std::optional<THeaderParts<char16_t>> SplitHeader(std::u16string_view, const TChatFormat&);

} // namespace Parlix
