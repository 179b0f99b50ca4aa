#include "DesktopAppearance.h"

#include "../RegistrySandbox.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Platform::ApplyAppearanceSetting;

const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString PersonalizeKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
const QString DwmKey = QStringLiteral("Software\\Microsoft\\Windows\\DWM");

std::optional<std::uint32_t> UserValue(const QString& key, const QString& name)
{
    Platform::TRegistry registry;
    registry.SetRootKey(Platform::HKEY_CURRENT_USER);
    if (!registry.OpenKey(key, false) || !registry.ValueExists(name))
        return std::nullopt;
    return static_cast<std::uint32_t>(registry.ReadInteger(name));
}

std::optional<std::uint32_t> LightTheme()
{
    return UserValue(PersonalizeKey, QStringLiteral("AppsUseLightTheme"));
}

std::optional<std::uint32_t> Accent()
{
    return UserValue(DwmKey, QStringLiteral("AccentColor"));
}

TEST(DesktopAppearance, ColourSchemePreferencesBecomeTheLightThemeValue)
{
    struct Case {
        const char* what;
        QString nameSpace;
        QString key;
        QVariant value;
        bool changed;
        std::optional<std::uint32_t> light;
    };
    const Case cases[] = {
        {"prefers dark", Appearance, QStringLiteral("color-scheme"), 1u, true, 0},
        {"prefers light", Appearance, QStringLiteral("color-scheme"), 2u, true, 1},
        {"no preference writes nothing", Appearance, QStringLiteral("color-scheme"), 0u, false, std::nullopt},
        {"an unknown scheme writes nothing", Appearance, QStringLiteral("color-scheme"), 7u, false, std::nullopt},
        {"another namespace is not ours", QStringLiteral("org.gnome.desktop.interface"),
         QStringLiteral("color-scheme"), 1u, false, std::nullopt},
        {"another key is not ours", Appearance, QStringLiteral("contrast"), 1u, false, std::nullopt},
        {"a wrapped value is unwrapped", Appearance, QStringLiteral("color-scheme"),
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))), true, 0},
    };
    for (const Case& c : cases) {
        const TRegistrySandbox sandbox;
        EXPECT_EQ(ApplyAppearanceSetting(c.nameSpace, c.key, c.value), c.changed) << c.what;
        EXPECT_EQ(LightTheme(), c.light) << c.what;
    }
}

TEST(DesktopAppearance, AnUnchangedPreferenceIsNotWrittenAgain)
{
    const TRegistrySandbox sandbox;
    EXPECT_TRUE(ApplyAppearanceSetting(Appearance, QStringLiteral("color-scheme"), 1u));
    EXPECT_FALSE(ApplyAppearanceSetting(Appearance, QStringLiteral("color-scheme"), 1u));
    EXPECT_TRUE(ApplyAppearanceSetting(Appearance, QStringLiteral("color-scheme"), 2u));
}

// ---- the settings portal on a private bus

/// A stand-in for the desktop's settings portal: answers Read and announces changes.
class TFakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    std::uint32_t Scheme = 0;
    double Rgb[3] = {-1, -1, -1};

    static QVariant AccentValue(double r, double g, double b)
    {
        QDBusArgument argument;
        argument.beginStructure();
        argument << r << g << b;
        argument.endStructure();
        return QVariant::fromValue(argument);
    }

public slots:
    QDBusVariant Read(const QString& Namespace, const QString& Key)
    {
        if (Namespace == Appearance && Key == QStringLiteral("accent-color"))
            return QDBusVariant(AccentValue(Rgb[0], Rgb[1], Rgb[2]));
        return QDBusVariant(QVariant::fromValue(Scheme));
    }

signals:
    void SettingChanged(const QString& Namespace, const QString& Key, const QDBusVariant& Value);
};

/// A private session bus (dbus-daemon) with the fake portal on it, for one test.
class DesktopAppearanceBus : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        qRegisterMetaType<QDBusVariant>(); // the fake portal's signal carries one
    }

    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        FDaemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(FDaemon.waitForStarted(5000));
        ASSERT_TRUE(FDaemon.waitForReadyRead(5000)) << "the bus did not tell its address";
        FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
        FPortalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(FAddress, QStringLiteral("portal")));
        ASSERT_TRUE(FPortalBus->isConnected());
        ASSERT_TRUE(FPortalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(FPortalBus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &Portal,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    }

    void TearDown() override
    {
        FPortalBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        if (FDaemon.state() != QProcess::NotRunning) {
            FDaemon.kill();
            FDaemon.waitForFinished(5000);
        }
    }

    /// Runs the event loop until done() holds, for at most five seconds.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer guard;
        guard.start();
        while (!done() && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }

    void Announce(const QString& key, const QVariant& value)
    {
        emit Portal.SettingChanged(Appearance, key, QDBusVariant(value));
    }

    TRegistrySandbox Sandbox;
    TFakePortal Portal;
    QString FAddress;

private:
    QProcess FDaemon;
    std::unique_ptr<QDBusConnection> FPortalBus;
};

TEST_F(DesktopAppearanceBus, ReadsThePortalAtStartAndFollowsItsChanges)
{
    Portal.Scheme = 1;
    Portal.Rgb[0] = 0.2;
    Portal.Rgb[1] = 0.4;
    Portal.Rgb[2] = 0.6;
    Platform::TDesktopAppearanceSync sync(FAddress);
    int changes = 0;
    sync.OnChange = [&] { ++changes; };
    ASSERT_TRUE(WaitUntil([] { return LightTheme() && Accent(); }));
    EXPECT_EQ(LightTheme(), 0u);
    EXPECT_EQ(Accent(), 0xFF996633u) << "red 51, green 102, blue 153, opaque";

    Announce(QStringLiteral("color-scheme"), 2u);
    ASSERT_TRUE(WaitUntil([] { return LightTheme() == 1u; }));
    Announce(QStringLiteral("accent-color"), TFakePortal::AccentValue(1, 0, 0));
    ASSERT_TRUE(WaitUntil([] { return Accent() == 0xFF0000FFu; }));
    EXPECT_EQ(changes, 4);
}

TEST_F(DesktopAppearanceBus, NoPreferenceLeavesTheStoredValuesAlone)
{
    Platform::TDesktopAppearanceSync sync(FAddress); // the portal states no preference for either
    Announce(QStringLiteral("accent-color"), TFakePortal::AccentValue(-1, 0.5, 0.5));
    Announce(QStringLiteral("color-scheme"), 0u);
    Announce(QStringLiteral("color-scheme"), 1u); // the last one, so the others had their turn
    ASSERT_TRUE(WaitUntil([] { return LightTheme().has_value(); }));
    EXPECT_EQ(LightTheme(), 0u);
    EXPECT_EQ(Accent(), std::nullopt);
}

} // namespace

#include "DesktopAppearanceTest.moc"
