/*
 * Replaces the stored chat with the one in an export archive and shows it. OpenChat settles the
 * partner's name, opens the archive, unpacks its chat text into Temp, moves it into a freshly
 * emptied database folder and has LoadFromDatabaseEx read it into the state and the UI. The old
 * database is deleted only once the new text is unpacked, so a cancelled import or a failed
 * unpacking leaves it alone.
 */
#include "ChatImport.h"

#include "ChatArchive.h"
#include "ChatParser.h"
#include "Exception.h"
#include "Qor.Windows.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Parlix {

namespace {

const QString CompanyFolder = QStringLiteral("Quorvel Software");
const QString ProductFolder = QStringLiteral("Parlix");
const QString ChatLogName = QStringLiteral("chatlog.txt");
const QString ChatWithName = QStringLiteral("chatwith.dat");

/// Appends name and a separator to folder and creates it when missing.
QString EnsureSubFolder(const QString& folder, const QString& name)
{
    // Plain joining, so folder must end with a separator; the result does too and can be passed in
    // again, as MakeAppDataFolder does.
    const QString path = folder + name + u'/';
    if (!QDir().mkpath(path))
        throw Platform::Exception(QStringLiteral("Cannot create folder \"%1\".").arg(path));
    return path;
}

/// Deletes folder with its content when it exists, then creates it empty.
void RecreateFolder(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        throw Platform::Exception(QStringLiteral("Cannot delete folder \"%1\".").arg(folder));
    if (!QDir().mkpath(folder))
        throw Platform::Exception(QStringLiteral("Cannot create folder \"%1\".").arg(folder));
}

/// The import's Temp folder: emptied for one import and removed, with whatever it holds, when
/// the import ends, so that no unpacked file outlives it.
class TTempFolder {
public:
    explicit TTempFolder(const QString& path)
        : FPath(path)
    {
        RecreateFolder(FPath);
    }
    // The result is ignored, so a file that cannot be deleted does not turn a finished import into
    // a failure.
    ~TTempFolder() { QDir(FPath).removeRecursively(); }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

private:
    QString FPath;
};

/// Moves the unpacked chat text into the database (a large chat is not written twice) and writes
/// the partner's name; false when either fails.
bool StoreChat(const QString& chatFile, const QString& partner, const QString& databaseFolder)
{
    // QFile::rename does not overwrite, so the target must not exist yet; OpenChat empties the
    // folder first.
    if (!QFile::rename(chatFile, databaseFolder + ChatLogName))
        return false;
    try {
        Platform::WriteUtf8TextFile(databaseFolder + ChatWithName, partner);
    } catch (const Platform::Exception&) {
        return false;
    }
    return true;
}

} // namespace

QString MakeAppDataFolder()
{
    QString base = Qor::ExpandPath(QStringLiteral("%LOCALAPPDATA%/"));
    if (!base.endsWith(u'/'))
        base += u'/';
    return EnsureSubFolder(EnsureSubFolder(base, CompanyFolder), ProductFolder);
}

void LoadFromDatabaseEx(TChatState& state, const TChatUI& ui)
{
    try {
        LoadFromDatabase(state);
        ui.LoadToUI();
    } catch (...) {
        // Loading may fail halfway, so the state is cleared before the UI is refreshed from it.
        state.ClearDatabase();
        state.ChatLoaded = false;
        ui.LoadToUI();
        ui.ShowWarning(QStringLiteral("The chat database failed to load. Sorry!"));
    }
}

void OpenChat(TChatState& state, const QString& zipArchive, const TChatUI& ui)
{
    if (!QFileInfo(zipArchive).isFile()) {
        ui.ShowWarning(QStringLiteral("The zip archive does not exist"));
        return;
    }
    QString partner = PartnerFromFileName(zipArchive);
    if (partner.isEmpty()
        && !ui.InputQuery(QStringLiteral("Chatting with"),
                          QStringLiteral("Who is this chat with? Please type their WhatsappName as It appears in the chat"),
                          partner))
        return;

    // An exception for an unreadable or oversized archive leaves OpenChat from here, before any
    // folder has been touched.
    TChatArchive archive(zipArchive);
    if (!archive.HasChatText()) {
        ui.ShowWarning(QStringLiteral("The chat log could not be read. Sorry about that :/"));
        return;
    }
    bool stored = false;
    {
        // The inner scope removes Temp before the load begins, so StoreChat has to move the text
        // out within it.
        const TTempFolder temp(state.TempFolder);
        const QString chatFile = archive.ExtractChatText(state.TempFolder);
        RecreateFolder(state.DatabaseFolder);
        stored = StoreChat(chatFile, partner, state.DatabaseFolder);
    }
    if (!stored) {
        // Removes a chat text left without its partner file. There is no return: the old database
        // is gone already, so the load below runs in this case too.
        QDir(state.DatabaseFolder).removeRecursively();
        ui.ShowWarning(QStringLiteral("The chat could not be read. Sorry!"));
    }
    LoadFromDatabaseEx(state, ui);
    if (!state.ChatLoaded)
        return;
    const QStringList doubts = state.Health.Warnings(state.Format, static_cast<std::int64_t>(state.ChatMessages.size()));
    if (!doubts.isEmpty())
        ui.ShowWarning(QStringLiteral("The chat was imported, but parts of it may be read wrongly.\n\n") + doubts.join(u"\n\n"));
}

} // namespace Parlix
