#pragma once

#include "ChatGenerator.h"

#include <QByteArray>

#include <vector>

namespace Parlix {

/// A chat text for tests that read or analyse whole chats.
struct TSampleChat {
    const char* Name;
    QByteArray Text;
};

/// Chats of several formats and sizes, down to a single message; the partner is Ann.
inline std::vector<TSampleChat> SampleChats()
{
    const auto generated = [](int messages, Tools::TChatTimeFormat time, bool group, double unreadable, double emoji) {
        Tools::TChatOptions options;
        options.MessageCount = messages;
        options.TimeFormat = time;
        options.Group = group;
        options.UnreadableDateRate = unreadable;
        options.EmojiDensity = emoji;
        return Tools::GenerateChat(options).Text;
    };
    // Bracket lines, read in an inferred format, with notices and continuation lines.
    QByteArray bracket;
    for (int i = 0; i < 400; ++i) {
        const QString body = i % 50 == 0 ? QStringLiteral("\u200EYou changed this group's icon")
            : i % 7 == 0                 ? QStringLiteral("\u200Eimage omitted")
                                         : QStringLiteral("message %1 :) haha").arg(i);
        bracket += QStringLiteral("[1/%1/24, %2:%3:00\u202FPM] %4: %5\n%6")
                       .arg(i / 60 + 1)
                       .arg(i % 12 + 1)
                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 3 ? QStringLiteral("Alex") : QStringLiteral("Ann"), body,
                            i % 5 ? QString() : QStringLiteral("second line\n"))
                       .toUtf8();
    }
    using Tools::TChatTimeFormat;
    return {
        {"one message", generated(1, TChatTimeFormat::Hour24, false, 0, 0.3)},
        {"three messages", generated(3, TChatTimeFormat::Hour12, false, 0, 0.3)},
        {"24 hours, emoji-rich", generated(3000, TChatTimeFormat::Hour24, false, 0, 0.9)},
        {"group, mixed times, some dates month first", generated(3000, TChatTimeFormat::Mixed, true, 0.05, 0.3)},
        {"bracket lines", bracket},
        {"CR LF line breaks", generated(500, TChatTimeFormat::Hour12, false, 0, 0.3).replace("\n", "\r\n")},
    };
}

} // namespace Parlix
