#pragma once

#include "AppInfo.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace Ravel {

/// Wizard pages by their number; 0 stands for none (no page yet, or stay on the page).
inline constexpr std::uint8_t NoPage = 0;
inline constexpr std::uint8_t WelcomePage = 1;
inline constexpr std::uint8_t ProcessesPage = 2;
inline constexpr std::uint8_t UninstallPage = 3;
inline constexpr std::uint8_t SuccessPage = 4;
inline constexpr std::uint8_t ErrorPage = 5;

/// The uninstaller's program-wide state, one object per run: the install report, the options
/// of the start-up and the flags of the uninstall. The start-up, the uninstall steps and the
/// wizard window all work on it.
struct TMainUnit {
    TAppInfo AppInfo;
    /// The report's path exactly as it was found (it may be relative).
    QString ReportFile;

    bool IsAdministrator = false;
    /// Delete the uninstaller's own executable when it ends.
    bool AutoDelete = false;
    /// End as soon as the uninstall has ended.
    bool AutoClose = false;
    std::uint8_t StartPage = WelcomePage;
    /// FinishUninstaller has run.
    bool Finished = false;
    /// The exit code FinishUninstaller chose.
    int ExitCode = 0;

    /// Wizard ticks handled so far; 1 to 3 name the step of that tick.
    std::int32_t StepCount = 0;
    bool UninstallFailed = false;
    bool UninstallSucceeded = false;

    /// Shows a modal message with one OK button; supplied by the program's window side.
    std::function<void(const QString& Title, const QString& Text)> OnShowMessageDialog;
    /// Asks the main window to close when it exists and is visible; false when there is none.
    std::function<bool()> OnCloseMainWindow;
};

/// Ends the run with an exit code: raised by the start-up and the end of the uninstall, turned
/// into the process's exit code by main() alone. Deliberately no std::exception, so that no
/// handler of failures takes it for one.
class TExitRequest {
public:
    explicit TExitRequest(int Code) : FCode(Code) {}
    int Code() const { return FCode; }

private:
    int FCode;
};

} // namespace Ravel
