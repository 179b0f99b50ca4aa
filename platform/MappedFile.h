#pragma once

#include <QByteArrayView>
#include <QString>

namespace Platform {

/// A file mapped read-only into memory. Reading it sequentially and releasing what has been
/// read keeps only a window of a large file resident.
class TMappedFile {
public:
    /// Raises with the file system's reason when the file cannot be opened or mapped.
    explicit TMappedFile(const QString& path);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    QByteArrayView Bytes() const { return {FData, FSize}; }

    /// The bytes from begin to end will not be read for a while: the pages that lie wholly
    /// inside may leave memory (reading them again brings them back).
    void Release(qsizetype begin, qsizetype end);

private:
    const char* FData = nullptr;
    qsizetype FSize = 0;
};

} // namespace Platform
