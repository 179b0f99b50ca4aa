#pragma once

#include <QString>

namespace Ravel {

/// The window side of the uninstaller's messages: a modal message box with one OK button.
/// The application object is made on first use, so runs without a dialog need no display.
class TMessageDialog {
public:
    TMessageDialog(int& argc, char** argv) : FArgc(argc), FArgv(argv) {}

    void Show(const QString& Title, const QString& Text);

private:
    int& FArgc;
    char** FArgv;
};

} // namespace Ravel
