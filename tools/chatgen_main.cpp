// chatgen: writes a synthetic chat export (a .zip archive or a .txt) for tests, benchmarks and demos.

#include "ChatGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// Turns the command line into one request and writes a generated chat to an archive or a text
// file. main parses the arguments, ReadRequest checks them and fills the options, TargetPath
// settles the file name, and one of the two writers runs. A wrong option is reported by throwing
// through Fail, so main has a single place that prints errors and sets the exit code. On success
// the path written is the only output, which lets a script pick it up.
constexpr int ExitFailure = 1;

// What ReadRequest hands to main: the generator's options, the choice between archive and plain
// text, and the path as typed, which may still be a folder until TargetPath resolves it.
struct TRequest {
    Tools::TChatOptions Options;
    bool Zip = true;
    QString Out;
};

// Never returns, so callers can use a checked value right after the test, as ReadRequest does when
// it dereferences the parsed time format.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Reads the same table as ParseFormatFamily, so the help text and the error message list exactly
// the names that are accepted.
QStringList FormatNames()
{
    QStringList names;
    for (const Tools::TChatFormatFamilyName& family : Tools::FormatFamilies())
        names << QString::fromLatin1(family.Name);
    return names;
}

QString FormatHelp()
{
    return QStringLiteral("Shape of the header lines, one of: %1 (default original).").arg(FormatNames().join(QStringLiteral(", ")));
}

// The match is exact and case-sensitive; an unknown name gives nullopt, and the caller words the
// error.
std::optional<Tools::TChatFormatFamily> ParseFormatFamily(const QString& text)
{
    for (const Tools::TChatFormatFamilyName& family : Tools::FormatFamilies())
        if (text == QLatin1String(family.Name))
            return family.Family;
    return std::nullopt;
}

// The defaults named in these texts are not given to the parser. An option left out keeps the
// value TChatOptions starts with, so a changed default has to be changed in both places.
void AddOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Writes a synthetic chat export; the same options always give the same chat text.\n"
        "With --zip (the default) and a folder as --out, the archive is named\n"
        "\"WhatsApp Chat with NAME.zip\" and holds \"WhatsApp Chat with NAME.txt\" plus the\n"
        "attached files it names; with --txt and a folder, \"WhatsApp Chat with NAME.txt\".\n"
        "Bracket-style formats name them \"WhatsApp Chat - NAME\" and the text \"_chat.txt\"."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("messages"), QStringLiteral("Number of messages with a sender (default 400)."), QStringLiteral("N") },
        { QStringLiteral("seed"), QStringLiteral("Seed of the generator (default 1)."), QStringLiteral("S") },
        { QStringLiteral("partner"), QStringLiteral("The chat partner's name (default Ann)."), QStringLiteral("NAME") },
        { QStringLiteral("me"), QStringLiteral("Your own name; repeat for more names (default Alex)."), QStringLiteral("NAME") },
        { QStringLiteral("group"), QStringLiteral("A group chat with three more members.") },
        { QStringLiteral("time"), QStringLiteral("Time format: 12, 24 or mixed (default mixed)."), QStringLiteral("FORMAT") },
        { QStringLiteral("format"), FormatHelp(), QStringLiteral("NAME") },
        { QStringLiteral("zip"), QStringLiteral("Write a zip archive (default).") },
        { QStringLiteral("txt"), QStringLiteral("Write the chat text alone.") },
        { QStringLiteral("out"), QStringLiteral("The file to write, or an existing folder."), QStringLiteral("PATH") },
    });
}

std::optional<Tools::TChatTimeFormat> ParseTimeFormat(const QString& text)
{
    if (text == QLatin1String("12"))
        return Tools::TChatTimeFormat::Hour12;
    if (text == QLatin1String("24"))
        return Tools::TChatTimeFormat::Hour24;
    if (text == QLatin1String("mixed"))
        return Tools::TChatTimeFormat::Mixed;
    return std::nullopt;
}

// Throws through Fail at the first value that does not fit. Options that are not set leave the
// matching field of TChatOptions untouched, apart from Group, which is always assigned.
TRequest ReadRequest(const QCommandLineParser& parser)
{
    TRequest request;
    Tools::TChatOptions& options = request.Options;
    bool ok = true;
    if (parser.isSet(QStringLiteral("messages"))) {
        options.MessageCount = parser.value(QStringLiteral("messages")).toInt(&ok);
        // Two cases meet here: text that is no int, such as "abc" or the too large "3000000000",
        // clears ok, while "-5" converts well and is caught by the comparison.
        if (!ok || options.MessageCount < 0)
            Fail(QStringLiteral("--messages needs a whole number of 0 or more."));
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        options.Seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            Fail(QStringLiteral("--seed needs a whole number of 0 or more."));
    }
    if (parser.isSet(QStringLiteral("partner")))
        options.Partner = parser.value(QStringLiteral("partner"));
    // values() collects every --me in a list, whereas value(), used for the other options, gives
    // only the last one when an option is repeated.
    if (parser.isSet(QStringLiteral("me")))
        options.OwnNames = parser.values(QStringLiteral("me"));
    options.Group = parser.isSet(QStringLiteral("group"));
    if (parser.isSet(QStringLiteral("time"))) {
        const auto format = ParseTimeFormat(parser.value(QStringLiteral("time")));
        if (!format)
            Fail(QStringLiteral("--time must be 12, 24 or mixed."));
        options.TimeFormat = *format;
    }
    if (parser.isSet(QStringLiteral("format"))) {
        const auto family = ParseFormatFamily(parser.value(QStringLiteral("format")));
        if (!family)
            Fail(QStringLiteral("--format must be one of: %1.").arg(FormatNames().join(QStringLiteral(", "))));
        options.Format = *family;
    }
    if (parser.isSet(QStringLiteral("zip")) && parser.isSet(QStringLiteral("txt")))
        Fail(QStringLiteral("--zip and --txt exclude each other."));
    // Zip is decided by the absence of --txt alone, so --zip merely states the default; the check
    // above has already ruled out both together.
    request.Zip = !parser.isSet(QStringLiteral("txt"));
    if (!parser.isSet(QStringLiteral("out")))
        Fail(QStringLiteral("--out is required (see --help)."));
    request.Out = parser.value(QStringLiteral("out"));
    return request;
}

// Only an existing folder gets a generated file name. With --txt and --out pointing to such a
// folder, ChatFileName builds a name ending in ".txt" from the partner and the format, and the
// result lies inside the folder; any other path is used as it stands, whatever its extension.
QString TargetPath(const TRequest& request)
{
    if (!QFileInfo(request.Out).isDir())
        return request.Out;
    const QString name = Tools::ChatFileName(request.Options.Partner, request.Zip ? QStringLiteral(".zip") : QStringLiteral(".txt"),
                                             request.Options.Format);
    return QDir(request.Out).filePath(name);
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    AddOptions(parser);
    try {
        // parse() only reports errors, unlike process(), which would print them and exit by
        // itself; that is why the help option is also served by hand below.
        if (!parser.parse(QCoreApplication::arguments()))
            Fail(parser.errorText());
        if (parser.isSet(QStringLiteral("help"))) {
            std::printf("%s", qPrintable(parser.helpText()));
            return 0;
        }
        if (!parser.positionalArguments().isEmpty())
            Fail(QStringLiteral("unexpected argument \"%1\" (see --help).").arg(parser.positionalArguments().front()));

        // Checking the request before anything is written means a wrong option leaves no file
        // behind.
        const TRequest request = ReadRequest(parser);
        const QString path = TargetPath(request);
        if (request.Zip)
            Tools::WriteChatArchive(request.Options, path);
        else
            Tools::WriteChatText(request.Options, path);
        std::printf("%s\n", qPrintable(path));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "chatgen: %s\n", error.what());
        return ExitFailure;
    }
}
