#pragma once

#include <QString>

namespace Tools {

/// What the demo installer installs and where; empty folders take the defaults below.
struct TDemoInstallOptions {
    bool AllUsers = false;
    QString Name = QStringLiteral("Ravel Demo");
    QString InstallFolder;
    QString DataFolder;
    /// The uninstaller program that is copied into the install folder.
    QString Uninstaller;
};

/// Where the demo went.
struct TDemoInstallation {
    QString InstallFolder;
    QString DataFolder;
    QString Executable;
    QString Uninstaller;
    QString ReportFile;
};

/// Per user: "Programs/NAME" in the user's local application data folder; for all users:
/// NAME in the first system data folder.
QString DefaultInstallFolder(bool AllUsers, const QString& Name);
/// "Quorvel Software/NAME" in the user's local application data folder, or in the first
/// system data folder for all users.
QString DefaultDataFolder(bool AllUsers, const QString& Name);
/// The user-model ID the demo registers: "QuorvelSoftware." and the name without blanks.
QString DemoAppModelID(const QString& Name);
/// The registry record below the hive: the uninstall entry named after the application.
QString DemoRegistryRecord(const QString& Name);

/// Installs the sample application the way the maker's installer does: its files with a copy
/// of the uninstaller, a data folder, a Start-menu shortcut through the user-model
/// registration, a desktop shortcut, a registry record and the install report "InstallReport.ini"
/// (version 1.1.0). An all-users install needs administrator rights. Raises
/// Platform::Exception when a part cannot be made; what was made until then stays.
TDemoInstallation InstallDemo(const TDemoInstallOptions& Options);

} // namespace Tools
