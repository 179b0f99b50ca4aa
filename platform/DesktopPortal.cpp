#include "DesktopPortal.h"

#include <QDBusVariant>
#include <QFileInfo>

namespace Platform::DesktopPortal {

QDBusConnection SessionBusIfRunning()
{
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return QDBusConnection(QString());
    return QDBusConnection::sessionBus();
}

QVariant Unwrapped(QVariant Value)
{
    while (Value.userType() == qMetaTypeId<QDBusVariant>())
        Value = Value.value<QDBusVariant>().variant();
    return Value;
}

} // namespace Platform::DesktopPortal
