/*
 * Turns the program's arguments into a TOptions and loads the chat they name. ParseOptions touches
 * no file and hands an error text back to its caller, while LoadChatForCommand prints its own
 * errors through PrintError and answers with an exit code. Parsing has to come first, because
 * loading takes its path and partner name from the filled options.
 */
#include "CommandLine.h"

#include "Report.h"

#include <cstdio>

namespace Parlix {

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
    "                  Of an archive only the chat text is unpacked, into a private\n"
    "                  temporary folder that is removed afterwards; the chat text is the\n"
    "                  .txt file named like the archive, or else the first .txt file at\n"
    "                  the archive's top level. Chat texts above 2 GB are not read.\n"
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

std::optional<QString> ParseOptions(const QStringList& arguments, TOptions& options)
{
    // Fields are written as the arguments are met, so after an error options still holds what came
    // before it. A repeated --partner or --render keeps the last value.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") {
            options.Help = true;
        } else if (argument == u"--report") {
            options.Report = true;
        } else if (argument == u"--render") {
            // Stepping i here consumes the value, so the loop does not read it again as an option
            // or a path. It is taken as it stands, even when it begins with "--".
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
            // Must stay below the known names, which would otherwise be refused too. An unknown
            // argument with a single dash, such as "-x", passes on and is taken as a path.
            return QStringLiteral("unknown option %1.").arg(argument);
        } else if (options.Path.isEmpty()) {
            options.Path = argument;
        } else {
            return QStringLiteral("only one PATH may be given.");
        }
    }
    // Tested after the loop, so the order of the arguments does not matter. This rule holds even
    // with --help, which excuses only a missing path.
    if (options.Report && !options.RenderFile.isEmpty())
        return QStringLiteral("--report and --render cannot be combined.");
    if (!options.Help && options.Report && options.Path.isEmpty())
        return QStringLiteral("--report needs a PATH.");
    if (!options.Help && !options.RenderFile.isEmpty() && options.Path.isEmpty())
        return QStringLiteral("--render needs a PATH.");
    return std::nullopt;
}

void PrintError(const QString& message)
{
    // The temporary byte array lives until the end of the statement, which keeps the pointer valid
    // for the call. The message is an argument and not the format, so percent signs in it print
    // unchanged.
    std::fprintf(stderr, "parlix: %s\n", message.toLocal8Bit().constData());
}

int LoadChatForCommand(TChatState& state, const TOptions& options)
{
    try {
        LoadChatForReport(state, options.Path, options.Partner);
    } catch (const TPartnerUnknown& error) {
        // Standing first, this handler gives an unknown partner exit code 2, whatever the broader
        // one below would match.
        PrintError(error.Message());
        return ExitUsage;
    } catch (const Platform::Exception& error) {
        PrintError(error.Message());
        return ExitFailure;
    }
    return 0;
}

} // namespace Parlix
