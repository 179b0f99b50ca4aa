#pragma once

#include "Vantrel.Colors.h"
#include "Vantrel.Types.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class TDesktopAppearanceSync;
class TForm;
class TRegistry;
class TTimer;
} // namespace Platform

namespace Vantrel {

/// A button of the exception dialog: its caption, its icon glyph (0 for none), whether it is the
/// default one.
struct FXDialogButton {
    QString Caption;
    char16_t Glyph = 0;
    bool Highlighted = false;
};
/// Shows an error dialog with the buttons in order and answers the index of the one pressed.
using FXErrorDialogHook =
    std::function<int(const QString& Title, const QString& Text, const std::vector<FXDialogButton>& Buttons)>;
/// Asks a yes-or-no question over Parent (or none); true for yes.
using FXQuestionDialogHook = std::function<bool(Platform::TForm* Parent, const QString& Title, const QString& Text)>;

/// The theme of every framework form and control: light or dark (following the desktop's setting
/// unless forced), the accent colour, the fonts and the base colour sets. The desktop's setting is
/// polled every 100 ms; a change updates the colours and every open form that answers IFXComponent.
/// A change of the desktop's accent counts as a colourisation notice (MeasuredUpdateSettings).
/// One exists while the application object does (ThemeManager); everything here runs on the UI thread.
class FXThemeManager {
public:
    using TClock = std::chrono::steady_clock;

    FXThemeManager();
    ~FXThemeManager();
    FXThemeManager(const FXThemeManager&) = delete;
    FXThemeManager& operator=(const FXThemeManager&) = delete;

    bool DarkTheme() const { return FDarkTheme; }
    /// Target gets the theme's colours, overridden by Custom when that is enabled; a disabled
    /// control keeps the theme's colours with a mid-grey foreground.
    void LoadControlColors(FXCompleteColorSet& Target, const FXColorSets& Custom, bool ControlEnabled) const;
    /// A change updates the colours and every form.
    void SetDarkTheme(bool value);
    FXDarkSetting DarkThemeMode() const { return FDarkThemeMode; }
    /// Forcing a theme applies it at once; Auto keeps the current one until the monitor reads the desktop's.
    void SetDarkThemeMode(FXDarkSetting value);
    TColor AccentColor() const { return FAccentColor; }
    /// A chosen accent stops following the desktop's.
    void SetAccentColor(TColor value);
    bool AutoAccentColor() const { return FAutoAccentColor; }
    void SetAutoAccentColor(bool value);

    const QString& FormFont() const { return FFormFont; }
    void SetFormFont(const QString& value) { FFormFont = value; }
    const QString& IconFont() const { return FIconFont; }
    void SetIconFont(const QString& value) { FIconFont = value; }
    int FormFontHeight() const { return FFormFontHeight; }
    void SetFormFontHeight(int value) { FFormFontHeight = value; }
    int LargeFontHeight() const { return FLargeFontHeight; }
    void SetLargeFontHeight(int value) { FLargeFontHeight = value; }
    bool LegacyFontColor() const { return FLegacyFontColor; }
    void SetLegacyFontColor(bool value) { FLegacyFontColor = value; }
    bool HandleApplicationExceptions() const { return FHandleApplicationExceptions; }
    void SetHandleApplicationExceptions(bool value) { FHandleApplicationExceptions = value; }
    /// The exception dialog offers "Halt".
    bool ExceptionDisplayHalt() const { return FExceptionDisplayHalt; }
    void SetExceptionDisplayHalt(bool value) { FExceptionDisplayHalt = value; }
    /// Running inside a form designer: never on this platform.
    bool Designing() const { return FDesigning; }

    /// Resolved colours are assigned from SystemColor, colour sets from SystemColorSet.
    void LoadColorSet(FXColorSet& ColorSet) const;
    void LoadColorSet(FXColorSets& ColorSet) const;
    /// Black in the dark theme, white in the light one.
    TColor GetThemePrimaryColor() const;

    void LoadFontSettings();
    /// Follows the desktop's light or dark setting.
    void UpdateThemeInformation();
    /// Resolves the colour sets for the current theme and, while AutoAccentColor, reads the accent.
    void UpdateColors();
    /// Fonts, colours, then every form.
    void UpdateSettings();
    /// Hands the theme to every open form that answers IFXComponent, in the screen's order.
    void NotifyUpdate();
    /// UpdateSettings, unless the last full update is less than a whole second old.
    void MeasuredUpdateSettings();
    /// Shows E in the framework's error dialog (or the platform's error box when none is installed).
    void ShowException(const std::exception& E);

    /// The 100 ms timer that polls the desktop's light or dark setting.
    Platform::TTimer& RegistryMonitor() const { return *FRegistryMonitor; }

    /// When the last full update ran.
    TClock::time_point LastUpdate;

    /// The dialogs the exception display uses: the framework's own unless replaced.
    FXErrorDialogHook ErrorDialog;
    FXQuestionDialogHook QuestionDialog;

    const std::unique_ptr<FXCompleteColorSets> SystemColorSet;
    const std::unique_ptr<FXCompleteColorSet> SystemColor;
    const std::unique_ptr<FXSingleColorStateSets> SystemGrayControl;
    const std::unique_ptr<FXSingleColorStateSet> SystemAccentInteractStates;
    const std::unique_ptr<FXCompleteColorSets> FSystemToolTip;

private:
    void MonitorTick();
    void HandleApplicationException(const std::exception& E);
    void ShowExceptionDialog(const std::exception& E);
    bool HaltConfirmed() const;

    /// Keeps the user's hive open while the manager lives: the monitor reads it ten times a second,
    /// and opening the store costs about ten times as much as the reading.
    std::unique_ptr<Platform::TRegistry> FUserHive;
    std::unique_ptr<Platform::TTimer> FRegistryMonitor;
    /// Keeps the registry's theme values in step with the desktop's own preference.
    std::unique_ptr<Platform::TDesktopAppearanceSync> FDesktopSync;
    bool FDesigning = false;
    bool FDarkTheme = false;
    FXDarkSetting FDarkThemeMode = FXDarkSetting::Auto;
    QString FFormFont;
    QString FIconFont;
    int FFormFontHeight = 0;
    int FLargeFontHeight = 0;
    TColor FAccentColor = 0;
    bool FAutoAccentColor = true;
    bool FLegacyFontColor = false;
    bool FHandleApplicationExceptions = true;
    bool FExceptionDisplayHalt = true;
};

/// The theme manager; it exists from the creation of the application object to its end.
extern FXThemeManager* ThemeManager;

/// A colour of a set by kind: 0 accent, 1 foreground, 2 background, 3 background interior.
/// Colour sets give their colour for the theme manager's theme; kind 3 only the complete classes have.
TColor GetColorByKind(const FXPersistentColor& Set, int Kind);

/// Colours Form's own title bar (bar, caption buttons, inactive state) from a background and a
/// foreground: hovered and pressed buttons and the inactive texts are shifted toward the middle.
void ApplyTitleBarColors(Platform::TForm& Form, TColor Back, TColor Fore);

} // namespace Vantrel
