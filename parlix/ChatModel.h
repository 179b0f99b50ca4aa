#pragma once

#include "DateTime.h"
#include "ParseHealth.h"
#include "StringArena.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <iosfwd>
#include <cstdint>
#include <span>
#include <vector>

namespace Parlix {

using Platform::TDateTime;

/// Who wrote a message. Every non-empty sender other than the chat partner counts as Me,
/// so in a group chat all other participants are Me.
enum class TSender : std::uint8_t { Unknown, Me, Them };

/// A text of a message, held as UTF-8 with every line break as one CR. Texts read from a chat
/// share the buffer they were copied into, so a million of them cost no allocation each and half
/// the memory of UTF-16; ToString decodes one where a QString is needed.
class TMessageText {
public:
    TMessageText() = default;
    explicit TMessageText(Platform::TSharedBytes utf8) : FUtf8(std::move(utf8)) {}
    TMessageText(QStringView text) : FUtf8(text.toUtf8()) {}
    TMessageText(const QString& text) : FUtf8(text.toUtf8()) {}

    QByteArrayView Utf8() const { return FUtf8.View(); }
    QString ToString() const { return QString::fromUtf8(Utf8()); }
    bool IsEmpty() const { return FUtf8.IsEmpty(); }
    /// The length in UTF-16 code units.
    qsizetype Length() const;
    /// The bytes from `from` to the end, or `size` bytes from `from`, sharing this text's buffer;
    /// both must lie on character boundaries.
    TMessageText Sliced(qsizetype from) const { return Sliced(from, FUtf8.Size() - from); }
    TMessageText Sliced(qsizetype from, qsizetype size) const { return TMessageText(FUtf8.Sliced(from, size)); }

    bool operator==(const TMessageText& other) const { return Utf8() == other.Utf8(); }
    friend void PrintTo(const TMessageText& text, std::ostream* out);

private:
    Platform::TSharedBytes FUtf8;
};

/// The name of a sender as written in the log, in four bytes: a chat has a handful of senders
/// and a million messages. Names are kept once per process in a table that only grows; equal
/// names are equal handles.
class TSenderName {
public:
    TSenderName() = default;
    explicit TSenderName(QStringView name);

    QString ToString() const;
    bool IsEmpty() const { return FId == 0; }

    bool operator==(const TSenderName&) const = default;
    bool operator==(QStringView name) const { return ToString() == name; }
    friend void PrintTo(const TSenderName& name, std::ostream* out);

private:
    std::uint32_t FId = 0; ///< 0 is the empty name
};

/// One chat message. Its texts are shared slices and its sender name a handle, which keeps a
/// message at 40 bytes: a loaded chat holds a million of them.
struct TMessage {
    TMessageText Text;           ///< lines joined by CR; empty for omitted media
    TMessageText AttachmentName; ///< file name of an attached file
    TDateTime Date = 0;          ///< 0 when the header's date could not be read
    TSenderName SenderName;      ///< as written in the log
    TSender Sender = TSender::Unknown;
    bool Attachment = false;
};
static_assert(sizeof(TMessage) <= 40, "a loaded chat holds a million messages: keep them small");

/// A run of messages without a pause of more than two hours. Messages is a view into the
/// chat's message list, which outlives the conversations cut from it.
struct TConversation {
    std::span<const TMessage> Messages;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;

    TMessage FirstMessage() const { return Messages.front(); }
    TMessage LastMessage() const { return Messages.back(); }
    std::int32_t MessageCount() const { return static_cast<std::int32_t>(Messages.size()); }
};

struct TInt64Pair {
    std::int64_t Me = 0;
    std::int64_t Them = 0;

    void Reset() { Me = Them = 0; }
    void Add(TSender sender, std::int64_t amount)
    {
        if (sender == TSender::Me)
            Me += amount;
        else if (sender == TSender::Them)
            Them += amount;
    }
    std::int64_t Total() const { return Me + Them; }
    bool operator==(const TInt64Pair&) const = default;
};

template <class T>
struct TPairType {
    T Me{};
    T Them{};

    void Reset(T value) { Me = Them = value; }
    bool operator==(const TPairType&) const = default;
};

struct TGrowthInterval {
    std::int64_t PointsMe = 0;
    std::int64_t PointsThem = 0;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;

    std::int64_t TotalPoints() const { return PointsMe + PointsThem; }
};

constexpr int HeatMapDays = 7;  ///< Monday (0) to Sunday (6)
constexpr int HeatMapSlots = 5; ///< early morning, morning, afternoon, evening, late night
using THeatMap = std::array<std::array<float, HeatMapSlots>, HeatMapDays>;

/// Everything the statistics engine computes from one chat.
struct TChatStatistics {
    TInt64Pair StatPoints, StatMessages, StatWords, StatUniqueWords, StatCharacters;
    TInt64Pair StatLaughs, StatApologies, StatQuestions, StatEncouragement, StatSmilies, StatURLs, StatAttachments;
    TInt64Pair StatStarted, StatEnded, StatTopContributor, StatDoubleMessages, StatIgnored;
    TInt64Pair StatFirstResponse, StatAverageResponse;
    TPairType<float> StatImmediateReplies;
    float StatChatFocus = 0;
    std::vector<QString> TopWordsMe, TopWordsThem;
};

/// The program-wide state of one loaded chat: folders, messages, conversations and results.
struct TChatState : TChatStatistics {
    QString AppDataFolder;  ///< ends with a separator
    QString TempFolder;     ///< AppDataFolder + "Temp/"
    QString DatabaseFolder; ///< AppDataFolder + "Database/"

    std::vector<TMessage> ChatMessages;
    std::vector<TConversation> Conversations;
    QString ChatPartner;
    bool ChatLoaded = false;
    /// How the chat text was read, and what it left doubtful.
    TChatFormat Format;
    TParseHealth Health;

    TDateTime FirstDate = 0;
    TDateTime LastDate = 0;
    THeatMap WeekHeatMap{};
    std::vector<TGrowthInterval> GrowthIntervals;

    /// Sets the three folders below the data folder `appDataFolder` (which ends with a separator).
    void SetFolders(const QString& appDataFolder);

    /// Empties the chat: messages, partner, growth buckets and heat map. Conversations go too,
    /// since they are views into the messages.
    void ClearDatabase();
};

} // namespace Parlix
