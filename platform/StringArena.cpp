#include "StringArena.h"

#include "Exception.h"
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

    void AddReference() noexcept { References.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept
    {
        if (References.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~TBuffer();
            ::operator delete(this);
        }
    }
};

namespace {

/// Offsets and sizes are 32-bit; a gibibyte per buffer leaves room for every slice of it.
constexpr qsizetype MaxBufferBytes = qsizetype{1} << 30;

} // namespace

TSharedBytes::TSharedBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (bytes.size() > MaxBufferBytes)
        throw Exception(QStringLiteral("A text of more than 1 GiB cannot be held."));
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

TStringArena::TStringArena(qsizetype capacity) : FCapacity(capacity) {}

TStringArena::~TStringArena()
{
    if (FBuffer)
        FBuffer->Release();
}

TSharedBytes TStringArena::Copy(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    if (utf8.size() > FCapacity)
        throw Exception(QStringLiteral("The text buffer is too small."));
    if (utf8.size() > MaxBufferBytes)
        throw Exception(QStringLiteral("A text of more than 1 GiB cannot be held."));
    if (!FBuffer || FUsed + utf8.size() > FBufferSize) {
        // Buffers are made as large as the texts still to come may need, up to the limit.
        auto* const buffer = TSharedBytes::TBuffer::Allocate(static_cast<std::size_t>(std::min(FCapacity, MaxBufferBytes)));
        if (FBuffer)
            FBuffer->Release();
        FBuffer = buffer;
        FBufferSize = std::min(FCapacity, MaxBufferBytes);
        FUsed = 0;
    }
    char* const start = FBuffer->Bytes() + FUsed;
    std::memcpy(start, utf8.data(), static_cast<std::size_t>(utf8.size()));
    qsizetype length = utf8.size();
    if (std::memchr(utf8.data(), '\n', static_cast<std::size_t>(utf8.size())))
        length = FoldLineBreaks(start, length);
    const auto offset = static_cast<std::uint32_t>(FUsed);
    FUsed += length;
    FCapacity -= length;
    return {FBuffer, offset, static_cast<std::uint32_t>(length)};
}

} // namespace Platform
