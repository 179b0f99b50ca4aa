#include "StringArena.h"

#include "Exception.h"
#include "Memory.h"
#include "Text.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace Platform {

/// The reference count, followed by the bytes.
struct TSharedBytes::TBuffer {
    std::atomic<std::size_t> References{1};

    char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }

    static TBuffer* Allocate(std::size_t bytes) { return new (::operator new(sizeof(TBuffer) + bytes)) TBuffer; }

    void AddReference(std::size_t count = 1) noexcept { References.fetch_add(count, std::memory_order_relaxed); }
    void Release(std::size_t count = 1) noexcept
    {
        if (count > 0 && References.fetch_sub(count, std::memory_order_acq_rel) == count) {
            this->~TBuffer();
            ::operator delete(this);
        }
    }
};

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
    FBuffer = TBuffer::Allocate(static_cast<std::size_t>(bytes.size()));
    std::memcpy(FBuffer->Bytes(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    FSize = static_cast<std::uint32_t>(bytes.size());
}

TSharedBytes::TSharedBytes(TBuffer* buffer, std::uint32_t offset, std::uint32_t size) noexcept
    : FBuffer(buffer), FOffset(offset), FSize(size)
{
    FBuffer->AddReference();
}

TSharedBytes::TSharedBytes(const TSharedBytes& other) noexcept
    : FBuffer(other.FBuffer), FOffset(other.FOffset), FSize(other.FSize)
{
    if (FBuffer)
        FBuffer->AddReference();
}

TSharedBytes::TSharedBytes(TSharedBytes&& other) noexcept
    : FBuffer(std::exchange(other.FBuffer, nullptr))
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
        FBuffer = std::exchange(other.FBuffer, nullptr);
        FOffset = std::exchange(other.FOffset, 0);
        FSize = std::exchange(other.FSize, 0);
    }
    return *this;
}

TSharedBytes::~TSharedBytes()
{
    Drop();
}

void TSharedBytes::Drop() noexcept
{
    if (FBuffer)
        std::exchange(FBuffer, nullptr)->Release();
}

QByteArrayView TSharedBytes::View() const noexcept
{
    if (!FBuffer)
        return {};
    return {FBuffer->Bytes() + FOffset, static_cast<qsizetype>(FSize)};
}

TSharedBytes TSharedBytes::Sliced(qsizetype from, qsizetype size) const
{
    Q_ASSERT(from >= 0 && size >= 0 && from + size <= FSize);
    if (size == 0)
        return {};
    return {FBuffer, FOffset + static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(size)};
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
