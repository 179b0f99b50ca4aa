#pragma once

#include "MainUnit.h"

#include "Qor.Windows.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace Ravel {

/// The wizard's uninstall runs one step per tick of this interval.
inline constexpr std::chrono::milliseconds UninstallTickInterval{750};
/// The Tag of the navigation button; clicks of other controls do not turn the page.
inline constexpr std::int32_t NavigationTag = 2;

/// What the wizard's logic asks of its window. The window implements it with its controls.
class TWizardWindow {
public:
    virtual ~TWizardWindow() = default;

    virtual void SetProcessNames(const QStringList& Names) = 0;
    virtual bool RemoveDataChecked() const = 0;
    virtual void SetRemoveDataChecked(bool Checked) = 0;
    virtual void SetUninstallTimerEnabled(bool Enabled) = 0;
    virtual void SetProgress(std::int32_t Percent) = 0;
    /// The navigation button's visibility and caption.
    virtual void SetNavigation(bool Visible, const QString& Caption) = 0;
    /// Hides every page but the two, then slides NewPage in over OldPage (NoPage at first).
    virtual void SlidePage(std::uint8_t NewPage, std::uint8_t OldPage) = 0;
    virtual bool IsShowing() const = 0;
    /// Closes the window; the window calls FormCloseQuery on the way.
    virtual void CloseWindow() = 0;
};

/// The page, step and close logic of the uninstall wizard, apart from its widgets: which page
/// comes next, the check for the running application, the three uninstall steps on the timer
/// and the end of the run through FinishUninstaller. Works on the program's state and one
/// window; while it exists, FinishUninstaller closes that window instead of ending the run.
class TWizard {
public:
    TWizard(TMainUnit& Unit, TWizardWindow& Window);
    ~TWizard();
    TWizard(const TWizard&) = delete;
    TWizard& operator=(const TWizard&) = delete;

    /// The data check box is offered only when there is a data folder to keep.
    bool ShowsRemoveDataOption() const;
    /// Opens the start page: the welcome page, or the uninstall page after -start.
    void FormCreate();
    void ChangePage(std::uint8_t Page);
    /// The page after Page; NoPage to stay. On a result page it finishes the run instead.
    std::uint8_t NextPage(std::uint8_t Page);
    void NavClicker(std::int32_t SenderTag);
    /// Whether a process with the application's executable file name runs; remembers it.
    bool IsAppRunning();
    /// Ends the remembered process at once; the page stays until "Next" tests again.
    void Navigation_TerminateClick();
    void UninstallTickTimer();
    void EndUninstall();
    /// The window closes: the uninstall stops between two steps and the run finishes once.
    void FormCloseQuery();

    std::uint8_t CurrentPage() const { return FCurrentPage; }
    const Qor::TProcess& RunningProcess() const { return FRunningProcess; }

private:
    void RequestClose();

    TMainUnit& FUnit;
    TWizardWindow& FWindow;
    std::uint8_t FCurrentPage = NoPage;
    Qor::TProcess FRunningProcess;
    bool FCloseRequested = false;
};

} // namespace Ravel
