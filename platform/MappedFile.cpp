/*
 * Maps a regular file for reading and lets the reader drop pages it is done with. The constructor
 * closes the descriptor itself, since a mapping outlives it, and the destructor then only has to
 * unmap. An empty file has no mapping: FData stays null and Bytes is empty.
 */
#include "MappedFile.h"

#include "Exception.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

[[noreturn]] void Fail(const QString& path, int error)
{
    throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

TMappedFile::TMappedFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(path, errno);
    struct stat info {};
    // A directory can be opened read-only, so the file type is checked before mapping.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EISDIR;
        ::close(fd);
        Fail(path, error);
    }
    FSize = static_cast<qsizetype>(info.st_size);
    // mmap refuses a length of zero.
    if (FSize > 0) {
        void* data = ::mmap(nullptr, static_cast<std::size_t>(FSize), PROT_READ, MAP_PRIVATE, fd, 0);
        // close may change errno, so the reason is saved first.
        const int error = errno;
        ::close(fd);
        if (data == MAP_FAILED)
            Fail(path, error);
        FData = static_cast<const char*>(data);
        ::madvise(data, static_cast<std::size_t>(FSize), MADV_SEQUENTIAL);
        // A file cached in large pages would be mapped a large page at a time, and releasing
        // part of one leaves the rest resident: small pages keep Release exact.
        ::madvise(data, static_cast<std::size_t>(FSize), MADV_NOHUGEPAGE);
    } else {
        ::close(fd);
    }
}

TMappedFile::~TMappedFile()
{
    if (FData)
        ::munmap(const_cast<char*>(FData), static_cast<std::size_t>(FSize));
}

void TMappedFile::Release(qsizetype begin, qsizetype end)
{
    static const qsizetype pageSize = ::sysconf(_SC_PAGESIZE);
    // Rounding begin up and end down spares bytes outside the range: with 4096-byte pages, 100 to
    // 10000 releases 4096 to 8192. A range without a whole page, as in an empty file, releases
    // nothing.
    const qsizetype first = (std::max<qsizetype>(begin, 0) + pageSize - 1) / pageSize * pageSize;
    const qsizetype last = std::min(end, FSize) / pageSize * pageSize;
    if (first < last)
        ::madvise(const_cast<char*>(FData) + first, static_cast<std::size_t>(last - first), MADV_DONTNEED);
}

} // namespace Platform
