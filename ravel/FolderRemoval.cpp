#include "FolderRemoval.h"

#include "Environment.h"
#include "Exception.h"
#include "Registry.h"
#include "ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace Ravel {

namespace {

/// The longest path the file system takes, in bytes without the terminating zero.
constexpr qsizetype MaxPathBytes = 4095;

std::vector<QString> RootFolder()
{
    return {QDir::rootPath()};
}

std::vector<QString> HomeFolder()
{
    return {Platform::HomeFolder()};
}

std::vector<QString> BaseFolders()
{
    return {Platform::DataHomeFolder(), Platform::ConfigHomeFolder(), Platform::CacheHomeFolder()};
}

std::vector<QString> ShellFolders()
{
    std::vector<QString> folders;
    for (int kind = 0; kind < Platform::UserShellFolderKindCount; ++kind)
        folders.push_back(Platform::UserShellFolderPath(kind));
    for (const auto directory : {Platform::TUserDirectory::Desktop, Platform::TUserDirectory::Documents,
                                 Platform::TUserDirectory::Downloads, Platform::TUserDirectory::Music,
                                 Platform::TUserDirectory::Pictures, Platform::TUserDirectory::Videos})
        folders.push_back(Platform::UserDirectory(directory));
    return folders;
}

std::vector<QString> TemporaryFolder()
{
    return {Platform::TemporaryFolder()};
}

std::vector<QString> SystemDataFolders()
{
    std::vector<QString> folders = Platform::SystemDataFolders();
    folders.insert(folders.end(), {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    return folders;
}

std::vector<QString> SystemFolders()
{
    std::vector<QString> folders = {
        QStringLiteral("/usr"), QStringLiteral("/usr/local"), QStringLiteral("/etc"),  QStringLiteral("/var"),
        QStringLiteral("/opt"), QStringLiteral("/srv"),       QStringLiteral("/boot"), QStringLiteral("/bin"),
        QStringLiteral("/sbin"),
    };
    for (const QString& library : QDir::root().entryList({QStringLiteral("lib*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        folders.push_back(QDir::rootPath() + library);
    return folders;
}

std::vector<QString> RegistryFolders()
{
    const QStringList folders = Platform::RegistryStoreFolders();
    return {folders.begin(), folders.end()};
}

/// One kind of folder that no application owns, with the reason a user is told.
struct TProtectedFolders {
    const char* Reason;
    std::vector<QString> (*Folders)();
};

/// The folders an uninstall never deletes. A folder that holds one of them is refused too.
const TProtectedFolders ProtectedFolders[] = {
    {"the file-system root", RootFolder},
    {"the home folder", HomeFolder},
    {"a base folder of the user's data, configuration or cache", BaseFolders},
    {"one of the user's shell folders (desktop, documents, Start menu and the like)", ShellFolders},
    {"the temporary folder", TemporaryFolder},
    {"a system data folder, which holds the machine-wide Start menu and other applications", SystemDataFolders},
    {"a folder of the operating system", SystemFolders},
    {"a folder of the registry store", RegistryFolders},
    {"a folder of the user who started this elevated run", Platform::ElevatingUserFolders},
};

/// The path without the trailing separators that would make the system follow a final link.
QString WithoutTrailingSeparators(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed;
}

bool IsSymbolicLink(const QString& path)
{
    return QFileInfo(WithoutTrailingSeparators(path)).isSymLink();
}

/// The forms a folder is compared in: cleaned up as written and, unless only that counts,
/// with links resolved.
std::vector<QString> ComparableForms(const QString& path, bool asWrittenOnly = false)
{
    std::vector<QString> forms = {QDir::cleanPath(path)};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!asWrittenOnly && !canonical.isEmpty())
        forms.push_back(canonical);
    return forms;
}

/// Whether folder is protected or lies above protected.
bool IsSameOrAbove(const QString& folder, const QString& protectedFolder)
{
    if (folder == protectedFolder || folder == QDir::rootPath())
        return true;
    return protectedFolder.startsWith(folder + u'/');
}

/// The reason of the first table row that protects path, in any of its forms.
std::optional<QString> ProtectionReason(const QString& path, bool asWrittenOnly)
{
    const std::vector<QString> forms = ComparableForms(path, asWrittenOnly);
    for (const TProtectedFolders& row : ProtectedFolders)
        for (const QString& folder : row.Folders()) {
            if (folder.isEmpty())
                continue;
            for (const QString& protectedForm : ComparableForms(folder))
                for (const QString& form : forms)
                    if (IsSameOrAbove(form, protectedForm))
                        return QString::fromUtf8(row.Reason);
        }
    return std::nullopt;
}

struct TRejection {
    QString Reason;
    /// The path is a symbolic link that may go, though what it points to stays.
    bool RemoveLink = false;
};

std::optional<TRejection> Rejection(const QString& path)
{
    if (path.contains(QChar(u'\0')))
        return TRejection{QStringLiteral("The path \"%1\" holds a character that no path may hold.").arg(path)};
    if (QFile::encodeName(path).size() > MaxPathBytes)
        return TRejection{QStringLiteral("The path \"%1\" is too long.").arg(path)};
    if (QDir::isRelativePath(path))
        return TRejection{
            QStringLiteral("The path \"%1\" is relative; only a full path names an application's folder.").arg(path)};
    const bool link = IsSymbolicLink(path);
    if (!link && !QFileInfo(path).isDir())
        return TRejection{QStringLiteral("The path \"%1\" is no folder.").arg(path)};
    if (const std::optional<QString> reason = ProtectionReason(path, link))
        return TRejection{QStringLiteral("The folder \"%1\" is not an application's own folder: it is or holds %2.")
                              .arg(path, *reason)};
    if (link)
        return TRejection{QStringLiteral("The path \"%1\" is a symbolic link: the link is removed, the folder it points "
                                         "to is not the application's own and stays.")
                              .arg(path),
                          true};
    return std::nullopt;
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
    if (const std::optional<TRejection> rejection = Rejection(Path))
        return rejection->Reason;
    return std::nullopt;
}

void DeleteFolder(const QString& Path)
{
    const std::optional<TRejection> rejection = Rejection(Path);
    if (!rejection) {
        RemoveTree(Path);
        return;
    }
    if (rejection->RemoveLink)
        QFile::remove(WithoutTrailingSeparators(Path));
    throw Platform::Exception(rejection->Reason);
}

} // namespace Ravel
