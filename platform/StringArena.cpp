#include "StringArena.h"

#include "Exception.h"
#include "Text.h"

#include <cstring>

namespace Platform {

TStringArena::TStringArena(qsizetype capacity) : FBuffer(capacity, Qt::Uninitialized) {}

QString TStringArena::Decode(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    if (FUsed + utf8.size() + 1 > FBuffer.size())
        throw Exception(QStringLiteral("The text buffer is too small."));
    char16_t* const start = reinterpret_cast<char16_t*>(FBuffer.data_ptr().data()) + FUsed;
    qsizetype length = reinterpret_cast<char16_t*>(FDecoder.appendToBuffer(reinterpret_cast<QChar*>(start), utf8)) - start;
    if (std::memchr(utf8.data(), '\n', static_cast<std::size_t>(utf8.size())))
        length = FoldLineBreaks(start, length);
    start[length] = u'\0';
    FUsed += length + 1;

    // A string that shares the buffer: it holds a reference to it and points into it.
    QString::DataPointer piece = FBuffer.data_ptr();
    piece.ptr = start;
    piece.size = length;
    return QString(std::move(piece));
}

} // namespace Platform
