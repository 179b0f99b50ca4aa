#include "Text.h"

#include "Exception.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace Platform {

namespace {

bool IsAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

const QLocale& UserLocale()
{
    static const QLocale locale = QLocale::system();
    return locale;
}

bool UsesAsciiCasing()
{
    // Turkish and Azeri map "I" to a dotless i, Lithuanian keeps a dot above: the ASCII
    // shortcut would give another result than the locale's mapping there.
    static const bool plain = [] {
        const QLocale::Language language = UserLocale().language();
        return language != QLocale::Turkish && language != QLocale::Azerbaijani
            && language != QLocale::Lithuanian;
    }();
    return plain;
}

} // namespace

QString LowerCase(QStringView text)
{
    if (UsesAsciiCasing() && IsAscii(text)) {
        QString result(text.size(), Qt::Uninitialized);
        QChar* out = result.data();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            *out++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
        }
        return result;
    }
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

} // namespace Platform
