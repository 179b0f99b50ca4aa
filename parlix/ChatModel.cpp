#include "ChatModel.h"

#include "Text.h"

#include <ostream>

namespace Parlix {

qsizetype TMessageText::Length() const
{
    return Platform::Utf16Length(FUtf8);
}

TMessageText TMessageText::Sliced(qsizetype from, qsizetype size) const
{
    // A slice that shares the buffer: it holds a reference to it and points into it.
    QByteArray shared = FUtf8;
    QByteArray::DataPointer& piece = shared.data_ptr();
    piece.ptr += from;
    piece.size = size;
    return TMessageText(std::move(shared));
}

void PrintTo(const TMessageText& text, std::ostream* out)
{
    *out << '"' << text.Utf8().toByteArray().toStdString() << '"';
}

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
