/*
 * Checks how the desktop's colour scheme and accent colour end up as the Windows registry values
 * for light theme and accent. The first tests hand settings straight to ApplyAppearanceSetting,
 * the later ones run TDesktopAppearanceSync against a fake portal on a private session bus. Both
 * read the outcome back from the registry, which a sandbox replaces for the length of a test or
 * case. Bus messages arrive some time after they are sent, so those tests wait for a value before
 * they judge it.
 */
#include "DesktopAppearance.h"

#include "../RegistrySandbox.h"
#include "PrivateSessionBus.h"
#include "Registry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Platform::ApplyAppearanceSetting;

const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString PersonalizeKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
const QString DwmKey = QStringLiteral("Software\\Microsoft\\Windows\\DWM");

// A missing key and a missing value both give nullopt, which keeps "never written" apart from a
// stored 0, the value for dark.
std::optional<std::uint32_t> UserValue(const QString& key, const QString& name)
{
    Platform::TRegistry registry;
    registry.SetRootKey(Platform::HKEY_CURRENT_USER);
    if (!registry.OpenKey(key, false) || !registry.ValueExists(name))
        return std::nullopt;
    // Opaque colours have their top bit set, so they are compared as unsigned numbers.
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
    // `changed` is the expected return value, and a `light` of nullopt means the registry must
    // still be empty afterwards.
    struct Case {
        const char* what;
        QString nameSpace;
        QString key;
        QVariant value;
        bool changed;
        std::optional<std::uint32_t> light;
    };
    // The numbers run opposite ways: the portal's 1 for dark is stored as 0, and its 2 for light
    // as 1. The last row wraps the value twice, so taking off one layer would not be enough.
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
        // A new sandbox for each case, or a value written by one row would still be there for the
        // rows that expect none.
        const TRegistrySandbox sandbox;
        EXPECT_EQ(ApplyAppearanceSetting(c.nameSpace, c.key, c.value), c.changed) << c.what;
        EXPECT_EQ(LightTheme(), c.light) << c.what;
    }
}

TEST(DesktopAppearance, AnUnchangedPreferenceIsNotWrittenAgain)
{
    // The result tells whether the stored value changed, not whether the setting was understood:
    // the second call is valid but finds 0 already there.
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
    // Components outside 0 to 1 stand for no preference, as does a Scheme of 0, so a portal left
    // at its defaults states nothing.
    double Rgb[3] = {-1, -1, -1};

    static QVariant AccentValue(double r, double g, double b)
    {
        // The colour travels as one D-Bus structure of three doubles, so it has to be marshalled
        // by hand between beginStructure and endStructure.
        QDBusArgument argument;
        argument.beginStructure();
        argument << r << g << b;
        argument.endStructure();
        return QVariant::fromValue(argument);
    }

public slots:
    // Requests other than the accent colour are answered with Scheme, whatever their namespace or
    // key.
    QDBusVariant Read(const QString& Namespace, const QString& Key)
    {
        if (Namespace == Appearance && Key == QStringLiteral("accent-color"))
            return QDBusVariant(AccentValue(Rgb[0], Rgb[1], Rgb[2]));
        return QDBusVariant(QVariant::fromValue(Scheme));
    }

signals:
    void SettingChanged(const QString& Namespace, const QString& Key, const QDBusVariant& Value);
};

/// A private session bus with the fake portal on it, for one test.
class DesktopAppearanceBus : public testing::Test {
protected:
    static void SetUpTestSuite() { TPrivateSessionBus::PrepareApplication(); }

    void SetUp() override
    {
        // Without dbus-daemon the tests are skipped, not failed. Start returns an empty text on
        // success and otherwise the reason, which the assertion prints.
        if (!TPrivateSessionBus::Available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        const QString failure = FBus.Start(Portal);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // The tests are derived classes and cannot reach the private FBus, so the address is
        // handed on here.
        FAddress = FBus.Address;
    }

    void Announce(const QString& key, const QVariant& value)
    {
        emit Portal.SettingChanged(Appearance, key, QDBusVariant(value));
    }

    // Members are destroyed in reverse order: the bus goes first, then the portal it was started
    // with, and the sandbox last.
    TRegistrySandbox Sandbox;
    TFakePortal Portal;
    QString FAddress;

private:
    TPrivateSessionBus FBus;
};

TEST_F(DesktopAppearanceBus, ReadsThePortalAtStartAndFollowsItsChanges)
{
    // Set before the sync is created, as these are the values it finds at its start.
    Portal.Scheme = 1;
    Portal.Rgb[0] = 0.2;
    Portal.Rgb[1] = 0.4;
    Portal.Rgb[2] = 0.6;
    Platform::TDesktopAppearanceSync sync(FAddress);
    int changes = 0;
    sync.OnChange = [&] { ++changes; };
    ASSERT_TRUE(WaitUntil([] { return LightTheme() && Accent(); }));
    EXPECT_EQ(LightTheme(), 0u);
    // Components are scaled to 255 and stored with red in the lowest byte: 0.2, 0.4 and 0.6 become
    // 0x33, 0x66 and 0x99, with 0xFF for opaque on top.
    EXPECT_EQ(Accent(), 0xFF996633u) << "red 51, green 102, blue 153, opaque";

    Announce(QStringLiteral("color-scheme"), 2u);
    ASSERT_TRUE(WaitUntil([] { return LightTheme() == 1u; }));
    Announce(QStringLiteral("accent-color"), TFakePortal::AccentValue(1, 0, 0));
    ASSERT_TRUE(WaitUntil([] { return Accent() == 0xFF0000FFu; }));
    // Two changes from the values read at the start and two from the announcements.
    EXPECT_EQ(changes, 4);
}

TEST_F(DesktopAppearanceBus, NoPreferenceLeavesTheStoredValuesAlone)
{
    Platform::TDesktopAppearanceSync sync(FAddress); // the portal states no preference for either
    // One component out of range makes the whole colour count as not set, even though the other
    // two are valid.
    Announce(QStringLiteral("accent-color"), TFakePortal::AccentValue(-1, 0.5, 0.5));
    Announce(QStringLiteral("color-scheme"), 0u);
    Announce(QStringLiteral("color-scheme"), 1u); // the last one, so the others had their turn
    ASSERT_TRUE(WaitUntil([] { return LightTheme().has_value(); }));
    EXPECT_EQ(LightTheme(), 0u);
    EXPECT_EQ(Accent(), std::nullopt);
}

} // namespace

#include "DesktopAppearanceTest.moc"
