#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <mutex>

namespace Platform {

/// A piece of an immutable, reference-counted byte buffer, in 12 bytes: the buffer is named by
/// a 32-bit number. Copies and slices share the buffer instead of allocating, and the buffer
/// lives as long as any piece of it. Pieces may be read, copied and dropped from several
/// threads at once.
class TSharedBytes {
public:
    TSharedBytes() noexcept = default;
    /// A copy of `bytes` in a buffer of its own; raises for more than 1 GiB.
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
    /// A piece of `buffer` that owns a reference the caller held.
    struct TAdopt {};
    TSharedBytes(TBuffer* buffer, std::uint32_t offset, std::uint32_t size, TAdopt) noexcept;
    TBuffer* Buffer() const noexcept;
    void Drop() noexcept;

    std::uint32_t FBuffer = 0; ///< the buffer's number; 0 for none
    std::uint32_t FOffset = 0;
    std::uint32_t FSize = 0;
};

/// Copies many short UTF-8 texts into large shared buffers. Every text handed out shares (and
/// keeps alive) the buffer it was copied into instead of owning an allocation of its own, so a
/// million messages cost a few allocations. Threads copy side by side, each through a writer
/// of its own that takes room and references in batches, so they seldom meet.
class TStringArena {
public:
    /// bufferBytes: the size of each buffer; a text larger than that gets a buffer of its own
    /// size. Pages of a buffer that are never written cost no memory; a large buffer is backed
    /// by large pages, which a buffer written from start to end fills at few page faults.
    explicit TStringArena(qsizetype bufferBytes);
    ~TStringArena();
    TStringArena(const TStringArena&) = delete;
    TStringArena& operator=(const TStringArena&) = delete;

    class TWriter {
    public:
        /// The arena must outlive the writer (not the texts).
        explicit TWriter(TStringArena& arena) : FArena(arena) {}
        ~TWriter();
        TWriter(const TWriter&) = delete;
        TWriter& operator=(const TWriter&) = delete;

        /// Copies UTF-8 into a buffer; line breaks (LF, CR LF, CR) become one CR each.
        TSharedBytes Copy(QByteArrayView utf8);

    private:
        TStringArena& FArena;
        TSharedBytes::TBuffer* FBuffer = nullptr;
        qsizetype FNext = 0;         ///< where the next text goes in the buffer
        qsizetype FEnd = 0;          ///< the end of the room taken
        std::size_t FReferences = 0; ///< references to the buffer taken and not yet handed out
    };

private:
    /// Room for at least `bytes` bytes: a buffer with one reference for the writer, and where
    /// the room begins and ends in it.
    struct TRoom {
        TSharedBytes::TBuffer* Buffer;
        qsizetype Begin;
        qsizetype End;
    };
    TRoom Take(qsizetype bytes);

    const qsizetype FBufferBytes;
    std::mutex FMutex;
    TSharedBytes::TBuffer* FBuffer = nullptr; ///< the arena's own reference
    qsizetype FBufferSize = 0;
    qsizetype FUsed = 0;
};

} // namespace Platform
