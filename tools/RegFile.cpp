/*
 * Translates between registry export files and lists of changes. For reading, ParseRegFile decodes
 * the bytes, joins continued lines and gives each line to a TLineParser, collecting one TRegChange
 * for each key or value line in file order. For writing, TRegFileWriter gathers text as AddKey and
 * AddValue are called, and Bytes encodes it. A value belongs to the key line before it in both
 * directions, so the order of lines and calls carries meaning.
 */
#include "RegFile.h"

#include "Exception.h"
#include "Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace QorReg {

using Platform::Exception;
using Platform::TRegRawValue;
using Platform::TRegValueKind;

namespace {

const QString Version5Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString Version4Header = QStringLiteral("REGEDIT4");
const QString LineEnd = QStringLiteral("\r\n");
// Counts the characters before the continuation backslash, so a wrapped line can be one longer.
constexpr qsizetype HexLineWidth = 78;

QString DecodeFile(const QByteArray& bytes)
{
    // The byte order mark decides: FF FE or FE FF means UTF-16, and anything else has to be valid
    // UTF-8, with or without its own mark.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16)
        return Platform::DecodeUtf8(Platform::SkipUtf8Bom(bytes), QStringLiteral("The registry file"));
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    // The two bytes of the mark are cut off so that they cannot end up in front of the header,
    // which is compared exactly.
    QString text = decoder.decode(bytes.sliced(2));
    if (decoder.hasError())
        throw Exception(QStringLiteral("The registry file is not valid UTF-16 text."));
    return text;
}

// A cursor over one logical line. It refers to the caller's string, which must outlive it, and
// keeps the line number for its messages.
class TLineParser {
public:
    TLineParser(const QString& line, int number) : FLine(line), FNumber(number) {}

    // Marked noreturn because Quoted and ParseData end with a call to it instead of a return.
    [[noreturn]] void Fail(const QString& what) const
    {
        throw Exception(QStringLiteral("Line %1 of the registry file: %2").arg(FNumber).arg(what));
    }

    bool AtEnd() const { return FPos >= FLine.size(); }
    // Gives a null character at the end, so callers can compare without testing AtEnd first.
    QChar Peek() const { return AtEnd() ? QChar() : FLine[FPos]; }
    void SkipSpaces()
    {
        while (!AtEnd() && FLine[FPos].isSpace())
            ++FPos;
    }
    // Ignores case and moves only on a match, so alternatives can be tried one after another.
    bool Take(QStringView prefix)
    {
        if (!QStringView(FLine).sliced(FPos).startsWith(prefix, Qt::CaseInsensitive))
            return false;
        FPos += prefix.size();
        return true;
    }
    // Stops in front of the end character, or at the end of the line if it is missing; the caller
    // finds out by taking that character next.
    QString TakeUntil(QChar end)
    {
        const qsizetype start = FPos;
        while (!AtEnd() && FLine[FPos] != end)
            ++FPos;
        return FLine.mid(start, FPos - start);
    }
    // Looks ahead without moving the cursor.
    QString Rest() const { return FLine.mid(FPos).trimmed(); }

    /// A quoted text in which only \\ and \" are escapes.
    QString Quoted()
    {
        if (Peek() != QLatin1Char('"'))
            Fail(QStringLiteral("a quoted text was expected."));
        QString text;
        for (++FPos; FPos < FLine.size(); ++FPos) {
            const QChar c = FLine[FPos];
            if (c == QLatin1Char('"')) {
                ++FPos;
                return text;
            }
            // A backslash before any other character stands for itself, so "C:\x" and "C:\\x" both
            // give C:\x. A closing quote after a single backslash counts as text and leaves the
            // string open.
            if (c == QLatin1Char('\\') && FPos + 1 < FLine.size()
                && (FLine[FPos + 1] == QLatin1Char('\\') || FLine[FPos + 1] == QLatin1Char('"')))
                ++FPos;
            text.append(FLine[FPos]);
        }
        Fail(QStringLiteral("a quoted text is not closed."));
    }

    QByteArray HexBytes()
    {
        QByteArray bytes;
        const QString rest = Rest();
        if (rest.isEmpty())
            return bytes;
        // One digit is enough for a byte, so "a,0b" gives 0A 0B. A trailing comma yields an empty
        // token, which fails.
        for (const QString& token : rest.split(QLatin1Char(','))) {
            const QString digits = token.trimmed();
            bool ok = false;
            const uint value = digits.toUInt(&ok, 16);
            if (!ok || digits.size() > 2 || digits.startsWith(QLatin1Char('+')))
                Fail(QStringLiteral("\"%1\" is no hexadecimal byte.").arg(digits));
            bytes.append(char(value));
        }
        FPos = FLine.size();
        return bytes;
    }

private:
    const QString& FLine;
    int FNumber;
    qsizetype FPos = 0;
};

/// Old-format files hold expandable and multi-string data as 8-bit text.
QByteArray WidenVersion4Text(TRegValueKind kind, const QByteArray& bytes)
{
    // Expandable text ends at the first zero byte. For a multi-string the empty parts are dropped:
    // 61 00 62 00 00 splits into "a", "b" and two empty parts, leaving the items a and b.
    const QList<QByteArray> parts = bytes.split('\0');
    if (kind == TRegValueKind::ExpandString)
        return Platform::EncodeRegString(QString::fromUtf8(parts.value(0)));
    QStringList items;
    for (const QByteArray& part : parts)
        if (!part.isEmpty())
            items.append(QString::fromUtf8(part));
    return Platform::EncodeRegMultiString(items);
}

// Tells the kinds apart by how the data begins: a quote, dword:, hex: or hex(N): with N as the
// kind in hexadecimal. The cursor must stand on the first character after the equals sign and
// spaces.
TRegRawValue ParseData(TLineParser& parser, bool version4)
{
    if (parser.Peek() == QLatin1Char('"')) {
        const QString text = parser.Quoted();
        if (!parser.Rest().isEmpty())
            parser.Fail(QStringLiteral("unexpected text after the value."));
        return {TRegValueKind::String, Platform::EncodeRegString(text)};
    }
    if (parser.Take(u"dword:")) {
        const QString digits = parser.Rest();
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8 || digits.startsWith(QLatin1Char('+')))
            parser.Fail(QStringLiteral("\"%1\" is no 32-bit hexadecimal number.").arg(digits));
        // The digits are written with the highest first but stored with the lowest byte first:
        // dword:00000010 becomes 10 00 00 00.
        QByteArray data(4, '\0');
        for (int i = 0; i < 4; ++i)
            data[i] = char((value >> (8 * i)) & 0xFF);
        return {TRegValueKind::DWord, data};
    }
    if (parser.Take(u"hex:"))
        return {TRegValueKind::Binary, parser.HexBytes()};
    if (parser.Take(u"hex(")) {
        const QString digits = parser.TakeUntil(QLatin1Char(')'));
        bool ok = false;
        const uint kind = digits.toUInt(&ok, 16);
        // Taking the closing part here also catches a missing parenthesis, where TakeUntil ran to
        // the end of the line.
        if (!ok || !parser.Take(u"):"))
            parser.Fail(QStringLiteral("the value kind \"hex(%1)\" is not understood.").arg(digits));
        const auto valueKind = TRegValueKind(kind);
        const QByteArray bytes = parser.HexBytes();
        const bool narrowText = valueKind == TRegValueKind::ExpandString || valueKind == TRegValueKind::MultiString;
        return {valueKind, version4 && narrowText ? WidenVersion4Text(valueKind, bytes) : bytes};
    }
    parser.Fail(QStringLiteral("the value data is not understood."));
}

/// A line that gives a value, the only kind that may continue on the next line.
bool IsValueLine(const QString& line)
{
    return line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@'));
}

/// Physical lines joined where a value's data continues with a trailing backslash; each
/// logical line keeps the number of its first physical line.
std::vector<std::pair<int, QString>> LogicalLines(const QString& text)
{
    std::vector<std::pair<int, QString>> lines;
    bool continues = false;
    int number = 0;
    for (const QStringView line : Platform::SplitLines(QStringView(text))) {
        ++number;
        // Trimming removes the indent of continuation lines and lets a backslash count even when
        // spaces follow it.
        QString trimmed = line.trimmed().toString();
        if (continues)
            lines.back().second += trimmed;
        else
            lines.emplace_back(number, trimmed);
        continues = IsValueLine(lines.back().second) && lines.back().second.endsWith(QLatin1Char('\\'));
        if (continues)
            lines.back().second.chop(1);
    }
    return lines;
}

QString Escaped(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled too.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The reader works line by line, so a name with a line break could not be read back.
void RequireOneLine(const QString& name)
{
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        throw Exception(QStringLiteral("The name \"%1\" holds a line break and cannot be exported.").arg(name));
}

/// String data that a quoted text gives back byte for byte.
bool IsPlainString(const QByteArray& data)
{
    const QString text = Platform::DecodeRegString(data);
    // The text needs two bytes per character plus a two-byte terminator, so "abc" must be exactly
    // 8 bytes long. Data that fails this, or holds a line break, is written as hexadecimal bytes.
    return data.size() == (text.size() + 1) * 2 && data.endsWith(QByteArray(2, '\0'))
           && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

} // namespace

// Trailing backslashes are tolerated. An empty key is a fault as well, since splitting it yields
// one empty name; so is a leading backslash.
std::optional<QString> KeyNameFault(const QString& key)
{
    QString trimmed = key;
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    if (trimmed.split(QLatin1Char('\\')).contains(QString()))
        return QStringLiteral("an empty key name stands between two backslashes.");
    return std::nullopt;
}

std::vector<TRegChange> ParseRegFile(const QByteArray& bytes)
{
    std::vector<TRegChange> changes;
    bool headerSeen = false;
    bool version4 = false;
    QString key;
    for (const auto& [number, line] : LogicalLines(DecodeFile(bytes))) {
        // Blank lines and comments are skipped before the header check, so they may also stand
        // above the header.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        TLineParser parser(line, number);
        if (!headerSeen) {
            if (line != Version5Header && line != Version4Header)
                parser.Fail(QStringLiteral("this is no registry export file (\"%1\" or \"%2\" is expected).")
                                .arg(Version5Header, Version4Header));
            headerSeen = true;
            version4 = line == Version4Header;
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            // The last bracket closes the name, so a key name may contain one itself: [HKCU\a]b]
            // names HKCU\a]b.
            const qsizetype end = line.lastIndexOf(QLatin1Char(']'));
            if (end < 0)
                parser.Fail(QStringLiteral("the key name is not closed with \"]\"."));
            key = line.mid(1, end - 1);
            const bool remove = key.startsWith(QLatin1Char('-'));
            if (remove)
                key.remove(0, 1);
            if (const std::optional<QString> fault = KeyNameFault(key))
                parser.Fail(QStringLiteral("the key name \"%1\" is invalid: %2").arg(key, *fault));
            changes.push_back({remove ? TRegChange::TKind::DeleteKey : TRegChange::TKind::CreateKey, key, {}, {}});
            // A deleted key cannot take values; with the name cleared, a value line that follows
            // fails as one without a key.
            if (remove)
                key.clear();
            continue;
        }
        if (key.isEmpty())
            parser.Fail(QStringLiteral("a value comes before any key."));
        QString name;
        // For the default value the name stays empty.
        if (!parser.Take(u"@"))
            name = parser.Quoted();
        parser.SkipSpaces();
        if (!parser.Take(u"="))
            parser.Fail(QStringLiteral("\"=\" is expected after the value name."));
        parser.SkipSpaces();
        // A bare minus deletes the value, while the text "-" comes in quotes and is stored as a
        // string.
        if (parser.Rest() == QStringLiteral("-"))
            changes.push_back({TRegChange::TKind::DeleteValue, key, name, {}});
        else
            changes.push_back({TRegChange::TKind::SetValue, key, name, ParseData(parser, version4)});
    }
    // Also reached when the file holds nothing but blank lines and comments.
    if (!headerSeen)
        throw Exception(QStringLiteral("The registry file is empty."));
    return changes;
}

TRegFileWriter::TRegFileWriter() : FText(Version5Header + LineEnd) {}

void TRegFileWriter::AddKey(const QString& key)
{
    RequireOneLine(key);
    // The leading line break leaves a blank line before each key.
    FText += LineEnd + QLatin1Char('[') + key + QLatin1Char(']') + LineEnd;
}

// Adds to the key given last, so AddKey has to be called first. Plain strings and 4-byte DWORDs
// get their readable forms; other data is written byte by byte with its kind, which keeps
// irregular lengths intact.
void TRegFileWriter::AddValue(const QString& name, const TRegRawValue& value)
{
    RequireOneLine(name);
    QString line = (name.isEmpty() ? QStringLiteral("@") : Escaped(name)) + QLatin1Char('=');
    if (value.Kind == TRegValueKind::String && IsPlainString(value.Data)) {
        line += Escaped(Platform::DecodeRegString(value.Data));
    } else if (value.Kind == TRegValueKind::DWord && value.Data.size() == 4) {
        // The cast to an unsigned byte comes first, because a signed char of FF would otherwise
        // spread ones over the higher bytes.
        const auto byte = [&](int i) { return std::uint32_t(std::uint8_t(value.Data[i])) << (8 * i); };
        line += QStringLiteral("dword:%1").arg(byte(0) | byte(1) | byte(2) | byte(3), 8, 16, QLatin1Char('0'));
    } else {
        line += value.Kind == TRegValueKind::Binary
                    ? QStringLiteral("hex:")
                    : QStringLiteral("hex(%1):").arg(std::uint32_t(value.Kind), 0, 16);
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < value.Data.size(); ++i) {
            QString token = QStringLiteral("%1").arg(std::uint8_t(value.Data[i]), 2, 16, QLatin1Char('0'));
            if (i + 1 < value.Data.size())
                token += QLatin1Char(',');
            // After a break the two spaces of indent count as part of the new line. Such a line
            // holds 25 bytes: 2 + 25 * 3 is 77, and another byte would pass 78.
            if (line.size() - lineStart + token.size() > HexLineWidth) {
                line += QStringLiteral("\\") + LineEnd + QStringLiteral("  ");
                lineStart = line.size() - 2;
            }
            line += token;
        }
    }
    FText += line + LineEnd;
}

QByteArray TRegFileWriter::Bytes() const
{
    // The byte order mark is what DecodeFile recognises when the file is read again.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(FText + LineEnd);
}

} // namespace QorReg
