/*
 * Turns sender names into small handles and back through one process-wide table, and sets and
 * clears the state of a loaded chat. Building a TSenderName looks its text up in the table or adds
 * it, and ToString reads it back by index. A mutex guards the table, since chat runs are parsed on
 * several threads at once.
 */
#include "ChatModel.h"

#include "Exception.h"
#include "Text.h"

#include <limits>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace Parlix {

qsizetype TMessageText::Length() const
{
    // Counted from the bytes on each call, not stored: an emoji of four UTF-8 bytes gives 2.
    return Platform::Utf16Length(Utf8());
}

void PrintTo(const TMessageText& text, std::ostream* out)
{
    *out << '"' << text.Utf8().toByteArray().toStdString() << '"';
}

namespace {

/// Every sender name the process has seen, by handle; handle 0 is the empty name.
class TSenderNames {
public:
    std::uint32_t IdOf(QStringView name)
    {
        if (name.isEmpty())
            return 0;
        const std::lock_guard lock(FMutex);
        const QString key = name.toString();
        if (const auto found = FIds.find(key); found != FIds.end())
            return found->second;
        // The next handle is the current size, so the size itself must still fit in 32 bits.
        if (FNames.size() > std::numeric_limits<std::uint32_t>::max())
            throw Platform::Exception(QStringLiteral("Too many different sender names."));
        const auto id = static_cast<std::uint32_t>(FNames.size());
        FNames.push_back(key);
        FIds.emplace(key, id);
        return id;
    }

    QString NameOf(std::uint32_t id)
    {
        if (id == 0)
            return {};
        const std::lock_guard lock(FMutex);
        // Returns a copy made under the lock, because a push_back on another thread may move the
        // strings.
        return FNames[id];
    }

private:
    std::mutex FMutex;
    // The empty name fills index 0, so the first real name gets handle 1.
    std::vector<QString> FNames{QString()};
    std::unordered_map<QString, std::uint32_t> FIds;
};

TSenderNames& SenderNames()
{
    static TSenderNames names;
    return names;
}

} // namespace

TSenderName::TSenderName(QStringView name) : FId(SenderNames().IdOf(name)) {}

QString TSenderName::ToString() const
{
    return SenderNames().NameOf(FId);
}

void PrintTo(const TSenderName& name, std::ostream* out)
{
    *out << '"' << name.ToString().toStdString() << '"';
}

void TChatState::SetFolders(const QString& appDataFolder)
{
    AppDataFolder = appDataFolder;
    TempFolder = appDataFolder + QStringLiteral("Temp/");
    DatabaseFolder = appDataFolder + QStringLiteral("Database/");
}

// ChatLoaded, the folders, the first and last dates and the inherited statistics keep their
// values; both loaders reset ChatLoaded themselves.
void TChatState::ClearDatabase()
{
    Conversations.clear();
    ChatMessages.clear();
    ChatPartner.clear();
    GrowthIntervals.clear();
    WeekHeatMap = {};
    Format = {};
    Health = {};
}

} // namespace Parlix
