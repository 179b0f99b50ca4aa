/*
 * Gives access to the desktop's settings portal over D-Bus: finding the bus, asking for one
 * setting and peeling its value. Requests are asynchronous, so callers need a running event loop.
 */
#include "DesktopPortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>

namespace Platform::DesktopPortal {

QDBusConnection SessionBusIfRunning()
{
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    // A bus counts as running when its address is set or its socket exists in the runtime folder.
    // Only then may sessionBus be called.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return QDBusConnection(QString());
    return QDBusConnection::sessionBus();
}

QVariant Unwrapped(QVariant Value)
{
    // Variants can be nested, so this loops until another type appears.
    while (Value.userType() == qMetaTypeId<QDBusVariant>())
        Value = Value.value<QDBusVariant>().variant();
    return Value;
}

void ReadSetting(const QDBusConnection& Bus, const QString& Namespace, const QString& Key, QObject* Receiver,
                 std::function<void(const QVariant& Value)> Done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, SettingsInterface, QStringLiteral("Read"));
    call << Namespace << Key;
    // As a child of Receiver the watcher is destroyed with it, and the callback with the watcher.
    auto* watcher = new QDBusPendingCallWatcher(Bus.asyncCall(call), Receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, Receiver,
                     [Done = std::move(Done)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<QDBusVariant> reply = *finished;
                         if (!reply.isError())
                             Done(reply.value().variant());
                         // Deleted later, since the watcher is still emitting its signal here.
                         finished->deleteLater();
                     });
}

} // namespace Platform::DesktopPortal
