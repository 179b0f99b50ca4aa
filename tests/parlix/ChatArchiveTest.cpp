/*
 * Tests how a chat partner's name is read from an export's file name and how the chat text alone
 * is taken out of an archive. The archive test writes a zip from a list of entries, opens it with
 * TChatArchive, extracts the text if there is one, and compares the files on disk and the error
 * message with the case. Entries carry a stated size apart from their data, so an archive can be
 * made to misstate what it holds.
 */
#include "ChatArchive.h"

#include "Exception.h"
#include "../ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <map>

namespace Parlix {
namespace {

// The folder and the last ending are dropped, so "A.B.zip" keeps "A.B". The words before the name
// must match in letter case, and a file name without them gives an empty partner.
TEST(PartnerFromFileName, ReadsBothExportNamesWithoutTheCopySuffix)
{
    struct Case {
        const char* path;
        const char* partner;
    } const cases[] = {
        {"/tmp/WhatsApp Chat with Ann.zip", "Ann"},
        {"/tmp/WhatsApp Chat - Ann.zip", "Ann"},
        {"/tmp/WhatsApp Chat with Ann (1).zip", "Ann"},
        {"/tmp/WhatsApp Chat - Ann Lee (12).zip", "Ann Lee"},
        {"/tmp/WhatsApp Chat with A.B.zip", "A.B"},
        {"/tmp/WhatsApp Chat with Room (2023).zip", "Room"}, // indistinguishable from a copy
        {"/tmp/WhatsApp Chat with Ann(1).zip", "Ann(1)"},    // a copy suffix has a blank before it
        {"/tmp/whatsapp chat with Ann.zip", ""},
        {"/tmp/chat (1).zip", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartnerFromFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.partner)) << c.path;
}

const QByteArray AnnChat = "31/12/2023, 22:15 - Ann: hello\n31/12/2023, 22:16 - Bob: hi\n";
const QByteArray Media(4096, '\xFF');

/// An entry that states its true size.
TStatedEntry Real(const char* name, const QByteArray& data)
{
    return {name, data, static_cast<std::uint64_t>(data.size())};
}

/// Every file below folder, relative to it, with its content.
std::map<QString, QByteArray> FilesBelow(const QString& folder)
{
    // A folder that does not exist gives an empty map, which is what cases that extract nothing
    // expect. Hidden files are included so that stray ones show up too.
    std::map<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

TEST(ChatArchive, UnpacksTheChatTextAloneAndRefusesWhatItCannotTrust)
{
    struct Case {
        const char* what;
        const char* archive;
        std::vector<TStatedEntry> entries;
        std::map<QString, QByteArray> extracted; // what lies in the folder afterwards
        const char* error;                       // the start of the message shown, or nothing
    };
    // A text named like the archive or "_chat.txt" is chosen over other texts, even when those
    // come first. The oversized case states 3 GiB for 59 bytes of data, so it is the stated size
    // that gets it refused. The last case states 10 bytes for the same 59, which shows up while
    // unpacking, and no partial file may remain.
    const Case cases[] = {
        {"media and text", "WhatsApp Chat with Ann.zip",
         {Real("IMG-0001.jpg", Media), Real("WhatsApp Chat with Ann.txt", AnnChat), Real("VID-0002.mp4", Media)},
         {{QStringLiteral("WhatsApp Chat with Ann.txt"), AnnChat}},
         nullptr},
        {"text only", "WhatsApp Chat with Ann.zip", {Real("WhatsApp Chat with Ann.txt", AnnChat)},
         {{QStringLiteral("WhatsApp Chat with Ann.txt"), AnnChat}},
         nullptr},
        {"a download copy of an iPhone export", "WhatsApp Chat - Ann (1).zip",
         {Real("00000003-PHOTO.jpg", Media), Real("notes.txt", "no"), Real("_chat.txt", AnnChat)},
         {{QStringLiteral("_chat.txt"), AnnChat}},
         nullptr},
        // No text named like the archive: the first text of the top level, in the archive's order.
        {"unnamed archive", "chat.zip",
         {Real("IMG-0001.jpg", Media), Real("Notes.TXT", AnnChat), Real("WhatsApp Chat with Ann.txt", "later")},
         {{QStringLiteral("Notes.TXT"), AnnChat}},
         nullptr},
        {"entry names with folders", "WhatsApp Chat with Ann.zip",
         {Real("media/", {}), Real("media/WhatsApp Chat with Ann.txt", "nested"), Real("./WhatsApp Chat with Ann.txt", AnnChat)},
         {{QStringLiteral("WhatsApp Chat with Ann.txt"), AnnChat}},
         nullptr},
        {"text only in a sub-folder", "WhatsApp Chat with Ann.zip", {Real("chat/WhatsApp Chat with Ann.txt", AnnChat)}, {}, nullptr},
        // Media that could not be extracted safely are never touched.
        {"hostile media beside the text", "WhatsApp Chat with Ann.zip",
         {Real("../escape.jpg", Media), Real("/tmp/absolute.jpg", Media), Real("WhatsApp Chat with Ann.txt", AnnChat)},
         {{QStringLiteral("WhatsApp Chat with Ann.txt"), AnnChat}},
         nullptr},
        // The later of two equal names is what extracting everything would have left.
        {"one name twice", "WhatsApp Chat with Ann.zip",
         {Real("WhatsApp Chat with Ann.txt", "earlier"), Real("WhatsApp Chat with Ann.txt", AnnChat)},
         {{QStringLiteral("WhatsApp Chat with Ann.txt"), AnnChat}},
         nullptr},
        {"chat text over the limit", "WhatsApp Chat with Ann.zip",
         {Real("IMG-0001.jpg", Media), {"WhatsApp Chat with Ann.txt", AnnChat, std::uint64_t{3} << 30}},
         {},
         "The archive's chat text \"WhatsApp Chat with Ann.txt\" would unpack to "},
        {"stated size smaller than the data", "WhatsApp Chat with Ann.zip",
         {{"WhatsApp Chat with Ann.txt", AnnChat, 10}},
         {},
         "The archive entry \"WhatsApp Chat with Ann.txt\" holds more data than the 10 bytes the archive states"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, deleted at the end of the pass, so files from one case
        // cannot satisfy or upset the next.
        const QTemporaryDir sandbox;
        const QString archivePath = sandbox.filePath(QString::fromUtf8(c.archive));
        WriteZipStating(archivePath, c.entries);
        // This folder is not created here; extraction has to make it.
        const QString folder = sandbox.filePath(QStringLiteral("Temp"));
        QString error;
        try {
            TChatArchive archive(archivePath);
            // An archive without a chat text is no error: the case with the text in a sub-folder
            // expects no file and no message.
            if (archive.HasChatText()) {
                const QString written = archive.ExtractChatText(folder);
                // Stops before the first element of an empty map would be read on the next line.
                ASSERT_EQ(c.extracted.size(), 1u);
                EXPECT_EQ(written, folder + u'/' + c.extracted.begin()->first);
            }
        } catch (const Platform::Exception& raised) {
            // Opening and extracting share one try block, so a case passes whichever of the two
            // raises the error.
            error = raised.Message();
        }
        EXPECT_EQ(FilesBelow(folder), c.extracted);
        if (c.error)
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
        else
            EXPECT_EQ(error, QString());
        // The one extra file is the archive itself. Counting over the whole sandbox also catches a
        // file written beside the target folder, such as "../escape.jpg", which the comparison
        // above would miss.
        EXPECT_EQ(FilesBelow(sandbox.path()).size(), c.extracted.size() + 1) << "nothing written but the chat text";
    }
}

} // namespace
} // namespace Parlix
