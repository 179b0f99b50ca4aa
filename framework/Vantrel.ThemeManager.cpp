/*
 * Holds the application's theme state and pushes theme and accent changes to the open forms. Such
 * a change, whether it comes from a setter, the polling timer or a desktop notice, ends in
 * UpdateSettings, which reloads the fonts, recomputes the shared colour sets and then calls
 * UpdateTheme on the forms. LoadControlColors, LoadColorSet and GetColorByKind hand out the
 * resulting colours. The manager also takes over the application's exception display, with the
 * platform's own box as fallback.
 */
#include "Vantrel.ThemeManager.h"

#include "Vantrel.Dialogs.h"
#include "Vantrel.Utilities.h"

#include "Application.h"
#include "DesktopAppearance.h"
#include "Dialogs.h"
#include "Exception.h"
#include "Form.h"
#include "Registry.h"
#include "Screen.h"
#include "Timer.h"

#include <QApplication>
#include <QClipboard>

namespace Vantrel {

FXThemeManager* ThemeManager = nullptr;

namespace {

constexpr unsigned MonitorInterval = 100; // ms
constexpr auto MeasuredUpdateGap = std::chrono::seconds(1);

const QString FluentIconFont = QStringLiteral("Segoe Fluent Icons");
const QString LegacyIconFont = QStringLiteral("Segoe MDL2 Assets");
const QString DefaultFormFont = QStringLiteral("Segoe UI");
constexpr int DefaultFormFontHeight = 22;
constexpr int DefaultLargeFontHeight = -20;

constexpr int AccentHoverShift = 25;
constexpr int AccentPressShift = -25;

const QString ErrorTitle = QStringLiteral("Application error");
const QString CloseCaption = QStringLiteral("Close");
const QString CopyCaption = QStringLiteral("Copy");
const QString HaltCaption = QStringLiteral("Halt");
constexpr char16_t CopyGlyph = 0xE8C8;
constexpr char16_t HaltGlyph = 0xECE4;
// These are indexes into the button list ShowExceptionDialog builds: Close is 0, Copy 1 and Halt
// 2. Reordering that list means changing them too.
constexpr int CopyButton = 1;
constexpr int HaltButton = 2;
const QString HaltQuestionTitle = QStringLiteral("Are you sure?");
const QString HaltQuestion =
    QStringLiteral("Are you sure you want to halt the application? Data may be lost or corrupted.");
const QString DialogFailure = QStringLiteral("Could not display error.");

/// The active visible form, the parent of questions asked outside any form's own handler.
Platform::TForm* ActiveVisibleForm()
{
    for (Platform::TForm* form : Platform::Screen().FormList())
        if (form->Visible() && form->Active())
            return form;
    return nullptr;
}

/// The theme manager lives with the application object.
const bool Registered = [] {
    // Registration happens during static initialisation; the bool exists only to force this call.
    Platform::RegisterApplicationUnit([] { ThemeManager = new FXThemeManager(); },
                                      [] {
                                          delete ThemeManager;
                                          ThemeManager = nullptr;
                                      });
    return true;
}();

} // namespace

// FDarkTheme is read in the initialiser list because UpdateColors in the body resolves the sets
// for it. LastUpdate starts at now, so a desktop notice within the first second is ignored.
FXThemeManager::FXThemeManager()
    : LastUpdate(TClock::now())
    , ErrorDialog(ShowErrorDialog)
    , QuestionDialog(AskQuestion)
    , SystemColorSet(std::make_unique<FXCompleteColorSets>())
    , SystemColor(std::make_unique<FXCompleteColorSet>())
    , SystemGrayControl(std::make_unique<FXSingleColorStateSets>())
    , SystemAccentInteractStates(std::make_unique<FXSingleColorStateSet>())
    , FSystemToolTip(std::make_unique<FXCompleteColorSets>())
    , FDarkTheme(IsAppsDarkTheme())
{
    LoadFontSettings();
    SystemAccentInteractStates->LoadColors(*SystemGrayControl, FDarkTheme);
    UpdateColors();

    FUserHive = std::make_unique<Platform::TRegistry>(Platform::KEY_READ);
    FUserHive->SetRootKey(Platform::HKEY_CURRENT_USER);
    try {
        FUserHive->KeyExists(QString());
    } catch (const Platform::Exception&) {
        // An unusable store reads as the default theme; holding it open saves nothing then.
    }
    FRegistryMonitor = std::make_unique<Platform::TTimer>(nullptr);
    FRegistryMonitor->SetInterval(MonitorInterval);
    FRegistryMonitor->OnTimer = [this](Platform::TComponent*) { MonitorTick(); };
    FDesktopSync = std::make_unique<Platform::TDesktopAppearanceSync>();
    FDesktopSync->OnChange = [this] { MeasuredUpdateSettings(); };
    if (Platform::Application)
        Platform::Application->OnException = [this](Platform::TComponent*, const std::exception& E) {
            HandleApplicationException(E);
        };
}

// The callbacks capture this, so their sources are silenced before the members go: the desktop
// sync is destroyed, the timer stopped and the exception handler cleared. Otherwise one could fire
// into a half-destroyed manager.
FXThemeManager::~FXThemeManager()
{
    FDesktopSync.reset();
    FRegistryMonitor->SetEnabled(false);
    if (Platform::Application)
        Platform::Application->OnException = nullptr;
}

void FXThemeManager::SetDarkTheme(bool value)
{
    // The monitor calls in here ten times a second; without this test each tick would repaint
    // every form.
    if (value == FDarkTheme)
        return;
    FDarkTheme = value;
    UpdateSettings();
}

void FXThemeManager::SetDarkThemeMode(FXDarkSetting value)
{
    // The mode is stored before the theme is applied, so a monitor tick from here on already
    // respects it. With Auto, wanted stays equal to FDarkTheme and SetDarkTheme returns at once;
    // with ForceLight on a dark theme, wanted becomes false and a full update follows.
    FDarkThemeMode = value;
    bool wanted = FDarkTheme;
    if (value == FXDarkSetting::ForceDark)
        wanted = true;
    else if (value == FXDarkSetting::ForceLight)
        wanted = false;
    SetDarkTheme(wanted);
}

void FXThemeManager::SetAccentColor(TColor value)
{
    // Must be cleared before UpdateSettings, or UpdateColors would overwrite the chosen colour
    // with the desktop's accent.
    FAutoAccentColor = false;
    FAccentColor = value;
    UpdateSettings();
}

void FXThemeManager::SetAutoAccentColor(bool value)
{
    FAutoAccentColor = value;
    // Switching off needs no update: the last accent read simply stays in FAccentColor.
    if (value)
        UpdateSettings();
}

void FXThemeManager::LoadColorSet(FXColorSet& ColorSet) const
{
    ColorSet.Assign(*SystemColor);
}

void FXThemeManager::LoadColorSet(FXColorSets& ColorSet) const
{
    ColorSet.Assign(*SystemColorSet);
}

TColor FXThemeManager::GetThemePrimaryColor() const
{
    return FDarkTheme ? Platform::clBlack : Platform::clWhite;
}

void FXThemeManager::LoadFontSettings()
{
    // The older icon font is the fallback and is taken without checking that it is installed.
    FIconFont = Platform::Screen().Fonts().contains(FluentIconFont, Qt::CaseInsensitive) ? FluentIconFont
                                                                                          : LegacyIconFont;
    FFormFont = DefaultFormFont;
    FFormFontHeight = DefaultFormFontHeight;
    FLargeFontHeight = DefaultLargeFontHeight;
}

void FXThemeManager::UpdateThemeInformation()
{
    // Ignores DarkThemeMode; the check for Auto is in MonitorTick, so a direct call can change the
    // theme even while one is forced.
    SetDarkTheme(IsAppsDarkTheme());
}

void FXThemeManager::LoadControlColors(FXCompleteColorSet& Target, const FXColorSets& Custom,
                                      bool ControlEnabled) const
{
    constexpr TColor DisabledForeground = 0x808080;
    Target.Assign(*SystemColor);
    // A disabled control returns before Custom is looked at, so even an enabled custom set has no
    // effect on it.
    if (!ControlEnabled) {
        Target.SetForeGround(DisabledForeground);
        return;
    }
    if (Custom.Enabled())
        Target.LoadFrom(Custom, FDarkTheme);
}

// Recomputes the shared sets only; forms see the result once NotifyUpdate runs. The theme and the
// accent setting must be stored before the call.
void FXThemeManager::UpdateColors()
{
    SystemColor->LoadFrom(*SystemColorSet, FDarkTheme);
    if (FAutoAccentColor)
        FAccentColor = GetSystemAccentColor(true);
    // SystemColor needs the accent set explicitly, because its LoadFrom ran before SystemColorSet
    // received the new one.
    SystemColor->SetAccent(FAccentColor);
    SystemColorSet->SetAccent(FAccentColor);
    SystemGrayControl->SetAccent(FAccentColor);
    // The three states are the accent itself, the accent shifted by +25 for hover and by -25 for
    // press.
    SystemAccentInteractStates->LoadColors(FAccentColor, ShiftColor(FAccentColor, AccentHoverShift),
                                           ShiftColor(FAccentColor, AccentPressShift));
}

void FXThemeManager::UpdateSettings()
{
    // Stamped before the work starts, so a desktop notice raised by the same change is absorbed by
    // MeasuredUpdateSettings instead of repainting every form twice.
    LastUpdate = TClock::now();
    LoadFontSettings();
    UpdateColors();
    NotifyUpdate();
}

void FXThemeManager::NotifyUpdate()
{
    // A form's update may open or free forms: walk a copy and skip the ones that are gone.
    const std::vector<Platform::TForm*> forms = Platform::Screen().FormList();
    // HasForm compares against the current list before the cast touches the object, since a
    // dynamic_cast on a freed form would be undefined. Forms opened during the walk are not in the
    // copy and are not visited.
    for (Platform::TForm* form : forms)
        if (Platform::Screen().HasForm(form))
            if (auto* component = dynamic_cast<IFXComponent*>(form))
                component->UpdateTheme(true);
}

void FXThemeManager::MeasuredUpdateSettings()
{
    // A notice that comes too early is dropped, not queued: after an update at 0 ms, one at 999 ms
    // does nothing and one at 1000 ms runs.
    if (TClock::now() - LastUpdate >= MeasuredUpdateGap)
        UpdateSettings();
}

void FXThemeManager::MonitorTick()
{
    if (FDarkThemeMode == FXDarkSetting::Auto)
        UpdateThemeInformation();
}

void FXThemeManager::HandleApplicationException(const std::exception& E)
{
    if (FHandleApplicationExceptions)
        ShowException(E);
    else
        Platform::Application->ShowException(E);
}

void FXThemeManager::ShowException(const std::exception& E)
{
    // An empty hook would throw when called, so it goes straight to the platform's box.
    if (!ErrorDialog) {
        Platform::Application->ShowException(E);
        return;
    }
    // This already runs inside exception handling, so a failure of the dialog itself is caught and
    // reported through the platform's box.
    try {
        ShowExceptionDialog(E);
    } catch (const std::exception& F) {
        Platform::Application->ShowException(
            Platform::Exception(DialogFailure + QLatin1Char('\n') + Platform::ExceptionMessage(F)));
    }
}

void FXThemeManager::ShowExceptionDialog(const std::exception& E)
{
    const QString message = Platform::ExceptionMessage(E);
    std::vector<FXDialogButton> buttons{{CloseCaption, 0, true}, {CopyCaption, CopyGlyph, false}};
    // Halt is appended last so that Copy keeps index 1 whether or not Halt is offered.
    if (FExceptionDisplayHalt)
        buttons.push_back({HaltCaption, HaltGlyph, false});
    QApplication::beep();
    switch (ErrorDialog(ErrorTitle, message, buttons)) {
    case CopyButton:
        QGuiApplication::clipboard()->setText(message);
        break;
    case HaltButton:
        if (HaltConfirmed())
            Platform::Halt();
        break;
    // Close, and any index not listed above, just dismisses the dialog.
    default:
        break;
    }
}

bool FXThemeManager::HaltConfirmed() const
{
    // The parent may be null when no visible form is active. Without a hook the platform's message
    // box asks, and only Yes confirms.
    if (QuestionDialog)
        return QuestionDialog(ActiveVisibleForm(), HaltQuestionTitle, HaltQuestion);
    return Platform::Application->MessageBox(HaltQuestion, HaltQuestionTitle,
                                             Platform::MB_YESNO | Platform::MB_ICONQUESTION)
        == Platform::IDYES;
}

// Resolved sets hold one colour per kind, while colour sets hold a light and a dark one and need
// the current theme; without a theme manager they answer with the light one. An unknown kind,
// another class, or kind 3 on a set without an interior gives 0.
TColor GetColorByKind(const FXPersistentColor& Set, int Kind)
{
    enum : int { AccentKind, ForegroundKind, BackgroundKind, InteriorKind };
    if (const auto* resolved = dynamic_cast<const FXColorSet*>(&Set)) {
        const auto* complete = dynamic_cast<const FXCompleteColorSet*>(resolved);
        switch (Kind) {
        case AccentKind:
            return resolved->Accent();
        case ForegroundKind:
            return resolved->ForeGround();
        case BackgroundKind:
            return resolved->BackGround();
        case InteriorKind:
            return complete ? complete->BackGroundInterior() : 0;
        default:
            return 0;
        }
    }
    if (const auto* sets = dynamic_cast<const FXColorSets*>(&Set)) {
        const bool dark = ThemeManager && ThemeManager->DarkTheme();
        const auto* complete = dynamic_cast<const FXCompleteColorSets*>(sets);
        switch (Kind) {
        case AccentKind:
            return sets->Accent();
        case ForegroundKind:
            return dark ? sets->DarkForeGround() : sets->LightForeGround();
        case BackgroundKind:
            return dark ? sets->DarkBackGround() : sets->LightBackGround();
        case InteriorKind:
            if (complete)
                return dark ? complete->DarkBackGroundInterior() : complete->LightBackGroundInterior();
            return 0;
        default:
            return 0;
        }
    }
    return 0;
}

void ApplyTitleBarColors(Platform::TForm& Form, TColor Back, TColor Fore)
{
    constexpr int LightThreshold = 100;
    constexpr int Shift = 30;
    // Lightness 100 or more shifts by -30, below that by +30. A background of lightness 200 gives
    // pressed = -30, a foreground of lightness 20 gives faded = +30, and hover is half of faded,
    // here +15.
    const int pressed = ColorLightness(Back) >= LightThreshold ? -Shift : Shift;
    const int faded = ColorLightness(Fore) >= LightThreshold ? -Shift : Shift;
    const int hover = faded / 2;
    Platform::TTitleBar& bar = Form.CustomTitleBar();
    bar.SetBackgroundColor(Back);
    bar.SetInactiveBackgroundColor(Back);
    bar.SetButtonBackgroundColor(Back);
    bar.SetButtonInactiveBackgroundColor(Back);
    bar.SetButtonHoverBackgroundColor(ShiftColor(Back, hover));
    bar.SetButtonPressedBackgroundColor(ShiftColor(Back, pressed));
    bar.SetForegroundColor(Fore);
    bar.SetButtonForegroundColor(Fore);
    bar.SetButtonHoverForegroundColor(ShiftColor(Fore, hover));
    bar.SetInactiveForegroundColor(ShiftColor(Fore, faded));
    bar.SetButtonInactiveForegroundColor(ShiftColor(Fore, faded));
    bar.SetButtonPressedForegroundColor(ShiftColor(Fore, faded));
}

} // namespace Vantrel
