#include "ChatParser.h"

#include "ChatFormat.h"
#include "Exception.h"
#include "MappedFile.h"
#include "Memory.h"
#include "Parallel.h"
#include "Statistics.h"
#include "StringArena.h"
#include "Text.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <numeric>
#include <string_view>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Parlix {

namespace {

// ---------------------------------------------------------------------------------------------
// Date-time text

bool IsBlank(QChar c)
{
    // Current exports put a narrow no-break space before AM/PM; no-break spaces appear too.
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\u202F' || u == u'\u00A0';
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

enum class TDayHalf : std::uint8_t { None, Am, Pm };

/// The AM/PM marker that `word` spells, if any: "AM"/"PM" in any case or the locale's own.
TDayHalf ReadDayHalf(QStringView word)
{
    static const QString localeAm = QLocale::system().amText();
    static const QString localePm = QLocale::system().pmText();
    // Most words are the ", " of a 24-hour export: a length that fits no marker settles it.
    const auto is = [word](QStringView marker) {
        return !marker.isEmpty() && word.size() == marker.size() && word.compare(marker, Qt::CaseInsensitive) == 0;
    };
    if (is(u"AM") || is(localeAm))
        return TDayHalf::Am;
    if (is(u"PM") || is(localePm))
        return TDayHalf::Pm;
    return TDayHalf::None;
}

/// A cursor over the date-time text.
class TDateTimeReader {
public:
    explicit TDateTimeReader(QStringView text, qsizetype position = 0) : FText(text), FPos(position) {}

    qsizetype Position() const { return FPos; }
    bool AtEnd() const { return FPos >= FText.size(); }
    QChar Peek() const { return FText[FPos]; }
    bool Accept(QChar c)
    {
        if (AtEnd() || Peek() != c)
            return false;
        ++FPos;
        return true;
    }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek()))
            ++FPos;
    }

    /// A decimal number of minDigits to maxDigits digits, blanks before it skipped.
    bool ReadNumber(int minDigits, int maxDigits, int& value, int* digitCount = nullptr)
    {
        SkipBlanks();
        int digits = 0;
        value = 0;
        while (!AtEnd() && IsDigit(Peek())) {
            if (++digits > maxDigits)
                return false;
            value = value * 10 + (Peek().unicode() - u'0');
            ++FPos;
        }
        if (digitCount)
            *digitCount = digits;
        return digits >= minDigits;
    }

    /// Skips to the next digit; gives the marker that ends the skipped text, if any.
    TDayHalf SkipToDigit()
    {
        const qsizetype start = FPos;
        while (!AtEnd() && !IsDigit(Peek()))
            ++FPos;
        QStringView skipped = FText.sliced(start, FPos - start);
        while (!skipped.isEmpty() && IsBlank(skipped.back()))
            skipped.chop(1);
        // A marker before the hour is the last blank-separated word of the skipped text.
        qsizetype wordStart = skipped.size();
        while (wordStart > 0 && !IsBlank(skipped[wordStart - 1]))
            --wordStart;
        return ReadDayHalf(skipped.sliced(wordStart));
    }

    /// The word at the cursor (up to a blank, "+" or "-"), consumed.
    QStringView ReadWord()
    {
        const qsizetype start = FPos;
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != u'+' && Peek() != u'-')
            ++FPos;
        return FText.sliced(start, FPos - start);
    }

    /// True when only blanks follow, or text that begins with "+" or "-".
    bool RestIgnorable()
    {
        SkipBlanks();
        return AtEnd() || Peek() == u'+' || Peek() == u'-';
    }

private:
    QStringView FText;
    qsizetype FPos;
};

bool ReadTime(TDateTimeReader& reader, TDayHalf before, TDateTime& time)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!reader.ReadNumber(1, 2, hour))
        return false;
    if (reader.Accept(u':')) {
        if (!reader.ReadNumber(1, 2, minute))
            return false;
        if (reader.Accept(u':')) {
            if (!reader.ReadNumber(1, 2, second))
                return false;
            if (reader.Accept(u'.') || reader.Accept(u',')) {
                // Only milliseconds count; further digits name finer parts of the same one.
                int fraction = 0, digits = 0;
                if (!reader.ReadNumber(1, 9, fraction, &digits))
                    return false;
                for (; digits < 3; ++digits)
                    fraction *= 10;
                for (; digits > 3; --digits)
                    fraction /= 10;
                millisecond = fraction;
            }
        }
    }
    TDayHalf half = before;
    if (!reader.RestIgnorable()) {
        const TDayHalf after = ReadDayHalf(reader.ReadWord());
        if (after == TDayHalf::None || before != TDayHalf::None || !reader.RestIgnorable())
            return false;
        half = after;
    }
    if (half != TDayHalf::None) {
        if (hour < 1 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        if (half == TDayHalf::Pm)
            hour += 12;
    }
    return Platform::TryEncodeTime(hour, minute, second, millisecond, time);
}

/// The day that begins a header's date, and where its year's digits end.
struct TChatDay {
    TDateTime Date = 0;
    qsizetype End = 0;
};

/// Reads the day, month and year that begin text; none when they are not a date.
std::optional<TChatDay> ReadChatDay(QStringView text, int currentYear)
{
    TDateTimeReader reader(text);
    int day = 0, month = 0, year = 0, yearDigits = 0;
    if (!reader.ReadNumber(1, 2, day) || !reader.Accept(u'/') || !reader.ReadNumber(1, 2, month)
        || !reader.Accept(u'/') || !reader.ReadNumber(1, 4, year, &yearDigits))
        return std::nullopt;
    if (yearDigits <= 2)
        year = WindowedYear(year, currentYear);
    TDateTime date = 0;
    if (!Platform::TryEncodeDate(year, month, day, date))
        return std::nullopt;
    return TChatDay{date, reader.Position()};
}

/// The date and time of text, whose beginning gave day.
TDateTime ReadChatTimeAfter(QStringView text, const TChatDay& day)
{
    TDateTimeReader reader(text, day.End);
    reader.SkipBlanks();
    if (reader.AtEnd())
        return day.Date;
    const TDayHalf before = reader.SkipToDigit();
    TDateTime time = 0;
    if (reader.AtEnd() || !ReadTime(reader, before, time))
        return 0;
    return day.Date + time;
}

// ---------------------------------------------------------------------------------------------
// Line and message shapes, shared by the text API and the byte-level loader

/// The position of the first " - " in text, found through its '-', which few characters of a
/// line are, rather than through its blanks.
template <class Char>
std::size_t FindDashSeparator(std::basic_string_view<Char> text)
{
    using View = std::basic_string_view<Char>;
    for (auto minus = text.find(Char('-'), 1); minus != View::npos && minus + 1 < text.size();
         minus = text.find(Char('-'), minus + 1)) {
        if (text[minus - 1] == Char(' ') && text[minus + 1] == Char(' '))
            return minus - 1;
    }
    return View::npos;
}

/// For a message header line, the position of its " - "; no value for any other line.
template <class Char>
std::optional<std::size_t> FindHeaderDash(std::basic_string_view<Char> line)
{
    using View = std::basic_string_view<Char>;
    // Most lines that are no header have no slash at all.
    if (line.find(Char('/')) == View::npos)
        return std::nullopt;
    const auto dash = FindDashSeparator(line);
    if (dash == View::npos)
        return std::nullopt;
    // Two slashes before the dash, and no ": " that begins before it (one that ends in the
    // dash's blank counts).
    int slashes = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (line[i] == Char(':') && line[i + 1] == Char(' '))
            return std::nullopt;
        slashes += line[i] == Char('/');
    }
    if (slashes < 2)
        return std::nullopt;
    return dash;
}

/// Bit i set where byte i of the HeaderWindow bytes at p is a slash, a minus, a blank or a colon.
struct THeaderBytes {
    std::uint32_t Slashes = 0;
    std::uint32_t Minuses = 0;
    std::uint32_t Blanks = 0;
    std::uint32_t Colons = 0;
};
constexpr std::size_t HeaderWindow = 32;

THeaderBytes MarkHeaderBytes(const char* p)
{
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto mark = [&](char c) {
        const __m128i wanted = _mm_set1_epi8(c);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted)))
            | static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << 16;
    };
    return {mark('/'), mark('-'), mark(' '), mark(':')};
#else
    THeaderBytes marks;
    for (std::size_t i = 0; i < HeaderWindow; ++i) {
        marks.Slashes |= std::uint32_t{p[i] == '/'} << i;
        marks.Minuses |= std::uint32_t{p[i] == '-'} << i;
        marks.Blanks |= std::uint32_t{p[i] == ' '} << i;
        marks.Colons |= std::uint32_t{p[i] == ':'} << i;
    }
    return marks;
#endif
}

/// FindHeaderDash for a line of which HeaderWindow bytes can be read from its start, past its
/// end if it is shorter: a header's " - " lies in its first bytes, where masks of them decide
/// the three rules at once; other lines are searched as FindHeaderDash does.
std::optional<std::size_t> FindHeaderDashReadingAhead(std::string_view line)
{
    const THeaderBytes marks = MarkHeaderBytes(line.data());
    const std::uint32_t inLine = line.size() >= HeaderWindow ? ~0U : (1U << line.size()) - 1;
    // Minuses with a blank before and after, both in the line and in the window.
    const std::uint32_t minuses = marks.Minuses & (marks.Blanks << 1) & (marks.Blanks >> 1) & (inLine >> 1);
    if (minuses == 0)
        return line.size() < HeaderWindow ? std::nullopt : FindHeaderDash(line);
    const auto dash = static_cast<unsigned>(std::countr_zero(minuses)) - 1;
    const std::uint32_t beforeDash = (1U << dash) - 1;
    const std::uint32_t colonsBeforeBlanks = marks.Colons & (marks.Blanks >> 1);
    const std::uint32_t slashes = marks.Slashes & beforeDash;
    const bool twoSlashes = (slashes & (slashes - 1)) != 0; // one left after clearing the lowest
    if ((colonsBeforeBlanks & beforeDash) != 0 || !twoSlashes)
        return std::nullopt;
    return dash;
}

template <class Char>
bool IsHeaderLine(std::basic_string_view<Char> line)
{
    return FindHeaderDash(line).has_value();
}

template <class Char>
struct TMessageParts {
    std::basic_string_view<Char> DateText;
    std::basic_string_view<Char> SenderName; ///< empty for a notice
    std::basic_string_view<Char> Text;
};

/// headerDash: where the " - " of the text's first line lies, when a header test found it.
template <class Char>
std::optional<TMessageParts<Char>> SplitMessage(std::basic_string_view<Char> text,
                                                std::optional<std::size_t> headerDash = std::nullopt)
{
    using View = std::basic_string_view<Char>;
    const auto dash = headerDash ? *headerDash : FindDashSeparator(text);
    if (dash == View::npos)
        return std::nullopt;
    TMessageParts<Char> parts;
    parts.DateText = text.substr(0, dash);
    parts.Text = text.substr(dash + 3);
    constexpr Char colonSeparator[] = {Char(':'), Char(' ')};
    const auto colon = parts.Text.find(View(colonSeparator, 2));
    if (colon != View::npos) {
        parts.SenderName = parts.Text.substr(0, colon);
        parts.Text = parts.Text.substr(colon + 2);
    }
    return parts;
}

std::u16string_view ToStd(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

QStringView ToQt(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

/// The first occurrence of a marker of two bytes or more, found through its second byte ("("
/// of " (file attached)"): few texts hold that byte, so the search runs at the speed of memchr.
qsizetype FindMarker(QByteArrayView text, QByteArrayView marker)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin + 1; p < end;) {
        const auto* open = static_cast<const char*>(std::memchr(p, marker[1], static_cast<std::size_t>(end - p)));
        if (!open)
            return -1;
        if (QByteArrayView(open - 1, end - open + 1).startsWith(marker))
            return open - 1 - begin;
        p = open + 1;
    }
    return -1;
}

/// Media and attached-file markers in the message body.
void ApplyAttachmentRules(TMessage& message)
{
    constexpr QByteArrayView mediaOmitted = "<Media omitted>";
    constexpr QByteArrayView fileAttached = " (file attached)";
    if (message.Text.Utf8() == mediaOmitted) {
        message.Attachment = true;
        message.Text = {};
    }
    const QByteArrayView text = message.Text.Utf8();
    const qsizetype marker = FindMarker(text, fileAttached);
    if (marker >= 0) {
        message.Attachment = true;
        message.AttachmentName = message.Text.Sliced(0, marker);
        // The marker and the character that ends the file-name line (a CR) are dropped.
        qsizetype rest = marker + fileAttached.size();
        if (rest < text.size())
            rest += Platform::Utf8SequenceLength(text[rest]);
        message.Text = message.Text.Sliced(rest);
    }
}

/// The media lines of bracket-style exports, which stand alone in the message.
const QString IosMediaLines[] = {
    QStringLiteral("image omitted"),   QStringLiteral("video omitted"), QStringLiteral("audio omitted"),
    QStringLiteral("sticker omitted"), QStringLiteral("GIF omitted"),
};
const QString IosDocumentOmitted = QStringLiteral("document omitted");
const QString IosAttachedStart = QStringLiteral("<attached: ");
/// Deletions are messages even where the text carries the mark that notices carry.
const QString DeletedMessages[] = {
    QStringLiteral("This message was deleted."), QStringLiteral("This message was deleted"),
    QStringLiteral("You deleted this message."), QStringLiteral("You deleted this message"),
};

/// Media lines and notices of the non-original formats; false when the message is a notice.
bool ApplyFormatRules(TMessage& message, TLineStyle style)
{
    // Every rule needs a leading mark or one of these words; most texts have none of them.
    const QByteArrayView bytes = message.Text.Utf8();
    if (!bytes.startsWith("\xE2\x80\x8E") && !bytes.contains("omitted") && !bytes.contains("<attached: "))
        return true;
    const QString text = message.Text.ToString();
    const bool marked = text.startsWith(u'\u200E');
    const QStringView body = TrimInvisibleMarks(text);
    const auto isAny = [&](const auto& texts) { return std::ranges::find(texts, body) != std::end(texts); };
    if (isAny(IosMediaLines)) {
        message.Attachment = true;
        message.Text = {};
        return true;
    }
    if (body.endsWith(IosDocumentOmitted)) {
        // "NAME • 3 pages <mark>document omitted": the part before the pages names the file.
        message.Attachment = true;
        const QStringView before = body.first(body.size() - IosDocumentOmitted.size());
        QStringView name = TrimInvisibleMarks(before.first(std::max<qsizetype>(0, before.indexOf(u'\u2022'))).trimmed());
        if (name.isEmpty())
            name = TrimInvisibleMarks(before.trimmed());
        message.AttachmentName = name;
        message.Text = {};
        return true;
    }
    if (body.startsWith(IosAttachedStart)) {
        const qsizetype close = body.indexOf(u'>');
        const qsizetype lineEnd = body.indexOf(u'\r');
        if (close > 0 && (lineEnd < 0 || close < lineEnd)) {
            message.Attachment = true;
            message.AttachmentName = body.sliced(IosAttachedStart.size(), close - IosAttachedStart.size());
            // A caption follows on the next line.
            message.Text = body.sliced(close + 1 + (lineEnd == close + 1 ? 1 : 0));
            return true;
        }
    }
    if (marked && style == TLineStyle::Bracket) {
        if (!isAny(DeletedMessages))
            return false;
        message.Text = body;
    }
    return true;
}

TSender SenderOf(QStringView senderName, const QString& partnerLower)
{
    if (senderName.isEmpty())
        return TSender::Unknown;
    return Platform::LowerCase(senderName) == partnerLower ? TSender::Them : TSender::Me;
}

// ---------------------------------------------------------------------------------------------
// Byte-level loading: the chat text stays UTF-8 until a message is known to be kept.

/// Decodes a slice of the chat text; its line breaks become one CR each.
QString DecodeChatText(std::string_view bytes)
{
    return Platform::DecodeUtf8Lines(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

/// The text is validated and released block by block; blocks end after a line feed.
constexpr std::size_t BlockSize = 1 << 20;

/// True for a line that begins a message or notice under format.
bool IsHeaderUnder(std::string_view line, const TChatFormat& format)
{
    return format.Original ? IsHeaderLine(line) : SplitHeader(line, format).has_value();
}

constexpr std::size_t ChunkSize = 16;

/// Looks at the text 16 bytes at a time: finds the non-ASCII bytes of a chunk and counts its
/// line feeds and carriage returns.
class TChunkScanner {
public:
    /// A mask with bit i set when byte i of the chunk is not ASCII.
    unsigned Scan(const char* chunk)
    {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        // A match is -1 in its byte, so subtracting it counts up; a byte lane holds at most 255.
        FLineFeeds = _mm_sub_epi8(FLineFeeds, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        FCarriageReturns = _mm_sub_epi8(FCarriageReturns, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
        if (++FChunks == 255)
            Drain();
        return static_cast<unsigned>(_mm_movemask_epi8(bytes));
#else
        unsigned nonAscii = 0;
        for (std::size_t i = 0; i < ChunkSize; ++i) {
            nonAscii |= static_cast<unsigned>(static_cast<unsigned char>(chunk[i]) >= 0x80) << i;
            FLineFeedTotal += chunk[i] == '\n';
            FCarriageReturnTotal += chunk[i] == '\r';
        }
        return nonAscii;
#endif
    }

    void AddCounts(std::size_t& lineFeeds, std::size_t& carriageReturns)
    {
#if defined(__SSE2__)
        Drain();
#endif
        lineFeeds += FLineFeedTotal;
        carriageReturns += FCarriageReturnTotal;
        FLineFeedTotal = 0;
        FCarriageReturnTotal = 0;
    }

private:
#if defined(__SSE2__)
    static std::size_t Sum(__m128i counts)
    {
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }

    void Drain()
    {
        FLineFeedTotal += Sum(FLineFeeds);
        FCarriageReturnTotal += Sum(FCarriageReturns);
        FLineFeeds = _mm_setzero_si128();
        FCarriageReturns = _mm_setzero_si128();
        FChunks = 0;
    }

    __m128i FLineFeeds = _mm_setzero_si128();
    __m128i FCarriageReturns = _mm_setzero_si128();
    int FChunks = 0;
#endif
    std::size_t FLineFeedTotal = 0;
    std::size_t FCarriageReturnTotal = 0;
};

/// The length of the well-formed UTF-8 sequence at p that begins with a non-ASCII byte, or 0
/// for one that is not (overlong, surrogate, beyond U+10FFFF, cut short).
std::size_t WellFormedSequenceLength(const char* p, const char* end)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const auto follows = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return static_cast<std::ptrdiff_t>(i) < end - p && byteAt(i) >= low && byteAt(i) <= high;
    };
    const unsigned lead = byteAt(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const bool second = lead == 0xE0 ? follows(1, 0xA0) : lead == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
        return second && follows(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const bool second = lead == 0xF0 ? follows(1, 0x90) : lead == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
        return second && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

/// Checks that text is valid UTF-8 and counts its line feeds and carriage returns in one pass.
/// Chunks of ASCII are only counted; the sequences in the others are checked here, and Qt's
/// validator has the last word on anything this check refuses.
bool ScanUtf8Text(std::string_view text, std::size_t& lineFeeds, std::size_t& carriageReturns)
{
    const char* const end = text.data() + text.size();
    TChunkScanner scanner;
    const char* checked = text.data(); // the bytes before it are valid
    // Checks the sequences that begin at the non-ASCII bytes of a chunk; the bytes of a sequence
    // that began earlier are passed over.
    const auto checkChunk = [&](const char* chunk, unsigned nonAscii) {
        for (; nonAscii; nonAscii &= nonAscii - 1) {
            const char* p = chunk + std::countr_zero(nonAscii);
            if (p < checked)
                continue;
            const std::size_t length = WellFormedSequenceLength(p, end);
            if (length == 0) {
                checked = end;
                return QByteArrayView(p, end - p).isValidUtf8();
            }
            checked = p + length;
        }
        return true;
    };
    const char* chunk = text.data();
    for (; end - chunk >= static_cast<std::ptrdiff_t>(ChunkSize); chunk += ChunkSize) {
        const unsigned nonAscii = scanner.Scan(chunk);
        if (nonAscii && !checkChunk(chunk, nonAscii))
            return false;
    }
    if (chunk < end) {
        char last[ChunkSize] = {}; // the padding is ASCII and no line break
        std::copy(chunk, end, last);
        const unsigned nonAscii = scanner.Scan(last);
        if (nonAscii && !checkChunk(chunk, nonAscii))
            return false;
    }
    scanner.AddCounts(lineFeeds, carriageReturns);
    return true;
}

/// Called with a range of the text that will not be read again.
using TReleaseText = std::function<void(const char* begin, const char* end)>;

class TChatTextParser {
public:
    /// The texts of the messages are copied into `texts`, which must outlive the parser.
    TChatTextParser(std::string_view text, const QString& chatPartner, int currentYear, const TChatFormat& format,
                    Platform::TStringArena& texts)
        : FText(text)
        , FFormat(format)
        , FPartnerLower(Platform::LowerCase(format.Original ? QStringView(chatPartner) : TrimInvisibleMarks(chatPartner)))
        , FCurrentYear(currentYear)
        , FTexts(texts)
    {
    }

    /// What the last Parse left out; the counts that follow from the messages are not filled.
    const TParseHealth& Health() const { return FHealth; }

    /// Raises when the text is not valid UTF-8; gives the number of its line breaks, which
    /// bounds the number of its messages. The text is released only by Parse: releasing it here
    /// too would make Parse map every page of it again, and before Parse no message takes memory.
    std::size_t Validate()
    {
        std::size_t lineFeeds = 0;
        std::size_t carriageReturns = 0;
        ForEachBlock([&](std::string_view block) {
            if (!ScanUtf8Text(block, lineFeeds, carriageReturns))
                throw Platform::Exception(QStringLiteral("The chat text is not valid UTF-8."));
        });
        FCarriageReturns = carriageReturns > 0;
        return lineFeeds + carriageReturns;
    }

    /// Parses the validated text and appends its messages to `messages`, which the caller has
    /// reserved room in once: pages of it that stay unused cost nothing.
    void Parse(const TReleaseText& release, std::vector<TMessage>& messages)
    {
        FMessages = &messages;

        const char* pendingBegin = FText.data();
        const char* pendingEnd = FText.data();
        const char* released = FText.data();
        std::optional<std::size_t> pendingDash; // of the pending lines' header, when a test found it
        ForEachBlock([&](std::string_view block) {
            ForEachLine(block, FCarriageReturns, [&](const char* lineBegin, const char* lineEnd) {
                const bool pendingEmpty = pendingBegin == pendingEnd;
                std::optional<std::size_t> dash;
                if (!pendingEmpty && IsHeader(Slice(lineBegin, lineEnd), dash)) {
                    Flush(Slice(pendingBegin, pendingEnd), pendingDash);
                    pendingBegin = lineBegin;
                    pendingDash = dash;
                } else if (pendingEmpty) {
                    pendingBegin = lineBegin;
                }
                pendingEnd = lineEnd;
            });
            const char* done = std::min(pendingBegin, block.data() + block.size());
            if (release && done > released) {
                release(released, done);
                released = done;
            }
        });
        if (pendingBegin != pendingEnd)
            Flush(Slice(pendingBegin, pendingEnd), pendingDash);
        FMessages = nullptr;
    }

private:
    struct TSenderEntry {
        TSenderName Name;
        TSender Sender;
    };

    static std::string_view Slice(const char* begin, const char* end)
    {
        return {begin, static_cast<std::size_t>(end - begin)};
    }

    /// Calls visit(block) for consecutive blocks of the text, each ending after a line feed.
    template <class Visit>
    void ForEachBlock(Visit&& visit) const
    {
        const char* const end = FText.data() + FText.size();
        for (const char* block = FText.data(); block < end;) {
            const char* blockEnd = end;
            if (static_cast<std::size_t>(end - block) > BlockSize) {
                const void* lf = std::memchr(block + BlockSize, '\n', static_cast<std::size_t>(end - block) - BlockSize);
                blockEnd = lf ? static_cast<const char*>(lf) + 1 : end;
            }
            visit(Slice(block, blockEnd));
            block = blockEnd;
        }
    }

    /// Calls visit(begin, end) for the lines of a segment without LF that CRs cut.
    template <class Visit>
    static void ForEachCarriageReturnLine(const char* p, const char* segmentEnd, Visit& visit)
    {
        for (;;) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(segmentEnd - p)));
            if (!cr) {
                visit(p, segmentEnd);
                return;
            }
            visit(p, cr);
            p = cr + 1;
            if (p == segmentEnd)
                return;
        }
    }

    /// Calls visit(begin, end) for every line; a break at the very end gives no extra line.
    /// carriageReturns: whether the text may hold a CR, which then ends a line too.
    template <class Visit>
    static void ForEachLine(std::string_view text, bool carriageReturns, Visit&& visit)
    {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* segmentEnd = lf ? lf : end;
            if (carriageReturns)
                ForEachCarriageReturnLine(p, segmentEnd, visit);
            else
                visit(p, segmentEnd);
            p = segmentEnd + 1;
        }
    }

    /// dash: set to the position of the header's " - " where the original shape gives one.
    bool IsHeader(std::string_view line, std::optional<std::size_t>& dash) const
    {
        if (!FFormat.Original)
            return IsHeaderUnder(line, FFormat);
        const bool readAhead = static_cast<std::size_t>(FText.data() + FText.size() - line.data()) >= HeaderWindow;
        dash = readAhead ? FindHeaderDashReadingAhead(line) : FindHeaderDash(line);
        return dash.has_value();
    }

    /// Non-empty lines of a raw slice of the text.
    static std::int64_t CountTextLines(std::string_view text)
    {
        std::int64_t lines = 0;
        ForEachLine(text, true, [&](const char* begin, const char* end) { lines += begin != end; });
        return lines;
    }

    /// The date, sender and text of a gathered message under the chat's header shape; none for
    /// text that does not begin with a header. headerDash: where the header test found the dash.
    std::optional<TMessageParts<char>> SplitGathered(std::string_view gathered, std::optional<std::size_t> headerDash) const
    {
        if (FFormat.Original)
            return SplitMessage(gathered, headerDash);
        const auto header = SplitHeader(gathered, FFormat);
        if (!header)
            return std::nullopt;
        return TMessageParts<char>{header->DateText, header->SenderName, gathered.substr(header->TextStart)};
    }

    void Flush(std::string_view gathered, std::optional<std::size_t> headerDash)
    {
        const auto parts = SplitGathered(gathered, headerDash);
        if (!parts) {
            FHealth.LinesNotUnderstood += CountTextLines(gathered); // text before the first header
            return;
        }
        ++FHealth.HeaderLines;
        if (parts->SenderName.empty()) {
            ++FHealth.NoticesSkipped;
            return;
        }
        TMessage message = NewMessage(parts->SenderName, parts->DateText);
        message.Text = TMessageText(FTexts.Copy(QByteArrayView(parts->Text.data(), static_cast<qsizetype>(parts->Text.size()))));
        if (!FFormat.Original && !ApplyFormatRules(message, FFormat.Style)) {
            ++FHealth.NoticesSkipped;
            return;
        }
        ApplyAttachmentRules(message);
        FMessages->push_back(std::move(message));
    }

    TMessage NewMessage(std::string_view senderName, std::string_view dateText)
    {
        const TSenderEntry& sender = LookUpSender(senderName);
        TMessage message;
        message.SenderName = sender.Name;
        message.Sender = sender.Sender;
        message.Date = DateOf(dateText);
        return message;
    }

    const TSenderEntry& LookUpSender(std::string_view nameBytes)
    {
        // A sender often writes several messages in a row.
        if (FLastSender && FLastSender->first == nameBytes)
            return FLastSender->second;
        auto found = FSenders.find(nameBytes);
        if (found == FSenders.end()) {
            const QString name = DecodeChatText(nameBytes);
            found = FSenders.emplace(nameBytes, TSenderEntry{TSenderName(name), SenderOf(name, FPartnerLower)}).first;
        }
        FLastSender = &*found;
        return found->second;
    }

    TDateTime DateOf(std::string_view dateBytes)
    {
        // Consecutive messages often share their minute.
        if (dateBytes == std::string_view(FLastDateText))
            return FLastDate;
        FLastDateText.assign(dateBytes);
        char16_t buffer[64];
        bool ascii = dateBytes.size() <= std::size(buffer);
        for (std::size_t i = 0; ascii && i < dateBytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(dateBytes[i]);
            ascii = byte < 0x80 && byte != '\n';
            buffer[i] = byte;
        }
        FLastDate = ascii ? ReadDate(QStringView(buffer, static_cast<qsizetype>(dateBytes.size())))
                          : ReadDate(DecodeChatText(dateBytes));
        return FLastDate;
    }

    TDateTime ReadDate(QStringView text)
    {
        if (!FFormat.Original)
            return ReadFormatDateTime(text, FFormat, FCurrentYear).value_or(0);
        // Consecutive messages often share their day: its text, and the character after it
        // that ended its year, read the same.
        const QStringView lastDay(FLastDayText);
        const bool sameDay = FLastDay && text.startsWith(lastDay)
            && (text.size() == lastDay.size() || !IsDigit(text[lastDay.size()]));
        if (!sameDay) {
            FLastDay = ReadChatDay(text, FCurrentYear);
            FLastDayText.assign(text.utf16(), FLastDay ? static_cast<std::size_t>(FLastDay->End) : 0);
        }
        return FLastDay ? ReadChatTimeAfter(text, *FLastDay) : 0;
    }

    const std::string_view FText;
    const TChatFormat FFormat;
    TParseHealth FHealth;
    const QString FPartnerLower;
    const int FCurrentYear;
    Platform::TStringArena::TWriter FTexts;
    /// Looked up by the bytes of the name, without making a key of them.
    struct TNameHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, TSenderEntry, TNameHash, std::equal_to<>> FSenders;
    const std::pair<const std::string, TSenderEntry>* FLastSender = nullptr; ///< an entry of FSenders
    std::string FLastDateText{"\n"}; // never a date text, so the first lookup misses
    TDateTime FLastDate = 0;
    std::u16string FLastDayText; ///< the text that FLastDay was read from
    std::optional<TChatDay> FLastDay;
    std::vector<TMessage>* FMessages = nullptr; ///< where Parse puts the messages
    bool FCarriageReturns = true; ///< whether the text holds a CR; Validate finds out
};

/// The text cut into at most `parts` runs of whole messages. Every run but the first begins
/// with a header line, so each run gathers its lines as a reading of the whole text would.
std::vector<std::string_view> CutAtMessages(std::string_view text, std::size_t parts, const TChatFormat& format)
{
    const char* const end = text.data() + text.size();
    std::vector<const char*> cuts{text.data()};
    for (std::size_t part = 1; part < parts; ++part) {
        const char* p = std::max(text.data() + text.size() / parts * part, cuts.back());
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        p = lf ? static_cast<const char*>(lf) + 1 : end;
        while (p < end) {
            const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
            if (IsHeaderUnder({p, static_cast<std::size_t>(lineEnd - p)}, format))
                break;
            p = lineEnd < end ? lineEnd + 1 : end;
        }
        if (p > cuts.back() && p < end)
            cuts.push_back(p);
    }
    cuts.push_back(end);
    std::vector<std::string_view> runs;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        runs.emplace_back(cuts[i], static_cast<std::size_t>(cuts[i + 1] - cuts[i]));
    return runs;
}

/// Reads the text in runs of whole messages side by side and puts their messages end to end.
TParsedChat ReadInParts(std::string_view text, const QString& chatPartner, int currentYear, const TChatFormat& format,
                        const TReleaseText& release, std::size_t parts)
{
    const std::vector<std::string_view> runs = CutAtMessages(text, parts, format);
    Platform::TStringArena texts(static_cast<qsizetype>(text.size()));
    std::vector<std::unique_ptr<TChatTextParser>> parsers(runs.size());
    std::vector<std::size_t> lineBreaks(runs.size());
    Platform::RunInParallel(runs.size(), [&](std::size_t run) {
        parsers[run] = std::make_unique<TChatTextParser>(runs[run], chatPartner, currentYear, format, texts);
        lineBreaks[run] = parsers[run]->Validate();
    });

    TParsedChat chat;
    chat.Format = format;
    chat.Messages.reserve(std::reduce(lineBreaks.begin(), lineBreaks.end()) + 1);
    Platform::PreferLargePages(chat.Messages.data(), chat.Messages.capacity() * sizeof(TMessage));
    // A run's messages join the list as soon as every run before it has joined. A run starts
    // only when the run that joins next is at most eight runs per worker before it, so a bounded
    // number of small lists wait to join, however unevenly the workers get to run; with fewer,
    // a worker that the system holds back for a moment stops the others.
    const std::size_t ahead = 8 * Platform::WorkerCount();
    std::mutex joining;
    std::condition_variable joined;
    std::vector<std::optional<std::vector<TMessage>>> finished(runs.size());
    std::size_t nextToJoin = 0;
    Platform::RunInParallel(runs.size(), [&](std::size_t run) {
        bool first = false; // every run before this one has joined: it writes into the list itself
        {
            std::unique_lock lock(joining);
            joined.wait(lock, [&] { return run < nextToJoin + ahead; });
            first = run == nextToJoin;
        }
        std::vector<TMessage> messages;
        std::exception_ptr failure;
        try {
            if (first) {
                parsers[run]->Parse(release, chat.Messages); // no other run touches the list before this one joins
            } else {
                messages.reserve(lineBreaks[run] + 1);
                Platform::PreferLargePages(messages.data(), messages.capacity() * sizeof(TMessage));
                parsers[run]->Parse(release, messages);
            }
        } catch (...) {
            failure = std::current_exception(); // the runs after it still join, so none waits forever
        }
        {
            const std::lock_guard lock(joining);
            finished[run] = std::move(messages);
            for (; nextToJoin < runs.size() && finished[nextToJoin]; ++nextToJoin) {
                std::ranges::move(*finished[nextToJoin], std::back_inserter(chat.Messages));
                finished[nextToJoin].reset();
            }
        }
        joined.notify_all();
        if (failure)
            std::rethrow_exception(failure);
    });
    for (const auto& parser : parsers) {
        const TParseHealth& health = parser->Health();
        chat.Health.HeaderLines += health.HeaderLines;
        chat.Health.LinesNotUnderstood += health.LinesNotUnderstood;
        chat.Health.NoticesSkipped += health.NoticesSkipped;
    }
    return chat;
}

/// True when some date of the messages has a day above 12, which only day-first order reads.
bool ProvesDayFirst(std::span<const TMessage> messages)
{
    constexpr int LastMonth = 12;
    return std::ranges::any_of(messages, [](const TMessage& message) {
        return message.Date != 0 && Platform::DecodeDateTime(message.Date).Day > LastMonth;
    });
}

/// The number of runs a text is read in: runs of a megabyte keep the lists of runs that
/// wait to join small (they add to the peak memory), and a small text is read in one.
std::size_t PartsFor(qsizetype textBytes)
{
    constexpr qsizetype BytesPerPart = 1 << 20;
    return Platform::WorkerCount() == 1 ? 1 : static_cast<std::size_t>(textBytes / BytesPerPart) + 1;
}

TParsedChat ReadChatBytes(QByteArrayView utf8, const QString& chatPartner, int currentYear, const TReleaseText& release,
                          std::size_t parts)
{
    const std::string_view text(utf8.data(), static_cast<std::size_t>(utf8.size()));
    TParsedChat chat = ReadInParts(text, chatPartner, currentYear, TChatFormat{}, release, parts);
    const bool readWhole = !chat.Messages.empty()
        && std::ranges::none_of(chat.Messages, [](const TMessage& message) { return message.Date == 0; });
    if (!readWhole) {
        const TChatFormat format = InferChatFormat(utf8, currentYear);
        if (!format.Original) {
            chat.Messages = {};
            chat = ReadInParts(text, chatPartner, currentYear, format, release, parts);
        }
    }
    if (chat.Format.Original)
        chat.Format.OrderProven = ProvesDayFirst(chat.Messages);
    chat.Health.CountMessages(chat.Messages);
    return chat;
}

void LoadChatText(TChatState& state, const QString& chatFile)
{
    {
        Platform::TMappedFile file(chatFile);
        const QByteArrayView text = Platform::SkipUtf8Bom(file.Bytes());
        TParsedChat chat = ReadChatBytes(text, state.ChatPartner, Platform::CurrentYear(),
                                         [&](const char* begin, const char* end) {
                                             file.Release(begin - file.Bytes().data(), end - file.Bytes().data());
                                         },
                                         PartsFor(text.size()));
        state.ChatMessages = std::move(chat.Messages);
        state.Format = chat.Format;
        state.Health = chat.Health;
    }
    state.Conversations = CutConversations(state.ChatMessages);
    AnalizeDatabase(state);
    state.ChatLoaded = true;
}

} // namespace

TDateTime ParseChatDateTime(QStringView text, int currentYear)
{
    const auto day = ReadChatDay(text, currentYear);
    return day ? ReadChatTimeAfter(text, *day) : 0;
}

TDateTime ParseChatDateTime(QStringView text)
{
    return ParseChatDateTime(text, Platform::CurrentYear());
}

bool IsMessageHeader(QStringView line)
{
    return IsHeaderLine(ToStd(line));
}

std::optional<TMessage> ParseMessage(QStringView text, const QString& chatPartner)
{
    return ParseMessage(text, chatPartner, TChatFormat{}, Platform::CurrentYear());
}

bool IsMessageHeader(QStringView line, const TChatFormat& format)
{
    return format.Original ? IsMessageHeader(line) : SplitHeader(ToStd(line), format).has_value();
}

std::optional<TMessage> ParseMessage(QStringView text, const QString& chatPartner, const TChatFormat& format, int currentYear)
{
    TMessage message;
    if (format.Original) {
        const auto parts = SplitMessage(ToStd(text));
        if (!parts)
            return std::nullopt;
        message.Date = ParseChatDateTime(ToQt(parts->DateText), currentYear);
        message.SenderName = TSenderName(ToQt(parts->SenderName));
        message.Sender = SenderOf(ToQt(parts->SenderName), Platform::LowerCase(chatPartner));
        message.Text = ToQt(parts->Text);
    } else {
        const auto parts = SplitHeader(ToStd(text), format);
        if (!parts)
            return std::nullopt;
        message.Date = ReadFormatDateTime(ToQt(parts->DateText), format, currentYear).value_or(0);
        message.SenderName = TSenderName(ToQt(parts->SenderName));
        message.Sender = SenderOf(ToQt(parts->SenderName), Platform::LowerCase(TrimInvisibleMarks(chatPartner)));
        message.Text = text.sliced(static_cast<qsizetype>(parts->TextStart));
        if (!message.SenderName.IsEmpty() && !ApplyFormatRules(message, format.Style)) {
            message.SenderName = {};
            message.Sender = TSender::Unknown;
        }
    }
    ApplyAttachmentRules(message);
    return message;
}

std::vector<TMessage> ParseChatText(QByteArrayView utf8, const QString& chatPartner, int currentYear)
{
    return ReadChatText(utf8, chatPartner, currentYear).Messages;
}

TParsedChat ReadChatText(QByteArrayView utf8, const QString& chatPartner, int currentYear)
{
    return ReadChatBytes(utf8, chatPartner, currentYear, {}, PartsFor(utf8.size()));
}

TParsedChat ReadChatText(QByteArrayView utf8, const QString& chatPartner, int currentYear, std::size_t parts)
{
    return ReadChatBytes(utf8, chatPartner, currentYear, {}, std::max<std::size_t>(parts, 1));
}

std::vector<TConversation> CutConversations(std::span<const TMessage> messages)
{
    constexpr double MaxPause = 1.0 / 12; // two hours, in days
    std::vector<TConversation> conversations;
    std::size_t start = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const TMessage& message = messages[i];
        if (message.Sender == TSender::Unknown)
            continue;
        if (conversations.empty() || message.Date - conversations.back().EndTime > MaxPause) {
            conversations.push_back({messages.subspan(i, 1), message.Date, message.Date});
            start = i;
        } else {
            TConversation& current = conversations.back();
            current.Messages = messages.subspan(start, i - start + 1);
            current.EndTime = message.Date;
        }
    }
    return conversations;
}

void LoadFromDatabase(TChatState& state)
{
    state.ClearDatabase();
    state.ChatLoaded = false;
    if (!QDir(state.DatabaseFolder).exists())
        return;
    state.ChatPartner = Platform::ReadUtf8TextFile(state.DatabaseFolder + QStringLiteral("chatwith.dat"));
    LoadChatText(state, state.DatabaseFolder + QStringLiteral("chatlog.txt"));
}

void LoadChatFile(TChatState& state, const QString& chatFile, const QString& chatPartner)
{
    state.ClearDatabase();
    state.ChatLoaded = false;
    state.ChatPartner = chatPartner;
    LoadChatText(state, chatFile);
}

} // namespace Parlix
