// Fuzz target for the chat text reader: the date-time reader, the header test, the message
// parser and the byte-level loader, which must agree with the line-by-line reading.

#include "ChatParser.h"
#include "Exception.h"
#include "LineByLineParser.h"
#include "Statistics.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    Parlix::ParseChatDateTime(text, 2025);
    Parlix::IsMessageHeader(text);
    Parlix::ParseMessage(text, QStringLiteral("Ann"));

    std::vector<Parlix::TMessage> messages;
    try {
        messages = Parlix::ParseChatText(bytes, QStringLiteral("Ann"), Platform::CurrentYear());
    } catch (const Platform::Exception&) {
        if (bytes.isValidUtf8())
            std::abort(); // only invalid text may be refused
        return 0;
    }
    if (!Parlix::SameMessages(messages, Parlix::ParseLineByLine(text, QStringLiteral("Ann"))))
        std::abort();

    Parlix::TChatState state;
    state.ChatMessages = std::move(messages);
    state.Conversations = Parlix::CutConversations(state.ChatMessages);
    Parlix::AnalizeDatabase(state);
    return 0;
}
