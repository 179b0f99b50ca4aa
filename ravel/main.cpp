// Ravel: removes the application that its install report describes.
#include "MainUnit.h"
#include "MessageDialog.h"
#include "Startup.h"

#include "Qor.Console.h"

#include "Exception.h"

#include <exception>

namespace {

const QString WizardMissingMessage = QStringLiteral(
    "The uninstall wizard is not available in this version. Run the uninstaller with -silent to remove the application.");

/// The start-up chose the wizard, which this version does not have: say so and end unsuccessful.
void EndInsteadOfWizard(Ravel::TMainUnit& Unit)
{
    if (Qor::sysconsole::ConsoleCalled())
        Ravel::WriteLog(QStringLiteral("<!> ") + WizardMissingMessage);
    else
        Ravel::ShowMessageDialog(Unit, Unit.AppInfo.AppName + QStringLiteral(" Uninstaller"), WizardMissingMessage);
    Ravel::FinishUninstaller(Unit);
}

} // namespace

int main(int argc, char** argv)
{
    Ravel::TMessageDialog dialog(argc, argv);
    Ravel::TMainUnit unit;
    unit.OnShowMessageDialog = [&dialog](const QString& Title, const QString& Text) { dialog.Show(Title, Text); };
    try {
        Ravel::RunStartup(unit);
        EndInsteadOfWizard(unit);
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
