#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <memory>

/// A private session bus (dbus-daemon) with a stand-in for the desktop's settings portal on it,
/// for one test. The portal object exports its slots and signals under the portal's name and path.
class TPrivateSessionBus {
public:
    TPrivateSessionBus() = default;
    TPrivateSessionBus(const TPrivateSessionBus&) = delete;
    TPrivateSessionBus& operator=(const TPrivateSessionBus&) = delete;
    ~TPrivateSessionBus()
    {
        FPortalBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        if (FDaemon.state() != QProcess::NotRunning) {
            FDaemon.kill();
            FDaemon.waitForFinished(5000);
        }
    }

    /// A core application for the bus's messages, and the meta type the portal's signal carries.
    static void PrepareApplication()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        qRegisterMetaType<QDBusVariant>();
    }

    static bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(); }

    /// Starts the bus and puts portal on it; empty on success, else what went wrong.
    QString Start(QObject& portal)
    {
        FDaemon.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!FDaemon.waitForStarted(5000))
            return QStringLiteral("dbus-daemon did not start");
        if (!FDaemon.waitForReadyRead(5000))
            return QStringLiteral("the bus did not tell its address");
        Address = QString::fromUtf8(FDaemon.readLine()).trimmed();
        FPortalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(Address, QStringLiteral("portal")));
        if (!FPortalBus->isConnected() || !FPortalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
            || !FPortalBus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
            return QStringLiteral("the portal could not be put on the bus");
        return {};
    }

    QString Address;

private:
    QProcess FDaemon;
    std::unique_ptr<QDBusConnection> FPortalBus;
};

/// Runs the event loop until done() holds, for at most five seconds.
inline bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}
