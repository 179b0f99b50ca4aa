#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace Platform {

/// Writes one of the desktop's appearance settings (the freedesktop settings portal's
/// "org.freedesktop.appearance" namespace) into the user's theme values of the registry store:
/// "color-scheme" 1 (dark) and 2 (light) into AppsUseLightTheme, "accent-color" (red, green and blue
/// 0..1) into AccentColor as an opaque colour. Any other setting, and a value that states no
/// preference, writes nothing. True when a stored value changed. Raises when the store fails.
bool ApplyAppearanceSetting(const QString& Namespace, const QString& Key, const QVariant& Value);

class TAppearanceListener;

/// Keeps the user's theme values in step with the desktop's appearance settings while it lives:
/// reads them once from the settings portal, then follows the portal's change signal. Without a
/// portal on the bus (or without a bus) it does nothing. Lives on the UI thread; a value that cannot
/// be stored is reported as a warning on the console.
class TDesktopAppearanceSync {
public:
    /// Follows the portal on the session bus, or on the bus at BusAddress when one is given.
    explicit TDesktopAppearanceSync(const QString& BusAddress = {});
    ~TDesktopAppearanceSync();
    TDesktopAppearanceSync(const TDesktopAppearanceSync&) = delete;
    TDesktopAppearanceSync& operator=(const TDesktopAppearanceSync&) = delete;

    /// Called after the desktop's settings changed a stored value.
    std::function<void()> OnChange;

private:
    std::unique_ptr<TAppearanceListener> FListener;
};

} // namespace Platform
