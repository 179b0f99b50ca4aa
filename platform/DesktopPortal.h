#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>

/// What the desktop's settings portal is reached by.
namespace Platform::DesktopPortal {

inline const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
inline const QString SettingChangedSignal = QStringLiteral("SettingChanged");

/// The user's session bus when one is running; a disconnected connection otherwise. Without a
/// session bus of its own the bus library would start one, which a desktop program must not do.
QDBusConnection SessionBusIfRunning();

/// A setting's value without the variants the portal may wrap it in.
QVariant Unwrapped(QVariant Value);

} // namespace Platform::DesktopPortal
