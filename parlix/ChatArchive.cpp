#include "ChatArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Parlix {

namespace {

const QString ExportPrefix = QStringLiteral("WhatsApp Chat with ");

/// The name without its last extension ("A.B.zip" gives "A.B").
QString WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString PartnerFromFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (!name.startsWith(ExportPrefix))
        return {};
    return WithoutExtension(name.mid(ExportPrefix.size()));
}

QString FindChatFile(const QString& folder, const QString& archivePath)
{
    const QDir dir(folder);
    const QString named = dir.filePath(WithoutExtension(QFileInfo(archivePath).fileName()) + QStringLiteral(".txt"));
    if (QFileInfo(named).isFile())
        return named;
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
