#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct zip;

namespace Platform {

/// One entry of a zip archive as its central directory states it.
struct TZipEntry {
    /// The name as stored: folders joined with "/", a folder entry ends with "/".
    QString Name;
    /// Where the entry lands below a target folder ("./a/b" gives "a/b"); empty when it may not be
    /// extracted at all: an absolute name, a ".." component or a link.
    QString Path;
    /// The unpacked size the archive states; extraction does not trust it.
    std::uint64_t Size = 0;
    bool Folder = false;
};

/// A zip archive open for reading: its entries, and the extraction of one entry at a time.
class TZipArchive {
public:
    /// Raises "ZIP file does not exist." when archive is missing, and the zip reader's own error
    /// text when it cannot be read.
    explicit TZipArchive(const QString& archive);
    ~TZipArchive();
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    /// The entries in the order of the archive's directory.
    const std::vector<TZipEntry>& Entries() const { return FEntries; }

    /// Extracts the entry at index into folder (created with missing parents), re-creating its
    /// sub-folders, and returns the path written. Refused with an error naming the entry before
    /// anything is written for it: a name that would leave the folder, a link, and a stated size
    /// above the folder's free space. The stated size is not trusted: when the data grows beyond
    /// it, extraction stops and the partial file is removed.
    QString ExtractEntry(std::size_t index, const QString& folder);

private:
    struct TCloser {
        void operator()(zip* archive) const;
    };

    std::unique_ptr<zip, TCloser> FArchive;
    std::vector<TZipEntry> FEntries;
};

} // namespace Platform
