/*
 * Finds signs that a chat was read wrongly or exported incompletely and turns them into sentences
 * for the user. CountMessages walks the kept messages once and sets three of the counts;
 * NoticesSkipped must already be filled in, since the export check adds it. Warnings changes
 * nothing and words whatever the counts hold, so it has to come after CountMessages.
 */
#include "ParseHealth.h"

#include "ChatModel.h"
#include "ValueFormats.h"

namespace Parlix {

void TParseHealth::CountMessages(std::span<const TMessage> messages)
{
    UnreadableDates = OutOfOrder = 0;
    TDateTime previous = 0;
    for (const TMessage& message : messages) {
        if (message.Date == 0) {
            ++UnreadableDates;
            continue;
        }
        // An undated message leaves previous alone, so dates 10, 0, 8 count one message out of
        // order. The comparison is with the last dated message, not the latest date: 10, 5, 7 also
        // counts one.
        OutOfOrder += previous != 0 && message.Date < previous;
        previous = message.Date;
    }
    // Notices count against the limit like messages do.
    const auto exported = static_cast<std::int64_t>(messages.size());
    ExportCap = 0;
    // The match must be exact: 39,990 messages and 10 notices meet 40,000, while 39,999 in total
    // leave ExportCap at 0.
    for (const std::int64_t cap : {ExportCapWithoutMedia, ExportCapWithMedia})
        if (exported == cap || exported + NoticesSkipped == cap)
            ExportCap = cap;
}

QStringList TParseHealth::Warnings(const TChatFormat& format, std::int64_t messageCount, const QLocale& locale) const
{
    // "1 message has", "2 messages have": the count, then the singular or the plural text.
    const auto counted = [&](std::int64_t value, const char* one, const char* many) {
        return FormatCount(value, locale) + u' ' + QString::fromLatin1(value == 1 ? one : many);
    };
    QStringList warnings;
    if (messageCount > 0 && !format.OrderProven)
        warnings << QStringLiteral("The date order (%1) is a guess: no date in the chat shows whether the day or the month comes first.")
                        .arg(format.Describe());
    if (UnreadableDates > 0)
        warnings << counted(UnreadableDates, "message has a date that could not be read; it counts without a date.",
                            "messages have a date that could not be read; they count without a date.");
    if (LinesNotUnderstood > 0)
        warnings << counted(LinesNotUnderstood, "line could not be understood and was left out.",
                            "lines could not be understood and were left out.");
    if (OutOfOrder > 0)
        warnings << counted(OutOfOrder, "message is dated earlier than the message before it.",
                            "messages are dated earlier than the message before them.");
    if (ExportCap > 0)
        warnings << QStringLiteral("The chat holds %1 messages, the most the messenger exports %2: the export was probably cut short.")
                        .arg(FormatCount(ExportCap, locale),
                             ExportCap == ExportCapWithMedia ? QStringLiteral("with media") : QStringLiteral("without media"));
    return warnings;
}

} // namespace Parlix
