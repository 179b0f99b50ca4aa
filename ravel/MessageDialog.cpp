#include "MessageDialog.h"

#include "Application.h"
#include "Dialogs.h"

#include <memory>

namespace Ravel {

void TMessageDialog::Show(const QString& Title, const QString& Text)
{
    // Lives until the process ends: Qt wants one application object, made once.
    static std::unique_ptr<Platform::TApplication> application;
    if (!Platform::Application)
        application = std::make_unique<Platform::TApplication>(FArgc, FArgv);
    Platform::ShowMessageBox(Text, Title, Platform::MB_OK);
}

} // namespace Ravel
