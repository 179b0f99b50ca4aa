#include "StringArena.h"

#include "Exception.h"
#include "Memory.h"
#include "Text.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace Platform {

/// The reference count and the buffer's number, followed by the bytes.
struct TSharedBytes::TBuffer {
    std::atomic<std::size_t> References{1};
    std::uint32_t Number = 0;

    char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }

    static TBuffer* Allocate(std::size_t bytes);
    static TBuffer* At(std::uint32_t number) noexcept;

    void AddReference(std::size_t count = 1) noexcept { References.fetch_add(count, std::memory_order_relaxed); }
    void Release(std::size_t count = 1) noexcept;
};

namespace {

constexpr unsigned ChunkBits = 12;
constexpr std::size_t ChunkSize = std::size_t{1} << ChunkBits;
/// The entries of the buffer table, a chunk of them at a time. Static and zero until a chunk is
/// made, so the pages of chunks never made cost no memory, and never destroyed.
std::atomic<TSharedBytes::TBuffer**> BufferChunks[(std::size_t{1} << 32) / ChunkSize];

/// Every live buffer by its number; numbers of freed buffers are given out again, so they stay
/// few. Lookups take no lock: a reader got the number with a piece that holds a reference, so
/// the entry was written before and stays until that reference is dropped.
class TBufferTable {
public:
    std::uint32_t Enter(TSharedBytes::TBuffer* buffer)
    {
        const std::lock_guard lock(FMutex);
        std::uint32_t number = 0;
        if (!FFree.empty()) {
            number = FFree.back();
            FFree.pop_back();
        } else {
            if (FNext == std::numeric_limits<std::uint32_t>::max())
                throw Exception(QStringLiteral("Too many text buffers."));
            if (FFree.capacity() <= FNext)
                FFree.reserve(2 * std::size_t{FNext}); // so that Remove never allocates
            number = FNext++;
        }
        std::atomic<TSharedBytes::TBuffer**>& chunk = BufferChunks[number >> ChunkBits];
        if (!chunk.load(std::memory_order_relaxed)) {
            auto* const entries = static_cast<TSharedBytes::TBuffer**>(std::calloc(ChunkSize, sizeof(TSharedBytes::TBuffer*)));
            if (!entries)
                throw std::bad_alloc();
            chunk.store(entries, std::memory_order_release);
        }
        chunk.load(std::memory_order_relaxed)[number & (ChunkSize - 1)] = buffer;
        return number;
    }

    void Remove(std::uint32_t number) noexcept
    {
        const std::lock_guard lock(FMutex);
        BufferChunks[number >> ChunkBits].load(std::memory_order_relaxed)[number & (ChunkSize - 1)] = nullptr;
        FFree.push_back(number); // room was reserved when the number was given out
    }

    static TSharedBytes::TBuffer* At(std::uint32_t number) noexcept
    {
        return BufferChunks[number >> ChunkBits].load(std::memory_order_acquire)[number & (ChunkSize - 1)];
    }

private:
    std::mutex FMutex;
    std::vector<std::uint32_t> FFree;
    std::uint32_t FNext = 1; // 0 names no buffer
};

/// Never destroyed: buffers may be dropped by destructors of other objects at the very end.
TBufferTable& Buffers()
{
    static auto* const table = new TBufferTable;
    return *table;
}

} // namespace

TSharedBytes::TBuffer* TSharedBytes::TBuffer::Allocate(std::size_t bytes)
{
    auto* const buffer = new (::operator new(sizeof(TBuffer) + bytes)) TBuffer;
    try {
        buffer->Number = Buffers().Enter(buffer);
    } catch (...) {
        buffer->~TBuffer();
        ::operator delete(buffer);
        throw;
    }
    return buffer;
}

TSharedBytes::TBuffer* TSharedBytes::TBuffer::At(std::uint32_t number) noexcept
{
    return TBufferTable::At(number);
}

void TSharedBytes::TBuffer::Release(std::size_t count) noexcept
{
    if (count > 0 && References.fetch_sub(count, std::memory_order_acq_rel) == count) {
        Buffers().Remove(Number);
        this->~TBuffer();
        ::operator delete(this);
    }
}

namespace {

/// Offsets and sizes are 32-bit; a gibibyte per buffer leaves room for every slice of it.
constexpr qsizetype MaxBufferBytes = qsizetype{1} << 30;
/// Writers take room in chunks of this size, and references in batches of this count: few
/// enough trips to the shared arena, and little room left unused at the end of a writer.
constexpr qsizetype ChunkBytes = qsizetype{16} << 10;
constexpr std::size_t ReferenceBatch = 1024;

[[noreturn]] void FailTooLong()
{
    throw Exception(QStringLiteral("A text of more than 1 GiB cannot be held."));
}

} // namespace

TSharedBytes::TSharedBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (bytes.size() > MaxBufferBytes)
        FailTooLong();
    TBuffer* const buffer = TBuffer::Allocate(static_cast<std::size_t>(bytes.size()));
    std::memcpy(buffer->Bytes(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    FBuffer = buffer->Number;
    FSize = static_cast<std::uint32_t>(bytes.size());
}

TSharedBytes::TSharedBytes(TBuffer* buffer, std::uint32_t offset, std::uint32_t size) noexcept
    : FBuffer(buffer->Number), FOffset(offset), FSize(size)
{
    buffer->AddReference();
}

TSharedBytes::TSharedBytes(TBuffer* buffer, std::uint32_t offset, std::uint32_t size, TAdopt) noexcept
    : FBuffer(buffer->Number), FOffset(offset), FSize(size)
{
}

TSharedBytes::TSharedBytes(const TSharedBytes& other) noexcept
    : FBuffer(other.FBuffer), FOffset(other.FOffset), FSize(other.FSize)
{
    if (FBuffer)
        Buffer()->AddReference();
}

TSharedBytes::TSharedBytes(TSharedBytes&& other) noexcept
    : FBuffer(std::exchange(other.FBuffer, 0))
    , FOffset(std::exchange(other.FOffset, 0))
    , FSize(std::exchange(other.FSize, 0))
{
}

TSharedBytes& TSharedBytes::operator=(const TSharedBytes& other) noexcept
{
    if (this != &other)
        *this = TSharedBytes(other);
    return *this;
}

TSharedBytes& TSharedBytes::operator=(TSharedBytes&& other) noexcept
{
    if (this != &other) {
        Drop();
        FBuffer = std::exchange(other.FBuffer, 0);
        FOffset = std::exchange(other.FOffset, 0);
        FSize = std::exchange(other.FSize, 0);
    }
    return *this;
}

TSharedBytes::~TSharedBytes()
{
    Drop();
}

TSharedBytes::TBuffer* TSharedBytes::Buffer() const noexcept
{
    return TBuffer::At(FBuffer);
}

void TSharedBytes::Drop() noexcept
{
    if (FBuffer) {
        Buffer()->Release();
        FBuffer = 0;
    }
}

QByteArrayView TSharedBytes::View() const noexcept
{
    if (!FBuffer)
        return {};
    return {Buffer()->Bytes() + FOffset, static_cast<qsizetype>(FSize)};
}

TSharedBytes TSharedBytes::Sliced(qsizetype from, qsizetype size) const
{
    Q_ASSERT(from >= 0 && size >= 0 && from + size <= FSize);
    if (size == 0)
        return {};
    return {Buffer(), FOffset + static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(size)};
}

TStringArena::TStringArena(qsizetype bufferBytes) : FBufferBytes(std::clamp(bufferBytes, ChunkBytes, MaxBufferBytes)) {}

TStringArena::~TStringArena()
{
    if (FBuffer)
        FBuffer->Release();
}

TStringArena::TRoom TStringArena::Take(qsizetype bytes)
{
    const std::lock_guard lock(FMutex);
    if (!FBuffer || FUsed + bytes > FBufferSize) {
        const qsizetype size = std::max(FBufferBytes, bytes);
        auto* const buffer = TSharedBytes::TBuffer::Allocate(static_cast<std::size_t>(size));
        PreferLargePages(buffer->Bytes(), static_cast<std::size_t>(size));
        if (FBuffer)
            FBuffer->Release();
        FBuffer = buffer;
        FBufferSize = size;
        FUsed = 0;
    }
    const TRoom room{FBuffer, FUsed, std::min(FBufferSize, FUsed + std::max(bytes, ChunkBytes))};
    FBuffer->AddReference();
    FUsed = room.End;
    return room;
}

TStringArena::TWriter::~TWriter()
{
    if (FBuffer)
        FBuffer->Release(FReferences);
}

TSharedBytes TStringArena::TWriter::Copy(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    if (utf8.size() > MaxBufferBytes)
        FailTooLong();
    if (FEnd - FNext < utf8.size()) {
        const TRoom room = FArena.Take(utf8.size());
        if (FBuffer)
            FBuffer->Release(FReferences);
        FBuffer = room.Buffer;
        FNext = room.Begin;
        FEnd = room.End;
        FReferences = 1;
    }
    // One reference stays with the writer and keeps the buffer alive; the others go to texts.
    if (FReferences == 1) {
        FBuffer->AddReference(ReferenceBatch);
        FReferences += ReferenceBatch;
    }
    char* const start = FBuffer->Bytes() + FNext;
    std::memcpy(start, utf8.data(), static_cast<std::size_t>(utf8.size()));
    qsizetype length = utf8.size();
    if (std::memchr(utf8.data(), '\n', static_cast<std::size_t>(utf8.size())))
        length = FoldLineBreaks(start, length);
    const auto offset = static_cast<std::uint32_t>(FNext);
    FNext += length;
    --FReferences;
    return {FBuffer, offset, static_cast<std::uint32_t>(length), TSharedBytes::TAdopt{}};
}

} // namespace Platform
