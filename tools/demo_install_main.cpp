// ravel-demo-install: installs a sample application that Ravel can remove.
#include "DemoInstaller.h"

#include "Exception.h"
#include "ProgramStart.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

// Reads the install options from the command line, passes them to InstallDemo and prints where
// everything went, with the command that removes it again. Wrong usage ends with code 2 before
// anything is installed, and a failed installation with code 1, so a script can tell them apart.
// Help and results go to stdout, errors to stderr.
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv)
{
    // The list keeps argv[0], because parse() takes the first entry for the program's name and
    // skips it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Installs a sample application with an install report for Ravel."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption allUsers(QStringLiteral("all-users"),
                                      QStringLiteral("Installs for all users (needs administrator rights)."));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The application's name."), QStringLiteral("name"),
                                  QStringLiteral("Ravel Demo"));
    const QCommandLineOption installDir(QStringLiteral("install-dir"), QStringLiteral("The install folder."),
                                        QStringLiteral("folder"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("The data folder."), QStringLiteral("folder"));
    // RAVEL_PROGRAM has to expand to a string literal, since QStringLiteral accepts nothing else;
    // it serves as the default when the option is missing.
    const QCommandLineOption uninstaller(QStringLiteral("uninstaller"),
                                         QStringLiteral("The ravel program to copy into the install folder."),
                                         QStringLiteral("file"), QStringLiteral(RAVEL_PROGRAM));
    parser.addOptions({help, allUsers, name, installDir, dataDir, uninstaller});
    // Stray positional arguments are not an error to parse(), so errorText() is empty for them and
    // the message is supplied here. This test comes before the one for help: "--help extra"
    // therefore ends with the usage code.
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        Print(stderr, (parser.errorText().isEmpty() ? QStringLiteral("Unexpected arguments.") : parser.errorText())
                  + QStringLiteral("\n") + parser.helpText());
        return ExitUsage;
    }
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        return 0;
    }

    Tools::TDemoInstallOptions options;
    options.AllUsers = parser.isSet(allUsers);
    options.Name = parser.value(name);
    // Neither folder option has a default, so leaving one out passes an empty string on to
    // InstallDemo.
    options.InstallFolder = parser.value(installDir);
    options.DataFolder = parser.value(dataDir);
    options.Uninstaller = parser.value(uninstaller);
    try {
        const Tools::TDemoInstallation installed = Tools::InstallDemo(options);
        // One arg() call with all four values fills the places in a single pass; in chained calls,
        // a "%2" inside the application's name would be taken for a place to fill.
        Print(stdout, QStringLiteral("Installed \"%1\" in %2\nData folder: %3\nInstall report: %4\nRemove it with: %5\n")
                          .arg(options.Name, installed.InstallFolder, installed.DataFolder, installed.ReportFile,
                               Platform::JoinCommandLine({installed.Uninstaller, QStringLiteral("-silent")})));
        return 0;
    } catch (const Platform::Exception& error) {
        Print(stderr, error.Message() + u'\n');
        return ExitFailed;
    }
}
