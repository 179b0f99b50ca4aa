#pragma once

#include "Qor.WindowsRT.h"

#include "Icon.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace Qor {

/// Registers an application user-model ID: a Start-menu shortcut that carries the ID and a
/// registry class under "Software\Classes\AppUserModelId\" with its display name and icon,
/// per user or machine-wide. Failures raise Platform::Exception with fixed messages.
class TAppRegistration {
public:
    TAppRegistration() = default;
    virtual ~TAppRegistration() = default;
    TAppRegistration(const TAppRegistration&) = delete;
    TAppRegistration& operator=(const TAppRegistration&) = delete;

    /// The icon of AppExecutable when that file exists and has one; otherwise none.
    virtual std::unique_ptr<Platform::TIcon> GetAppIcon() const;
    /// FAppName, or the file name of AppExecutable when it is empty.
    virtual QString GetAppName() const;
    virtual QString GetAppUserModelID() const;
    virtual QString GetAppExecutable() const;
    virtual void SetAppName(const QString& Value);
    virtual void SetAppUserModelID(const QString& Value);
    virtual void SetAppExecutable(const QString& Value);

    QString AppUserModelID() const { return GetAppUserModelID(); }
    QString AppExecutable() const { return GetAppExecutable(); }
    QString AppName() const { return GetAppName(); }
    QString AppIconPath() const { return GetAppIconPath(); }
    void SetAppIconPath(const QString& Value) { FAppIconPath = Value; }
    const QString& AppDescription() const { return FAppDescription; }
    void SetAppDescription(const QString& Value) { FAppDescription = Value; }
    const QString& AppLaunchArguments() const { return FAppLaunchArguments; }
    void SetAppLaunchArguments(const QString& Value) { FAppLaunchArguments = Value; }
    TWinBoolean AppShowInSettings() const { return FAppShowInSettings; }
    void SetAppShowInSettings(TWinBoolean Value) { FAppShowInSettings = Value; }

    /// FAppIconPath when set; otherwise the icon cache file after saving GetAppIcon into it, or
    /// empty text when there is no icon.
    QString GetAppIconPath() const;
    /// The registry class key of the scope; empty when the ID is empty.
    QString RegistryClassPath(bool Global) const;
    /// The cached icon file of this ID; creates the cache folder when missing.
    QString IconCachePath() const;

    void RegisterApp(bool Global);
    void UnRegisterApp(bool Global);
    /// Unregisters the user's registration, then the machine-wide one, each when partly present.
    void UnRegisterAll();
    bool Registered(bool Global) const;
    bool RegisteredAny() const;

private:
    bool RegisteredPartly(bool Global) const;
    void RequireUserModelID() const;

    QString FAppUserModelID;
    QString FAppName;
    QString FAppIconPath;
    QString FAppDescription;
    QString FAppLaunchArguments;
    QString FAppExecutable;
    TWinBoolean FAppShowInSettings = TWinBoolean::WinDefault;
};

/// The running program itself: its executable and the user-model ID it has set for itself
/// (its executable's file name when none). The executable cannot be changed, so
/// SetAppExecutable has no effect on AppExecutable.
class TCurrentAppRegistration : public TAppRegistration {
public:
    QString GetAppUserModelID() const override;
    void SetAppUserModelID(const QString& Value) override;
    QString GetAppExecutable() const override;
};

/// The Start-menu shortcut of an application name, per user or machine-wide.
QString StartMenuShortcutPath(const QString& Name, bool Global);

/// Writes a shortcut that starts Executable in its own folder and carries the user-model ID,
/// making the shortcut's folder when missing; false when the file cannot be written.
bool CreateAppShortcut(const QString& ID, const QString& Executable, const QString& ShortcutPath,
                       const QString& Description, const QString& Arguments, const QString& IconFile,
                       std::int32_t IconIndex);

/// The running program's registration.
extern TCurrentAppRegistration CurrentApp;

} // namespace Qor
