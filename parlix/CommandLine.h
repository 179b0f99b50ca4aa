#pragma once

#include "ChatModel.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Parlix {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

/// The program's help text.
extern const char* const Usage;

/// What the command line asks for.
struct TOptions {
    bool Help = false;
    bool Report = false;
    bool Json = false;
    QString RenderFile;
    std::optional<QString> Partner;
    QString Path;
};

/// Reads the command line (without the program name); an error text when it is not usable.
std::optional<QString> ParseOptions(const QStringList& arguments, TOptions& options);

/// Writes "parlix: message" as one line to standard error.
void PrintError(const QString& message);

/// Loads the chat at options.Path for the report or the picture; 0 when it is loaded, else the
/// exit code after the error has been printed.
int LoadChatForCommand(TChatState& state, const TOptions& options);

} // namespace Parlix
