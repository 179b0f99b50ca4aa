#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <functional>

class QObject;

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

/// Asks the portal on Bus for one setting. Done gets its value through Receiver's event loop; an
/// error answer (no portal, no such setting) calls nothing. Nothing arrives once Receiver is gone.
void ReadSetting(const QDBusConnection& Bus, const QString& Namespace, const QString& Key, QObject* Receiver,
                 std::function<void(const QVariant& Value)> Done);

} // namespace Platform::DesktopPortal
