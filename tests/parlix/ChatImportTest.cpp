/*
 * Runs imports of zipped chat exports inside a throwaway home folder and compares three results:
 * the loaded state, the files left in the data folder and the calls made to the window. The
 * fixture points the state's folders into the sandbox and fills the UI struct with callbacks that
 * record. A test then builds an archive, passes it to OpenChat and checks those records. Failure
 * tests import Ann's chat first, so that they can show it survives. The prompt callback reads the
 * prepared answer during OpenChat, so an answer must be set before that call.
 */
#include "ChatImport.h"

#include "Exception.h"
#include "../LinuxSandbox.h"

#include "../ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <map>
#include <optional>

namespace Parlix {
namespace {

// Ann writes first, so the first message is from Them when the partner is Ann, in any letter case,
// and from Me when another name is given.
const QByteArray AnnChat = "31/12/2023, 22:15 - Ann: hello\n31/12/2023, 22:16 - Bob: hi\n";
const QByteArray CarlChat = "1/1/2024, 10:00 - Carl: morning\n";

// The prompt wording is spelled out here, odd capitals included, so that a change of the shown
// text fails the test.
const QString PromptCaption = QStringLiteral("Chatting with");
const QString PromptText = QStringLiteral("Who is this chat with? Please type their WhatsappName as It appears in the chat");

/// A sandboxed home with the data folder made as the window makes it, and the window's side of
/// the import recorded: prompts asked, warnings shown, dashboard refreshes.
class ChatImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        State.SetFolders(MakeAppDataFolder());
        // The prompt is recorded before the answer is looked at, so a cancelled prompt counts too.
        // The value noted is the one passed in, which is the default the user would see.
        UI.InputQuery = [this](const QString& caption, const QString& prompt, QString& value) {
            Prompts << caption + u'|' + prompt + u'|' + value;
            // An empty optional plays the Cancel button: the callback returns false and leaves the
            // value as it was. An optional that holds a string plays OK, whatever was typed.
            if (!Answer)
                return false;
            value = *Answer;
            return true;
        };
        UI.ShowWarning = [this](const QString& message) { Warnings << message; };
        UI.LoadToUI = [this] { ++Refreshes; };
    }

    // The map hands its entries over sorted by name, not in the order a test lists them, and it
    // cannot hold one name twice.
    QString MakeZip(const QString& name, const std::map<std::string, QByteArray>& entries) const
    {
        const QString path = Sandbox.Path(name);
        WriteZip(path, entries);
        return path;
    }

    QByteArray Stored(const QString& name) const
    {
        // A file that cannot be opened gives a marker text, so a missing file cannot pass for an
        // empty one and is named in the failure output.
        QFile file(State.DatabaseFolder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// What the import left in the data folder: the stored chat alone, no Temp folder.
    QStringList DataFolderFiles() const
    {
        // Folders are listed as entries of their own, so even an empty leftover Temp folder shows
        // up. Hidden entries are included for the same reason.
        QStringList files;
        for (QDirIterator it(State.AppDataFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << QDir(State.AppDataFolder).relativeFilePath(it.next());
        // QDirIterator promises no order. Sorting makes the list comparable with StoredChatOnly,
        // which is written in sorted order.
        files.sort();
        return files;
    }
    const QStringList StoredChatOnly{QStringLiteral("Database"), QStringLiteral("Database/chatlog.txt"),
                                     QStringLiteral("Database/chatwith.dat")};

    /// Imports Ann's chat as the chat stored before each failure case.
    void ImportAnn()
    {
        // An ASSERT needs a function that returns void, and it leaves this helper alone: the
        // calling test runs on after a failure here.
        OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat with Ann.zip"), {{"WhatsApp Chat with Ann.txt", AnnChat}}), UI);
        ASSERT_TRUE(State.ChatLoaded);
        // The records of this first import are wiped so that a test counts what its own import
        // did. Prompts needs no reset, because the partner comes from the archive's name and
        // nothing is asked.
        Warnings.clear();
        Refreshes = 0;
    }

    // Declared first, so the sandbox is built before the state and the callbacks and is destroyed
    // after them.
    TLinuxSandbox Sandbox;
    TChatState State;
    TChatUI UI;
    std::optional<QString> Answer;
    QStringList Prompts;
    QStringList Warnings;
    int Refreshes = 0;
};

TEST_F(ChatImportTest, DataFolderLiesInTheUsersDataFolder)
{
    // The closing slash matters, because file names are appended to these folder strings without a
    // separator.
    const QString expected = Sandbox.Home() + QStringLiteral("/.local/share/Quorvel Software/Parlix/");
    EXPECT_EQ(State.AppDataFolder, expected);
    EXPECT_TRUE(QDir(expected).exists());
    EXPECT_EQ(State.DatabaseFolder, expected + QStringLiteral("Database/"));
}

TEST_F(ChatImportTest, NamedArchiveImportsWithoutPrompt)
{
    OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat with Ann.zip"),
                            {{"WhatsApp Chat with Ann.txt", AnnChat}, {"IMG-1.jpg", "jpeg"}}), UI);
    EXPECT_TRUE(Prompts.isEmpty());
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(Refreshes, 1);
    EXPECT_TRUE(State.ChatLoaded);
    EXPECT_EQ(State.ChatPartner, QStringLiteral("Ann"));
    ASSERT_EQ(State.ChatMessages.size(), 2u);
    EXPECT_EQ(State.ChatMessages[0].Sender, TSender::Them);
    EXPECT_EQ(Stored(QStringLiteral("chatlog.txt")), AnnChat);
    // The partner's name is stored behind a UTF-8 byte order mark. The literal is split because a
    // hex escape takes all hex digits that follow, and the A of Ann would be read as part of \xBF.
    EXPECT_EQ(Stored(QStringLiteral("chatwith.dat")), QByteArray("\xEF\xBB\xBF" "Ann"));
    EXPECT_EQ(DataFolderFiles(), StoredChatOnly) << "the photo was never unpacked, Temp is gone";
}

TEST_F(ChatImportTest, BracketExportCopyImportsWithoutPrompt)
{
    // Three header lines give two messages: the encryption line is dropped although it carries
    // Ann's name. Message 0 is therefore "hallo" and message 1 the omitted image.
    const QByteArray chat = "[31.12.23, 22:15:00] Ann: \xE2\x80\x8EMessages and calls are end-to-end encrypted.\n"
                            "[31.12.23, 22:15:10] Ann: hallo\n[01.01.24, 09:05:00] Alex: \xE2\x80\x8Eimage omitted\n";
    // The copy number " (1)" must not end up in the partner's name, or no sender would match it.
    OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat - Ann (1).zip"), {{"_chat.txt", chat}, {"00000003-PHOTO.jpg", "jpeg"}}),
             UI);
    EXPECT_TRUE(Prompts.isEmpty());
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
    EXPECT_EQ(State.ChatPartner, QStringLiteral("Ann"));
    ASSERT_EQ(State.ChatMessages.size(), 2u);
    EXPECT_EQ(State.ChatMessages[0].Sender, TSender::Them);
    EXPECT_TRUE(State.ChatMessages[1].Attachment);
    EXPECT_EQ(Stored(QStringLiteral("chatlog.txt")), chat);
}

TEST_F(ChatImportTest, DoubtfulChatShowsOneWarningAfterTheImport)
{
    // The 31 in second place proves month-first dates. The second message then lies one day before
    // the first, and the line ahead of the first header belongs to no message, which gives one
    // count of each kind.
    const QByteArray chat = "exported chat\n12/31/23, 10:15 PM - Ann: hi\n12/30/23, 9:05 AM - Alex: ok\n";
    OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat with Ann.zip"), {{"WhatsApp Chat with Ann.txt", chat}}), UI);
    EXPECT_TRUE(State.ChatLoaded);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_EQ(Warnings[0], QStringLiteral("The chat was imported, but parts of it may be read wrongly.\n\n"
                                          "1 line could not be understood and was left out.\n\n"
                                          "1 message is dated earlier than the message before it."));
    // The stored chat loads again without a box.
    Warnings.clear();
    LoadFromDatabaseEx(State, UI);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(State.ChatMessages.size(), 2u);
}

TEST_F(ChatImportTest, TheWarningWritesItsCountsAsTheDashboardDoes)
{
    // Each of the 1,500 lines before the first header counts as not understood. The number has to
    // pass 999 to show the thousands separator, and the two messages are in order, so no second
    // paragraph appears.
    const QByteArray chat = QByteArray("exported chat\n").repeated(1500) + AnnChat;
    OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat with Ann.zip"), {{"WhatsApp Chat with Ann.txt", chat}}), UI);
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("The chat was imported, but parts of it may be read wrongly.\n\n"
                                                   "1,500 lines could not be understood and were left out.")});
}

TEST_F(ChatImportTest, UnnamedArchiveAsksForThePartner)
{
    struct Case {
        const char* answer;
        QString partner;
        TSender firstSender;
    };
    const Case cases[] = {
        {"ann", QStringLiteral("ann"), TSender::Them},
        {"", QString(), TSender::Me}, // an empty name is taken as typed: every sender is Me
    };
    // The cases share one state, so the second import also runs over the chat stored by the first.
    for (const Case& c : cases) {
        Prompts.clear();
        Answer = QString::fromUtf8(c.answer);
        // chat.txt does not exist, so the first text file of the top level is used.
        OpenChat(State, MakeZip(QStringLiteral("chat.zip"), {{"WhatsApp Chat with Ann.txt", AnnChat}}), UI);
        // Nothing follows the last bar, so the box opens without a default. In the second round
        // this also shows that the partner typed before is not offered again.
        EXPECT_EQ(Prompts, QStringList{PromptCaption + u'|' + PromptText + u'|'}) << c.answer;
        EXPECT_TRUE(Warnings.isEmpty()) << c.answer;
        EXPECT_TRUE(State.ChatLoaded) << c.answer;
        // The name is kept as typed and not corrected to the chat's spelling, while senders are
        // matched without regard to case.
        EXPECT_EQ(State.ChatPartner, c.partner) << c.answer;
        ASSERT_FALSE(State.ChatMessages.empty());
        EXPECT_EQ(State.ChatMessages[0].Sender, c.firstSender) << c.answer;
    }
}

TEST_F(ChatImportTest, PrefixIsCaseSensitiveAndCancelChangesNothing)
{
    ImportAnn();
    Answer.reset();
    // The lower-case prefix does not count as a named archive, so the partner is asked for, and
    // the unset answer then cancels the import.
    OpenChat(State, MakeZip(QStringLiteral("whatsapp chat with Carl.zip"), {{"a.txt", CarlChat}}), UI);
    EXPECT_EQ(Prompts.size(), 1);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(Refreshes, 0);
    EXPECT_EQ(State.ChatPartner, QStringLiteral("Ann"));
    EXPECT_EQ(Stored(QStringLiteral("chatlog.txt")), AnnChat);
    EXPECT_FALSE(QFile::exists(State.TempFolder + QStringLiteral("a.txt")));
}

TEST_F(ChatImportTest, FailuresShowTheirMessageAndKeepThePreviousChat)
{
    struct Case {
        const char* what;
        std::map<std::string, QByteArray> entries; // empty: no archive at all
        QString warning;
    };
    const Case cases[] = {
        {"missing archive", {}, QStringLiteral("The zip archive does not exist")},
        {"text only in a sub-folder", {{"chat/WhatsApp Chat with Carl.txt", CarlChat}},
         QStringLiteral("The chat log could not be read. Sorry about that :/")},
        {"no text at all", {{"IMG-1.jpg", "jpeg"}}, QStringLiteral("The chat log could not be read. Sorry about that :/")},
        {"text only outside the folder", {{"../WhatsApp Chat with Carl.txt", CarlChat}},
         QStringLiteral("The chat log could not be read. Sorry about that :/")},
    };
    for (const Case& c : cases) {
        // Ann's chat is imported anew for each case, so damage done by one case cannot show up as
        // a failure of the next.
        ImportAnn();
        const QString archive = c.entries.empty() ? Sandbox.Path(QStringLiteral("WhatsApp Chat with Carl.zip"))
                                                  : MakeZip(QStringLiteral("WhatsApp Chat with Carl.zip"), c.entries);
        // All cases use the same archive path, so the file is removed here to keep this case
        // independent of its place in the table.
        if (c.entries.empty())
            QFile::remove(archive);
        OpenChat(State, archive, UI);
        EXPECT_EQ(Warnings, QStringList{c.warning}) << c.what;
        EXPECT_EQ(Refreshes, 0) << c.what;
        EXPECT_TRUE(State.ChatLoaded) << c.what;
        EXPECT_EQ(State.ChatPartner, QStringLiteral("Ann")) << c.what;
        EXPECT_EQ(Stored(QStringLiteral("chatlog.txt")), AnnChat) << c.what;
        EXPECT_EQ(DataFolderFiles(), StoredChatOnly) << c.what;
    }
    // The folder listing sees only what lies inside the data folder. This looks one level above
    // it, where an entry with ".." in its name could land.
    EXPECT_FALSE(QFile::exists(State.AppDataFolder + QStringLiteral("../WhatsApp Chat with Carl.txt")));
}

// Raised failures reach the window's error display, which shows their message.
TEST_F(ChatImportTest, ArchivesThatCannotBeTrustedRaiseAndKeepThePreviousChat)
{
    struct Case {
        const char* what;
        std::optional<std::vector<TStatedEntry>> entries; // nothing: not a zip archive
        const char* message;                              // the start of the message shown
    };
    // The number in an entry is the size the archive states. Carl's chat has 32 bytes, so stating
    // 8 is too few. The 3 is widened to 64 bits before the shift, since 3 << 30 does not fit a
    // 32-bit int.
    const Case cases[] = {
        {"not a zip", std::nullopt, ""},
        // The archive states 3 GB for a few bytes: refused before anything is written.
        {"chat text over the limit", std::vector<TStatedEntry>{{"IMG-1.jpg", "jpeg", 4}, {"WhatsApp Chat with Eve.txt", CarlChat, std::uint64_t{3} << 30}},
         "The archive's chat text \"WhatsApp Chat with Eve.txt\" would unpack to "},
        {"stated size smaller than the data", std::vector<TStatedEntry>{{"WhatsApp Chat with Eve.txt", CarlChat, 8}},
         "The archive entry \"WhatsApp Chat with Eve.txt\" holds more data than the 8 bytes the archive states; the archive is "
         "damaged and the entry was not extracted."},
    };
    for (const Case& c : cases) {
        ImportAnn();
        const QString archive = Sandbox.Path(QStringLiteral("WhatsApp Chat with Eve.zip"));
        if (c.entries) {
            WriteZipStating(archive, *c.entries);
        } else {
            // The block ends the file's life, which closes it and writes it out before OpenChat
            // reads it. The content starts with a real zip signature, so looking at the first four
            // bytes is not enough to refuse it.
            QFile bad(archive);
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            bad.write("PK\x03\x04 broken");
        }
        try {
            OpenChat(State, archive, UI);
            // Reached only when OpenChat returns normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << c.what << " was imported";
        } catch (const Platform::Exception& error) {
            EXPECT_TRUE(error.Message().startsWith(QString::fromUtf8(c.message))) << c.what << ": " << error.Message().toStdString();
        }
        // The exception is the whole report: a warning box on top of it would tell the user twice.
        EXPECT_TRUE(Warnings.isEmpty()) << c.what;
        EXPECT_EQ(Refreshes, 0) << c.what;
        EXPECT_EQ(Stored(QStringLiteral("chatlog.txt")), AnnChat) << c.what;
        EXPECT_EQ(State.ChatPartner, QStringLiteral("Ann")) << c.what;
        EXPECT_EQ(DataFolderFiles(), StoredChatOnly) << c.what;
    }
}

TEST_F(ChatImportTest, SecondImportReplacesTheFirst)
{
    ImportAnn();
    OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat with Carl.zip"), {{"WhatsApp Chat with Carl.txt", CarlChat}}), UI);
    EXPECT_EQ(State.ChatPartner, QStringLiteral("Carl"));
    EXPECT_EQ(Stored(QStringLiteral("chatlog.txt")), CarlChat);
    EXPECT_FALSE(QFile::exists(State.TempFolder + QStringLiteral("WhatsApp Chat with Ann.txt")));
}

TEST_F(ChatImportTest, InvalidUtf8IsStoredButFailsToLoad)
{
    ImportAnn();
    // \xC3 opens a two-byte sequence, but \x28 cannot continue one. Unlike the failures above,
    // this one does not bring Ann's chat back: the state ends up empty and the dashboard is
    // refreshed once to show that.
    OpenChat(State, MakeZip(QStringLiteral("WhatsApp Chat with Carl.zip"),
                            {{"WhatsApp Chat with Carl.txt", QByteArray("1/1/2024, 10:00 - Carl: \xC3\x28\n")}}), UI);
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("The chat database failed to load. Sorry!")});
    EXPECT_EQ(Refreshes, 1);
    EXPECT_FALSE(State.ChatLoaded);
    EXPECT_TRUE(State.ChatMessages.empty());
    EXPECT_TRUE(State.ChatPartner.isEmpty());
}

TEST_F(ChatImportTest, LoadWithoutStoredChatShowsTheEmptyDashboardSilently)
{
    LoadFromDatabaseEx(State, UI);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(Refreshes, 1);
    EXPECT_FALSE(State.ChatLoaded);
}

TEST_F(ChatImportTest, LoadWithAMissingStoredFileWarns)
{
    ImportAnn();
    // One of the two stored files is left, which counts as a damaged database and warns. With
    // neither file present, loading stays silent.
    QFile::remove(State.DatabaseFolder + QStringLiteral("chatwith.dat"));
    LoadFromDatabaseEx(State, UI);
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("The chat database failed to load. Sorry!")});
    EXPECT_FALSE(State.ChatLoaded);
    EXPECT_TRUE(State.ChatMessages.empty());
}

} // namespace
} // namespace Parlix
