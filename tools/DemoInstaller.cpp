/*
 * Puts a small sample application on the machine, with the traces an uninstaller has to find
 * again: files, application registration, desktop shortcut, registry record and report.
 * InstallDemo checks the options, settles every path once in a TDemoInstallation, and passes that
 * and the options to one helper per step, so all steps agree on the paths. The ID and registry
 * record are instead derived from the name wherever they are needed. Helpers report failure by
 * raising through Fail, which ends the install at that step.
 */
#include "DemoInstaller.h"

#include "Qor.Registry.h"
#include "Qor.Windows.h"
#include "Qor.WindowsRT.AppRegistration.h"

#include "DesktopEntry.h"
#include "Environment.h"
#include "Exception.h"
#include "ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Tools {

namespace {

// Serves both as a level of the data path and as the registry's Publisher value, so changing it
// moves the data folder too. DemoAppModelID spells its prefix separately.
const QString MakerFolder = QStringLiteral("Quorvel Software");
const QString DemoVersion = QStringLiteral("1.0.0");
const QString ExecutableName = QStringLiteral("ravel-demo");
const QString UninstallerName = QStringLiteral("ravel");
const QString ReportName = QStringLiteral("InstallReport.ini");
// Relative to the install folder; WriteFile creates the subfolder.
const QString IconName = QStringLiteral("resources/ravel-demo.png");

// Equals mode 0755: the owner may read, write and run, everyone else may read and run.
constexpr QFileDevice::Permissions ExecutablePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;

/// A 16 x 16 blue square: the demo's icon.
const QByteArray IconPng = QByteArray::fromRawData(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08\x06\x00"
    "\x00\x00\x1f\xf3\xff\x61\x00\x00\x00\x19\x49\x44\x41\x54\x78\xda\x63\x90\xcf\x3f\xfa\x9f\x12\xcc\x30\x6a\xc0"
    "\xa8\x01\xa3\x06\x0c\x17\x03\x00\x5f\xab\x52\x1f\x66\x2e\x2e\x9c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82",
    82);

[[noreturn]] void Fail(const QString& message)
{
    throw Platform::Exception(message);
}

void MakeFolder(const QString& folder)
{
    // mkpath also creates missing parents and succeeds when the folder already exists, so
    // installing again over an old copy passes here.
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
}

void WriteFile(const QString& path, const QByteArray& content)
{
    MakeFolder(QFileInfo(path).path());
    QFile file(path);
    // The write is tried only after a successful open. It returns the number of bytes taken, or
    // -1, so a short write counts as a failure as well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        Fail(QStringLiteral("Cannot write the file \"%1\". %2").arg(path, file.errorString()));
}

void CopyExecutable(const QString& source, const QString& destination)
{
    // QFile::copy refuses to overwrite, so a copy from an earlier install has to go first. The
    // result of the removal can be ignored: a missing file is normal, and one that cannot be
    // removed makes the copy below fail.
    QFile::remove(destination);
    if (!QFile::copy(source, destination))
        Fail(QStringLiteral("Cannot copy \"%1\" to \"%2\".").arg(source, destination));
    // The copy takes over the source's permissions, which need not include the right to run.
    QFile::setPermissions(destination, ExecutablePermissions);
}

// Lets a name be appended with exactly one slash: "/a/Desktop" and "/a/Desktop/" both give
// "/a/Desktop/".
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString FirstSystemDataFolder()
{
    // Relies on the list holding at least one folder.
    return Platform::SystemDataFolders().front();
}

/// The sample program: a fixed text, so that no name or path of the install reaches the shell.
const QByteArray ProgramText = QByteArrayLiteral(
    "#!/bin/sh\n"
    "echo 'This sample application is installed; remove it with the uninstaller beside this file.'\n");

// Builds the report as INI text, with empty strings as the blank lines between sections. The hive
// and the record below it are separate entries; together they must name the key that
// WriteRegistryRecord creates. "User Install" is the inverse of AllUsers: a per-user install
// writes 1 and HKCU, one for all users writes 0 and HKLM.
QByteArray ReportText(const TDemoInstallOptions& options, const TDemoInstallation& installation)
{
    const QStringList lines = {
        QStringLiteral("[Report]"),
        QStringLiteral("Report Version=1.1.0"),
        QString(),
        QStringLiteral("[Application]"),
        QStringLiteral("Name=") + options.Name,
        QStringLiteral("Install Path=") + installation.InstallFolder,
        QStringLiteral("Data Path=") + installation.DataFolder,
        QStringLiteral("Executable=") + installation.Executable,
        QString(),
        QStringLiteral("[Installation]"),
        QStringLiteral("User Install=") + (options.AllUsers ? u'0' : u'1'),
        QStringLiteral("Registry Record=") + DemoRegistryRecord(options.Name),
        QStringLiteral("Registry HIVE=") + (options.AllUsers ? QStringLiteral("HKLM") : QStringLiteral("HKCU")),
        QString(),
        QStringLiteral("[App Model]"),
        QStringLiteral("Identifier=") + DemoAppModelID(options.Name),
        QStringLiteral("Uninstaller unregister=1"),
        QString(),
        QStringLiteral("[Configuration]"),
        QStringLiteral("Shortcut-Menu=1"),
        QStringLiteral("Shortcut-Desktop=1"),
    };
    // join puts line ends only between lines; the extra one closes the last line.
    return (lines.join(u'\n') + u'\n').toUtf8();
}

void InstallFiles(const TDemoInstallOptions& options, const TDemoInstallation& installation)
{
    MakeFolder(installation.InstallFolder);
    WriteFile(installation.Executable, ProgramText);
    // Writing the script does not make it executable, so the permissions follow once the file
    // exists.
    QFile::setPermissions(installation.Executable, ExecutablePermissions);
    WriteFile(installation.InstallFolder + QStringLiteral("/README.txt"),
              (options.Name + QStringLiteral(" ") + DemoVersion + QStringLiteral(
                   ": a sample application that Ravel removes.\n")).toUtf8());
    WriteFile(installation.InstallFolder + u'/' + IconName, IconPng);
    CopyExecutable(options.Uninstaller, installation.Uninstaller);

    // By default the data folder lies outside the install folder, so removing the latter does not
    // remove these files. The second file sits one level deeper, which gives the data folder a
    // subfolder as well.
    WriteFile(installation.DataFolder + QStringLiteral("/settings.ini"), "[Window]\nWidth=800\nHeight=600\n");
    WriteFile(installation.DataFolder + QStringLiteral("/cache/recent.txt"), "first run\n");
}

void RegisterAndLink(const TDemoInstallOptions& options, const TDemoInstallation& installation)
{
    const QString icon = installation.InstallFolder + u'/' + IconName;
    const QString description = options.Name + QStringLiteral(", a sample application");
    Qor::TAppRegistration registration;
    registration.SetAppUserModelID(DemoAppModelID(options.Name));
    registration.SetAppName(options.Name);
    registration.SetAppExecutable(installation.Executable);
    registration.SetAppIconPath(icon);
    registration.SetAppDescription(description);
    // Registers what the setters above have collected, so they must come first. AllUsers affects
    // this call only; the desktop shortcut below goes to the user's own desktop folder in both
    // cases.
    registration.RegisterApp(options.AllUsers);

    const QString desktopShortcut = WithSeparator(Qor::GetUserShellFolder(Qor::TUserShellFolder::Desktop))
        + options.Name + Platform::ShortcutExtension();
    // Carries the same ID as the registration, so that the shortcut and the registered application
    // belong together.
    if (!Qor::CreateAppShortcut(DemoAppModelID(options.Name), installation.Executable, desktopShortcut,
                                description, QString(), icon, 0))
        Fail(QStringLiteral("Cannot write the shortcut \"%1\".").arg(desktopShortcut));
}

void WriteRegistryRecord(const TDemoInstallOptions& options, const TDemoInstallation& installation)
{
    // The key path needs the hive's full name, whereas the report uses the short form.
    const QString key = (options.AllUsers ? QStringLiteral("HKEY_LOCAL_MACHINE\\") : QStringLiteral("HKEY_CURRENT_USER\\"))
        + DemoRegistryRecord(options.Name);
    Qor::TWinRegistry registry;
    if (!registry.CreateKey(key))
        Fail(QStringLiteral("Cannot create the registry key \"%1\".").arg(key));
    // The command hands the report's path to the uninstaller. The report does not have to exist
    // yet: InstallDemo writes it after this record. JoinCommandLine gets the parts separately
    // because the paths may contain blanks.
    const QString uninstall = Platform::JoinCommandLine({installation.Uninstaller, QStringLiteral("-r"), installation.ReportFile});
    registry.WriteValue(key, QStringLiteral("DisplayName"), options.Name);
    registry.WriteValue(key, QStringLiteral("DisplayVersion"), DemoVersion);
    registry.WriteValue(key, QStringLiteral("Publisher"), MakerFolder);
    registry.WriteValue(key, QStringLiteral("InstallLocation"), installation.InstallFolder);
    registry.WriteValue(key, QStringLiteral("UninstallString"), uninstall);
    registry.WriteValue(key, QStringLiteral("QuietUninstallString"), uninstall + QStringLiteral(" -silent"));
}

} // namespace

QString DefaultInstallFolder(bool AllUsers, const QString& Name)
{
    if (AllUsers)
        return FirstSystemDataFolder() + u'/' + Name;
    // The name is appended after the expansion, so a percent sign in it is not taken for a
    // variable.
    return Qor::ExpandPath(QStringLiteral("%LOCALAPPDATA%/Programs/")) + Name;
}

QString DefaultDataFolder(bool AllUsers, const QString& Name)
{
    const QString base = AllUsers ? FirstSystemDataFolder() : Qor::ExpandPath(QStringLiteral("%LOCALAPPDATA%"));
    return base + u'/' + MakerFolder + u'/' + Name;
}

QString DemoAppModelID(const QString& Name)
{
    // remove works in place, hence the copy of the constant name. "Ravel Demo" ends up as
    // "RavelDemo" after the prefix; names that differ only in blanks share one ID.
    return QStringLiteral("QuorvelSoftware.") + QString(Name).remove(u' ');
}

QString DemoRegistryRecord(const QString& Name)
{
    // Blanks in the name stay here, unlike in the ID.
    return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + Name;
}

TDemoInstallation InstallDemo(const TDemoInstallOptions& Options)
{
    // Both checks come before the first write, so a refused install leaves nothing behind.
    if (Options.AllUsers && !Qor::IsUserAdmin())
        Fail(QStringLiteral("An install for all users needs administrator rights."));
    // False for an empty path, a missing file and a folder. The option is empty by default, so the
    // caller has to set it.
    if (!QFileInfo(Options.Uninstaller).isFile())
        Fail(QStringLiteral("There is no uninstaller at \"%1\".").arg(Options.Uninstaller));

    TDemoInstallation installation;
    // These paths end up in the shortcut, registry and report, which are read from other working
    // directories, so they must be absolute. With "/work" as the current folder, "out/../demo"
    // becomes "/work/demo".
    installation.InstallFolder = QDir::cleanPath(QDir(Options.InstallFolder.isEmpty()
        ? DefaultInstallFolder(Options.AllUsers, Options.Name) : Options.InstallFolder).absolutePath());
    installation.DataFolder = QDir::cleanPath(QDir(Options.DataFolder.isEmpty()
        ? DefaultDataFolder(Options.AllUsers, Options.Name) : Options.DataFolder).absolutePath());
    installation.Executable = installation.InstallFolder + u'/' + ExecutableName;
    installation.Uninstaller = installation.InstallFolder + u'/' + UninstallerName;
    installation.ReportFile = installation.InstallFolder + u'/' + ReportName;

    InstallFiles(Options, installation);
    RegisterAndLink(Options, installation);
    WriteRegistryRecord(Options, installation);
    // Written last, so a step that raises before it leaves no new report for an incomplete
    // install.
    WriteFile(installation.ReportFile, ReportText(Options, installation));
    return installation;
}

} // namespace Tools
