#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

/// Lower-cases with the user's default locale (linguistic casing).
QString LowerCase(QStringView text);

/// Lower-cases text character by character into out (room for text.size() code units) and
/// gives true when that equals LowerCase(text): when no locale-specific rule (Turkish, Azeri,
/// Lithuanian), no context (final sigma) and no expansion (dotted capital I) is involved. Nearly
/// all chat text qualifies. On false, out holds nothing useful. One pass over the text.
bool TryLowerCasePerCharacter(QStringView text, char16_t* out);
/// What TryLowerCasePerCharacter made of a UTF-8 text.
struct TLowerCaseUtf8 {
    qsizetype Bytes = 0;       ///< of the lower-cased text
    qsizetype Utf16Length = 0; ///< of the text, in UTF-16 code units
};

/// The bytes out must have room for to take the lower case of utf8Size bytes of UTF-8:
/// lower-casing one character turns two bytes into three at most.
constexpr qsizetype LowerCaseUtf8Room(qsizetype utf8Size)
{
    return utf8Size * 3 / 2 + 4;
}

/// The same on valid UTF-8: writes the UTF-8 of the lower-cased text to out (room for
/// LowerCaseUtf8Room(utf8.size()) bytes; its byte count may differ from the text's) when that
/// equals the UTF-8 of LowerCase(text), and gives its size with the text's UTF-16 length, which
/// the pass counts on the way; nothing otherwise.
std::optional<TLowerCaseUtf8> TryLowerCasePerCharacter(QByteArrayView utf8, char* out);

/// The number of bytes of the UTF-8 character that begins with `lead`.
constexpr int Utf8SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
}

/// The length of valid UTF-8 in UTF-16 code units.
qsizetype Utf16Length(QByteArrayView utf8);

/// Reads a whole file as bytes; raises with the file system's reason when it cannot.
QByteArray ReadFileBytes(const QString& path);

/// The bytes after a leading UTF-8 byte-order mark, if any.
QByteArrayView SkipUtf8Bom(QByteArrayView bytes);

/// Decodes UTF-8; raises when the bytes are not valid UTF-8 (nothing is replaced silently).
/// `what` names the source in the message.
QString DecodeUtf8(QByteArrayView bytes, const QString& what);

/// Turns every CR LF and lone LF of text into one CR, in place; gives the new length.
/// Works on UTF-16 and on UTF-8.
template <class Char>
qsizetype FoldLineBreaks(Char* text, qsizetype length)
{
    qsizetype out = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (text[i] == Char('\r') && i + 1 < length && text[i + 1] == Char('\n'))
            ++i;
        text[out++] = text[i] == Char('\n') ? Char('\r') : text[i];
    }
    return out;
}

/// Decodes valid UTF-8 whose line breaks (LF, CR LF, CR) become one CR each.
QString DecodeUtf8Lines(QByteArrayView utf8);

/// Reads a UTF-8 text file: a leading byte-order mark is skipped, invalid UTF-8 raises.
QString ReadUtf8TextFile(const QString& path);

/// Writes text as UTF-8 with a byte-order mark, replacing the file.
void WriteUtf8TextFile(const QString& path, const QString& text);

/// A size in bytes as the user reads it, in the user's locale: "3.0 GB", "512 bytes".
QString FormatDataSize(std::uint64_t bytes);

/// Splits text into lines at CR LF, LF or a lone CR. A line break at the very end gives no
/// extra empty line; empty lines in between stay. Works on QStringView and QByteArrayView.
template <class View>
std::vector<View> SplitLines(View text)
{
    std::vector<View> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.push_back(text.sliced(start, i - start));
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.sliced(start));
    return lines;
}

} // namespace Platform
