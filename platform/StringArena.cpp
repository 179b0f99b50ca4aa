#include "StringArena.h"

#include "Exception.h"
#include "Text.h"

#include <cstring>

namespace Platform {

TStringArena::TStringArena(qsizetype capacity) : FBuffer(capacity, Qt::Uninitialized) {}

QByteArray TStringArena::Copy(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    if (FUsed + utf8.size() + 1 > FBuffer.size())
        throw Exception(QStringLiteral("The text buffer is too small."));
    char* const start = FBuffer.data_ptr().data() + FUsed;
    std::memcpy(start, utf8.data(), static_cast<std::size_t>(utf8.size()));
    qsizetype length = utf8.size();
    if (std::memchr(utf8.data(), '\n', static_cast<std::size_t>(utf8.size())))
        length = FoldLineBreaks(start, length);
    start[length] = '\0';
    FUsed += length + 1;

    // A text that shares the buffer: it holds a reference to it and points into it.
    QByteArray::DataPointer piece = FBuffer.data_ptr();
    piece.ptr = start;
    piece.size = length;
    return QByteArray(std::move(piece));
}

} // namespace Platform
