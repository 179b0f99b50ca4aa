#pragma once

#include "ChatFormat.h"

#include <QLocale>
#include <QStringList>

#include <cstdint>
#include <span>

namespace Parlix {

struct TMessage;

/// How well a chat text was understood: what the reader left out or could not place.
struct TParseHealth {
    /// Lines that begin a message or a notice.
    std::int64_t HeaderLines = 0;
    /// Kept messages whose header date could not be read (their date is 0).
    std::int64_t UnreadableDates = 0;
    /// Non-empty lines that belong to no message (text before the first header).
    std::int64_t LinesNotUnderstood = 0;
    /// Messages dated earlier than the dated message before them.
    std::int64_t OutOfOrder = 0;
    /// Notices of the messenger, which are not messages.
    std::int64_t NoticesSkipped = 0;
    /// The messenger's export limit the chat sits at, 0 when it sits at none.
    std::int64_t ExportCap = 0;

    /// Fills the counts that follow from the kept messages.
    void CountMessages(std::span<const TMessage> messages);

    /// One sentence per doubtful finding, its counts written as the dashboard writes them;
    /// empty when the chat was read without doubt.
    QStringList Warnings(const TChatFormat& format, std::int64_t messageCount, const QLocale& locale = QLocale::system()) const;
};

/// The messenger exports at most this many messages without media, and with media.
constexpr std::int64_t ExportCapWithoutMedia = 40'000;
constexpr std::int64_t ExportCapWithMedia = 10'000;

} // namespace Parlix
