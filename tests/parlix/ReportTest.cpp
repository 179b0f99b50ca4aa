/*
 * Loads small chats the way the report does, from a plain text or a zip archive, and checks the
 * resulting state and its JSON and text forms. Each test writes its input into its own sandbox
 * folder and passes the path to LoadChatForReport, which fills a chat state or throws; JsonReport
 * and TextReport then turn that state into output. The temporary folder is redirected for the
 * length of each test, so files left behind by a load can be detected.
 */
#include "Report.h"

#include "../ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>


#include <cstdlib>
#include <map>

namespace Parlix {
namespace {

// Four header lines, the first a notice without a sender, leave three messages: two from Ann, the
// second continued by "look", and one from Bob. With Ann as partner, Bob is "me", so message
// counts read {1, 2}. The day 31 settles the date order, and both clock styles occur.
const QByteArray ChatText = "31/12/2023, 22:15 - Messages and calls are end-to-end encrypted.\n"
                            "31/12/2023, 22:15 - Ann: hello haha\n"
                            "31/12/2023, 22:16 - Bob: hi you? :)\n"
                            "1/1/24, 9:05 PM - Ann: IMG-1.jpg (file attached)\nlook\n";

/// A sandbox temporary folder (TMPDIR) and a place for archives.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSandbox.isValid());
        FPreviousTmp = qgetenv("TMPDIR");
        // The temporary folder is a subfolder, so the archives and texts the tests put beside it
        // do not count as leftovers.
        QDir(FSandbox.path()).mkdir(QStringLiteral("tmp"));
        qputenv("TMPDIR", QFile::encodeName(TempPath()));
    }
    // The environment belongs to the whole process, so the redirection must not reach later tests.
    void TearDown() override { qputenv("TMPDIR", FPreviousTmp); }

    QString TempPath() const { return FSandbox.filePath(QStringLiteral("tmp")); }

    QString MakeZip(const QString& name, const std::map<std::string, QByteArray>& entries) const
    {
        const QString path = FSandbox.filePath(name);
        WriteZip(path, entries);
        return path;
    }

    // Each entry carries a stated size next to its content, so the two can be made to disagree.
    QString MakeStatingZip(const QString& name, const std::vector<TStatedEntry>& entries) const
    {
        const QString path = FSandbox.filePath(name);
        WriteZipStating(path, entries);
        return path;
    }

    // The file is closed when the function returns, so its content is written out before the
    // caller opens the path.
    QString WriteText(const QString& name, const QByteArray& content) const
    {
        const QString path = FSandbox.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Hidden entries and subfolders count as leftovers as well; only "." and ".." are ignored.
    bool TempIsEmpty() const { return QDir(TempPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private:
    QTemporaryDir FSandbox;
    QByteArray FPreviousTmp;
};

TEST_F(ReportTest, ArchiveGivesThePartnerAndLeavesNoTemporaryFiles)
{
    const QString archive = MakeZip(QStringLiteral("WhatsApp Chat with Ann.zip"),
                                    {{"WhatsApp Chat with Ann.txt", ChatText}, {"IMG-1.jpg", "jpeg"}});
    TChatState fromArchive;
    // No partner is given, so the name has to come from the archive's file name.
    LoadChatForReport(fromArchive, archive, std::nullopt);
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_EQ(fromArchive.ChatPartner, QStringLiteral("Ann"));
    EXPECT_EQ(fromArchive.ChatMessages.size(), 3U);
    EXPECT_EQ(fromArchive.StatMessages, (TInt64Pair{1, 2}));

    TChatState fromText;
    LoadChatForReport(fromText, WriteText(QStringLiteral("chat.txt"), ChatText), QStringLiteral("Ann"));
    // The same text loaded directly with the partner named must give an identical report, so
    // nothing in the JSON may depend on where the chat came from.
    EXPECT_EQ(JsonReport(fromText), JsonReport(fromArchive));
}

TEST_F(ReportTest, ArchiveRules)
{
    // The name-derived text file is missing: the first top-level .txt is used.
    TChatState state;
    // The partner is given as "ann" while the text says "Ann"; the counts still split 1 to 2, so
    // case does not matter in this match.
    LoadChatForReport(state, MakeZip(QStringLiteral("chat.zip"), {{"WhatsApp Chat with Ann.txt", ChatText}}), QStringLiteral("ann"));
    EXPECT_EQ(state.StatMessages, (TInt64Pair{1, 2}));

    // A text inside a folder of the archive is not accepted as the chat.
    EXPECT_THROW(LoadChatForReport(state, MakeZip(QStringLiteral("chat.zip"), {{"x/chat.txt", ChatText}}), QStringLiteral("Ann")),
                 Platform::Exception);
    // With neither a given partner nor a usable file name, the error has its own type, so a caller
    // can tell it from an unreadable chat.
    EXPECT_THROW(LoadChatForReport(state, MakeZip(QStringLiteral("chat.zip"), {{"chat.txt", ChatText}}), std::nullopt),
                 TPartnerUnknown);
    // Unlike the partner match, the file name pattern is case-sensitive: a lower-case "whatsapp
    // chat" yields no name.
    EXPECT_THROW(LoadChatForReport(state, MakeZip(QStringLiteral("whatsapp chat with Ann.zip"), {{"a.txt", ChatText}}), std::nullopt),
                 TPartnerUnknown);
    EXPECT_THROW(LoadChatForReport(state, MakeZip(QStringLiteral("evil.zip"), {{"../escape.txt", ChatText}}), QStringLiteral("Ann")),
                 Platform::Exception);
    // Starts with a zip signature but has no valid archive after it.
    EXPECT_THROW(LoadChatForReport(state, WriteText(QStringLiteral("bad.zip"), "PK\x03\x04 broken"), QStringLiteral("Ann")),
                 Platform::Exception);
    // The byte FF never occurs in UTF-8, so the text is refused rather than read with a
    // replacement character.
    EXPECT_THROW(LoadChatForReport(state, WriteText(QStringLiteral("bad.txt"), "1/1/24, 1:00 - Ann: \xFF"), QStringLiteral("Ann")),
                 Platform::Exception);
    EXPECT_THROW(LoadChatForReport(state, QStringLiteral("/nonexistent/chat.zip"), QStringLiteral("Ann")), Platform::Exception);
    // A chat text stating 3 GB, and one holding more than it states.
    EXPECT_THROW(LoadChatForReport(state, MakeStatingZip(QStringLiteral("huge.zip"), {{"chat.txt", ChatText, std::uint64_t{3} << 30}}),
                                   QStringLiteral("Ann")),
                 Platform::Exception);
    EXPECT_THROW(LoadChatForReport(state, MakeStatingZip(QStringLiteral("lying.zip"), {{"chat.txt", ChatText, 10}}), QStringLiteral("Ann")),
                 Platform::Exception);
    // Checked after all the loads, so a leftover from any of the failing ones would show.
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(ReportTest, JsonHoldsEveryStatisticInItsSchema)
{
    TChatState state;
    // The partner is taken from a text file's name just as from an archive's.
    LoadChatForReport(state, WriteText(QStringLiteral("WhatsApp Chat with Ann.txt"), ChatText), std::nullopt);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(JsonReport(state), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(json[u"partner"].toString(), QStringLiteral("Ann"));
    EXPECT_EQ(json[u"message_count"].toInt(), 3);
    EXPECT_EQ(json[u"conversation_count"].toInt(), 2);
    EXPECT_EQ(json[u"first_date"].toDouble(), state.FirstDate);
    EXPECT_EQ(json[u"last_date"].toDouble(), state.LastDate);
    // The JSON number is narrowed back to float and must match exactly, so enough digits have to
    // be written to restore the value.
    EXPECT_EQ(static_cast<float>(json[u"chat_focus"].toDouble()), state.StatChatFocus);
    const QJsonObject stats = json[u"stats"].toObject();
    for (const char* key : {"points", "messages", "words", "unique_words", "characters", "laughs", "apologies", "questions",
                            "encouragement", "smilies", "urls", "attachments", "started", "ended", "top_contributor",
                            "double_messages", "ignored", "first_response", "average_response", "immediate_replies"})
        EXPECT_EQ(stats[QLatin1String(key)].toArray().size(), 2) << key;
    // Pairs are written as [me, partner]: Bob has one message and Ann two, and both laughs counted
    // in the next line come from Ann's "haha".
    EXPECT_EQ(stats[u"messages"].toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(stats[u"laughs"].toArray(), (QJsonArray{0, 2}));
    EXPECT_EQ(json[u"top_words"].toObject()[u"me"].toArray(), (QJsonArray{u"hi"_qs, u"you"_qs}));
    const QJsonArray heatMap = json[u"heat_map"].toArray();
    ASSERT_EQ(heatMap.size(), 7);
    for (const auto& row : heatMap)
        EXPECT_EQ(row.toArray().size(), 5);
    // 31 December 2023 is a Sunday, at index 6 in a week that starts on Monday. The messages at
    // 22:15 and 22:16 give 2 / 500 = 0.004; the notice at 22:15 is not counted.
    EXPECT_EQ(static_cast<float>(heatMap[6].toArray()[4].toDouble()), 2.0F / 500); // Sunday, late night
    const QJsonArray growth = json[u"growth"].toArray();
    ASSERT_EQ(growth.size(), 150);
    EXPECT_EQ(growth[0].toArray().size(), 4);
    // The fourth value of a growth point is its date, and the curve ends exactly at the last
    // message.
    EXPECT_EQ(growth[149].toArray()[3].toDouble(), state.LastDate);
}

TEST_F(ReportTest, FormatAndHealthAreReported)
{
    TChatState original;
    LoadChatForReport(original, WriteText(QStringLiteral("a.txt"), ChatText), QStringLiteral("Ann"));
    const QJsonObject json = QJsonDocument::fromJson(JsonReport(original)).object();
    const QJsonObject format = json[u"format"].toObject();
    EXPECT_TRUE(format[u"original"].toBool());
    EXPECT_TRUE(format[u"order_proven"].toBool());
    EXPECT_EQ(format[u"date_order"].toString(), QStringLiteral("day-month-year"));
    const QJsonObject health = json[u"health"].toObject();
    // Header lines include the notice: 4 headers less 1 skipped notice are the 3 messages.
    EXPECT_EQ(health[u"header_lines"].toInt(), 4);
    EXPECT_EQ(health[u"notices_skipped"].toInt(), 1);
    EXPECT_EQ(health[u"unreadable_dates"].toInt(), 0);
    EXPECT_TRUE(health[u"warnings"].toArray().isEmpty());
    EXPECT_TRUE(TextReport(original).contains(QStringLiteral("Format                  dash lines, day/month/year (date order proven)\n")));

    TChatState doubtful;
    // Neither 1 nor 2 rules out a day or a month, so the order stays unproven, and the second
    // message is a minute earlier than the first. Both conditions are provoked by just two lines.
    LoadChatForReport(doubtful, WriteText(QStringLiteral("b.txt"), "[1/2/24, 9:05:00 PM] Ann: hi\n[1/2/24, 9:04:00 PM] Bob: yo\n"),
                      QStringLiteral("Ann"));
    const QJsonObject doubts = QJsonDocument::fromJson(JsonReport(doubtful)).object();
    EXPECT_EQ(doubts[u"format"].toObject()[u"style"].toString(), QStringLiteral("bracket"));
    EXPECT_EQ(doubts[u"format"].toObject()[u"clock"].toString(), QStringLiteral("12-hour"));
    EXPECT_FALSE(doubts[u"format"].toObject()[u"order_proven"].toBool());
    EXPECT_EQ(doubts[u"health"].toObject()[u"out_of_order"].toInt(), 1);
    EXPECT_EQ(doubts[u"health"].toObject()[u"warnings"].toArray().size(), 2);
    const QString text = TextReport(doubtful);
    EXPECT_TRUE(text.contains(QStringLiteral("(date order guessed)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Warning: 1 message is dated earlier than the message before it.")));
}

TEST_F(ReportTest, JsonEscapesNamesAndTextReportShowsTheDashboardFormats)
{
    TChatState state;
    // This partner writes no message in the chat, yet loading succeeds. Reading the name back
    // through a JSON parser shows that quotes, the backslash and the tab were escaped correctly.
    LoadChatForReport(state, WriteText(QStringLiteral("c.txt"), ChatText), QStringLiteral("A \"quoted\"\\ \t name"));
    const QJsonObject json = QJsonDocument::fromJson(JsonReport(state)).object();
    EXPECT_EQ(json[u"partner"].toString(), QStringLiteral("A \"quoted\"\\ \t name"));

    TChatState ann;
    LoadChatForReport(ann, WriteText(QStringLiteral("d.txt"), ChatText), QStringLiteral("Ann"));
    // The locale is fixed so that month names and number formats do not depend on the machine
    // running the test.
    const QString text = TextReport(ann, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Your chat with Ann\nFrom 31 Dec 2023 - 1 Jan 2024\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("First response time")));
    EXPECT_TRUE(text.contains(QStringLiteral("00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("pts")));
}

} // namespace
} // namespace Parlix
