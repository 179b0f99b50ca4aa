// parlix_window: the window and the dashboard picture, loaded by the parlix program on demand.

#include "WindowModule.h"

#include "Application.h"
#include "ExceptionHandling.h"
#include "MainUI.h"
#include "Render.h"

#include <QImage>
#include <QTimer>

namespace {

using namespace Parlix;

/// Draws the dashboard of the chat at options.Path offscreen and saves it as a PNG picture.
int RunRender(int& argc, char** argv, const TOptions& options)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::TApplication application(argc, argv);
    TForm1 form(nullptr);
    if (const int exitCode = LoadChatForCommand(form.State(), options))
        return exitCode;
    // A picture shows the chart where it ends, not the first step of its animation.
    form.Chart->Animations().SetAnimations(false);
    form.LoadToUI();
    if (!Platform::RenderControl(form).save(options.RenderFile, "PNG")) {
        PrintError(QStringLiteral("cannot write %1.").arg(options.RenderFile));
        return ExitFailure;
    }
    return 0;
}

/// Opens the window; an archive given on the command line is imported once it shows.
int RunWindow(int& argc, char** argv, const QString& archive)
{
    Platform::TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(QStringLiteral("Parlix"));
    TForm1* const form = application.CreateForm<TForm1>();
    if (!archive.isEmpty())
        QTimer::singleShot(0, [form, archive] { Platform::CallProtected(form, [&] { form->OpenChat(archive); }); });
    application.Run();
    return 0;
}

} // namespace

extern "C" Q_DECL_EXPORT int ParlixWindowMain(int& argc, char** argv, const TOptions& options)
{
    try {
        return options.RenderFile.isEmpty() ? RunWindow(argc, argv, options.Path) : RunRender(argc, argv, options);
    } catch (const std::exception& error) {
        PrintError(QString::fromLocal8Bit(error.what()));
        return ExitFailure;
    }
}
