#pragma once

#include <QString>
#include <QStringDecoder>

namespace Platform {

/// Decodes many short UTF-8 texts into one shared buffer. Every text handed out is an ordinary
/// QString that shares (and keeps alive) the buffer instead of owning an allocation of its
/// own, so a million messages cost one allocation; writing to such a string copies it first,
/// as with any shared QString. Each text is followed by a terminating zero in the buffer.
class TStringArena {
public:
    /// capacity: UTF-16 code units for all texts and their terminators together. UTF-8 never
    /// takes fewer bytes than UTF-16 takes code units, so the source's byte count plus one per
    /// text is always enough. Pages of the buffer that are never written cost no memory.
    explicit TStringArena(qsizetype capacity);

    /// Decodes valid UTF-8 into the buffer; line breaks (LF, CR LF, CR) become one CR each.
    QString Decode(QByteArrayView utf8);

private:
    QString FBuffer;
    QStringDecoder FDecoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    qsizetype FUsed = 0;
};

} // namespace Platform
