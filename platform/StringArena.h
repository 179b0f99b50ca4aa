#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Platform {

/// Copies many short UTF-8 texts into one shared buffer. Every text handed out is an ordinary
/// QByteArray that shares (and keeps alive) the buffer instead of owning an allocation of its
/// own, so a million messages cost one allocation; writing to such a text copies it first, as
/// with any shared QByteArray. Each text is followed by a terminating zero in the buffer.
class TStringArena {
public:
    /// capacity: bytes for all texts and their terminators together. A copy never takes more
    /// bytes than its source, so the source's byte count plus one per text is always enough.
    /// Pages of the buffer that are never written cost no memory.
    explicit TStringArena(qsizetype capacity);

    /// Copies UTF-8 into the buffer; line breaks (LF, CR LF, CR) become one CR each.
    QByteArray Copy(QByteArrayView utf8);

private:
    QByteArray FBuffer;
    qsizetype FUsed = 0;
};

} // namespace Platform
