#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace Platform {

/// Lower-cases with the user's default locale (linguistic casing).
QString LowerCase(QStringView text);

/// Lower-cases text character by character into out (room for text.size() code units) and
/// gives true when that equals LowerCase(text): when no locale-specific rule (Turkish, Azeri,
/// Lithuanian), no context (final sigma) and no expansion (dotted capital I) is involved. Nearly
/// all chat text qualifies. On false, out holds nothing useful. One pass over the text.
bool TryLowerCasePerCharacter(QStringView text, char16_t* out);

/// Reads a whole file as bytes; raises with the file system's reason when it cannot.
QByteArray ReadFileBytes(const QString& path);

/// The bytes after a leading UTF-8 byte-order mark, if any.
QByteArrayView SkipUtf8Bom(QByteArrayView bytes);

/// Decodes UTF-8; raises when the bytes are not valid UTF-8 (nothing is replaced silently).
/// `what` names the source in the message.
QString DecodeUtf8(QByteArrayView bytes, const QString& what);

/// Turns every CR LF and lone LF of text into one CR, in place; gives the new length.
qsizetype FoldLineBreaks(char16_t* text, qsizetype length);

/// Decodes valid UTF-8 whose line breaks (LF, CR LF, CR) become one CR each.
QString DecodeUtf8Lines(QByteArrayView utf8);

/// Reads a UTF-8 text file: a leading byte-order mark is skipped, invalid UTF-8 raises.
QString ReadUtf8TextFile(const QString& path);

/// Writes text as UTF-8 with a byte-order mark, replacing the file.
void WriteUtf8TextFile(const QString& path, const QString& text);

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
