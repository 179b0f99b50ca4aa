#include "ChatArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Parlix {

namespace {

/// The two ways exports are named: "WhatsApp Chat with NAME" and "WhatsApp Chat - NAME".
const QString ExportPrefixes[] = {QStringLiteral("WhatsApp Chat with "), QStringLiteral("WhatsApp Chat - ")};
/// The chat text inside an archive named "WhatsApp Chat - NAME.zip".
const QString BracketExportText = QStringLiteral("_chat.txt");

/// The name without its last extension ("A.B.zip" gives "A.B").
QString WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

/// The name without the " (1)", " (2)", ... that a browser adds to a second download.
QString WithoutCopySuffix(const QString& name)
{
    static const QRegularExpression copySuffix(QStringLiteral(" \\(\\d+\\)$"));
    return QString(name).remove(copySuffix);
}

} // namespace

QString PartnerFromFileName(const QString& path)
{
    const QString name = WithoutCopySuffix(WithoutExtension(QFileInfo(path).fileName()));
    for (const QString& prefix : ExportPrefixes)
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    return {};
}

QString FindChatFile(const QString& folder, const QString& archivePath)
{
    const QDir dir(folder);
    const QString archiveName = WithoutExtension(QFileInfo(archivePath).fileName());
    for (const QString& candidate : {archiveName + QStringLiteral(".txt"), WithoutCopySuffix(archiveName) + QStringLiteral(".txt"),
                                     BracketExportText}) {
        const QString named = dir.filePath(candidate);
        if (QFileInfo(named).isFile())
            return named;
    }
    const QStringList texts = dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    return texts.isEmpty() ? QString() : dir.filePath(texts.first());
}

bool IsZipArchive(const QString& path)
{
    if (path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray magic = file.read(4);
    return magic == QByteArrayLiteral("PK\x03\x04") || magic == QByteArrayLiteral("PK\x05\x06");
}

} // namespace Parlix
