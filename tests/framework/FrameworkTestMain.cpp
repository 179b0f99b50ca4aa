// Runs the framework's tests inside one application object, offscreen, with the user's folders and
// registry store in a sandbox: the theme manager reads and follows the desktop's settings there.
#include "Application.h"
#include "../RegistrySandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    const TRegistrySandbox sandbox;
    Platform::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
