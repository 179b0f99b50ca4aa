#pragma once

#include <QString>

#include <memory>

namespace Platform {
class TApplication;
}

namespace Ravel {

/// The window side of the uninstaller's messages: the framework's modal dialog with one OK button,
/// over the main window while it shows.
/// The application object is made on first use, so runs without a dialog need no display.
/// Only one object may exist: Qt wants one application object.
/// Where no display can be opened (a service, a package hook, ssh, an offscreen run), nobody
/// could answer a dialog: the text goes to standard error instead, one line per line.
class TMessageDialog {
public:
    /// argc and argv must outlive the object, as Qt's application object keeps them.
    TMessageDialog(int& argc, char** argv);
    ~TMessageDialog();
    TMessageDialog(const TMessageDialog&) = delete;
    TMessageDialog& operator=(const TMessageDialog&) = delete;

    void Show(const QString& Title, const QString& Text);

    /// Makes the application object once; false when it cannot show a window to anyone.
    bool ApplicationShowsWindows();
    /// The application object; only after ApplicationShowsWindows made it.
    Platform::TApplication& Application() { return *FApplication; }

private:

    int& FArgc;
    char** FArgv;
    /// Made on first use; goes before main() returns, while Qt is still whole.
    std::unique_ptr<Platform::TApplication> FApplication;
};

} // namespace Ravel
