// Fuzz target for the chat text reader: the date-time readers, the header tests, the message
// parsers, the format inference and the byte-level loader, which must agree with the
// line-by-line reading.

#include "ChatFormat.h"
#include "ChatParser.h"
#include "Exception.h"
#include "LineByLineParser.h"
#include "Statistics.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

namespace {

/// A format of every line style and date order, with the separator taken from the input.
Parlix::TChatFormat FormatFor(const QString& text)
{
    Parlix::TChatFormat format;
    format.Original = false;
    const char16_t first = text.isEmpty() ? 0 : text.front().unicode();
    format.Style = first % 2 ? Parlix::TLineStyle::Bracket : Parlix::TLineStyle::Dash;
    format.Order = static_cast<Parlix::TDateOrder>(first % 3);
    format.DateSeparator = u"/.-"[first % 3];
    return format;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    Parlix::ParseChatDateTime(text, 2025);
    Parlix::IsMessageHeader(text);
    Parlix::ParseMessage(text, QStringLiteral("Ann"));
    const Parlix::TChatFormat format = FormatFor(text);
    Parlix::ReadFormatDateTime(text, format, 2025);
    Parlix::IsMessageHeader(text, format);
    Parlix::ParseMessage(text, QStringLiteral("\u200EAnn"), format, 2025);
    if (bytes.isValidUtf8())
        Parlix::InferChatFormat(bytes, 2025);

    Parlix::TParsedChat chat;
    try {
        chat = Parlix::ReadChatText(bytes, QStringLiteral("Ann"), Platform::CurrentYear());
    } catch (const Platform::Exception&) {
        if (bytes.isValidUtf8())
            std::abort(); // only invalid text may be refused
        return 0;
    }
    if (!Parlix::SameMessages(chat.Messages, Parlix::ParseLineByLine(text, QStringLiteral("Ann"))))
        std::abort();
    chat.Health.Warnings(chat.Format, static_cast<std::int64_t>(chat.Messages.size()));

    Parlix::TChatState state;
    state.ChatMessages = std::move(chat.Messages);
    state.Conversations = Parlix::CutConversations(state.ChatMessages);
    Parlix::AnalizeDatabase(state);
    return 0;
}
