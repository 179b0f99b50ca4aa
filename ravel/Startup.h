#pragma once

#include <QString>

namespace Ravel {

struct TMainUnit;

/// Exit codes of the uninstaller.
inline constexpr int ExitSuccess = 0;      ///< uninstalled, help shown, or handed over to the temporary copy
inline constexpr int ExitUnsuccessful = 1; ///< finished without a successful uninstall
inline constexpr int ExitElevated = 3;     ///< handed over to the elevated instance
inline constexpr int ExitNoReport = 10;    ///< no install report, or one of the wrong version

/// The file name of the uninstaller's temporary copy in a private folder of the user.
QString TempCopyName();

/// The text that -help prints or shows: ten lines, each ended by a carriage return.
QString HelpText();

/// Writes Text as one console line when a console shell started the uninstaller (tested anew
/// on every call); otherwise nothing.
void WriteLog(const QString& Text);

/// Shows Message on the console, or in a dialog titled "Error" without one, and ends the run
/// with Code.
[[noreturn]] void FatalError(const TMainUnit& Unit, const QString& Message, int Code);

/// A modal message with one OK button, through the window side's OnShowMessageDialog.
void ShowMessageDialog(const TMainUnit& Unit, const QString& Title, const QString& Text);

/// The arguments of this run for a relaunched instance: each as GetParameter gives it ("/"
/// options as "-"), quoted where it holds a blank or a quote so that it arrives unchanged.
QString PassedOnArguments();

/// The temporary copy's parameter text: "-auto-delete -r", the report's absolute path quoted,
/// then PassedOnArguments.
QString TempCopyParameters(const QString& ReportFile);

/// "-alluser -force" and PassedOnArguments.
QString ElevatedParameters();

/// When the uninstaller runs from the install folder: copies itself into a private folder of
/// the user ($XDG_RUNTIME_DIR, else a new mode-0700 folder in the temporary folder), starts the
/// copy and ends the run with ExitSuccess. Otherwise returns. A failure to make the copy
/// raises; a copy that cannot be started is removed and ends the run through FatalError with
/// ExitUnsuccessful.
void RelaunchFromTemp(const TMainUnit& Unit);

/// An all-users install without administrator rights.
bool NeedsElevation(const TMainUnit& Unit);

/// Starts the uninstaller through the desktop's elevation prompt and ends the run with
/// ExitElevated, whether or not the elevated start happened.
[[noreturn]] void RelaunchElevated();

/// Applies the options: -help ends the run; elevation ends it; -silent runs the uninstall and
/// ends it. Returns when the wizard opens, on Unit.StartPage.
void ProcessCommandLine(TMainUnit& Unit);

/// The end of every run that reaches the uninstall: the self-deletion with -auto-delete (with
/// the folder made for a temporary copy), the exit code, and the close of the main window, or, without one, the end of the run.
void FinishUninstaller(TMainUnit& Unit);

/// FinishUninstaller when AutoClose is on.
void CheckAutoClose(TMainUnit& Unit);

/// The start-up sequence: the administrator test, the report, the move out of the install
/// folder and the options. Returns when the wizard opens; every other outcome ends the run.
void RunStartup(TMainUnit& Unit);

} // namespace Ravel
