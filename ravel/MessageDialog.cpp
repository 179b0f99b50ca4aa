#include "MessageDialog.h"

#include "Application.h"
#include "Processes.h"
#include "Vantrel.Dialogs.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace Ravel {

namespace {

/// Window-system plugins that draw where nobody sees it.
bool IsHeadless(const QString& Platform)
{
    return Platform.startsWith(QLatin1String("offscreen")) || Platform.startsWith(QLatin1String("minimal"));
}

/// The window-system plugins to try, ending with offscreen: an unreachable display then ends
/// in a window nobody sees, which is told apart afterwards, instead of an abort inside Qt.
/// Empty when no display is named at all.
QByteArray PlatformsToTry()
{
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland)
        return x11 ? "wayland;xcb;offscreen" : "wayland;offscreen";
    return x11 ? "xcb;offscreen" : QByteArray();
}

} // namespace

TMessageDialog::TMessageDialog(int& argc, char** argv) : FArgc(argc), FArgv(argv) {}

TMessageDialog::~TMessageDialog() = default;

bool TMessageDialog::ApplicationShowsWindows()
{
    if (!FApplication) {
        const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
        if (IsHeadless(chosen))
            return false;
        if (chosen.isEmpty()) {
            const QByteArray platforms = PlatformsToTry();
            if (platforms.isEmpty())
                return false;
            qputenv("QT_QPA_PLATFORM", platforms);
        }
        FApplication = std::make_unique<Platform::TApplication>(FArgc, FArgv);
    }
    return !IsHeadless(QGuiApplication::platformName());
}

void TMessageDialog::Show(const QString& Title, const QString& Text)
{
    if (ApplicationShowsWindows()) {
        Vantrel::FXModalDialog dialog;
        dialog.SetTitlebarText(Title);
        dialog.SetTitle(Title);
        dialog.SetText(Text);
        dialog.SetButtons({Platform::TMsgDlgBtn::mbOK});
        // Over the main window while it shows, else on its own.
        const Platform::TForm* main = FApplication->MainForm();
        dialog.SetParent(main && main->Visible() ? FApplication->MainForm() : nullptr);
        dialog.Execute();
        return;
    }
    for (const QString& line : Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts))
        Platform::WriteStandardErrorLine(line);
}

} // namespace Ravel
