/*
 * Takes a run from process start to an open wizard or an exit code. The install report is read
 * first, because the move to a temporary copy needs its install path and the elevation test needs
 * its install type. A run handed to another instance passes its own arguments on, so the new
 * instance goes through the same sequence with the same options. The functions share one
 * TMainUnit, and an ending run leaves by raising TExitRequest, which the handler here lets through
 * because it catches only Platform::Exception.
 */
#include "Startup.h"

#include "AppInfo.h"
#include "MainUnit.h"
#include "UninstallSteps.h"

#include "Qor.CommandLine.h"
#include "Qor.Console.h"
#include "Qor.StringUtils.h"
#include "Qor.Windows.h"

#include "Environment.h"
#include "Exception.h"
#include "ProgramStart.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <thread>
#include <vector>

namespace Ravel {

namespace {

/// Gives the shell time to start the other instance before this one ends.
constexpr std::chrono::milliseconds HandOverPause{500};

// None opens the wizard on the default start page, Start opens it on the uninstall page, and
// Silent runs the steps without it.
enum class TLaunchMode : std::uint8_t { None, Start, Silent };

QString WithSeparator(const QString& folder)
{
    // The root "/" stays as it is, and an empty folder also comes out as "/".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString OwnFolder()
{
    return WithSeparator(QFileInfo(Platform::OwnExecutablePath()).absolutePath());
}

void PrintHelp(bool Console, const TMainUnit& Unit)
{
    if (!Console) {
        ShowMessageDialog(Unit, QStringLiteral("Help"), HelpText());
        return;
    }
    // The help text ends with a carriage return, so its ten lines split into eleven pieces and the
    // last console line is empty.
    for (const QString& line : HelpText().split(u'\r'))
        Qor::sysconsole::QuickOutput(line);
    Qor::sysconsole::Disconnect();
}

/// The start of the name of a folder made for the temporary copy.
const QString CopyFolderPrefix = QStringLiteral("uninstaller-");

/// A folder of the user's own for the temporary copy: $XDG_RUNTIME_DIR when it is one, else a
/// new folder in the temporary folder. Made is set when the folder was made for the copy.
QString TempCopyFolder(bool& Made)
{
    const QString runtime = Platform::EnvironmentValue(QStringLiteral("XDG_RUNTIME_DIR"));
    // An unset variable gives an empty path, which is not absolute, so the new folder is used then
    // too.
    Made = !QDir::isAbsolutePath(runtime) || !Platform::IsPrivateFolder(runtime);
    return Made ? Platform::MakePrivateFolder(Platform::TemporaryFolder(), CopyFolderPrefix) : runtime;
}

/// Whether Folder is one that TempCopyFolder made, which goes with the copy.
bool IsMadeCopyFolder(const QString& Folder)
{
    const QFileInfo folder(Folder);
    // Both parents are compared with links resolved, so a temporary folder reached through a link
    // still matches. With /tmp as that folder, /tmp/uninstaller-x1 passes, while /run/user/1000
    // fails on its name and is kept.
    return folder.fileName().startsWith(CopyFolderPrefix)
        && QFileInfo(folder.absolutePath()).canonicalFilePath() == QFileInfo(Platform::TemporaryFolder()).canonicalFilePath();
}

/// Removes the temporary copy and the folder that was made for it.
void RemoveTempCopy(const QString& Copy, bool FolderMade)
{
    QFile::remove(Copy);
    // rmdir takes only an empty folder, so the copy has to go first.
    if (FolderMade)
        QDir().rmdir(QFileInfo(Copy).absolutePath());
}

/// Replaces the old temporary copy with a copy of the running executable.
void CopyOwnExecutable(const QString& Copy)
{
    // QFile::copy does not overwrite, so a copy left by an earlier run must be deleted before the
    // new one is made.
    if (QFileInfo::exists(Copy) && !QFile::remove(Copy))
        throw Platform::Exception(QStringLiteral("Cannot delete file \"%1\".").arg(Copy));
    if (!QFile::copy(Platform::OwnExecutablePath(), Copy))
        throw Platform::Exception(QStringLiteral("Cannot create file \"%1\".").arg(Copy));
}

void RunSilentUninstall(TMainUnit& Unit)
{
    WriteLog(QStringLiteral("(!) Uninstall type: silent"));
    // Every step runs even after one has failed, since RunUninstallStep records a failure in Unit
    // instead of raising it. The last step then sets UninstallSucceeded only if none failed.
    for (std::int32_t step = 1; step <= UninstallStepCount; ++step)
        RunUninstallStep(Unit, step);
    WriteLog(Unit.UninstallSucceeded ? QStringLiteral("(!) Successfully uninstalled!")
                                     : QStringLiteral("<!> Error: an error occured"));
    // A silent run has no user to close it, so it ends here even without -auto-close.
    Unit.AutoClose = true;
    CheckAutoClose(Unit);
}

} // namespace

QString TempCopyName()
{
    return QStringLiteral("uninstaller_temp");
}

QString HelpText()
{
    const QStringList lines = {
        QStringLiteral("Avalabile Parameters:"),
        QString(),
        QStringLiteral("------------------------"),
        QStringLiteral("-help -> Shows this information"),
        QStringLiteral("-silent -> Installs the program in the background with no GUI"),
        QStringLiteral("-start -> Starts the instalation process after opening the program"),
        QStringLiteral("-auto-close -> Close the uninstaller after the operation completed"),
        QStringLiteral("-keep-app-data -> Set the install path"),
        QStringLiteral("-auto-delete -> Auto-delete installer when closed"),
        QStringLiteral("-r <filename> -> Load installer report"),
    };
    QString text;
    for (const QString& line : lines)
        text += line + u'\r';
    return text;
}

void WriteLog(const QString& Text)
{
    if (Qor::sysconsole::ConsoleCalled())
        Qor::sysconsole::QuickOutput(Text);
}

void FatalError(const TMainUnit& Unit, const QString& Message, int Code)
{
    if (Qor::sysconsole::ConsoleCalled())
        Qor::sysconsole::QuickOutput(Message);
    else
        ShowMessageDialog(Unit, QStringLiteral("Error"), Message);
    // Raised even when no dialog handler is set and the message was shown nowhere, so callers can
    // rely on not getting control back.
    throw TExitRequest(Code);
}

void ShowMessageDialog(const TMainUnit& Unit, const QString& Title, const QString& Text)
{
    if (Unit.OnShowMessageDialog)
        Unit.OnShowMessageDialog(Title, Text);
}

QString PassedOnArguments()
{
    std::vector<QString> arguments;
    for (std::int32_t i = 1; i <= Qor::ParamCount(); ++i)
        arguments.push_back(Qor::GetParameter(i));
    return Platform::JoinCommandLine(arguments);
}

QString TempCopyParameters(const QString& ReportFile)
{
    // The copy runs in the temporary folder: a report path relative to this one's working
    // folder would name nothing there.
    const QString report = QFileInfo(ReportFile).absoluteFilePath();
    // Joining quotes a report path with blanks, such as "/opt/My App/report", so that it is one
    // argument again when RelaunchFromTemp splits this text.
    return Platform::JoinCommandLine({QStringLiteral("-auto-delete"), QStringLiteral("-r"), report}) + u' '
        + PassedOnArguments();
}

QString ElevatedParameters()
{
    return QStringLiteral("-alluser -force ") + PassedOnArguments();
}

void RelaunchFromTemp(const TMainUnit& Unit)
{
    // Case and a trailing separator do not count: /opt/App/ and /opt/app are the same folder here.
    // The temporary copy runs from another folder, so it returns at this test and goes on with the
    // uninstall instead of copying itself again.
    if (Platform::LowerCase(OwnFolder()) != Platform::LowerCase(WithSeparator(Unit.AppInfo.InstallPath)))
        return;
    bool folderMade = false;
    const QString folder = TempCopyFolder(folderMade);
    const QString copy = WithSeparator(folder) + TempCopyName();
    try {
        CopyOwnExecutable(copy);
    } catch (const Platform::Exception&) {
        // A failed copy may leave part of a file, so it is cleared away before the failure goes on
        // to the caller. A folder that was not made for the copy stays.
        RemoveTempCopy(copy, folderMade);
        throw;
    }
    if (!Platform::StartProgram(copy, Platform::SplitCommandLine(TempCopyParameters(Unit.ReportFile)), folder, false)) {
        RemoveTempCopy(copy, folderMade);
        // FatalError does not return, so the pause and the successful exit below are reached only
        // once the copy has started.
        FatalError(Unit, QStringLiteral("The temporary copy of the uninstaller \"%1\" cannot be started.").arg(copy),
                   ExitUnsuccessful);
    }
    std::this_thread::sleep_for(HandOverPause);
    throw TExitRequest(ExitSuccess);
}

bool NeedsElevation(const TMainUnit& Unit)
{
    // A per-user install never asks for elevation, whatever rights the run has.
    return !Unit.AppInfo.UserInstall && !Unit.IsAdministrator;
}

void RelaunchElevated()
{
    Qor::ShellRun(Platform::OwnExecutablePath(), true, ElevatedParameters(), true, QString());
    std::this_thread::sleep_for(HandOverPause);
    throw TExitRequest(ExitElevated);
}

void ProcessCommandLine(TMainUnit& Unit)
{
    const bool console = Qor::sysconsole::ConsoleCalled();
    // Handled before the elevation test, so asking for help never restarts the program.
    if (Qor::HasParameter(QStringLiteral("help"))) {
        PrintHelp(console, Unit);
        throw TExitRequest(ExitSuccess);
    }
    WriteLog(QString());

    Unit.AutoDelete = Qor::HasParameter(QStringLiteral("auto-delete")) || Qor::HasParameter(QStringLiteral("ad"));
    if (Qor::HasParameter(QStringLiteral("auto-close")) || Qor::HasParameter(QStringLiteral("closeafterfinish")))
        Unit.AutoClose = true;
    TLaunchMode mode = TLaunchMode::None;
    if (Qor::HasParameter(QStringLiteral("start")))
        mode = TLaunchMode::Start;
    // Tested after -start, so -silent wins when both are given.
    if (Qor::HasParameter(QStringLiteral("silent")))
        mode = TLaunchMode::Silent;
    // Program data is removed unless the option asks to keep it; this replaces the value that
    // reading the report left.
    Unit.AppInfo.RemoveProgramData = !Qor::HasParameter(QStringLiteral("keep-app-data"));

    // Comes before any uninstall step, so the instance without rights changes nothing. The
    // elevated one gets -start or -silent again through ElevatedParameters and picks the mode
    // itself.
    if (NeedsElevation(Unit)) {
        WriteLog(QStringLiteral("(!) Restarting as administrator"));
        RelaunchElevated();
    }
    if (mode == TLaunchMode::None)
        return;
    if (Unit.AppInfo.UserInstall && !Unit.IsAdministrator)
        WriteLog(QStringLiteral("(!) User Install Type: ") + Qor::BoolToText(Unit.IsAdministrator));
    if (mode == TLaunchMode::Start) {
        WriteLog(QStringLiteral("(!) Uninstall type: normal"));
        Unit.StartPage = UninstallPage;
        return;
    }
    RunSilentUninstall(Unit);
}

void FinishUninstaller(TMainUnit& Unit)
{
    Unit.Finished = true;
    if (Unit.AutoDelete) {
        // The folder is worked out while the executable still exists.
        const QString folder = QFileInfo(Platform::OwnExecutablePath()).absolutePath();
        // The folder can go only after the executable in it, so a failed self-deletion leaves
        // both.
        if (Platform::RemoveOwnExecutable() && IsMadeCopyFolder(folder))
            QDir().rmdir(folder);
    }
    // Stored in Unit as well as raised, because the path that closes the window returns normally
    // and the code would otherwise be lost.
    Unit.ExitCode = Unit.UninstallSucceeded ? ExitSuccess : ExitUnsuccessful;
    if (Unit.OnCloseMainWindow && Unit.OnCloseMainWindow())
        return;
    throw TExitRequest(Unit.ExitCode);
}

void CheckAutoClose(TMainUnit& Unit)
{
    if (Unit.AutoClose)
        FinishUninstaller(Unit);
}

void RunStartup(TMainUnit& Unit)
{
    // The order matters: NeedsElevation reads this flag, and RelaunchFromTemp needs both the
    // install path and ReportFile from the loaded report.
    Unit.IsAdministrator = Qor::IsUserAdmin();
    LoadInstallReport(Unit);
    RelaunchFromTemp(Unit);
    ProcessCommandLine(Unit);
}

} // namespace Ravel
