/*
 * Writes the desktop's dark and accent values for the tests. This changes the store alone: a
 * running ThemeManager learns of it at its next monitor tick or UpdateSettings call.
 */
#pragma once

#include "Registry.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

/// The user's theme values in the registry store, as the desktop would write them.
namespace ThemeSettings {

inline const QString PersonalizeKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
inline const QString DwmKey = QStringLiteral("Software\\Microsoft\\Windows\\DWM");

inline void WriteUserValue(const QString& key, const QString& name, std::int32_t value)
{
    Platform::TRegistry registry;
    registry.SetRootKey(Platform::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteInteger(name, value);
}

inline void SetDesktopDark(bool dark)
{
    WriteUserValue(PersonalizeKey, QStringLiteral("AppsUseLightTheme"), dark ? 0 : 1);
}

inline void SetDesktopAccent(std::uint32_t accent)
{
    // The cast keeps the bits: 0xFF0063B1 is stored as the negative number -16751695.
    WriteUserValue(DwmKey, QStringLiteral("AccentColor"), static_cast<std::int32_t>(accent));
}

} // namespace ThemeSettings
