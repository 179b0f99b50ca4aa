#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace Platform {

/// A piece of an immutable, reference-counted byte buffer, in 16 bytes. Copies and slices
/// share the buffer instead of allocating, and the buffer lives as long as any piece of it.
/// Pieces may be read, copied and dropped from several threads at once.
class TSharedBytes {
public:
    TSharedBytes() noexcept = default;
    /// A copy of `bytes` in a buffer of its own; raises for more than 4 GiB.
    explicit TSharedBytes(QByteArrayView bytes);
    TSharedBytes(const TSharedBytes& other) noexcept;
    TSharedBytes(TSharedBytes&& other) noexcept;
    TSharedBytes& operator=(const TSharedBytes& other) noexcept;
    TSharedBytes& operator=(TSharedBytes&& other) noexcept;
    ~TSharedBytes();

    QByteArrayView View() const noexcept;
    qsizetype Size() const noexcept { return FSize; }
    bool IsEmpty() const noexcept { return FSize == 0; }
    /// `size` bytes from `from`, sharing this piece's buffer; both must lie inside this piece.
    TSharedBytes Sliced(qsizetype from, qsizetype size) const;

    struct TBuffer;

private:
    friend class TStringArena;
    /// A piece of `buffer` that takes a reference of its own to it.
    TSharedBytes(TBuffer* buffer, std::uint32_t offset, std::uint32_t size) noexcept;
    void Drop() noexcept;

    TBuffer* FBuffer = nullptr;
    std::uint32_t FOffset = 0;
    std::uint32_t FSize = 0;
};

/// Copies many short UTF-8 texts into shared buffers. Every text handed out shares (and keeps
/// alive) the buffer it was copied into instead of owning an allocation of its own, so a
/// million messages cost a few allocations.
class TStringArena {
public:
    /// capacity: bytes for all texts together. A copy never takes more bytes than its source,
    /// so the sources' byte count is always enough. Pages of a buffer that are never written
    /// cost no memory.
    explicit TStringArena(qsizetype capacity);
    ~TStringArena();
    TStringArena(const TStringArena&) = delete;
    TStringArena& operator=(const TStringArena&) = delete;

    /// Copies UTF-8 into a buffer; line breaks (LF, CR LF, CR) become one CR each.
    TSharedBytes Copy(QByteArrayView utf8);

private:
    TSharedBytes::TBuffer* FBuffer = nullptr;
    qsizetype FBufferSize = 0;
    qsizetype FUsed = 0;     ///< of the current buffer
    qsizetype FCapacity = 0; ///< bytes the texts still to come may take
};

} // namespace Platform
