/*
 * Mirrors the desktop's colour scheme and accent colour into the current user's registry values. A
 * listener subscribes to the portal's change signal and then asks for both settings. Answers and
 * signals meet in its Apply, which has the value checked, converted and stored. Only a write that
 * really changed something travels back up to the owner's OnChange, so repeated answers with the
 * same value stay silent.
 */
#include "DesktopAppearance.h"

#include "DesktopPortal.h"
#include "Exception.h"
#include "Registry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QUuid>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace Platform {

namespace {

using DesktopPortal::Unwrapped;
const QString& PortalService = DesktopPortal::Service;
const QString& PortalPath = DesktopPortal::Path;
const QString& SettingsInterface = DesktopPortal::SettingsInterface;
const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");
const QString AccentColorKey = QStringLiteral("accent-color");
const QString& SettingChangedSignal = DesktopPortal::SettingChangedSignal;

const QString PersonalizeKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
const QString LightThemeValue = QStringLiteral("AppsUseLightTheme");
const QString AccentKey = QStringLiteral("Software\\Microsoft\\Windows\\DWM");
const QString AccentValue = QStringLiteral("AccentColor");

constexpr std::uint32_t PrefersDark = 1;
constexpr std::uint32_t PrefersLight = 2;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;

/// The accent as 0xAABBGGRR from red, green and blue 0..1; none when a channel lies outside.
std::optional<std::uint32_t> AccentFromPortal(const QVariant& value)
{
    // Qt D-Bus delivers a structure it has no registered type for as a QDBusArgument. Any other
    // type cannot hold the three channels.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::array<double, 3> rgb{};
    argument.beginStructure();
    argument >> rgb[0] >> rgb[1] >> rgb[2];
    argument.endStructure();
    std::uint32_t colour = OpaqueAlpha;
    for (std::size_t channel = 0; channel < rgb.size(); ++channel) {
        // The range test is negated so that NaN, which fails both comparisons, is refused as well.
        if (!(rgb[channel] >= 0.0 && rgb[channel] <= 1.0))
            return std::nullopt;
        // Red goes into the lowest byte, then green, then blue: (1.0, 0.5, 0.0) gives 255, 128 and
        // 0, together with the alpha 0xFF0080FF.
        colour |= static_cast<std::uint32_t>(std::lround(rgb[channel] * 255)) << (8 * channel);
    }
    return colour;
}

/// Writes a 32-bit value into the user's hive unless it holds that value already; true when written.
bool StoreUserValue(const QString& key, const QString& name, std::int32_t value)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKey(key, true))
        throw Exception(QStringLiteral("Cannot open the key %1").arg(key));
    // The type is tested first, so ReadInteger runs only on a value stored as an integer. A value
    // of another type is overwritten. The comparison keeps an unchanged setting from being
    // reported as a change.
    if (registry.GetDataType(name) == TRegDataType::rdInteger && registry.ReadInteger(name) == value)
        return false;
    registry.WriteInteger(name, value);
    return true;
}

} // namespace

bool ApplyAppearanceSetting(const QString& Namespace, const QString& Key, const QVariant& Value)
{
    if (Namespace != AppearanceNamespace)
        return false;
    // The value may still sit inside D-Bus variants, while the type test for the accent needs the
    // bare value.
    const QVariant value = Unwrapped(Value);
    if (Key == ColorSchemeKey) {
        const std::uint32_t scheme = value.toUInt();
        // A value that is no number becomes 0 in toUInt and is dropped here like the "no
        // preference" 0, so the stored theme stays as it was.
        if (scheme != PrefersDark && scheme != PrefersLight)
            return false;
        return StoreUserValue(PersonalizeKey, LightThemeValue, scheme == PrefersLight ? 1 : 0);
    }
    if (Key == AccentColorKey) {
        const auto accent = AccentFromPortal(value);
        if (!accent)
            return false;
        // The cast keeps the bit pattern: an opaque colour has its top bit set, so 0xFF0080FF is
        // stored as the negative number -16744193.
        return StoreUserValue(AccentKey, AccentValue, static_cast<std::int32_t>(*accent));
    }
    return false;
}

/// Receives the portal's answers and change signals on the UI thread.
class TAppearanceListener : public QObject {
    Q_OBJECT

public:
    /// Follows the portal on the bus at address, or on the session bus for an empty address.
    TAppearanceListener(const QString& address, std::function<void()> changed)
        : FBus(Connect(address)), FChanged(std::move(changed))
    {
        // Without a bus the listener stays alive but idle, and the stored values remain untouched.
        if (!FBus.isConnected())
            return;
        // The signal is connected before the settings are read, so a change that happens between
        // the two steps is not missed.
        FBus.connect(PortalService, PortalPath, SettingsInterface, SettingChangedSignal, this,
                     SLOT(SettingChanged(QString, QString, QDBusVariant)));
        for (const QString& key : {ColorSchemeKey, AccentColorKey})
            Read(key);
    }

    ~TAppearanceListener() override
    {
        if (FBus.isConnected())
            FBus.disconnect(PortalService, PortalPath, SettingsInterface, SettingChangedSignal, this,
                            SLOT(SettingChanged(QString, QString, QDBusVariant)));
        // Only a connection this listener opened under its own name is given up. The session bus
        // is shared by the whole process and must stay open. FBus still refers to the private
        // connection, which closes once that last reference is gone.
        if (!FPrivateName.isEmpty())
            QDBusConnection::disconnectFromBus(FPrivateName);
    }

private slots:
    void SettingChanged(const QString& Namespace, const QString& Key, const QDBusVariant& Value)
    {
        Apply(Namespace, Key, Value.variant());
    }

private:
    QDBusConnection Connect(const QString& address)
    {
        if (!address.isEmpty()) {
            // connectToBus returns the existing connection when a name is already taken, so a
            // fresh UUID keeps two listeners from sharing one and closing it for each other.
            FPrivateName = QStringLiteral("appearance-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            return QDBusConnection::connectToBus(address, FPrivateName);
        }
        return DesktopPortal::SessionBusIfRunning();
    }

    void Read(const QString& key)
    {
        // Passing this as the receiver ties the answer to the listener's lifetime, which makes
        // capturing this in the callback valid.
        DesktopPortal::ReadSetting(FBus, AppearanceNamespace, key, this,
                                   [this, key](const QVariant& value) { Apply(AppearanceNamespace, key, value); });
    }

    // Runs from the event loop, through which an exception must not pass. A failed store therefore
    // ends here as a warning, with changed still false and no notification sent.
    void Apply(const QString& Namespace, const QString& Key, const QVariant& Value)
    {
        bool changed = false;
        try {
            changed = ApplyAppearanceSetting(Namespace, Key, Value);
        } catch (const Exception& E) {
            qWarning("Could not store the desktop's %s: %s", qUtf8Printable(Key), qUtf8Printable(E.Message()));
        }
        if (changed && FChanged)
            FChanged();
    }

    // Must be declared before FBus: members are initialized in order of declaration, and Connect,
    // which initializes FBus, assigns this name.
    QString FPrivateName;
    QDBusConnection FBus;
    std::function<void()> FChanged;
};

// The callback looks up OnChange when it runs, not now, so the owner can set it after
// construction. It captures this, which is why the object must not be copied.
TDesktopAppearanceSync::TDesktopAppearanceSync(const QString& BusAddress)
    : FListener(std::make_unique<TAppearanceListener>(BusAddress, [this] {
        if (OnChange)
            OnChange();
    }))
{
}

// Defined here because unique_ptr needs the complete listener type to delete it, and the header
// only declares that type.
TDesktopAppearanceSync::~TDesktopAppearanceSync() = default;

} // namespace Platform

#include "DesktopAppearance.moc"
