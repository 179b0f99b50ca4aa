#include "Text.h"

#include "Exception.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Platform {

namespace {

constexpr std::uint64_t EachByte = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

const QLocale& UserLocale()
{
    static const QLocale locale = QLocale::system();
    return locale;
}

bool UsesPlainCasing()
{
    // Turkish and Azeri map "I" to a dotless i, Lithuanian keeps a dot above: there the
    // locale's mapping differs from the plain per-character one.
    static const bool plain = [] {
        const QLocale::Language language = UserLocale().language();
        return language != QLocale::Turkish && language != QLocale::Azerbaijani
            && language != QLocale::Lithuanian;
    }();
    return plain;
}

/// The lower case of every character UTF-8 writes in two bytes (up to U+07FF), looked up once
/// here instead of in Qt's tables for each character: Romanian, Greek and Cyrillic text is
/// full of them.
const std::array<char16_t, 0x800>& TwoByteLowerCase()
{
    static const std::array<char16_t, 0x800> table = [] {
        std::array<char16_t, 0x800> lower{};
        for (char16_t c = 0; c < lower.size(); ++c)
            lower[c] = static_cast<char16_t>(QChar::toLower(char32_t{c}));
        return lower;
    }();
    return table;
}

} // namespace

bool TryLowerCasePerCharacter(QStringView text, char16_t* out)
{
    if (!UsesPlainCasing())
        return false;
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (u < 0x80) {
            out[i] = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
        } else if (u == 0x0130 || u == 0x03A3) {
            return false; // capital I with dot expands to two characters; capital sigma depends on its context
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(u, in[i + 1]));
            out[i] = QChar::highSurrogate(lower);
            out[i + 1] = QChar::lowSurrogate(lower);
            ++i;
        } else {
            out[i] = static_cast<char16_t>(QChar::toLower(char32_t(u)));
        }
    }
    return true;
}

std::optional<TLowerCaseUtf8> TryLowerCasePerCharacter(QByteArrayView utf8, char* out)
{
    if (!UsesPlainCasing())
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = in + utf8.size();
    char* o = out;
    // Every character adds one code unit; the four-byte ones add two.
    qsizetype utf16Length = 0;
    while (in != end) {
        if (end - in >= 8) {
            // Eight ASCII bytes at once: each capital gets the 0x20 that makes it small.
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, in, 8);
            if ((bytes & HighBits) == 0) {
                const std::uint64_t aboveZ = bytes + EachByte * (0x7F - 'Z');
                const std::uint64_t fromA = bytes + EachByte * (0x80 - 'A');
                bytes |= ((fromA & ~aboveZ) & HighBits) >> 2;
                std::memcpy(o, &bytes, 8);
                in += 8;
                o += 8;
                utf16Length += 8;
                continue;
            }
        }
        const unsigned char lead = *in;
        ++utf16Length;
        if (lead < 0x80) {
            *o++ = static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead);
            ++in;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (in[i] & 0x3F);
        in += length;
        utf16Length += length == 4;
        if (code == 0x0130 || code == 0x03A3)
            return std::nullopt; // capital I with dot expands to two characters; capital sigma depends on its context
        const char32_t lower = length == 2 ? TwoByteLowerCase()[code] : QChar::toLower(code);
        if (lower < 0x80) {
            *o++ = static_cast<char>(lower);
        } else if (lower < 0x800) {
            *o++ = static_cast<char>(0xC0 | (lower >> 6));
            *o++ = static_cast<char>(0x80 | (lower & 0x3F));
        } else if (lower < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (lower >> 12));
            *o++ = static_cast<char>(0x80 | ((lower >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (lower & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (lower >> 18));
            *o++ = static_cast<char>(0x80 | ((lower >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((lower >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (lower & 0x3F));
        }
    }
    return TLowerCaseUtf8{o - out, utf16Length};
}

qsizetype Utf16Length(QByteArrayView utf8)
{
    // Every byte but a continuation byte (10xxxxxx) starts a character; four-byte ones
    // (11110xxx) take two code units. Eight bytes at a time, the rest one by one.
    qsizetype length = utf8.size();
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, p, 8);
        const std::uint64_t continuation = (bytes & ~(bytes << 1) & HighBits) >> 7;
        const std::uint64_t fourByteLead = (bytes & (bytes << 1) & (bytes << 2) & (bytes << 3) & HighBits) >> 7;
        // A one in every byte that is one: the product's top byte adds them up.
        length += static_cast<qsizetype>((fourByteLead * EachByte) >> 56) - static_cast<qsizetype>((continuation * EachByte) >> 56);
    }
    for (; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        length += (byte >= 0xF0) - ((byte & 0xC0) == 0x80);
    }
    return length;
}

QString LowerCase(QStringView text)
{
    QString lower(text.size(), Qt::Uninitialized);
    if (TryLowerCasePerCharacter(text, reinterpret_cast<char16_t*>(lower.data())))
        return lower;
    return UserLocale().toLower(text.toString());
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

QByteArrayView SkipUtf8Bom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

QString DecodeUtf8(QByteArrayView bytes, const QString& what)
{
    if (!bytes.isValidUtf8())
        throw Exception(QStringLiteral("%1 is not valid UTF-8 text.").arg(what));
    return QString::fromUtf8(bytes);
}

QString DecodeUtf8Lines(QByteArrayView utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (utf8.contains('\n'))
        text.truncate(FoldLineBreaks(reinterpret_cast<char16_t*>(text.data()), text.size()));
    return text;
}

QString ReadUtf8TextFile(const QString& path)
{
    const QByteArray bytes = ReadFileBytes(path);
    return DecodeUtf8(SkipUtf8Bom(bytes), QStringLiteral("The file \"%1\"").arg(path));
}

void WriteUtf8TextFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

QString FormatDataSize(std::uint64_t bytes)
{
    // Units of 1,024 named KB, MB, GB, as file managers show them; one decimal is enough to compare.
    return QLocale::system().formattedDataSize(static_cast<qint64>(std::min<std::uint64_t>(bytes, std::numeric_limits<qint64>::max())), 1,
                                               QLocale::DataSizeTraditionalFormat);
}

} // namespace Platform
