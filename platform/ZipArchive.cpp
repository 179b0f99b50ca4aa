/*
 * Opens a zip archive read-only through libzip, lists its entries and unpacks them one at a time
 * below a target folder. The constructor reads each directory record once and gives an entry a
 * Path only if RefusalReason has nothing against its name or kind. ExtractEntry runs the same
 * check again, then creates the folders, compares the stated size with the free space and copies
 * the data. An entry's position in FEntries is also its libzip index, and both steps rely on that.
 * Failures are raised as Exception with a text meant for the user.
 */
#include "ZipArchive.h"

#include "Exception.h"
#include "Text.h"

#include <QFile>
#include <QStorageInfo>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace Platform {

namespace {

namespace fs = std::filesystem;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileCloser>;

QString ErrorText(zip_error_t* error)
{
    // libzip owns the returned characters and ties them to error, so they are copied into a
    // QString before the caller finishes with the error.
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

zip_t* OpenArchive(const QString& archive)
{
    if (!QFile::exists(archive))
        throw Exception(QStringLiteral("ZIP file does not exist."));
    int code = 0;
    zip_t* handle = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!handle) {
        // A failed zip_open leaves no archive to ask for its error, only the code. A temporary
        // zip_error_t turns it into text, which must be taken before zip_error_fini.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = ErrorText(&error);
        zip_error_fini(&error);
        throw Exception(text);
    }
    return handle;
}

bool IsLinkEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read counts as no link.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // For entries made on Unix the upper 16 bits hold the file mode. Attributes 0xA1FF0000 give
    // mode 0xA1FF, and masked with S_IFMT that is 0xA000, a symbolic link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

fs::path EncodedPath(const QString& name)
{
    return fs::path(QFile::encodeName(name).toStdString());
}

/// Why the entry may not be extracted, or nothing when it lands inside the target folder.
QString RefusalReason(const QString& name, bool link)
{
    const fs::path path = EncodedPath(name);
    bool hasPart = false;
    for (const fs::path& part : path.relative_path()) {
        // Every component is checked before any normalizing, so "a/../b" is refused too, although
        // it would end up inside the folder.
        if (part == "..")
            return QStringLiteral("The archive entry \"%1\" points outside the target folder and was refused.").arg(name);
        // "." and the empty part after a trailing "/" name nothing: "./" ends with hasPart false
        // and is refused below, while "./a/" passes because of "a".
        hasPart = hasPart || (part != "." && !part.empty());
    }
    if (path.is_absolute() || path.has_root_name() || name.startsWith(QLatin1Char('/')))
        return QStringLiteral("The archive entry \"%1\" has an absolute path and was refused.").arg(name);
    if (!hasPart)
        return QStringLiteral("The archive entry \"%1\" has no usable name and was refused.").arg(name);
    if (link)
        return QStringLiteral("The archive entry \"%1\" is a link and was refused.").arg(name);
    return {};
}

void CreateFolder(const fs::path& folder)
{
    std::error_code error;
    // Folders that exist already are no error here, so entries sharing a sub-folder can each call
    // this.
    fs::create_directories(folder, error);
    if (error)
        throw Exception(QStringLiteral("Cannot create folder \"%1\". %2")
                            .arg(QString::fromStdString(folder.string()), QString::fromLocal8Bit(error.message().c_str())));
}

/// Raises before anything is written when size bytes do not fit into the folder's free space.
void CheckFreeSpace(const TZipEntry& entry, const fs::path& folder)
{
    const QString path = QFile::decodeName(folder.c_str());
    const QStorageInfo storage(path);
    // When the file system cannot be determined the check is skipped, and a full disk shows only
    // while writing.
    if (!storage.isValid())
        return;
    const qint64 available = storage.bytesAvailable();
    // The sign is tested first, because a negative answer cast to unsigned would become a huge
    // amount of free space.
    if (available >= 0 && entry.Size > static_cast<std::uint64_t>(available))
        throw Exception(QStringLiteral("The archive entry \"%1\" needs %2, but only %3 are free in \"%4\".")
                            .arg(entry.Name, FormatDataSize(entry.Size), FormatDataSize(static_cast<std::uint64_t>(available)), path));
}

/// Copies the entry's data into target, never more than the size the archive states.
void WriteEntryData(zip_file_t* file, const TZipEntry& entry, const fs::path& target)
{
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Exception(QStringLiteral("Cannot create file \"%1\".").arg(QFile::decodeName(target.c_str())));
    char buffer[64 * 1024];
    std::uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0)
            throw Exception(ErrorText(zip_file_get_error(file)));
        if (n == 0)
            break;
        written += static_cast<std::uint64_t>(n);
        // Tested before the write, so the file never grows beyond entry.Size. With a stated size
        // of 100000, reads of 65536 and 34464 bytes pass, and one byte more raises.
        if (written > entry.Size)
            throw Exception(QStringLiteral("The archive entry \"%1\" holds more data than the %2 the archive states; the archive is "
                                           "damaged and the entry was not extracted.")
                                .arg(entry.Name, FormatDataSize(entry.Size)));
        out.write(buffer, n);
        if (!out)
            throw Exception(QStringLiteral("Cannot write file \"%1\".").arg(QFile::decodeName(target.c_str())));
    }
}

} // namespace

void TZipArchive::TCloser::operator()(zip* archive) const
{
    // Frees the archive without writing anything back to it, unlike zip_close.
    zip_discard(archive);
}

TZipArchive::TZipArchive(const QString& archive)
    : FArchive(OpenArchive(archive))
{
    const zip_int64_t count = zip_get_num_entries(FArchive.get(), 0);
    // zip_get_num_entries can answer -1, which must not reach reserve as a huge unsigned number.
    FEntries.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        // A record that cannot be read ends the whole opening. Skipping it instead would shift the
        // later entries away from their libzip index.
        if (zip_stat_index(FArchive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            throw Exception(ErrorText(zip_get_error(FArchive.get())));
        TZipEntry entry;
        entry.Name = QString::fromUtf8(stat.name);
        entry.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.Folder = entry.Name.endsWith(QLatin1Char('/'));
        // Refused entries stay in the list with an empty Path, so a caller can still show them.
        if (RefusalReason(entry.Name, IsLinkEntry(FArchive.get(), index)).isEmpty())
            entry.Path = QFile::decodeName(EncodedPath(entry.Name).lexically_normal().c_str());
        FEntries.push_back(std::move(entry));
    }
}

TZipArchive::~TZipArchive() = default;

QString TZipArchive::ExtractEntry(std::size_t index, const QString& folder)
{
    const TZipEntry& entry = FEntries.at(index);
    const auto zipIndex = static_cast<zip_uint64_t>(index);
    // Must come before the paths are joined: fs::path's "/" drops the left side when the right one
    // is absolute. The reason is worked out anew because the entry keeps only its empty Path.
    if (const QString reason = RefusalReason(entry.Name, IsLinkEntry(FArchive.get(), zipIndex)); !reason.isEmpty())
        throw Exception(reason);
    const fs::path target = EncodedPath(folder) / EncodedPath(entry.Path);
    if (entry.Folder) {
        CreateFolder(target);
        return QFile::decodeName(target.c_str());
    }
    // Archives need not hold entries of their own for folders, so a file's parents are made here.
    // This also gives CheckFreeSpace an existing folder to look up.
    CreateFolder(target.parent_path());
    CheckFreeSpace(entry, target.parent_path());
    // Opened before the target is created, so a failure here leaves a file already at that path
    // untouched.
    const ZipFileHandle file(zip_fopen_index(FArchive.get(), zipIndex, 0));
    if (!file)
        throw Exception(ErrorText(zip_get_error(FArchive.get())));
    try {
        WriteEntryData(file.get(), entry, target);
    } catch (...) {
        // WriteEntryData's stream is closed by now, as its scope has been left. The error code
        // keeps a failed removal from replacing the exception that is passed on.
        std::error_code ignored;
        fs::remove(target, ignored);
        throw;
    }
    return QFile::decodeName(target.c_str());
}

} // namespace Platform
