#pragma once

#include "../platform/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

/// One object of an accessible tree on the accessibility bus (AT-SPI), read the way a screen reader
/// reads it. Every call gives up after a few seconds; a failed call reads as empty.
class TAccessibleNode {
public:
    TAccessibleNode(QDBusConnection Bus, QString Service, QString Path)
        : FBus(std::move(Bus)), FService(std::move(Service)), FPath(std::move(Path))
    {
    }

    QString Name() const { return Property(QStringLiteral("Name")).toString(); }
    QString Description() const { return Property(QStringLiteral("Description")).toString(); }
    /// The role as AT-SPI names it: "push button", "check box", "label", ...
    QString Role() const { return Call(Accessible, QStringLiteral("GetRoleName")).value(0).toString(); }

    /// The AT-SPI state names: "enabled", "focusable", "checked", "showing", ...
    std::set<QString> States() const
    {
        // The state set is two 32-bit words, bit n naming state n of AT-SPI's list.
        static const char* const names[] = {
            "invalid", "active", "armed", "busy", "checked", "collapsed", "defunct", "editable", "enabled",
            "expandable", "expanded", "focusable", "focused", "has-tooltip", "horizontal", "iconified", "modal",
            "multi-line", "multiselectable", "opaque", "pressed", "resizable", "selectable", "selected", "sensitive",
            "showing", "single-line", "stale", "transient", "vertical", "visible", "manages-descendants",
            "indeterminate", "required", "truncated", "animated", "invalid-entry", "supports-autocompletion",
            "selectable-text", "is-default", "visited", "checkable", "has-popup", "read-only"};
        std::set<QString> states;
        const QList<QVariant> reply = Call(Accessible, QStringLiteral("GetState"));
        if (reply.isEmpty())
            return states;
        std::vector<quint32> words;
        const QDBusArgument argument = reply.front().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            quint32 word = 0;
            argument >> word;
            words.push_back(word);
        }
        argument.endArray();
        for (std::size_t bit = 0; bit < std::size(names); ++bit)
            if (bit / 32 < words.size() && (words[bit / 32] >> (bit % 32) & 1u))
                states.insert(QString::fromLatin1(names[bit]));
        return states;
    }
    bool Has(const char* state) const { return States().count(QString::fromLatin1(state)) > 0; }

    std::vector<TAccessibleNode> Children() const
    {
        std::vector<TAccessibleNode> children;
        const QList<QVariant> reply = Call(Accessible, QStringLiteral("GetChildren"));
        if (reply.isEmpty())
            return children;
        const QDBusArgument argument = reply.front().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString service;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> service >> path;
            argument.endStructure();
            children.emplace_back(FBus, service, path.path());
        }
        argument.endArray();
        return children;
    }

    /// The names of the actions it offers: "Press", "Toggle", "Increase", ...
    QStringList Actions() const
    {
        QStringList actions;
        const QList<QVariant> reply = Call(Action, QStringLiteral("GetActions"));
        if (reply.isEmpty())
            return actions;
        const QDBusArgument argument = reply.front().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString name, description, keys;
            argument.beginStructure();
            argument >> name >> description >> keys;
            argument.endStructure();
            actions << name;
        }
        argument.endArray();
        return actions;
    }
    bool DoAction(const QString& action) const
    {
        const qsizetype index = Actions().indexOf(action);
        return index >= 0 && Call(Action, QStringLiteral("DoAction"), {static_cast<int>(index)}).value(0).toBool();
    }
    double Value() const { return Property(QStringLiteral("CurrentValue"), ValueInterface).toDouble(); }

    /// Every node below this one, depth first, that matches.
    std::vector<TAccessibleNode> FindAll(const std::function<bool(const TAccessibleNode&)>& matches, int depth = 0) const
    {
        std::vector<TAccessibleNode> found;
        if (depth > MaxDepth)
            return found;
        for (const TAccessibleNode& child : Children()) {
            if (matches(child))
                found.push_back(child);
            for (TAccessibleNode& deeper : child.FindAll(matches, depth + 1))
                found.push_back(std::move(deeper));
        }
        return found;
    }
    /// The first node below this one with that role and name.
    std::optional<TAccessibleNode> Find(const QString& role, const QString& name) const
    {
        std::vector<TAccessibleNode> found =
            FindAll([&](const TAccessibleNode& node) { return node.Name() == name && node.Role() == role; });
        return found.empty() ? std::nullopt : std::optional<TAccessibleNode>(found.front());
    }

private:
    static constexpr int TimeoutMs = 5000;
    static constexpr int MaxDepth = 30;
    static inline const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
    static inline const QString Action = QStringLiteral("org.a11y.atspi.Action");
    static inline const QString ValueInterface = QStringLiteral("org.a11y.atspi.Value");

    QList<QVariant> Call(const QString& interface, const QString& method, const QList<QVariant>& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(FService, FPath, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = FBus.call(message, QDBus::Block, TimeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>();
    }
    QVariant Property(const QString& name, const QString& interface = Accessible) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(FService, FPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("Get"));
        message.setArguments({interface, name});
        const QDBusMessage reply = FBus.call(message, QDBus::Block, TimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().front().value<QDBusVariant>().variant();
    }

    QDBusConnection FBus;
    QString FService;
    QString FPath;
};

/// A private session bus for one test, with the accessibility bus of at-spi2-core behind it:
/// programs started with Environment() put their accessible trees on it. The bus and everything it
/// started run in a process group of their own, which goes when the bus object does.
class TAccessibilityBus {
public:
    TAccessibilityBus() = default;
    TAccessibilityBus(const TAccessibilityBus&) = delete;
    TAccessibilityBus& operator=(const TAccessibilityBus&) = delete;
    ~TAccessibilityBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
        QDBusConnection::disconnectFromBus(QStringLiteral("session"));
        if (FDaemon.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(FDaemon.processId()), SIGKILL);
            FDaemon.waitForFinished(5000);
        }
    }

    /// Starts the buses with base as their environment; empty on success, else what went wrong.
    QString Start(const QProcessEnvironment& base)
    {
        TPrivateSessionBus::PrepareApplication();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed");
        FDaemon.setProcessEnvironment(base);
        FDaemon.setChildProcessModifier([] { ::setsid(); });
        FDaemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!FDaemon.waitForStarted(5000) || !FDaemon.waitForReadyRead(5000))
            return QStringLiteral("the session bus did not start");
        FSessionAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
        const QDBusConnection session = QDBusConnection::connectToBus(FSessionAddress, QStringLiteral("session"));
        QDBusMessage question = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        // The first call starts the accessibility bus (at-spi-bus-launcher) through the session bus.
        const QDBusMessage answer = session.call(question, QDBus::Block, 15'000);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return QStringLiteral("no accessibility bus (at-spi2-core): ") + answer.errorMessage();
        FBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(answer.arguments().front().toString(), QStringLiteral("a11y")));
        if (!FBus->isConnected())
            return QStringLiteral("the accessibility bus did not take the connection");
        return {};
    }

    /// base with the session bus and Qt's accessibility switched on, for a program under test.
    QProcessEnvironment Environment(QProcessEnvironment base) const
    {
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FSessionAddress);
        base.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        base.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        return base;
    }

    /// The desktop: its children are the applications on the bus.
    TAccessibleNode Desktop() const
    {
        return TAccessibleNode(*FBus, QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root"));
    }

    /// The top-level window of that role and name of any application, once one shows it.
    std::optional<TAccessibleNode> Window(const QString& role, const QString& name) const
    {
        for (const TAccessibleNode& application : Desktop().Children())
            for (const TAccessibleNode& window : application.Children())
                if (window.Role() == role && window.Name() == name)
                    return window;
        return std::nullopt;
    }

private:
    QProcess FDaemon;
    QString FSessionAddress;
    std::unique_ptr<QDBusConnection> FBus;
};
