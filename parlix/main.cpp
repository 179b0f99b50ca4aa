// parlix: statistics for one exported messenger chat.

#include "Application.h"
#include "ChatModel.h"
#include "ExceptionHandling.h"
#include "MainUI.h"
#include "Render.h"
#include "Report.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char* const Usage =
    "Usage:\n"
    "  parlix [ARCHIVE]\n"
    "  parlix --report [--json] [--partner NAME] PATH\n"
    "  parlix --render FILE.png [--partner NAME] PATH\n"
    "  parlix --help\n"
    "\n"
    "Without options, opens the window with the chat stored last; with ARCHIVE it imports\n"
    "that chat export as the window's open button does. --report prints the statistics of\n"
    "one exported chat, --render draws its dashboard into a PNG picture.\n"
    "\n"
    "  PATH            a chat export archive (.zip) or a chat text file (.txt).\n"
    "                  An archive is unpacked into a private temporary folder that is\n"
    "                  removed afterwards; the chat text is the .txt file named like the\n"
    "                  archive, or else the first .txt file at the archive's top level.\n"
    "  --report        print the report (the stored chat of the window is not touched).\n"
    "  --render FILE   draw the window's whole dashboard for PATH into the PNG picture FILE,\n"
    "                  without a display (the stored chat of the window is not touched).\n"
    "  --json          print one JSON object instead of the readable table:\n"
    "                  {\"partner\", \"message_count\", \"conversation_count\", \"first_date\",\n"
    "                   \"last_date\", \"stats\": {name: [me, them], ...}, \"chat_focus\",\n"
    "                   \"top_words\": {\"me\": [...], \"them\": [...]}, \"heat_map\": 7 rows\n"
    "                   (Monday first) of 5 time slots, \"growth\": 0 or 150 entries\n"
    "                   [points_me, points_them, start_date, end_date], \"format\": how the\n"
    "                   header lines were read, \"health\": what was left out or is\n"
    "                   doubtful, with \"warnings\"}.\n"
    "                  Dates are day numbers since 1899-12-30 (the fraction is the time).\n"
    "  --partner NAME  who the chat is with, as their name appears in the chat. Without it\n"
    "                  the name comes from a file name \"WhatsApp Chat with NAME.zip\".\n"
    "  --help          show this text.\n"
    "\n"
    "Exit codes: 0 success, 1 the chat could not be read, 2 wrong usage or unknown partner.\n";

struct TOptions {
    bool Help = false;
    bool Report = false;
    bool Json = false;
    QString RenderFile;
    std::optional<QString> Partner;
    QString Path;
};

void PrintError(const QString& message)
{
    std::fprintf(stderr, "parlix: %s\n", message.toLocal8Bit().constData());
}

/// Reads the command line; an error text when it is not usable.
std::optional<QString> ParseOptions(const QStringList& arguments, TOptions& options)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") {
            options.Help = true;
        } else if (argument == u"--report") {
            options.Report = true;
        } else if (argument == u"--render") {
            if (++i == arguments.size())
                return QStringLiteral("--render needs a file name.");
            options.RenderFile = arguments[i];
        } else if (argument == u"--json") {
            options.Json = true;
        } else if (argument == u"--partner") {
            if (++i == arguments.size())
                return QStringLiteral("--partner needs a name.");
            options.Partner = arguments[i];
        } else if (argument.startsWith(u"--")) {
            return QStringLiteral("unknown option %1.").arg(argument);
        } else if (options.Path.isEmpty()) {
            options.Path = argument;
        } else {
            return QStringLiteral("only one PATH may be given.");
        }
    }
    if (options.Report && !options.RenderFile.isEmpty())
        return QStringLiteral("--report and --render cannot be combined.");
    if (!options.Help && options.Report && options.Path.isEmpty())
        return QStringLiteral("--report needs a PATH.");
    if (!options.Help && !options.RenderFile.isEmpty() && options.Path.isEmpty())
        return QStringLiteral("--render needs a PATH.");
    return std::nullopt;
}

int RunReport(const TOptions& options)
{
    // The process ends after the report: the chat is left to the end of the process, which
    // takes its memory back at once, instead of being freed message by message.
    static auto* const loaded = new Parlix::TChatState;
    Parlix::TChatState& state = *loaded;
    try {
        Parlix::LoadChatForReport(state, options.Path, options.Partner);
    } catch (const Parlix::TPartnerUnknown& error) {
        PrintError(error.Message());
        return ExitUsage;
    } catch (const Platform::Exception& error) {
        PrintError(error.Message());
        return ExitFailure;
    }
    const QByteArray text = options.Json ? Parlix::JsonReport(state) : Parlix::TextReport(state).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
}

/// Draws the dashboard of the chat at options.Path offscreen and saves it as a PNG picture.
int RunRender(int& argc, char** argv, const TOptions& options)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::TApplication application(argc, argv);
    Parlix::TForm1 form(nullptr);
    try {
        Parlix::LoadChatForReport(form.State(), options.Path, options.Partner);
    } catch (const Parlix::TPartnerUnknown& error) {
        PrintError(error.Message());
        return ExitUsage;
    } catch (const Platform::Exception& error) {
        PrintError(error.Message());
        return ExitFailure;
    }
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
    Parlix::TForm1* const form = application.CreateForm<Parlix::TForm1>();
    if (!archive.isEmpty())
        QTimer::singleShot(0, [form, archive] { Platform::CallProtected(form, [&] { form->OpenChat(archive); }); });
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
        if (!options.RenderFile.isEmpty())
            return RunRender(argc, argv, options);
        if (!options.Report)
            return RunWindow(argc, argv, options.Path);
        return RunReport(options);
    } catch (const std::exception& error) {
        PrintError(QString::fromLocal8Bit(error.what()));
        return ExitFailure;
    }
}
