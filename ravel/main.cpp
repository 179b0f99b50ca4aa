// Ravel: removes the application that its install report describes.
#include "MainUnit.h"
#include "MessageDialog.h"
#include "Startup.h"
#include "Uninstaller.h"

#include "Qor.Console.h"

#include "Application.h"
#include "Exception.h"
#include "Processes.h"

#include <exception>

namespace {

const QString NoDisplayMessage = QStringLiteral(
    "The uninstall wizard needs a display, and none can be opened. Run the uninstaller with -silent to remove the "
    "application without one.");

/// Shows the wizard until its window closes. Without a display nobody could answer it: the run
/// ends unsuccessful with a message on the console or standard error.
void RunWizard(Ravel::TMainUnit& Unit, Ravel::TMessageDialog& Dialog)
{
    if (!Dialog.ApplicationShowsWindows()) {
        if (Qor::sysconsole::ConsoleCalled())
            Ravel::WriteLog(QStringLiteral("<!> ") + NoDisplayMessage);
        else
            Platform::WriteStandardErrorLine(NoDisplayMessage);
        Ravel::FinishUninstaller(Unit);
        return;
    }
    Platform::TApplication& application = Dialog.Application();
    application.CreateForm<Ravel::TUninstaller>(Unit);
    application.Run();
}

} // namespace

int main(int argc, char** argv)
{
    // The unit outlives the application object, whose wizard window works on it to the end.
    Ravel::TMainUnit unit;
    Ravel::TMessageDialog dialog(argc, argv);
    unit.OnShowMessageDialog = [&dialog](const QString& Title, const QString& Text) { dialog.Show(Title, Text); };
    try {
        Ravel::RunStartup(unit);
        RunWizard(unit, dialog);
    } catch (const Ravel::TExitRequest& request) {
        return request.Code();
    } catch (const std::exception& error) {
        // A failure outside the uninstall steps, such as a copy that could not be replaced.
        const Platform::Exception* platformError = dynamic_cast<const Platform::Exception*>(&error);
        const QString message = platformError ? platformError->Message() : QString::fromLocal8Bit(error.what());
        try {
            Ravel::FatalError(unit, message, Ravel::ExitUnsuccessful);
        } catch (const Ravel::TExitRequest& request) {
            return request.Code();
        }
    }
    return unit.ExitCode;
}
