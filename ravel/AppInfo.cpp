/*
 * Finds the install report and fills the unit's application record from it. LoadInstallReport
 * settles the path in Unit.ReportFile, trying the command line, the executable's folder and the
 * working folder, then passes it to ReadInstallReport. That checks the report version before it
 * writes to Unit.AppInfo. A report that is not found and one with another version both go to
 * FatalError with the same exit code.
 */
#include "AppInfo.h"

#include "MainUnit.h"
#include "Startup.h"

#include "Qor.CommandLine.h"

#include "IniFile.h"
#include "ProgramStart.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace Ravel {

namespace {

const QString NoReportMessage =
    QStringLiteral("The uninstaller cannot start as there is no install report file avalabile");
const QString VersionMismatchMessage =
    QStringLiteral("The installer report version is mismatched. Installation cannot continue");

/// The argument after the first "-r"; empty when "-r" is the last one or missing.
QString ReportFileFromArguments()
{
    for (std::int32_t i = 1; i <= Qor::ParamCount(); ++i)
        if (Qor::GetParameter(i) == QLatin1String("-r"))
            return Qor::GetParameter(i + 1);
    return {};
}

// Builds on the executable's folder, not the working folder: /opt/app/remove gives
// /opt/app/InstallReport.ini.
QString DefaultReportFile()
{
    return QFileInfo(Platform::OwnExecutablePath()).absolutePath() + u'/' + InstallReportName();
}

/// The first file of the working folder, in the file system's order, whose name holds
/// "InstallReport", as "./name".
std::optional<QString> ReportInWorkingFolder()
{
    // Without the Hidden flag entryList would skip dot files, so .InstallReport.ini counts too.
    const QStringList names =
        QDir(QStringLiteral(".")).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names)
        if (name.contains(QLatin1String("InstallReport")))
            return QStringLiteral("./") + name;
    return std::nullopt;
}

// A folder of that name does not count, as isFile holds for regular files and links to them.
bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QString InstallReportName()
{
    return QStringLiteral("InstallReport.ini");
}

void LoadInstallReport(TMainUnit& Unit)
{
    Unit.ReportFile = ReportFileFromArguments();
    // Only a missing or empty argument leads to the default path. A "-r" path that does not exist
    // skips it and goes straight to the working folder search.
    if (Unit.ReportFile.isEmpty())
        Unit.ReportFile = DefaultReportFile();
    // When the search finds nothing, value_or keeps the path tried before, so ReportFile is not
    // blanked.
    if (!FileExists(Unit.ReportFile))
        Unit.ReportFile = ReportInWorkingFolder().value_or(Unit.ReportFile);
    if (!FileExists(Unit.ReportFile))
        FatalError(Unit, NoReportMessage, ExitNoReport);
    ReadInstallReport(Unit, Unit.ReportFile);
    // The report has no key for this one, so it is set here, not in ReadInstallReport.
    Unit.AppInfo.RemoveProgramData = true;
}

void ReadInstallReport(TMainUnit& Unit, const QString& FileName)
{
    const Platform::TIniFile report(FileName);
    // The match is on the exact text, and a missing key reads as empty.
    if (report.ReadString(QStringLiteral("Report"), QStringLiteral("Report Version"), {})
        != Qor::VersionToString(ReportVersion))
        FatalError(Unit, VersionMismatchMessage, ExitNoReport);

    TAppInfo& info = Unit.AppInfo;
    const QString application = QStringLiteral("Application");
    // Text keys missing from the report come back empty and overwrite what the record held.
    info.AppName = report.ReadString(application, QStringLiteral("Name"), {});
    info.InstallPath = report.ReadString(application, QStringLiteral("Install Path"), {});
    info.AppDataPath = report.ReadString(application, QStringLiteral("Data Path"), {});
    info.ExeLocation = report.ReadString(application, QStringLiteral("Executable"), {});

    const QString appModel = QStringLiteral("App Model");
    info.AppModelID = report.ReadString(appModel, QStringLiteral("Identifier"), {});
    // Without this key the answer is true, while the shortcut flags below fall back to false.
    info.AppModelUninstallUnregister = report.ReadBool(appModel, QStringLiteral("Uninstaller unregister"), true);

    const QString configuration = QStringLiteral("Configuration");
    info.CreateStartMenu = report.ReadBool(configuration, QStringLiteral("Shortcut-Menu"), false);
    info.CreateDesktop = report.ReadBool(configuration, QStringLiteral("Shortcut-Desktop"), false);

    // These three keep what the record held when the report leaves them out.
    const QString installation = QStringLiteral("Installation");
    info.UserInstall = report.ReadBool(installation, QStringLiteral("User Install"), info.UserInstall);
    info.RegistryRecord = report.ReadString(installation, QStringLiteral("Registry Record"), info.RegistryRecord);
    info.RegistryHIVE = report.ReadString(installation, QStringLiteral("Registry HIVE"), info.RegistryHIVE);
}

} // namespace Ravel
