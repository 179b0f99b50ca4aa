#pragma once

#include "ChatParser.h"
#include "Text.h"

#include <vector>

namespace Parlix {

/// The chat text read line by line with the text API (header test, gathering, message parser),
/// as the reference the byte-level loader must agree with (dates use the current year).
inline std::vector<TMessage> ParseLineByLine(const QString& text, const QString& partner)
{
    std::vector<TMessage> messages;
    QString pending;
    const auto flush = [&] {
        if (const auto message = ParseMessage(pending, partner); message && message->Sender != TSender::Unknown)
            messages.push_back(*message);
    };
    for (const QStringView line : Platform::SplitLines(QStringView(text))) {
        if (IsMessageHeader(line) && !pending.isEmpty()) {
            flush();
            pending = line.toString();
        } else {
            if (!pending.isEmpty())
                pending += u'\r';
            pending += line;
        }
    }
    if (!pending.isEmpty())
        flush();
    return messages;
}

/// True when two message lists hold the same messages.
inline bool SameMessages(const std::vector<TMessage>& a, const std::vector<TMessage>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Text != b[i].Text || a[i].SenderName != b[i].SenderName || a[i].Sender != b[i].Sender
            || a[i].Date != b[i].Date || a[i].Attachment != b[i].Attachment || a[i].AttachmentName != b[i].AttachmentName)
            return false;
    return true;
}

} // namespace Parlix
