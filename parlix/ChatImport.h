#pragma once

#include "ChatModel.h"

#include <QString>

#include <functional>

namespace Parlix {

/// What the import and the load need from the window: the name prompt, the warning box and the
/// dashboard refresh. Kept as callbacks so that both run without a display.
struct TChatUI {
    /// A modal prompt; value is the in-out text, the result true on OK.
    std::function<bool(const QString& caption, const QString& prompt, QString& value)> InputQuery;
    /// A modal warning with the single button OK.
    std::function<void(const QString& message)> ShowWarning;
    /// Refreshes the dashboard from the state (LoadToUI).
    std::function<void()> LoadToUI;
};

/// The program's data folder: the user's local data folder, then "Quorvel Software/" and
/// "Parlix/", each created when missing. Ends with a separator.
QString MakeAppDataFolder();

/// Loads the stored chat and refreshes the dashboard. On any error the chat is emptied, the
/// dashboard refreshed and the warning "The chat database failed to load. Sorry!" shown.
void LoadFromDatabaseEx(TChatState& state, const TChatUI& ui);

/// Imports the export archive zipArchive (a full path): asks for the partner when the file name
/// does not carry it, unpacks the chat text alone into TempFolder, stores it in DatabaseFolder
/// and loads it; TempFolder is removed when the import ends. Expected outcomes are shown through
/// ui. A damaged archive or a chat text too large to unpack (the stored chat unchanged), or a
/// folder that cannot be replaced, raises for the application's error display.
void OpenChat(TChatState& state, const QString& zipArchive, const TChatUI& ui);

} // namespace Parlix
