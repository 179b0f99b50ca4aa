#include "ChatModel.h"

namespace Parlix {

void TChatState::SetFolders(const QString& appDataFolder)
{
    AppDataFolder = appDataFolder;
    TempFolder = appDataFolder + QStringLiteral("Temp/");
    DatabaseFolder = appDataFolder + QStringLiteral("Database/");
}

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
