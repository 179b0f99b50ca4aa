/*
 * Decides which page the wizard shows, when the uninstall steps run and how the run ends. Clicks
 * go through NextPage to ChangePage, which starts the timer on the uninstall page; each tick then
 * runs a step until EndUninstall opens a result page. FCloseRequested is shared by both ways of
 * closing and keeps one from setting off the other again.
 */
#include "Wizard.h"

#include "Startup.h"
#include "UninstallSteps.h"

#include <QFileInfo>

#include <vector>

namespace Ravel {

TWizard::TWizard(TMainUnit& Unit, TWizardWindow& Window) : FUnit(Unit), FWindow(Window)
{
    FUnit.OnCloseMainWindow = [this] {
        RequestClose();
        return true;
    };
}

TWizard::~TWizard()
{
    // The callback captures this, so it must not outlive the wizard.
    FUnit.OnCloseMainWindow = nullptr;
}

bool TWizard::ShowsRemoveDataOption() const
{
    return QFileInfo(FUnit.AppInfo.AppDataPath).isDir();
}

void TWizard::FormCreate()
{
    // Set before the page opens: a run starting on the uninstall page reads the box straight back.
    FWindow.SetRemoveDataChecked(FUnit.AppInfo.RemoveProgramData);
    ChangePage(FUnit.StartPage);
}

void TWizard::ChangePage(std::uint8_t Page)
{
    if (Page == NoPage || Page == FCurrentPage)
        return;
    // Redirects before the timer starts. If the processes page is already open, the inner call
    // returns at once.
    if (Page == UninstallPage && IsAppRunning()) {
        FWindow.SetProcessNames({QFileInfo(FUnit.AppInfo.ExeLocation).fileName()});
        ChangePage(ProcessesPage);
        return;
    }
    if (Page == WelcomePage)
        FWindow.SetRemoveDataChecked(FUnit.AppInfo.RemoveProgramData);
    if (Page == UninstallPage) {
        FUnit.AppInfo.RemoveProgramData = FWindow.RemoveDataChecked();
        FWindow.SetUninstallTimerEnabled(true);
    }
    const std::uint8_t oldPage = FCurrentPage;
    FCurrentPage = Page;
    const bool result = Page == SuccessPage || Page == ErrorPage;
    FWindow.SetNavigation(Page != UninstallPage, result                 ? QStringLiteral("Close")
                                                 : Page == WelcomePage ? QStringLiteral("Uninstall")
                                                                       : QStringLiteral("Next"));
    FWindow.SlidePage(Page, oldPage);
}

std::uint8_t TWizard::NextPage(std::uint8_t Page)
{
    switch (Page) {
    case WelcomePage:
        return UninstallPage;
    case ProcessesPage:
        return IsAppRunning() ? NoPage : UninstallPage;
    case SuccessPage:
    case ErrorPage:
        FUnit.AutoClose = true;
        CheckAutoClose(FUnit);
        return NoPage;
    default:
        return static_cast<std::uint8_t>(Page + 1);
    }
}

void TWizard::NavClicker(std::int32_t SenderTag)
{
    if (SenderTag == NavigationTag)
        ChangePage(NextPage(FCurrentPage));
}

bool TWizard::IsAppRunning()
{
    const QFileInfo executable(FUnit.AppInfo.ExeLocation);
    if (!executable.isFile())
        return false;
    const QString name = executable.fileName();
    if (name.isEmpty())
        return false;
    // Compares file names only, not folders, and keeps the first match for
    // Navigation_TerminateClick.
    std::vector<Qor::TProcess> processes;
    Qor::GetProcesses(processes);
    for (const Qor::TProcess& process : processes) {
        if (process.Module == name) {
            FRunningProcess = process;
            return true;
        }
    }
    return false;
}

void TWizard::Navigation_TerminateClick()
{
    FRunningProcess.KillProcess();
}

void TWizard::UninstallTickTimer()
{
    // Shown before the tick is counted, so 33 percent means one step has run.
    FWindow.SetProgress(UninstallTickProgress(FUnit.StepCount));
    if (CountUninstallTick(FUnit))
        EndUninstall();
    RunUninstallStep(FUnit, FUnit.StepCount);
}

void TWizard::EndUninstall()
{
    FWindow.SetUninstallTimerEnabled(false);
    if (FWindow.IsShowing())
        ChangePage(FUnit.UninstallFailed ? ErrorPage : SuccessPage);
    if (FUnit.AutoClose)
        RequestClose();
}

void TWizard::FormCloseQuery()
{
    // Set first, because FinishUninstaller may call back into RequestClose, which must then do
    // nothing.
    FCloseRequested = true;
    // A step runs to its end inside its tick: stopping the timer stops the run between steps.
    FWindow.SetUninstallTimerEnabled(false);
    if (!FUnit.Finished)
        FinishUninstaller(FUnit);
}

void TWizard::RequestClose()
{
    if (FCloseRequested)
        return;
    FCloseRequested = true;
    FWindow.CloseWindow();
}

} // namespace Ravel
