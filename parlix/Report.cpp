/*
 * Loads a chat for reporting and writes its analysed results as aligned plain text or as one JSON
 * object. LoadChatForReport settles the partner's name and the text file, then hands both to
 * LoadChatFile together with the state. TextReport and JsonReport read that state without changing
 * it, so they must run after loading. The text goes through TTextTable with figures formatted for
 * a locale; the JSON goes through TJsonWriter, which keeps numbers raw and places the commas,
 * while its callers have to pair the brackets.
 */
#include "Report.h"

#include "ChatArchive.h"
#include "ChatParser.h"
#include "ValueFormats.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>
#include <functional>

namespace Parlix {

namespace {

// ---------------------------------------------------------------------------------------------
// Text report

constexpr qsizetype CaptionWidth = 24;
// Two value columns after the caption make a row 52 characters wide (24 + 14 + 14). Justifying
// pads but does not cut, so a longer caption or word pushes the rest of its row to the right.
constexpr qsizetype ValueWidth = 14;

// Indexed like the rows of WeekHeatMap, so the order must stay that of Platform::DayOfWeekIndex,
// with which the analysis fills them.
const char* const DayNames[HeatMapDays] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// The order is that of TimeSlotOfHour: hours 4 to 7 are slot 0, 8 to 10 slot 1, 11 to 16 slot 2,
// 17 to 21 slot 3, and 22 to 3 slot 4.
const char* const SlotNames[HeatMapSlots] = {"early", "morning", "afternoon", "evening", "late"};
constexpr qsizetype DayWidth = 12;
constexpr qsizetype SlotWidth = 11;

class TTextTable {
public:
    void Heading(const QString& title)
    {
        FText += u'\n' + title + u'\n';
    }
    void Row(const QString& caption, const QString& me, const QString& them)
    {
        FText += caption.leftJustified(CaptionWidth) + me.rightJustified(ValueWidth) + them.rightJustified(ValueWidth)
            + u'\n';
    }
    void Line(const QString& text) { FText += text + u'\n'; }
    QString Text() const { return FText; }

private:
    QString FText;
};

/// A row of counts: its caption and the statistic it shows.
struct TCountRow {
    const char* Caption;
    TInt64Pair TChatStatistics::*Pair;
};

// A side with fewer than three distinct words gets an empty cell, which keeps the row and its
// columns in place.
QString WordAt(const std::vector<QString>& words, std::size_t i)
{
    return i < words.size() ? words[i] : QString();
}

// ---------------------------------------------------------------------------------------------
// JSON report

class TJsonWriter {
public:
    void Raw(std::string_view text) { FOut.append(text.data(), static_cast<qsizetype>(text.size())); }
    void Bool(bool value)
    {
        Separate();
        Raw(value ? "true" : "false");
        FNeedComma = true;
    }

    void Key(std::string_view key)
    {
        Separate();
        // Separate has just cleared the flag, so the call inside String adds no second comma.
        // String then sets the flag, and it has to be cleared again below, or a comma would land
        // between the colon and the value.
        String(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        Raw(":");
        FNeedComma = false;
    }
    void Begin(char bracket)
    {
        Separate();
        FOut.append(bracket);
        FNeedComma = false;
    }
    void End(char bracket)
    {
        // No Separate here: a comma is due only before a further item, so [1,2] closes without one
        // after the 2. The closed bracket then counts as an item of the one around it.
        FOut.append(bracket);
        FNeedComma = true;
    }
    void String(const QString& text)
    {
        Separate();
        FOut.append('"');
        // Works on UTF-8 bytes: those of a non-ASCII character are all 0x80 or above, so none is
        // taken for a quote, a backslash or a control character, and they pass through unchanged.
        for (const char c : text.toUtf8()) {
            // Where char is signed, a byte such as 0xC3 is negative and would pass the test for
            // control characters below; the cast prevents that.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                FOut.append('\\').append(c);
            } else if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                FOut.append(escape);
            } else {
                FOut.append(c);
            }
        }
        FOut.append('"');
        FNeedComma = true;
    }
    template <class Number>
    void Value(Number value)
    {
        Separate();
        char buffer[64];
        // Shortest text that reads back to the same value.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating null, so the length comes from result.ptr. It ignores the
        // locale and keeps to the type it is given: the float 0.1F gives 0.1, not the longer
        // digits of its double value.
        FOut.append(buffer, static_cast<qsizetype>(result.ptr - buffer));
        FNeedComma = true;
    }
    template <class Number>
    void Pair(std::string_view key, Number me, Number them)
    {
        Key(key);
        Begin('[');
        Value(me);
        Value(them);
        End(']');
    }
    QByteArray Result() const { return FOut; }

private:
    // Commas are written late, before the next item, because a writer cannot know whether one
    // follows. For {"a":1,"b":2} the flag is set by the 1 and spent on the key b.
    void Separate()
    {
        if (FNeedComma)
            FOut.append(',');
        FNeedComma = false;
    }

    QByteArray FOut;
    bool FNeedComma = false;
};

void WriteWords(TJsonWriter& json, std::string_view key, const std::vector<QString>& words)
{
    json.Key(key);
    json.Begin('[');
    for (const QString& word : words)
        json.String(word);
    json.End(']');
}

// The switch has no default, so a compiler can warn when an order is added without a name here; a
// value outside the enumeration gives an empty string.
QString DateOrderName(TDateOrder order)
{
    switch (order) {
    case TDateOrder::DayMonthYear: return QStringLiteral("day-month-year");
    case TDateOrder::MonthDayYear: return QStringLiteral("month-day-year");
    case TDateOrder::YearMonthDay: return QStringLiteral("year-month-day");
    }
    return {};
}

void WriteFormat(TJsonWriter& json, const TChatFormat& format)
{
    json.Key("format");
    json.Begin('{');
    json.Key("description");
    json.String(format.Describe());
    json.Key("original");
    json.Bool(format.Original);
    json.Key("style");
    json.String(format.Style == TLineStyle::Dash ? QStringLiteral("dash") : QStringLiteral("bracket"));
    json.Key("date_order");
    json.String(DateOrderName(format.Order));
    json.Key("date_separator");
    json.String(QString(QChar(format.DateSeparator)));
    json.Key("clock");
    // Original is asked first, so TwelveHour has no effect on the clock of such a format.
    json.String(format.Original ? QStringLiteral("as written") : format.TwelveHour ? QStringLiteral("12-hour") : QStringLiteral("24-hour"));
    json.Key("order_proven");
    json.Bool(format.OrderProven);
    json.End('}');
}

void WriteHealth(TJsonWriter& json, const TParseHealth& health, const QStringList& warnings)
{
    json.Key("health");
    json.Begin('{');
    const std::pair<std::string_view, std::int64_t> counts[] = {
        {"header_lines", health.HeaderLines},         {"unreadable_dates", health.UnreadableDates},
        {"lines_not_understood", health.LinesNotUnderstood}, {"out_of_order", health.OutOfOrder},
        {"notices_skipped", health.NoticesSkipped},   {"export_cap", health.ExportCap},
    };
    for (const auto& [key, value] : counts) {
        json.Key(key);
        json.Value(value);
    }
    json.Key("warnings");
    json.Begin('[');
    for (const QString& warning : warnings)
        json.String(warning);
    json.End(']');
    json.End('}');
}

} // namespace

void LoadChatForReport(TChatState& state, const QString& path, const std::optional<QString>& partner)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Platform::Exception(QStringLiteral("The file \"%1\" does not exist.").arg(path));
    if (!info.isFile())
        throw Platform::Exception(QStringLiteral("\"%1\" is not a file.").arg(path));
    // A given name is taken as it is, even when empty; the file name is consulted only without
    // one. For an archive that is the archive's name, not that of the text inside.
    const QString partnerName = partner ? *partner : PartnerFromFileName(path);
    if (!partner && partnerName.isEmpty())
        throw TPartnerUnknown(
            QStringLiteral("Cannot tell who the chat is with from the file name \"%1\"; name the partner with --partner NAME.")
                .arg(info.fileName()));
    if (!IsZipArchive(path)) {
        LoadChatFile(state, path, partnerName);
        return;
    }
    TChatArchive archive(path);
    if (!archive.HasChatText())
        throw Platform::Exception(QStringLiteral("The archive \"%1\" holds no chat text (.txt) file at its top level.").arg(path));
    // The folder is deleted when this object goes out of scope, also after an exception, so it
    // must live until LoadChatFile below has returned.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw Platform::Exception(QStringLiteral("Cannot create a temporary folder. %1").arg(folder.errorString()));
    LoadChatFile(state, archive.ExtractChatText(folder.path()), partnerName);
}

QString TextReport(const TChatState& state, const QLocale& locale)
{
    TTextTable table;
    table.Line(QStringLiteral("Your chat with ") + state.ChatPartner);
    // Tested on the messages because the analysis leaves both dates at 0 for a chat without any,
    // which would otherwise be shown as a period.
    table.Line(state.ChatMessages.empty() ? QStringLiteral("No time period specified")
                                          : FormatPeriod(state.FirstDate, state.LastDate, locale));
    table.Line(QStringLiteral("%1 messages in %2 conversations")
                   .arg(FormatCount(static_cast<std::int64_t>(state.ChatMessages.size()), locale),
                        FormatCount(static_cast<std::int64_t>(state.Conversations.size()), locale)));

    const auto counts = [&](const QString& caption, const TInt64Pair& pair) {
        table.Row(caption, FormatCount(pair.Me, locale), FormatCount(pair.Them, locale));
    };
    const auto durations = [&](const QString& caption, const TInt64Pair& pair) {
        // The means come from absolute differences in whole seconds, and a side with no replies
        // has 0, so the cast to unsigned meets no negative value.
        table.Row(caption, FormatDuration(static_cast<std::uint32_t>(pair.Me)),
                  FormatDuration(static_cast<std::uint32_t>(pair.Them)));
    };

    table.Heading(QStringLiteral("BALANCE"));
    table.Row(QString(), QStringLiteral("You"), QStringLiteral("Them"));
    table.Row(QStringLiteral("Points"), FormatPoints(state.StatPoints.Me), FormatPoints(state.StatPoints.Them));
    const std::int64_t messages = state.StatMessages.Total();
    // Zero messages are caught before the division and give both sides 0%. Otherwise the partner
    // gets the remainder, so rounding cannot break the sum: 1 of 3 messages is 33% for Me and 67%
    // for Them.
    const std::int64_t myShare = messages == 0 ? 0 : Platform::Round(static_cast<double>(state.StatMessages.Me) * 100 / static_cast<double>(messages));
    table.Row(QStringLiteral("Share of messages"), FormatPercent(myShare), FormatPercent(messages == 0 ? 0 : 100 - myShare));

    table.Heading(QStringLiteral("DIRECTION OF CONVERSATION"));
    // Needs no case for an empty chat: the analysis stores 0.5 when it finds no references to
    // either side.
    const std::int64_t focus = FocusPercent(state.StatChatFocus);
    table.Row(QStringLiteral("Chat focus"), FormatPercent(focus), FormatPercent(100 - focus));

    const auto countRows = [&](const QString& heading, std::initializer_list<TCountRow> rows) {
        table.Heading(heading);
        for (const TCountRow& row : rows)
            counts(QString::fromLatin1(row.Caption), state.*row.Pair);
    };
    countRows(QStringLiteral("MESSAGE ANALYSIS"), {{"Messages", &TChatStatistics::StatMessages},
                                                   {"Words", &TChatStatistics::StatWords},
                                                   {"Unique Words", &TChatStatistics::StatUniqueWords},
                                                   {"Characters", &TChatStatistics::StatCharacters}});

    table.Heading(QStringLiteral("TOP 3 MOST USED WORD"));
    for (std::size_t i = 0; i < 3; ++i)
        table.Row(QStringLiteral("#%1").arg(i + 1), WordAt(state.TopWordsMe, i), WordAt(state.TopWordsThem, i));

    table.Heading(QStringLiteral("RESPONDING ANALYSIS"));
    // A share from 0 to 1, not a count. It leaves out the first response of each conversation:
    // with 4 later replies of which 3 came in under 90 seconds, it is 0.75.
    table.Row(QStringLiteral("Immediate replies"), FormatPercentage(state.StatImmediateReplies.Me),
              FormatPercentage(state.StatImmediateReplies.Them));
    durations(QStringLiteral("First response time"), state.StatFirstResponse);
    durations(QStringLiteral("Average response time"), state.StatAverageResponse);

    // Ended can total less than Started: a conversation of a single message counts as started and
    // ignored, not as ended. Top contributor counts conversations of 50 messages or more in which
    // one side wrote at least twice as many as the other.
    countRows(QStringLiteral("CONVERSATION ANALYSIS"), {{"Started", &TChatStatistics::StatStarted},
                                                        {"Ended", &TChatStatistics::StatEnded},
                                                        {"Top contributor", &TChatStatistics::StatTopContributor},
                                                        {"Double messages", &TChatStatistics::StatDoubleMessages},
                                                        {"Ignored", &TChatStatistics::StatIgnored}});
    countRows(QStringLiteral("CONTENT ANALYSIS"), {{"Laughs", &TChatStatistics::StatLaughs},
                                                   {"Apologies", &TChatStatistics::StatApologies},
                                                   {"Questions", &TChatStatistics::StatQuestions},
                                                   {"Encouragement", &TChatStatistics::StatEncouragement},
                                                   {"Smilies", &TChatStatistics::StatSmilies},
                                                   {"URLs", &TChatStatistics::StatURLs},
                                                   {"Attachments", &TChatStatistics::StatAttachments}});

    table.Heading(QStringLiteral("MESSAGING TIMES (share of 500 messages)"));
    QString header = QString().leftJustified(DayWidth);
    for (const char* slot : SlotNames)
        header += QString::fromLatin1(slot).rightJustified(SlotWidth);
    table.Line(header);
    for (int day = 0; day < HeatMapDays; ++day) {
        QString line = QString::fromLatin1(DayNames[day]).leftJustified(DayWidth);
        // Cells are already scaled by the analysis: 125 messages in a slot give 0.25, and 500 or
        // more give 1, so busier slots look alike.
        for (const float cell : state.WeekHeatMap[static_cast<std::size_t>(day)])
            line += FormatPercentage(cell).rightJustified(SlotWidth);
        table.Line(line);
    }

    table.Heading(QStringLiteral("PARSE HEALTH"));
    const auto figure = [&](const QString& caption, std::int64_t value) {
        table.Line(caption.leftJustified(CaptionWidth) + FormatCount(value, locale));
    };
    table.Line(QStringLiteral("Format").leftJustified(CaptionWidth) + state.Format.Describe()
               + (state.Format.OrderProven ? QStringLiteral(" (date order proven)") : QStringLiteral(" (date order guessed)")));
    figure(QStringLiteral("Header lines"), state.Health.HeaderLines);
    figure(QStringLiteral("Unreadable dates"), state.Health.UnreadableDates);
    figure(QStringLiteral("Lines not understood"), state.Health.LinesNotUnderstood);
    figure(QStringLiteral("Out of time order"), state.Health.OutOfOrder);
    figure(QStringLiteral("Notices skipped"), state.Health.NoticesSkipped);
    for (const QString& warning : state.Health.Warnings(state.Format, static_cast<std::int64_t>(state.ChatMessages.size()), locale))
        table.Line(QStringLiteral("Warning: ") + warning);
    return table.Text();
}

QByteArray JsonReport(const TChatState& state)
{
    TJsonWriter json;
    json.Begin('{');
    json.Key("partner");
    json.String(state.ChatPartner);
    json.Key("message_count");
    json.Value(static_cast<std::int64_t>(state.ChatMessages.size()));
    json.Key("conversation_count");
    json.Value(static_cast<std::int64_t>(state.Conversations.size()));
    json.Key("first_date");
    json.Value(state.FirstDate);
    json.Key("last_date");
    json.Value(state.LastDate);

    json.Key("stats");
    json.Begin('{');
    const std::pair<std::string_view, const TInt64Pair*> pairs[] = {
        {"points", &state.StatPoints},
        {"messages", &state.StatMessages},
        {"words", &state.StatWords},
        {"unique_words", &state.StatUniqueWords},
        {"characters", &state.StatCharacters},
        {"laughs", &state.StatLaughs},
        {"apologies", &state.StatApologies},
        {"questions", &state.StatQuestions},
        {"encouragement", &state.StatEncouragement},
        {"smilies", &state.StatSmilies},
        {"urls", &state.StatURLs},
        {"attachments", &state.StatAttachments},
        {"started", &state.StatStarted},
        {"ended", &state.StatEnded},
        {"top_contributor", &state.StatTopContributor},
        {"double_messages", &state.StatDoubleMessages},
        {"ignored", &state.StatIgnored},
        {"first_response", &state.StatFirstResponse},
        {"average_response", &state.StatAverageResponse},
    };
    for (const auto& [key, pair] : pairs)
        json.Pair(key, pair->Me, pair->Them);
    // Stands outside the table above because its values are floats, while the table holds pointers
    // to whole-number pairs.
    json.Pair("immediate_replies", state.StatImmediateReplies.Me, state.StatImmediateReplies.Them);
    json.End('}');

    json.Key("chat_focus");
    json.Value(state.StatChatFocus);

    json.Key("top_words");
    json.Begin('{');
    WriteWords(json, "me", state.TopWordsMe);
    WriteWords(json, "them", state.TopWordsThem);
    json.End('}');

    json.Key("heat_map");
    json.Begin('[');
    // One inner array per day, in the order of DayNames, with its cells in the order of SlotNames.
    // The values are the capped shares, so message counts above 500 cannot be recovered.
    for (const auto& day : state.WeekHeatMap) {
        json.Begin('[');
        for (const float cell : day)
            json.Value(cell);
        json.End(']');
    }
    json.End(']');

    WriteFormat(json, state.Format);
    // The same text on every machine.
    WriteHealth(json, state.Health,
                state.Health.Warnings(state.Format, static_cast<std::int64_t>(state.ChatMessages.size()), QLocale::c()));

    json.Key("growth");
    json.Begin('[');
    // Four values by position: points of Me, points of Them, start and end. An empty chat has no
    // intervals and gives []; otherwise each end is the start of the next, and a message dated
    // exactly there does not move on to the later interval.
    for (const TGrowthInterval& bucket : state.GrowthIntervals) {
        json.Begin('[');
        json.Value(bucket.PointsMe);
        json.Value(bucket.PointsThem);
        json.Value(bucket.StartDate);
        json.Value(bucket.EndDate);
        json.End(']');
    }
    json.End(']');
    json.End('}');
    return json.Result() + '\n';
}

} // namespace Parlix
