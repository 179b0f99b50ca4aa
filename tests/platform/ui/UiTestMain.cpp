// Runs the tests of the class-library layer inside one application object, offscreen.
#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    Platform::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
