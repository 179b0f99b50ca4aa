#pragma once

#include "ChatModel.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>
#include <vector>

namespace Parlix {

/// Reads the date-time text of a message header (day first: "31/12/2023, 22:15",
/// "1/2/24, 9:05 PM"). Two-digit years fall in the century window that starts fifty years
/// before currentYear. Text that does not fit, or names an impossible date or time, gives 0.
TDateTime ParseChatDateTime(QStringView text, int currentYear);
TDateTime ParseChatDateTime(QStringView text); ///< with the current year

/// True for a line shaped like a message header: a " - " with no ": " before it and at least
/// two "/" before it.
bool IsMessageHeader(QStringView line);

/// Parses one gathered message (a header line and its continuation lines joined by CR).
/// Fails (no value) when the text has no " - ".
std::optional<TMessage> ParseMessage(QStringView text, const QString& chatPartner);

/// The header test and the message parser under a decided format; the original format gives
/// the two functions above. A notice parses to a message without a sender.
bool IsMessageHeader(QStringView line, const TChatFormat& format);
std::optional<TMessage> ParseMessage(QStringView text, const QString& chatPartner, const TChatFormat& format, int currentYear);

/// A chat text's messages, the format they were read in and how well that went.
struct TParsedChat {
    std::vector<TMessage> Messages;
    TChatFormat Format;
    TParseHealth Health;
};

/// Reads a chat text (UTF-8, no byte-order mark). A text that the original grammar reads with a
/// readable date in every message is read so; any other is read in the format inferred from all
/// of its header lines. Raises when the text is not valid UTF-8.
/// A large text is read in runs of whole messages side by side.
TParsedChat ReadChatText(QByteArrayView utf8, const QString& chatPartner, int currentYear);
/// The same, read in at most `parts` runs; the result is the same for any number of parts.
TParsedChat ReadChatText(QByteArrayView utf8, const QString& chatPartner, int currentYear, std::size_t parts);

/// The messages of ReadChatText: lines gathered under their header, parsed, and messages
/// without a sender dropped.
std::vector<TMessage> ParseChatText(QByteArrayView utf8, const QString& chatPartner, int currentYear);

/// Cuts messages into conversations at pauses of more than two hours.
std::vector<TConversation> CutConversations(std::span<const TMessage> messages);

/// Loads the stored chat of state.DatabaseFolder ("chatwith.dat" and "chatlog.txt") into state,
/// cuts it into conversations and computes its statistics. A missing database folder leaves
/// the chat empty and is no error; a missing or unreadable file raises.
void LoadFromDatabase(TChatState& state);

/// Loads a chat text file directly (no database folder); used by the command-line report.
void LoadChatFile(TChatState& state, const QString& chatFile, const QString& chatPartner);

} // namespace Parlix
