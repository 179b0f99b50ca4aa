#include "ChatArchive.h"

#include "Exception.h"
#include "Text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Parlix {

namespace {

/// The two ways exports are named: "WhatsApp Chat with NAME" and "WhatsApp Chat - NAME".
const QString ExportPrefixes[] = {QStringLiteral("WhatsApp Chat with "), QStringLiteral("WhatsApp Chat - ")};
/// The chat text inside an archive named "WhatsApp Chat - NAME.zip".
const QString BracketExportText = QStringLiteral("_chat.txt");
const QString TextExtension = QStringLiteral(".txt");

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

/// A file entry's name when it lies at the archive's top level, else nothing.
std::optional<QString> TopLevelFile(const Platform::TZipEntry& entry)
{
    if (entry.Folder || entry.Path.isEmpty() || entry.Path.contains(u'/'))
        return std::nullopt;
    return entry.Path;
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

std::optional<std::size_t> FindChatEntry(const std::vector<Platform::TZipEntry>& entries, const QString& archivePath)
{
    // The top-level files in the order they first appear, each with the index of its last entry.
    std::vector<std::pair<QString, std::size_t>> files;
    QHash<QString, std::size_t> fileByName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<QString> name = TopLevelFile(entries[i]);
        if (!name)
            continue;
        const auto known = fileByName.constFind(*name);
        if (known != fileByName.cend()) {
            files[*known].second = i;
        } else {
            fileByName.insert(*name, files.size());
            files.emplace_back(*name, i);
        }
    }
    const QString archiveName = WithoutExtension(QFileInfo(archivePath).fileName());
    for (const QString& candidate : {archiveName + TextExtension, WithoutCopySuffix(archiveName) + TextExtension, BracketExportText})
        if (const auto named = fileByName.constFind(candidate); named != fileByName.cend())
            return files[*named].second;
    for (const auto& [name, index] : files)
        if (name.endsWith(TextExtension, Qt::CaseInsensitive))
            return index;
    return std::nullopt;
}

TChatArchive::TChatArchive(const QString& path)
    : FArchive(path)
    , FChatEntry(FindChatEntry(FArchive.Entries(), path))
{
    if (!FChatEntry)
        return;
    const Platform::TZipEntry& chat = FArchive.Entries()[*FChatEntry];
    if (chat.Size > MaxChatTextSize)
        throw Platform::Exception(QStringLiteral("The archive's chat text \"%1\" would unpack to %2; chat texts above %3 are not read.")
                                      .arg(chat.Name, Platform::FormatDataSize(chat.Size), Platform::FormatDataSize(MaxChatTextSize)));
}

QString TChatArchive::ExtractChatText(const QString& folder)
{
    if (!FChatEntry)
        throw Platform::Exception(QStringLiteral("The archive holds no chat text."));
    return FArchive.ExtractEntry(*FChatEntry, folder);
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
