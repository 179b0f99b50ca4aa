#pragma once

#include "Qor.StringUtils.h"

#include <QString>

namespace Ravel {

struct TMainUnit;

/// The install report in memory: everything the uninstaller knows about the one application
/// it removes. Filled once from the report, then read (and RemoveProgramData changed) by the
/// start-up, the uninstall steps and the wizard.
struct TAppInfo {
    QString AppName;
    QString InstallPath;
    QString AppDataPath;
    QString ExeLocation;
    QString AppModelID;
    bool AppModelUninstallUnregister = false;
    bool UserInstall = false;
    QString RegistryRecord;
    QString RegistryHIVE;
    bool CreateStartMenu = false;
    bool CreateDesktop = false;
    /// Not in the report: true once it is read, then set by the options and the wizard.
    bool RemoveProgramData = false;
};

/// The report version that the uninstaller reads; its text form is "1.1.0".
inline constexpr Qor::TVersionRec ReportVersion{1, 1, 0, 0};

/// The report's usual file name, next to the uninstaller in the install folder.
QString InstallReportName();

/// Locates the report (the path after "-r", the default next to the executable, or a file with
/// "InstallReport" in its name in the working folder), records it in ReportFile and reads it.
/// Ends the start-up through FatalError with exit code 10 when there is none.
void LoadInstallReport(TMainUnit& Unit);

/// Reads one report into Unit.AppInfo; a version other than ReportVersion ends the start-up
/// through FatalError with exit code 10 before anything else is read.
void ReadInstallReport(TMainUnit& Unit, const QString& FileName);

} // namespace Ravel
