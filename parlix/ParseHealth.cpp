#include "ParseHealth.h"

#include "ChatModel.h"

#include <QLocale>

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
        OutOfOrder += previous != 0 && message.Date < previous;
        previous = message.Date;
    }
    // Notices count against the limit like messages do.
    const auto exported = static_cast<std::int64_t>(messages.size());
    ExportCap = 0;
    for (const std::int64_t cap : {ExportCapWithoutMedia, ExportCapWithMedia})
        if (exported == cap || exported + NoticesSkipped == cap)
            ExportCap = cap;
}

QStringList TParseHealth::Warnings(const TChatFormat& format, std::int64_t messageCount) const
{
    const QLocale locale = QLocale::c();
    const auto count = [&](std::int64_t value) { return locale.toString(static_cast<qlonglong>(value)); };
    QStringList warnings;
    if (messageCount > 0 && !format.OrderProven)
        warnings << QStringLiteral("The date order (%1) is a guess: no date in the chat shows whether the day or the month comes first.")
                        .arg(format.Describe());
    if (UnreadableDates > 0)
        warnings << QStringLiteral("%1 messages have a date that could not be read; they count without a date.")
                        .arg(count(UnreadableDates));
    if (LinesNotUnderstood > 0)
        warnings << QStringLiteral("%1 lines could not be understood and were left out.").arg(count(LinesNotUnderstood));
    if (OutOfOrder > 0)
        warnings << QStringLiteral("%1 messages are dated earlier than the message before them.").arg(count(OutOfOrder));
    if (ExportCap > 0)
        warnings << QStringLiteral("The chat holds %1 messages, the most the messenger exports %2: the export was probably cut short.")
                        .arg(count(ExportCap), ExportCap == ExportCapWithMedia ? QStringLiteral("with media")
                                                                              : QStringLiteral("without media"));
    return warnings;
}

} // namespace Parlix
