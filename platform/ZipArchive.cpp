#include "ZipArchive.h"

#include "Exception.h"

#include <QFile>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace Platform {

namespace {

namespace fs = std::filesystem;

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileCloser>;

QString ErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

ZipHandle OpenArchive(const QString& archive)
{
    int code = 0;
    zip_t* handle = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!handle) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = ErrorText(&error);
        zip_error_fini(&error);
        throw Exception(text);
    }
    return ZipHandle(handle);
}

bool IsLinkEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

/// The entry's path below the folder, or an exception when it would leave it.
fs::path SafeRelativePath(const QString& name)
{
    const fs::path path(QFile::encodeName(name).toStdString());
    bool hasPart = false;
    for (const fs::path& part : path.relative_path()) {
        if (part == "..")
            throw Exception(QStringLiteral("The archive entry \"%1\" points outside the target folder and was refused.").arg(name));
        hasPart = hasPart || (part != "." && !part.empty());
    }
    if (path.is_absolute() || path.has_root_name() || name.startsWith(QLatin1Char('/')))
        throw Exception(QStringLiteral("The archive entry \"%1\" has an absolute path and was refused.").arg(name));
    if (!hasPart)
        throw Exception(QStringLiteral("The archive entry \"%1\" has no usable name and was refused.").arg(name));
    return path.lexically_normal();
}

void CreateFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw Exception(QStringLiteral("Cannot create folder \"%1\". %2")
                            .arg(QString::fromStdString(folder.string()), QString::fromLocal8Bit(error.message().c_str())));
}

void ExtractEntry(zip_t* archive, zip_uint64_t index, const fs::path& target)
{
    ZipFileHandle entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        throw Exception(ErrorText(zip_get_error(archive)));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Exception(QStringLiteral("Cannot create file \"%1\".").arg(QString::fromStdString(target.string())));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0)
            throw Exception(ErrorText(zip_file_get_error(entry.get())));
        if (n == 0)
            break;
        out.write(buffer, n);
        if (!out)
            throw Exception(QStringLiteral("Cannot write file \"%1\".").arg(QString::fromStdString(target.string())));
    }
}

} // namespace

QStringList ListZipEntries(const QString& archive)
{
    const ZipHandle handle = OpenArchive(archive);
    const zip_int64_t count = zip_get_num_entries(handle.get(), 0);
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(handle.get(), static_cast<zip_uint64_t>(i), 0));
    return names;
}

void ExtractZipArchive(const QString& archive, const QString& folder)
{
    if (!QFile::exists(archive))
        throw Exception(QStringLiteral("ZIP file does not exist."));
    const fs::path root(QFile::encodeName(folder).toStdString());
    CreateFolder(root);
    const ZipHandle handle = OpenArchive(archive);
    const zip_int64_t count = zip_get_num_entries(handle.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(handle.get(), index, 0);
        if (!rawName)
            throw Exception(ErrorText(zip_get_error(handle.get())));
        const QString name = QString::fromUtf8(rawName);
        const fs::path relative = SafeRelativePath(name);
        if (IsLinkEntry(handle.get(), index))
            throw Exception(QStringLiteral("The archive entry \"%1\" is a link and was refused.").arg(name));
        const fs::path target = root / relative;
        if (name.endsWith(QLatin1Char('/'))) {
            CreateFolder(target);
            continue;
        }
        CreateFolder(target.parent_path());
        ExtractEntry(handle.get(), index, target);
    }
}

} // namespace Platform
