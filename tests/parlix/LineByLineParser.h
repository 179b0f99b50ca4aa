#pragma once

#include "ChatParser.h"
#include "Text.h"

#include <algorithm>
#include <vector>

namespace Parlix {

/// The chat text read line by line with the text API (header test, gathering, message parser)
/// in one format.
inline std::vector<TMessage> ParseLineByLine(const QString& text, const QString& partner, const TChatFormat& format,
                                             int currentYear)
{
    std::vector<TMessage> messages;
    QString pending;
    const auto flush = [&] {
        if (const auto message = ParseMessage(pending, partner, format, currentYear); message && message->Sender != TSender::Unknown)
            messages.push_back(*message);
    };
    for (const QStringView line : Platform::SplitLines(QStringView(text))) {
        if (IsMessageHeader(line, format) && !pending.isEmpty()) {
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

/// The reference the byte-level loader must agree with: the original reading when it dates
/// every message, else the reading in the inferred format (dates use the current year).
inline std::vector<TMessage> ParseLineByLine(const QString& text, const QString& partner)
{
    const int year = Platform::CurrentYear();
    std::vector<TMessage> original = ParseLineByLine(text, partner, TChatFormat{}, year);
    if (!original.empty() && std::ranges::none_of(original, [](const TMessage& message) { return message.Date == 0; }))
        return original;
    const TChatFormat format = InferChatFormat(text.toUtf8(), year);
    return format.Original ? original : ParseLineByLine(text, partner, format, year);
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
