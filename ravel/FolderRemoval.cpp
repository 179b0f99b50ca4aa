#include "FolderRemoval.h"

#include "Environment.h"
#include "Exception.h"
#include "ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace Ravel {

namespace {

/// The longest path the file system takes, in bytes without the terminating zero.
constexpr qsizetype MaxPathBytes = 4095;

/// Adds a folder and every folder above it.
void AddWithParents(std::vector<QString>& folders, const QString& folder)
{
    if (folder.isEmpty())
        return;
    for (QString current = QDir::cleanPath(QDir(folder).absolutePath());; current = QFileInfo(current).path()) {
        folders.push_back(current);
        if (QFileInfo(current).path() == current)
            return;
    }
}

/// The folders that belong to the user or the system rather than to one application.
std::vector<QString> SharedFolders()
{
    std::vector<QString> folders = {
        QDir::rootPath(),
        Platform::TemporaryFolder(),
        Platform::DataHomeFolder(),
        Platform::ConfigHomeFolder(),
        Platform::CacheHomeFolder(),
    };
    for (int kind = 0; kind < Platform::UserShellFolderKindCount; ++kind)
        folders.push_back(Platform::UserShellFolderPath(kind));
    for (const auto directory : {Platform::TUserDirectory::Desktop, Platform::TUserDirectory::Documents,
                                 Platform::TUserDirectory::Downloads, Platform::TUserDirectory::Music,
                                 Platform::TUserDirectory::Pictures, Platform::TUserDirectory::Videos})
        folders.push_back(Platform::UserDirectory(directory));
    const QString home = Platform::HomeFolder();
    AddWithParents(folders, home);
    AddWithParents(folders, QFileInfo(home).canonicalFilePath());
    return folders;
}

/// The forms a folder is compared in: cleaned up as written, and with links resolved.
std::vector<QString> ComparableForms(const QString& path)
{
    std::vector<QString> forms = {QDir::cleanPath(path)};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        forms.push_back(canonical);
    return forms;
}

bool IsSharedFolder(const QString& path)
{
    const std::vector<QString> forms = ComparableForms(path);
    for (const QString& shared : SharedFolders()) {
        if (shared.isEmpty())
            continue;
        for (const QString& sharedForm : ComparableForms(shared))
            if (std::find(forms.begin(), forms.end(), sharedForm) != forms.end())
                return true;
    }
    return false;
}

/// Owner rights to list, enter and change a folder, or to change a file, where the owner may
/// give them; the counterpart of clearing read-only attributes.
void MakeOwnerWritable(const QFileInfo& entry)
{
    QFileDevice::Permissions wanted = entry.permissions() | QFileDevice::WriteOwner;
    if (entry.isDir())
        wanted |= QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    if (wanted != entry.permissions())
        QFile::setPermissions(entry.filePath(), wanted);
}

void RemoveTree(const QString& folder)
{
    // Done first, not last: here a folder must be writable before its entries can go.
    MakeOwnerWritable(QFileInfo(folder));
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink()) {
            QFile::remove(entry.filePath());
        } else if (entry.isDir()) {
            RemoveTree(entry.filePath());
        } else {
            MakeOwnerWritable(entry);
            QFile::remove(entry.filePath());
        }
    }
    QDir().rmdir(folder);
}

} // namespace

std::optional<QString> FolderRejection(const QString& Path)
{
    if (Path.contains(QChar(u'\0')))
        return QStringLiteral("The path \"%1\" holds a character that no path may hold.").arg(Path);
    if (QFile::encodeName(Path).size() > MaxPathBytes)
        return QStringLiteral("The path \"%1\" is too long.").arg(Path);
    if (QDir::isRelativePath(Path))
        return QStringLiteral("The path \"%1\" is relative; only a full path names an application's folder.").arg(Path);
    if (!QFileInfo(Path).isDir())
        return QStringLiteral("The path \"%1\" is no folder.").arg(Path);
    if (IsSharedFolder(Path))
        return QStringLiteral("The folder \"%1\" is not an application's own folder.").arg(Path);
    return std::nullopt;
}

void DeleteFolder(const QString& Path)
{
    if (const std::optional<QString> reason = FolderRejection(Path))
        throw Platform::Exception(*reason);
    RemoveTree(Path);
}

} // namespace Ravel
