// vantrel-gallery: shows the UI framework's colour sets, easing curves, animation kinds and sample
// controls in a window, or draws that window offscreen into a PNG picture.
#include "Application.h"
#include "Render.h"
#include "VantrelGallery.h"
#include "VantrelGalleryDialog.h"

#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// Chooses between three runs: drawing into a PNG file, showing the sample dialog, or showing the
// gallery window. main parses the arguments before any application object exists, because
// RunRender must choose Qt's platform first. Each run then creates its own TApplication and
// returns the exit code. Exceptions from all three end in main, which prints them and returns the
// failure code.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
/// Where the popup of the picture opens: clear of the desktop's edges, so it opens downwards.
constexpr int PopupPictureAt = 40;

const char* const Usage =
    "usage: vantrel-gallery [--dialog | --popup] [--render FILE.png [--theme light|dark]]\n"
    "\n"
    "Shows the UI framework's colour sets, easing curves, animation kinds and sample controls in the\n"
    "desktop's light or dark theme; the button at the top switches to the other one. A right click on\n"
    "the last sample control opens the sample popup menu; each item run is printed.\n"
    "\n"
    "  --dialog        show the sample message dialog instead and print the modal result of the\n"
    "                  button pressed (0 when it was closed without one)\n"
    "  --popup         with --render: draw the sample popup menu, its second item highlighted\n"
    "  --render FILE   draw the window offscreen, without a display, into the PNG picture FILE\n"
    "  --theme THEME   the theme of the picture: light (the default) or dark\n"
    "  -h, --help      show this help\n";

// DarkTheme is optional so that "--theme light" can be told from no --theme at all; the first is
// refused without --render, the second is fine.
struct TOptions {
    QString RenderFile;
    std::optional<bool> DarkTheme;
    bool Dialog = false;
    bool Popup = false;
    bool Help = false;
};

void PrintError(const QString& message)
{
    std::fprintf(stderr, "vantrel-gallery: %s\n", message.toLocal8Bit().constData());
}

// Returns the error text, or nullopt when the arguments fit together. On an error, options may be
// partly filled and main does not use it.
std::optional<QString> ParseOptions(const QStringList& arguments, TOptions& options)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"-h" || argument == u"--help") {
            options.Help = true;
        } else if (argument == u"--dialog") {
            options.Dialog = true;
        } else if (argument == u"--popup") {
            options.Popup = true;
        } else if (argument == u"--render") {
            // The increment steps onto the option's value. For "--render a.png" i goes from 0 to 1
            // and the loop moves on to 2; for "--render" alone i becomes 1, equal to the size, and
            // the error is returned.
            if (++i == arguments.size() || arguments[i].isEmpty())
                return QStringLiteral("--render needs a file name.");
            options.RenderFile = arguments[i];
        } else if (argument == u"--theme") {
            if (++i == arguments.size())
                return QStringLiteral("--theme needs light or dark.");
            if (arguments[i] != u"light" && arguments[i] != u"dark")
                return QStringLiteral("unknown theme '%1': use light or dark.").arg(arguments[i]);
            options.DarkTheme = arguments[i] == u"dark";
        } else {
            return QStringLiteral("unknown argument '%1'.").arg(argument);
        }
    }
    // Combinations are checked after the loop so that the order of the options does not matter.
    // Asking for help lifts these checks, but an unknown argument is still an error.
    if (options.Popup && (options.RenderFile.isEmpty() || options.Dialog) && !options.Help)
        return QStringLiteral("--popup goes with --render, without --dialog.");
    if (options.DarkTheme && options.RenderFile.isEmpty() && !options.Help)
        return QStringLiteral("--theme goes with --render; the window has its own switch.");
    return std::nullopt;
}

QImage RenderDialog()
{
    Vantrel::TGalleryDialog dialog;
    return dialog.Render();
}

// Takes argc by reference because Qt's application class needs the original variable to stay alive
// as long as the application does.
int RunRender(int& argc, char** argv, const TOptions& options)
{
    // Has to come before the application is created, since Qt loads its platform plugin at that
    // moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::TApplication application(argc, argv);
    Vantrel::TGalleryForm form(nullptr);
    // Sets the theme for the dialog and the popup as well, which is why the form is built even
    // when it is not what gets drawn.
    form.SetDarkTheme(options.DarkTheme.value_or(false));
    form.WaitForFirstFrames();
    const QImage picture = options.Dialog  ? RenderDialog()
                           : options.Popup ? form.Popup->Render(Platform::TPoint(PopupPictureAt, PopupPictureAt))
                                           : Platform::RenderControl(form);
    // The format is named explicitly, so the file is a PNG whatever its extension.
    if (!picture.save(options.RenderFile, "PNG")) {
        PrintError(QStringLiteral("cannot write %1.").arg(options.RenderFile));
        return ExitFailure;
    }
    return 0;
}

int RunDialog(int& argc, char** argv)
{
    Platform::TApplication application(argc, argv);
    application.Initialize();
    Vantrel::TGalleryDialog dialog;
    // The button pressed is reported only in this output; the exit code is 0 for each of them.
    std::printf("%d\n", dialog.Execute());
    return 0;
}

int RunWindow(int& argc, char** argv)
{
    Platform::TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(QStringLiteral("Vantrel gallery"));
    auto* form = application.CreateForm<Vantrel::TGalleryForm>();
    form->Popup->OnItemClick = [](Platform::TComponent*, Vantrel::FXPopupComponent* Item, int) {
        std::printf("popup item: %s\n", Item->Text().toUtf8().constData());
        // The window may stay open for long, and output to a pipe or file is buffered; without the
        // flush an item's line could appear only at the end.
        std::fflush(stdout);
    };
    application.Run();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    TOptions options;
    if (const auto error = ParseOptions(arguments, options)) {
        PrintError(*error);
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    if (options.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    try {
        // Tested before Dialog, because --dialog together with --render means a picture of the
        // dialog, which RunRender draws itself.
        if (!options.RenderFile.isEmpty())
            return RunRender(argc, argv, options);
        if (options.Dialog)
            return RunDialog(argc, argv);
        return RunWindow(argc, argv);
    } catch (const std::exception& error) {
        PrintError(QString::fromLocal8Bit(error.what()));
        return ExitFailure;
    }
}
