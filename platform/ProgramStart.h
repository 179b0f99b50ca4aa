#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace Platform {

/// Splits a parameter text into arguments by the Windows command-line rules: blanks and tabs
/// separate arguments outside double quotes; 2n backslashes before a quote give n backslashes
/// and the quote opens or closes a quoted part, 2n+1 give n backslashes and a literal quote;
/// a doubled quote inside a quoted part gives a literal quote and ends the part; backslashes
/// elsewhere are literal.
std::vector<QString> SplitCommandLine(QStringView text);

/// Joins arguments into a parameter text that SplitCommandLine splits back into them: an
/// argument is quoted only when it is empty or holds a blank, a tab or a double quote.
QString JoinCommandLine(const std::vector<QString>& arguments);

/// Starts a program without a shell and without waiting. A program name without a folder is
/// looked up in PATH. An empty directory keeps the current one. Elevated starts go through
/// pkexec, the desktop's elevation prompt, which clears the environment: the program is started
/// through env with ElevationEnvironment, so that its windows open on the user's display.
/// False when the program could not be started.
bool StartProgram(const QString& program, const std::vector<QString>& arguments, const QString& directory,
                  bool elevated);

/// "NAME=value" for each of DISPLAY, XAUTHORITY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR that is set
/// and well-formed (a display name; an existing absolute file, socket or folder); others are
/// left out.
std::vector<QString> ElevationEnvironment();

/// Whether the process runs with administrator rights (effective user id 0).
bool IsAdministrator();

/// Resolved path of the running program's executable.
QString OwnExecutablePath();

/// The application user-model ID that the running program has set for itself; empty when none.
QString OwnAppUserModelID();
void SetOwnAppUserModelID(const QString& id);

/// Makes a new folder that only this user may enter (mode 0700, by mkdtemp) inside parent,
/// named prefix and six random characters. Raises when it cannot be made.
QString MakePrivateFolder(const QString& parent, const QString& prefix);

/// Whether folder is a folder of this user that nobody else may enter or change.
bool IsPrivateFolder(const QString& folder);

/// Removes the running program's executable file. The running image stays intact, so the
/// program runs to its end and the file is gone afterwards. False when it could not be removed.
bool RemoveOwnExecutable();

} // namespace Platform
