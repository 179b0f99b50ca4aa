/*
 * Parses an INI file once, in the constructor, and answers lookups from memory. The bytes are
 * decoded by their byte-order mark, split into lines and stored as sections and entries in file
 * order. The value readers go through FindEntry, a linear search in which the first match counts.
 * ReadBool rests on ReadInteger, which joins ReadString and ParseInteger, so missing and malformed
 * numbers both end at the caller's default.
 */
#include "IniFile.h"

#include "Text.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace Platform {

namespace {

QString DecodeIniText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    // Lenient on purpose: a damaged file reads as text without the expected entries.
    return QString::fromUtf8(SkipUtf8Bom(bytes));
}

QByteArray ReadAllOrNothing(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::optional<std::int32_t> ParseHexadecimal(QStringView digits)
{
    // Qt's parser would also take a sign or blanks; the profile reader's form has digits only.
    if (!std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    bool ok = false;
    // The digits form a 32-bit pattern, so the upper half turns negative: FFFFFFFF gives -1 and
    // 80000000 gives -2147483648. A larger value, such as 100000000, gives nothing.
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(QStringView text)
{
    // The sign is cut just for the digit check; toInt gets the whole text and detects overflow. So
    // +5 gives 5, a lone minus has no digits, and 2147483648 gives nothing.
    const QStringView digits = text.startsWith(u'+') || text.startsWith(u'-') ? text.sliced(1) : text;
    const bool digitsOnly = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), IsAsciiDigit);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!digitsOnly || !ok)
        return std::nullopt;
    return value;
}

} // namespace

TIniFile::TIniFile(const QString& FileName)
    : FFileName(FileName)
{
    // The line views point into this string, so it must live through the loop; what is stored is
    // copied by toString.
    const QString text = DecodeIniText(ReadAllOrNothing(FileName));
    TSection* current = nullptr;
    for (const QStringView rawLine : SplitLines(QStringView(text))) {
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the rest of the line is the name; text after the bracket
            // is ignored.
            const QStringView name = close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
            FSections.push_back(TSection{name.trimmed().toString(), {}});
            // push_back may move the earlier sections in memory, so the pointer is taken anew
            // after each one.
            current = &FSections.back();
            continue;
        }
        // Lines ahead of the first section header belong to no section and are dropped, as are
        // lines without an equals sign.
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals < 0)
            continue;
        // Trimming comes before the cut, so leading blanks do not use up the length limit.
        current->Entries.push_back(TEntry{line.first(equals).trimmed().toString(),
                                          line.sliced(equals + 1).trimmed().left(MaxValueLength).toString()});
    }
}

const TIniFile::TSection* TIniFile::FindSection(const QString& Section) const
{
    for (const TSection& section : FSections)
        if (SameName(section.Name, Section))
            return &section;
    return nullptr;
}

const TIniFile::TEntry* TIniFile::FindEntry(const QString& Section, const QString& Ident) const
{
    // A repeated section is stored but not searched: a key that stands only in the second section
    // of a name counts as missing.
    const TSection* section = FindSection(Section);
    if (!section)
        return nullptr;
    for (const TEntry& entry : section->Entries)
        if (SameName(entry.Name, Ident))
            return &entry;
    return nullptr;
}

bool TIniFile::SectionExists(const QString& Section) const
{
    return FindSection(Section) != nullptr;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return FindEntry(Section, Ident) != nullptr;
}

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const TEntry* entry = FindEntry(Section, Ident);
    return entry ? entry->Value : Default;
}

std::int32_t TIniFile::ReadInteger(const QString& Section, const QString& Ident, std::int32_t Default) const
{
    // A missing entry reads as an empty string, which is no integer, so it gives Default as well.
    return ParseInteger(ReadString(Section, Ident, QString())).value_or(Default);
}

bool TIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    // Words are not integers, so "true" or "yes" gives Default, while -1 gives true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

std::optional<std::int32_t> TIniFile::ParseInteger(const QString& Text)
{
    // The length test sends a bare 0x to the decimal parser, which rejects it, as it does a sign
    // before the prefix.
    if (Text.size() > 2 && Text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return ParseHexadecimal(QStringView(Text).sliced(2));
    return ParseDecimal(Text);
}

} // namespace Platform
