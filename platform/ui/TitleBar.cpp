/*
 * Holds the settings of a form's title bar and works out the colours to draw it with. The setters
 * skip values that change nothing, and otherwise store the value and report through Changed, which
 * calls OnChange. Palette turns the stored colours and the system flags into one set of RGB
 * colours for an active or inactive bar. Assign copies the settings from another bar but keeps
 * this bar's own panel and callback.
 */
#include "TitleBar.h"

#include <algorithm>

namespace Platform {

namespace {

/// How far the desktop palette's caption buttons darken (or lighten, on a dark face) when hovered and pressed.
constexpr int SystemHoverShift = 26;
constexpr int SystemPressedShift = 51;

// Moves all three channels by the same amount and clamps them. A grey of 240 goes to 214 for a
// shift of 26 and to 189 for 51, while a dark grey of 32 goes up to 58. For 255, 240, 10 the
// lightness is 132, so a shift of 26 gives 229, 214 and, clamped, 0.
TColor Shifted(TColor color, int amount)
{
    const QColor c = ToQColor(color);
    // Light faces darken, dark faces lighten, so the change always shows.
    const int delta = c.lightness() >= 128 ? -amount : amount;
    return RGB(std::clamp(c.red() + delta, 0, 255), std::clamp(c.green() + delta, 0, 255),
               std::clamp(c.blue() + delta, 0, 255));
}

} // namespace

const TPropertyList& TTitleBar::PublishedProperties() const
{
    using T = TTitleBar;
    // Built on the first call and shared by all title bars; it extends the inherited list.
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<T, bool>(QStringLiteral("Enabled"), TPropertyKind::Boolean, &T::Enabled, &T::SetEnabled),
        PublishProperty<T, int>(QStringLiteral("Height"), TPropertyKind::Integer, &T::Height, &T::SetHeight),
        PublishProperty<T, bool>(QStringLiteral("SystemHeight"), TPropertyKind::Boolean, &T::SystemHeight, &T::SetSystemHeight),
        PublishProperty<T, bool>(QStringLiteral("SystemColors"), TPropertyKind::Boolean, &T::SystemColors, &T::SetSystemColors),
        PublishProperty<T, bool>(QStringLiteral("SystemButtons"), TPropertyKind::Boolean, &T::SystemButtons, &T::SetSystemButtons),
        PublishProperty<T, bool>(QStringLiteral("ShowCaption"), TPropertyKind::Boolean, &T::ShowCaption, &T::SetShowCaption),
        PublishProperty<T, bool>(QStringLiteral("ShowIcon"), TPropertyKind::Boolean, &T::ShowIcon, &T::SetShowIcon),
        PublishProperty<T, TColor>(QStringLiteral("BackgroundColor"), TPropertyKind::Color, &T::BackgroundColor, &T::SetBackgroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ForegroundColor"), TPropertyKind::Color, &T::ForegroundColor, &T::SetForegroundColor),
        PublishProperty<T, TColor>(QStringLiteral("InactiveBackgroundColor"), TPropertyKind::Color, &T::InactiveBackgroundColor, &T::SetInactiveBackgroundColor),
        PublishProperty<T, TColor>(QStringLiteral("InactiveForegroundColor"), TPropertyKind::Color, &T::InactiveForegroundColor, &T::SetInactiveForegroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonBackgroundColor"), TPropertyKind::Color, &T::ButtonBackgroundColor, &T::SetButtonBackgroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonForegroundColor"), TPropertyKind::Color, &T::ButtonForegroundColor, &T::SetButtonForegroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonHoverBackgroundColor"), TPropertyKind::Color, &T::ButtonHoverBackgroundColor, &T::SetButtonHoverBackgroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonHoverForegroundColor"), TPropertyKind::Color, &T::ButtonHoverForegroundColor, &T::SetButtonHoverForegroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonPressedBackgroundColor"), TPropertyKind::Color, &T::ButtonPressedBackgroundColor, &T::SetButtonPressedBackgroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonPressedForegroundColor"), TPropertyKind::Color, &T::ButtonPressedForegroundColor, &T::SetButtonPressedForegroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonInactiveBackgroundColor"), TPropertyKind::Color, &T::ButtonInactiveBackgroundColor, &T::SetButtonInactiveBackgroundColor),
        PublishProperty<T, TColor>(QStringLiteral("ButtonInactiveForegroundColor"), TPropertyKind::Color, &T::ButtonInactiveForegroundColor, &T::SetButtonInactiveForegroundColor),
    });
    return list;
}

void TTitleBar::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TTitleBar*>(&Source);
    // A source of another type is left to the base class, and nothing of this bar is changed here.
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // The panel belongs to the other bar's form; everything else is copied.
    TCustomTitleBarPanel* const control = FControl;
    // The copy below overwrites every member, so the callback is moved aside first. Otherwise this
    // bar would report its changes to the other bar's listener.
    std::function<void()> onChange = std::move(OnChange);
    *this = *other;
    FControl = control;
    OnChange = std::move(onChange);
    // Comes last, when panel and callback are back in place, so the listener is called once and
    // sees the finished state.
    Changed();
}

void TTitleBar::Changed()
{
    if (OnChange)
        OnChange();
}

// Setting the value it already has returns early, so the listener is not called for nothing; the
// other setters keep the same rule.
void TTitleBar::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Changed();
}

void TTitleBar::SetHeight(int value)
{
    // Clamped before the comparison, so -5 on a height of 0 counts as no change.
    value = std::max(0, value);
    if (value == FHeight)
        return;
    FHeight = value;
    // While the system height is in use the new height is only stored. Turning SystemHeight off
    // later sends the notification.
    if (!FSystemHeight)
        Changed();
}

void TTitleBar::SetSystemHeight(bool value)
{
    if (value == FSystemHeight)
        return;
    FSystemHeight = value;
    Changed();
}

// The bar's own colours stay stored while the flag is on, so turning it off brings them back.
void TTitleBar::SetSystemColors(bool value)
{
    if (value == FSystemColors)
        return;
    FSystemColors = value;
    Changed();
}

// While SystemColors is on, this flag makes no difference to Palette, but the change is still
// reported.
void TTitleBar::SetSystemButtons(bool value)
{
    if (value == FSystemButtons)
        return;
    FSystemButtons = value;
    Changed();
}

void TTitleBar::SetShowCaption(bool value)
{
    if (value == FShowCaption)
        return;
    FShowCaption = value;
    Changed();
}

void TTitleBar::SetShowIcon(bool value)
{
    if (value == FShowIcon)
        return;
    FShowIcon = value;
    Changed();
}

// Only the pointer is kept and compared; a replaced panel is not deleted here.
void TTitleBar::SetControl(TCustomTitleBarPanel* value)
{
    if (value == FControl)
        return;
    FControl = value;
    Changed();
}

// Takes the field by reference, so one body can serve different colours. It compares the values as
// stored, before Palette resolves them to RGB.
void TTitleBar::SetColorField(TColor& field, TColor value)
{
    if (value == field)
        return;
    field = value;
    Changed();
}

// Works everything out anew on each call and keeps no result, so a changed setting shows in the
// next palette.
TTitleBarPalette TTitleBar::Palette(bool active) const
{
    TTitleBarPalette bar;
    if (FSystemColors) {
        // With system colours, active and inactive bars share the background and differ only in
        // the text colour.
        bar.Background = ColorToRGB(clBtnFace);
        bar.Foreground = ColorToRGB(active ? clBtnText : clGrayText);
    } else {
        bar.Background = ColorToRGB(active ? FBackgroundColor : FInactiveBackgroundColor);
        bar.Foreground = ColorToRGB(active ? FForegroundColor : FInactiveForegroundColor);
    }
    // The bar's own button colours count only when both flags are off. With SystemButtons alone,
    // the buttons follow the bar's own background: on a grey of 240 they turn 214 under the mouse
    // and 189 when pressed.
    if (FSystemColors || FSystemButtons) {
        bar.ButtonBackground = bar.Background;
        bar.ButtonForeground = bar.Foreground;
        bar.ButtonHoverBackground = Shifted(bar.Background, SystemHoverShift);
        bar.ButtonHoverForeground = bar.Foreground;
        bar.ButtonPressedBackground = Shifted(bar.Background, SystemPressedShift);
        bar.ButtonPressedForeground = bar.Foreground;
        return bar;
    }
    bar.ButtonBackground = ColorToRGB(active ? FButtonBackgroundColor : FButtonInactiveBackgroundColor);
    bar.ButtonForeground = ColorToRGB(active ? FButtonForegroundColor : FButtonInactiveForegroundColor);
    // Hover and pressed colours have no inactive variant, so these four are the same whether the
    // bar is active or not.
    bar.ButtonHoverBackground = ColorToRGB(FButtonHoverBackgroundColor);
    bar.ButtonHoverForeground = ColorToRGB(FButtonHoverForegroundColor);
    bar.ButtonPressedBackground = ColorToRGB(FButtonPressedBackgroundColor);
    bar.ButtonPressedForeground = ColorToRGB(FButtonPressedForegroundColor);
    return bar;
}

} // namespace Platform
