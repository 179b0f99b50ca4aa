/*
 * Works out how a chat export writes its header lines and cuts such lines into date, sender and
 * text. InferChatFormat goes through the text once: LocateDateText frames the date, ReadFields
 * reads its numbers without giving them a meaning, and DateOf tests them under each date order.
 * The resulting format then steers SplitHeader for gathered messages and ReadFormatDateTime for
 * date texts. Both rely on ReadFields, so a date text that SplitHeader accepts also gets a value
 * under the same format, even if that value is 0.
 */
#include "ChatFormat.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstring>

namespace Parlix {

namespace {

/// The longest date-time text a header may carry.
constexpr std::size_t MaxDateTextLength = 64;

// ASCII digits only, so that ReadNumber can subtract '0'; digits of other scripts end a number.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

/// Blanks between the parts of a date-time: exports use no-break spaces too.
bool IsBlank(char16_t c)
{
    // Direction marks count as blanks, so one between date and time or inside a marker does not
    // hinder the reading.
    return c == u' ' || c == u'\u00A0' || c == u'\u202F' || IsInvisibleMark(c);
}

enum class TDayHalf : std::uint8_t { None, Am, Pm };

struct TMarker {
    const char16_t* Text; ///< lower case, without blanks
    TDayHalf Half;
};

// Markers of the common export languages, written lower case without the blanks that
// some of them carry ("a. m." and "p. m." read as "a.m." and "p.m.").
constexpr TMarker Markers[] = {
    {u"am", TDayHalf::Am},         {u"pm", TDayHalf::Pm},          // English, Italian, Portuguese
    {u"a.m.", TDayHalf::Am},       {u"p.m.", TDayHalf::Pm},        // English, Spanish, Dutch
    {u"a.m", TDayHalf::Am},        {u"p.m", TDayHalf::Pm},
    {u"vorm.", TDayHalf::Am},      {u"nachm.", TDayHalf::Pm},      // German
    {u"vm.", TDayHalf::Am},        {u"nm.", TDayHalf::Pm},         // Dutch
    {u"damanhã", TDayHalf::Am},    {u"datarde", TDayHalf::Pm},     // Portuguese
    {u"danoite", TDayHalf::Pm},
    {u"delamañana", TDayHalf::Am}, {u"delatarde", TDayHalf::Pm},   // Spanish
    {u"delanoche", TDayHalf::Pm},
    {u"오전", TDayHalf::Am},       {u"오후", TDayHalf::Pm},        // Korean
    {u"上午", TDayHalf::Am},       {u"下午", TDayHalf::Pm},        // Chinese
    {u"午前", TDayHalf::Am},       {u"午後", TDayHalf::Pm},        // Japanese
};

// Drops inner blanks as well as outer ones, then lowers the case: "P. M." becomes "p.m.", the form
// the Markers table uses.
QString NormalisedMarker(QStringView word)
{
    QString result;
    result.reserve(word.size());
    for (const QChar c : word)
        if (!IsBlank(c.unicode()))
            result += c;
    return result.toLower();
}

TDayHalf ReadMarker(QStringView word)
{
    // Asked of the system once, on the first call; a later change of locale is not seen.
    static const QString localeAm = NormalisedMarker(QLocale::system().amText());
    static const QString localePm = NormalisedMarker(QLocale::system().pmText());
    const QString marker = NormalisedMarker(word);
    // Must come before the locale comparisons: a locale with an empty AM text would otherwise turn
    // blank text into a morning time.
    if (marker.isEmpty())
        return TDayHalf::None;
    // The marker has no blanks or capitals by now, so a table entry containing one would never
    // match.
    for (const TMarker& known : Markers)
        if (marker == QStringView(known.Text))
            return known.Half;
    if (marker == localeAm)
        return TDayHalf::Am;
    if (marker == localePm)
        return TDayHalf::Pm;
    return TDayHalf::None;
}

/// The numbers of a date-time text, before an order gives them their meaning.
struct TDateTimeFields {
    // In the order of the text; DateOf picks day, month and year from them by index.
    std::array<int, 3> Numbers{};
    // Digit counts as written, because the value alone cannot tell "24" from "0024".
    std::array<int, 3> Digits{};
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
    TDayHalf Half = TDayHalf::None;
};

// A cursor over a date text. A failed read may leave the cursor moved, so callers give up on the
// text instead of trying another reading. It holds only a view, so the text must outlive it.
class TReader {
public:
    explicit TReader(QStringView text) : FText(text) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    char16_t Peek(qsizetype ahead = 0) const
    {
        // Past the end this gives a zero character, which is neither digit nor separator, so
        // callers can look ahead without testing the length.
        return FPos + ahead < FText.size() ? FText[FPos + ahead].unicode() : u'\0';
    }
    bool Accept(char16_t c)
    {
        // AtEnd is tested too, because the zero that Peek gives past the end would match a request
        // for a zero character.
        if (Peek() != c || AtEnd())
            return false;
        ++FPos;
        return true;
    }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek()))
            ++FPos;
    }
    /// A number of 1 to maxDigits digits at the cursor.
    bool ReadNumber(int maxDigits, int& value, int* digitCount = nullptr)
    {
        int digits = 0;
        value = 0;
        while (IsDigit(Peek())) {
            // One digit too many fails the whole number: with maxDigits 4, "20245" is rejected,
            // not read as 2024. The limit also keeps value far from overflow.
            if (++digits > maxDigits)
                return false;
            value = value * 10 + (Peek() - u'0');
            ++FPos;
        }
        if (digitCount)
            *digitCount = digits;
        return digits > 0;
    }
    /// The text up to the next digit (or the end), consumed.
    QStringView ReadUpToDigit()
    {
        const qsizetype start = FPos;
        while (!AtEnd() && !IsDigit(Peek()))
            ++FPos;
        return FText.sliced(start, FPos - start);
    }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

/// "H:MM", "H.MM", with seconds and a fraction of any length; a trailing "." is allowed.
bool ReadTime(TReader& reader, TDateTimeFields& fields)
{
    // Only the shape is checked here: "25:10" passes, and ValueOf makes it 0 later.
    if (!reader.ReadNumber(2, fields.Hour))
        return false;
    const char16_t separator = reader.Peek();
    if ((separator != u':' && separator != u'.') || !IsDigit(reader.Peek(1)))
        return false;
    reader.Accept(separator);
    int digits = 0;
    if (!reader.ReadNumber(2, fields.Minute, &digits) || digits != 2)
        return false;
    // Seconds must use the same separator as the minutes. The digit test leaves a closing ".", as
    // in "9.05.", for the Accept at the end.
    if (reader.Peek() == separator && IsDigit(reader.Peek(1))) {
        reader.Accept(separator);
        if (!reader.ReadNumber(2, fields.Second, &digits) || digits != 2)
            return false;
        if ((reader.Peek() == u'.' || reader.Peek() == u',') && IsDigit(reader.Peek(1))) {
            reader.Accept(reader.Peek());
            // Only milliseconds count; further digits name finer parts of the same one.
            int scale = 100;
            while (IsDigit(reader.Peek())) {
                // For ".5678" this adds 500, 60 and 7; then scale is 0 and the 8 adds nothing.
                fields.Millisecond += (reader.Peek() - u'0') * scale;
                scale /= 10;
                reader.Accept(reader.Peek());
            }
        }
    }
    reader.Accept(u'.');
    return true;
}

/// Reads "N sep N sep N[sep][,] [marker] time [marker]" with the given date separator.
bool ReadFields(QStringView text, char16_t separator, TDateTimeFields& fields)
{
    TReader reader(text);
    reader.SkipBlanks();
    // With the separator ".", "2024. 1. 5. 오후 3:07" gives the Numbers 2024, 1 and 5, the Half Pm,
    // the Hour 3 and the Minute 7.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (!reader.Accept(separator))
                return false;
            reader.SkipBlanks();
        }
        // Each place may have four digits, because the order is unknown here and the year may
        // stand first or last.
        if (!reader.ReadNumber(4, fields.Numbers[i], &fields.Digits[i]))
            return false;
    }
    if (separator == u'.')
        reader.Accept(u'.');
    reader.Accept(u',');
    reader.SkipBlanks();
    const QStringView before = reader.ReadUpToDigit();
    if (!before.isEmpty()) {
        // Whatever stands between date and time must be a known marker; another word there means
        // that this is no date text.
        fields.Half = ReadMarker(before);
        if (fields.Half == TDayHalf::None)
            return false;
    }
    if (!ReadTime(reader, fields))
        return false;
    const QStringView after = reader.ReadUpToDigit();
    if (!reader.AtEnd())
        return false;
    if (NormalisedMarker(after).isEmpty())
        return true;
    // A marker on both sides of the time is rejected, even when the two agree.
    if (fields.Half != TDayHalf::None)
        return false;
    fields.Half = ReadMarker(after);
    return fields.Half != TDayHalf::None;
}

/// The day number of the fields under order; false when the date does not exist.
bool DateOf(const TDateTimeFields& fields, TDateOrder order, int currentYear, TDateTime& date)
{
    // Indexes into Numbers and Digits, set for day first; the branches below rearrange them for
    // the other orders.
    std::size_t day = 0, month = 1, year = 2;
    if (order == TDateOrder::MonthDayYear)
        std::swap(day, month);
    else if (order == TDateOrder::YearMonthDay)
        year = 0, day = 2;
    // Keeps a four-digit number from being a day or month, so "2024-01-05" has a date under year
    // first only.
    if (fields.Digits[day] > 2 || fields.Digits[month] > 2)
        return false;
    // Without this, "21/03/24" would also pass as 24 March 2021 and short dates would speak for
    // year first.
    if (order == TDateOrder::YearMonthDay && fields.Digits[year] != 4)
        return false;
    const int yearValue = fields.Digits[year] <= 2 ? WindowedYear(fields.Numbers[year], currentYear) : fields.Numbers[year];
    return Platform::TryEncodeDate(yearValue, fields.Numbers[month], fields.Numbers[day], date);
}

// Joins date and time into one value, 0 when either does not exist. The marker found in the text
// decides about the 12-hour clock, not the format's TwelveHour.
TDateTime ValueOf(const TDateTimeFields& fields, TDateOrder order, int currentYear)
{
    TDateTime date = 0, time = 0;
    if (!DateOf(fields, order, currentYear, date))
        return 0;
    int hour = fields.Hour;
    if (fields.Half != TDayHalf::None) {
        if (hour < 1 || hour > 12)
            return 0;
        // 12 counts as 0 within its half: 12 am gives 0, 12 pm gives 12 and 3 pm gives 15.
        hour = hour % 12 + (fields.Half == TDayHalf::Pm ? 12 : 0);
    }
    if (!Platform::TryEncodeTime(hour, fields.Minute, fields.Second, fields.Millisecond, time))
        return 0;
    return date + time;
}

// ---------------------------------------------------------------------------------------------
// Header lines in UTF-8 or UTF-16

/// Length of the invisible mark at the start of text, 0 when there is none.
std::size_t MarkLength(std::string_view text)
{
    // The marks all lie between U+2000 and U+2FFF, which UTF-8 writes as three bytes beginning
    // with E2.
    if (text.size() < 3 || static_cast<unsigned char>(text[0]) != 0xE2)
        return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    // Joins the low six bits of both bytes: E2 80 8E gives U+200E, E2 81 A6 gives U+2066.
    const char16_t c = static_cast<char16_t>(0x2000 | ((second & 0x3F) << 6) | (third & 0x3F));
    // The top bits are tested as well, since masking alone would let malformed bytes pass for a
    // mark.
    return (second & 0xC0) == 0x80 && (third & 0xC0) == 0x80 && IsInvisibleMark(c) ? 3 : 0;
}

std::size_t MarkLength(std::u16string_view text)
{
    return !text.empty() && IsInvisibleMark(text.front()) ? 1 : 0;
}

/// Length of the invisible mark that ends text, 0 when there is none.
std::size_t TrailingMarkLength(std::string_view text)
{
    return text.size() >= 3 ? MarkLength(text.substr(text.size() - 3)) : 0;
}

std::size_t TrailingMarkLength(std::u16string_view text)
{
    return !text.empty() && IsInvisibleMark(text.back()) ? 1 : 0;
}

template <class Char>
std::basic_string_view<Char> TrimMarks(std::basic_string_view<Char> text)
{
    // Each pass removes one mark, so runs of them go too; empty text has mark length 0 and ends
    // both loops.
    while (const std::size_t length = MarkLength(text))
        text.remove_prefix(length);
    while (const std::size_t length = TrailingMarkLength(text))
        text.remove_suffix(length);
    return text;
}

/// Calls read(QStringView) on the date text as UTF-16.
template <class Read>
auto WithUtf16(std::string_view bytes, Read&& read)
{
    // Short ASCII text is widened on the stack, which spares a QString for each line examined.
    char16_t buffer[MaxDateTextLength];
    bool ascii = bytes.size() <= MaxDateTextLength;
    for (std::size_t i = 0; ascii && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        ascii = byte < 0x80;
        buffer[i] = byte;
    }
    if (ascii)
        return read(QStringView(buffer, static_cast<qsizetype>(bytes.size())));
    // The temporary QString lives only until read returns, so read must not keep or return a view
    // of the text.
    return read(QStringView(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

template <class Read>
auto WithUtf16(std::u16string_view text, Read&& read)
{
    return read(QStringView(text.data(), static_cast<qsizetype>(text.size())));
}

// These arrays have no closing zero, so a view of one must be given its length.
template <class Char>
constexpr Char DashSeparator[] = {Char(' '), Char('-'), Char(' ')};
template <class Char>
constexpr Char BracketEnd[] = {Char(']'), Char(' ')};
template <class Char>
constexpr Char ColonSeparator[] = {Char(':'), Char(' ')};

/// The date text of a header line and where the rest of the line begins.
template <class Char>
bool LocateDateText(std::basic_string_view<Char> line, TLineStyle style, std::basic_string_view<Char>& dateText,
                    std::size_t& restStart)
{
    using View = std::basic_string_view<Char>;
    std::size_t start = 0;
    while (const std::size_t length = MarkLength(line.substr(start)))
        start += length;
    if (start >= line.size())
        return false;
    // Room for the longest date text and its frame: 64 and " - ", or "[", 64 and "] ", both 67.
    // Long message lines are thus not searched to their end.
    const View window = line.substr(start, MaxDateTextLength + 3);
    std::size_t end = View::npos;
    std::size_t separatorLength = 0;
    if (style == TLineStyle::Bracket) {
        if (window.front() != Char('['))
            return false;
        ++start;
        end = window.find(View(BracketEnd<Char>, 2));
        separatorLength = 2;
    } else {
        if (window.front() < Char('0') || window.front() > Char('9'))
            return false;
        end = window.find(View(DashSeparator<Char>, 3));
        separatorLength = 3;
    }
    if (end == View::npos)
        return false;
    // The window began at the "[", which start has passed by now, hence the 1. In "[1/2/24, 9:05]
    // Ann: hi" the "]" is at 13, so dateText is the 12 characters from 1 and restStart is 15, at
    // the "A".
    end += start - (style == TLineStyle::Bracket ? 1 : 0);
    dateText = line.substr(start, end - start);
    restStart = end + separatorLength;
    return true;
}

template <class Char>
std::size_t FirstLineEnd(std::basic_string_view<Char> text)
{
    const Char breaks[] = {Char('\r'), Char('\n')};
    const std::size_t end = text.find_first_of(std::basic_string_view<Char>(breaks, 2));
    return end == std::basic_string_view<Char>::npos ? text.size() : end;
}

// Numbers the six evidence slots: three separators for dash, then three for bracket, so bracket
// with "." is 4. A separator other than "/" and "." gets the slot of "-".
std::size_t StyleIndex(TLineStyle style, char16_t separator)
{
    const std::size_t separatorIndex = separator == u'/' ? 0 : separator == u'.' ? 1 : 2;
    return static_cast<std::size_t>(style) * 3 + separatorIndex;
}

/// What the header-shaped lines of one style and separator say about the format.
struct TEvidence {
    std::int64_t Lines = 0;
    std::int64_t TwelveHour = 0;
    // Indexed by TDateOrder. One line can count under several orders, as "5/6/24" does for day
    // first and month first.
    std::array<std::int64_t, 3> DatesPerOrder{};
};

} // namespace

int WindowedYear(int twoDigitYear, int currentYear)
{
    const int windowStart = currentYear - 50;
    // Tries the century in which the window starts, then the next one: with 2025, 24 gives 1924,
    // which is before 1975, so the result is 2024.
    int year = windowStart / 100 * 100 + twoDigitYear;
    if (year < windowStart)
        year += 100;
    return year;
}

bool IsInvisibleMark(char16_t c)
{
    return c == u'\u200E' || c == u'\u200F' || (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

QStringView TrimInvisibleMarks(QStringView text)
{
    const auto trimmed = TrimMarks(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
    return QStringView(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

QString TChatFormat::Describe() const
{
    if (Original)
        return QStringLiteral("dash lines, day/month/year");
    const QString separator{QChar(DateSeparator)};
    const QString order = Order == TDateOrder::DayMonthYear   ? QStringLiteral("day%1month%1year")
        : Order == TDateOrder::MonthDayYear                  ? QStringLiteral("month%1day%1year")
                                                              : QStringLiteral("year%1month%1day");
    return QStringLiteral("%1 lines, %2, %3")
        .arg(Style == TLineStyle::Dash ? QStringLiteral("dash") : QStringLiteral("bracket"), order.arg(separator),
             TwelveHour ? QStringLiteral("12-hour clock") : QStringLiteral("24-hour clock"));
}

std::optional<TDateTime> ReadFormatDateTime(QStringView text, const TChatFormat& format, int currentYear)
{
    TDateTimeFields fields;
    if (!ReadFields(text, format.DateSeparator, fields))
        return std::nullopt;
    return ValueOf(fields, format.Order, currentYear);
}

template <class Char>
std::optional<THeaderParts<Char>> SplitHeader(std::basic_string_view<Char> gathered, const TChatFormat& format)
{
    using View = std::basic_string_view<Char>;
    // Only the header line is searched, so a " - " or ": " in a continuation line cannot become
    // the frame or end the sender.
    const View line = gathered.substr(0, FirstLineEnd(gathered));
    THeaderParts<Char> parts;
    std::size_t restStart = 0;
    if (!LocateDateText(line, format.Style, parts.DateText, restStart))
        return std::nullopt;
    TDateTimeFields fields;
    // The frame alone proves little: "3 apples - cheap" passes LocateDateText and fails here.
    // Whether the date exists is not asked, so an impossible date still makes a header.
    if (!WithUtf16(parts.DateText, [&](QStringView text) { return ReadFields(text, format.DateSeparator, fields); }))
        return std::nullopt;
    const View rest = line.substr(restStart);
    const std::size_t colon = rest.find(View(ColonSeparator<Char>, 2));
    if (colon == View::npos) {
        parts.TextStart = restStart;
        return parts;
    }
    parts.SenderName = TrimMarks(rest.substr(0, colon));
    // Counted from the start of gathered, where line begins too. For "1/2/24, 9:05 - Ann: hi",
    // restStart is 15 and colon is 3, so the text starts at 20.
    parts.TextStart = restStart + colon + 2;
    return parts;
}

// The template's body is in this source only, so a further character type needs its own
// instantiation here.
template std::optional<THeaderParts<char>> SplitHeader(std::string_view, const TChatFormat&);
template std::optional<THeaderParts<char16_t>> SplitHeader(std::u16string_view, const TChatFormat&);

TChatFormat InferChatFormat(QByteArrayView utf8, int currentYear)
{
    constexpr TLineStyle Styles[] = {TLineStyle::Dash, TLineStyle::Bracket};
    constexpr char16_t Separators[] = {u'/', u'.', u'-'};
    std::array<TEvidence, 6> evidence{};
    const std::string_view text(utf8.data(), static_cast<std::size_t>(utf8.size()));
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        const std::string_view line = text.substr(lineStart, FirstLineEnd(text.substr(lineStart)));
        // Steps over one break character; after "\r\n" the "\n" yields an empty line, which
        // LocateDateText refuses.
        lineStart += line.size() + 1;
        for (const TLineStyle style : Styles) {
            std::string_view dateText;
            std::size_t restStart = 0;
            if (!LocateDateText(line, style, dateText, restStart))
                continue;
            // The first character that is neither digit nor space is taken as the separator: "."
            // in "21.03.24, 9:05". For "9:05 - x" it is ":", and the line is skipped.
            const std::size_t digits = dateText.find_first_not_of("0123456789 ");
            if (digits == std::string_view::npos)
                continue;
            const auto separator = static_cast<char16_t>(dateText[digits]);
            if (std::find(std::begin(Separators), std::end(Separators), separator) == std::end(Separators))
                continue;
            TDateTimeFields fields;
            if (!WithUtf16(dateText, [&](QStringView date) { return ReadFields(date, separator, fields); }))
                continue;
            TEvidence& seen = evidence[StyleIndex(style, separator)];
            ++seen.Lines;
            seen.TwelveHour += fields.Half != TDayHalf::None;
            for (std::size_t order = 0; order < 3; ++order) {
                TDateTime date = 0;
                seen.DatesPerOrder[order] += DateOf(fields, static_cast<TDateOrder>(order), currentYear, date);
            }
        }
    }

    TChatFormat format;
    const TEvidence* best = nullptr;
    for (const TLineStyle style : Styles)
        for (const char16_t separator : Separators) {
            const TEvidence& seen = evidence[StyleIndex(style, separator)];
            // The strict comparison leaves a tie to the earlier pair: dash before bracket, then
            // "/" before "." before "-".
            if (seen.Lines > 0 && (!best || seen.Lines > best->Lines)) {
                best = &seen;
                format.Style = style;
                format.DateSeparator = separator;
            }
        }
    if (!best)
        return format;
    format.Original = false;
    // More than half is needed, so an even split counts as a 24-hour clock.
    format.TwelveHour = best->TwelveHour * 2 > best->Lines;
    // Day first wins every tie, as the original reading does.
    std::size_t order = 0;
    for (std::size_t candidate = 1; candidate < 3; ++candidate)
        if (best->DatesPerOrder[candidate] > best->DatesPerOrder[order])
            order = candidate;
    format.Order = static_cast<TDateOrder>(order);
    format.OrderProven = true;
    // Another order that fits as many lines makes the choice a guess. "5/6/24" alone fits day
    // first and month first equally; with "13/6/24" added, day first leads by 2 to 1 and is
    // proven.
    for (std::size_t other = 0; other < 3; ++other)
        if (other != order && best->DatesPerOrder[other] >= best->DatesPerOrder[order])
            format.OrderProven = false;
    return format;
}

} // namespace Parlix
