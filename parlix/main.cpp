// parlix: statistics for one exported messenger chat.

#include "CommandLine.h"
#include "Memory.h"
#include "ProgramModule.h"
#include "Report.h"
#include "WindowModule.h"

#include <QStringList>

#include <cstdio>

namespace {

using namespace Parlix;

int RunReport(const TOptions& options)
{
    // The process ends after the report: the chat is left to the end of the process, which
    // takes its memory back at once, instead of being freed message by message.
    static auto* const loaded = new TChatState;
    TChatState& state = *loaded;
    if (const int exitCode = LoadChatForCommand(state, options))
        return exitCode;
    const QByteArray text = options.Json ? JsonReport(state) : TextReport(state).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
}

/// The window and the picture run wholly inside their module, loaded from the program's folder.
int RunWindowModule(int& argc, char** argv, const TOptions& options)
{
    TWindowMain* windowMain = nullptr;
    try {
        windowMain = Platform::ProgramModuleFunction<TWindowMain>(QStringLiteral(PARLIX_WINDOW_MODULE), WindowMainEntry);
    } catch (const Platform::ModuleLoadError& error) {
        PrintError(QStringLiteral("cannot load the window module %1: %2").arg(error.Path(), error.Reason()));
        return ExitFailure;
    }
    return windowMain(argc, argv, options);
}

} // namespace

int main(int argc, char* argv[])
{
    // A chat's reading builds and drops lists of a megabyte or so, side by side on every core.
    Platform::KeepFreedMemory();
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
    if (!options.Report)
        return RunWindowModule(argc, argv, options);
    try {
        return RunReport(options);
    } catch (const std::exception& error) {
        PrintError(QString::fromLocal8Bit(error.what()));
        return ExitFailure;
    }
}
