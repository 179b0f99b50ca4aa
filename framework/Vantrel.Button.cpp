/*
 * Draws and runs a push button that can also act as a toggle, a link or a drop-down. Property
 * setters store a value and ask for a relayout, a recolouring or a redraw; UpdateColors turns
 * theme and custom colours into one set per interaction state, UpdateRects places caption, icon
 * and arrow, and PaintBuffer puts the two together. A change of interaction state starts a worker
 * that fades from the old colours to the new ones through repeated redraws. Click keys,
 * auto-repeat and accessibility actions end in Click, which does the work of the button's kind
 * before the base class's click.
 */
#include "Vantrel.Button.h"

#include "Accessible.h"
#include "DateTime.h"
#include "Keys.h"
#include "Vantrel.GDI.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"
#include "WebAddress.h"

#include <cmath>
#include <limits>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TCanvas;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

constexpr int DefaultWidth = 140;
constexpr int DefaultHeight = 35;
/// Room between the body's edge line and the caption, beyond the line and the margin.
constexpr int CaptionInset = 5;
/// Gap between icon and caption, and between caption and drop-down arrow.
constexpr int Spacing = 5;
constexpr int MinArrowCellWidth = 30;
constexpr char16_t DropDownArrowGlyph = 0xE70D;
/// How far a hover or press recolours the body: d and e, negated in the light theme.
constexpr int StateShift = 10;
constexpr int HalfStateShift = 5;
/// How much of the body shows through the pressed caption.
constexpr std::uint8_t PressedInkBlend = 100;
constexpr int FadeSteps = 10;
/// The fade was designed for 1 ms sleeps that the original platform paces at its ~15 ms tick;
/// sleeping a precise 1 ms here would end the fade before the eye sees it.
constexpr std::uint32_t FadeDurationMs = FadeSteps * 15;
// A held button acts again after half a second and then about twenty times a second.
constexpr unsigned RepeatDelayMs = 500;
constexpr unsigned RepeatIntervalMs = 50;
/// The drop-down arrow sinks by at most an eighth of the text height when pressed.
constexpr float ArrowTravel = 8;
constexpr int MenuGap = 5;
// Measured in place of the caption, so the line height does not depend on its characters and an
// empty caption still has one.
const QString TextHeightSample = QStringLiteral("ABC...");

int RoundInt(double value)
{
    return static_cast<int>(Platform::Round(value));
}

// Serves key codes and typed characters alike: Return (13) and Space (32) have the same number in
// both.
bool IsClickKey(std::uint16_t Key)
{
    return Key == Platform::VK_RETURN || Key == Platform::VK_SPACE;
}

} // namespace

// The timers have no owner component and die with the button through their pointers, so their
// callbacks can capture this. Both stay disabled until a temporary state or a held press needs
// them.
FXCustomButton::FXCustomButton(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FCustomButtonColors(std::make_unique<FXColorStateSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FButtonColors(std::make_unique<FXColorStateSet>()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FStateImage(std::make_unique<FXIconSelect>(this)),
      FAutoStopState(std::make_unique<Platform::TTimer>(nullptr)),
      FAutoRepeat(std::make_unique<Platform::TTimer>(nullptr))
{
    FImage->OnChange = [this] { RelayoutIfReady(); };
    FStateImage->OnChange = [this] { RelayoutIfReady(); };
    FAutoStopState->SetEnabled(false);
    FAutoStopState->SetInterval(static_cast<unsigned>(FStateDuration));
    FAutoStopState->OnTimer = [this](TComponent*) { SetStateEnabled(false); };
    FAutoRepeat->SetEnabled(false);
    FAutoRepeat->OnTimer = [this](TComponent*) { AutoRepeatTick(); };
    SetAutoFocusLine(true);
    SetBufferedComponent(true);
    SetBounds(Left(), Top(), DefaultWidth, DefaultHeight);
}

FXCustomButton::~FXCustomButton()
{
    // A fade step handed over from now on must not reach the button: the worker ends first.
    FFade.reset();
}

const TPropertyList& FXCustomButton::PublishedProperties() const
{
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXCustomButton, FXCompleteColorSets>(QStringLiteral("CustomColors"), &FXCustomButton::CustomColors),
        PublishObjectProperty<FXCustomButton, FXColorStateSets>(QStringLiteral("CustomButtonColors"), &FXCustomButton::CustomButtonColors),
        PublishProperty<FXCustomButton, QString>(QStringLiteral("Text"), TPropertyKind::String, &FXCustomButton::Text, &FXCustomButton::SetText),
        PublishProperty<FXCustomButton, bool>(QStringLiteral("WordWrap"), TPropertyKind::Boolean, &FXCustomButton::WordWrap, &FXCustomButton::SetWordWrap),
        PublishProperty<FXCustomButton, int>(QStringLiteral("Roundness"), TPropertyKind::Integer, &FXCustomButton::Roundness, &FXCustomButton::SetRoundness),
        PublishProperty<FXCustomButton, bool>(QStringLiteral("Animation"), TPropertyKind::Boolean, &FXCustomButton::Animation, &FXCustomButton::SetAnimation),
        PublishEnumProperty<FXCustomButton, FXDetailType>(QStringLiteral("Detail"), &FXCustomButton::Detail, &FXCustomButton::SetDetail),
        PublishProperty<FXCustomButton, double>(QStringLiteral("LineWidth"), TPropertyKind::Float, &FXCustomButton::LineWidth, &FXCustomButton::SetLineWidth),
    });
    return list;
}

const TPropertyList& FXButton::PublishedProperties() const
{
    // Adds to the parent's list the properties whose setters live in FXCustomButton but which that
    // class does not publish itself.
    static const TPropertyList list(FXCustomButton::PublishedProperties(), {
        PublishProperty<FXButton, bool>(QStringLiteral("Checked"), TPropertyKind::Boolean, &FXButton::Checked, &FXButton::SetChecked),
        PublishProperty<FXButton, bool>(QStringLiteral("ShowText"), TPropertyKind::Boolean, &FXButton::ShowText, &FXButton::SetShowText),
        PublishObjectProperty<FXButton, FXIconSelect>(QStringLiteral("Image"), &FXButton::Image),
        PublishProperty<FXButton, double>(QStringLiteral("ImageScale"), TPropertyKind::Float, &FXButton::ImageScale, &FXButton::SetImageScale),
        PublishEnumProperty<FXButton, FXDrawLayout>(QStringLiteral("ImageLayout"), &FXButton::ImageLayout, &FXButton::SetImageLayout),
        PublishEnumProperty<FXButton, FXLayout>(QStringLiteral("LayoutHorizontal"), &FXButton::LayoutHorizontal, &FXButton::SetLayoutHorizontal),
        PublishEnumProperty<FXButton, FXLayout>(QStringLiteral("LayoutVertical"), &FXButton::LayoutVertical, &FXButton::SetLayoutVertical),
        PublishEnumProperty<FXButton, FXButtonKind>(QStringLiteral("ButtonKind"), &FXButton::ButtonKind, &FXButton::SetButtonKind),
        PublishProperty<FXButton, bool>(QStringLiteral("AutomaticCursorPointer"), TPropertyKind::Boolean, &FXButton::AutomaticCursorPointer, &FXButton::SetAutomaticCursorPointer),
        PublishProperty<FXButton, QString>(QStringLiteral("HyperLinkURL"), TPropertyKind::String, &FXButton::HyperLinkURL, &FXButton::SetHyperLinkURL),
        PublishProperty<FXButton, int>(QStringLiteral("Margin"), TPropertyKind::Integer, &FXButton::Margin, &FXButton::SetMargin),
        PublishProperty<FXButton, bool>(QStringLiteral("RepeatWhenPressed"), TPropertyKind::Boolean, &FXButton::RepeatWhenPressed, &FXButton::SetRepeatWhenPressed),
        PublishProperty<FXButton, bool>(QStringLiteral("AutomaticCheck"), TPropertyKind::Boolean, &FXButton::AutomaticCheck, &FXButton::SetAutomaticCheck),
        PublishProperty<FXButton, QString>(QStringLiteral("StateText"), TPropertyKind::String, &FXButton::StateText, &FXButton::SetStateText),
        PublishObjectProperty<FXButton, FXIconSelect>(QStringLiteral("StateImage"), &FXButton::StateImage),
        PublishProperty<FXButton, bool>(QStringLiteral("StateEnabled"), TPropertyKind::Boolean, &FXButton::StateEnabled, &FXButton::SetStateEnabled),
        PublishProperty<FXButton, int>(QStringLiteral("StateDuration"), TPropertyKind::Integer, &FXButton::StateDuration, &FXButton::SetStateDuration),
        PublishProperty<FXButton, bool>(QStringLiteral("AutoStateToggle"), TPropertyKind::Boolean, &FXButton::AutoStateToggle, &FXButton::SetAutoStateToggle),
        PublishProperty<FXButton, bool>(QStringLiteral("Default"), TPropertyKind::Boolean, &FXButton::Default, &FXButton::SetDefault),
        PublishProperty<FXButton, bool>(QStringLiteral("Cancel"), TPropertyKind::Boolean, &FXButton::Cancel, &FXButton::SetCancel),
        PublishProperty<FXButton, int>(QStringLiteral("ModalResult"), TPropertyKind::Integer, &FXButton::ModalResult, &FXButton::SetModalResult),
    });
    return list;
}

TColor FXCustomButton::Background() const
{
    return FDrawColors->BackGround();
}

std::intptr_t FXCustomButton::GetCheckedTag() const
{
    // Siblings are searched in the parent's order, this button among them, and the first checked
    // one wins, whatever its kind. With none checked, or no parent, the result is this button's
    // own tag, so the value alone does not prove that a button is checked.
    if (const Platform::TWinControl* parent = Parent()) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            const auto* button = dynamic_cast<const FXCustomButton*>(parent->Controls(i));
            if (button && button->Checked())
                return button->Tag();
        }
    }
    return Tag();
}

// ---- property setters

void FXCustomButton::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    RelayoutIfReady();
    Platform::NotifyAccessible(*this, QAccessible::NameChanged);
}

void FXCustomButton::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetRoundness(int Value)
{
    if (Value == FRoundNess)
        return;
    FRoundNess = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetDetail(FXDetailType Value)
{
    if (Value == FDetail)
        return;
    // UpdateRects does not look at the detail, so a redraw is enough here, whereas LineWidth is
    // part of the caption's margin and needs a relayout.
    FDetail = Value;
    RedrawIfReady();
}

void FXCustomButton::SetLineWidth(double Value)
{
    if (Value == FLineWidth)
        return;
    FLineWidth = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    // The checked state selects the colours of the toggle kinds. OnCheck is not raised here but in
    // Click, so code can set the state without triggering its own handler.
    UpdateColors();
    RedrawIfReady();
    Platform::NotifyAccessibleChecked(*this);
}

void FXCustomButton::SetShowText(bool Value)
{
    if (Value == FShowText)
        return;
    FShowText = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetImage(const FXIconSelect& Value)
{
    FImage->Assign(Value);
    RelayoutIfReady();
}

void FXCustomButton::SetImageScale(double Value)
{
    if (Value == FImageScale)
        return;
    FImageScale = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetImageLayout(FXDrawLayout Value)
{
    if (Value == FImageLayout)
        return;
    FImageLayout = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetLayoutHorizontal(FXLayout Value)
{
    if (Value == FHorizLayout)
        return;
    FHorizLayout = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetLayoutVertical(FXLayout Value)
{
    if (Value == FVertLayout)
        return;
    FVertLayout = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetButtonKind(FXButtonKind Value)
{
    if (Value == FButtonKind)
        return;
    FButtonKind = Value;
    RefreshIfReady();
}

void FXCustomButton::SetDropDown(TComponent* Value)
{
    if (Value == FDropDown)
        return;
    // The menu is not owned: a free notification is held for as long as it is assigned, so that
    // Notification can clear the pointer when the menu is destroyed. The old registration must be
    // withdrawn before the field changes.
    if (FDropDown)
        RemoveFreeNotification(FDropDown);
    FDropDown = Value;
    if (FDropDown)
        FreeNotification(FDropDown);
}

void FXCustomButton::Notification(TComponent* component, Platform::TOperation operation)
{
    FXWindowsControl::Notification(component, operation);
    if (operation == Platform::TOperation::opRemove && component == FDropDown)
        FDropDown = nullptr;
}

void FXCustomButton::SetMargin(int Value)
{
    if (Value == FMargin)
        return;
    FMargin = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetStateText(const QString& Value)
{
    if (Value == FStateText)
        return;
    FStateText = Value;
    RelayoutIfReady();
}

void FXCustomButton::SetStateImage(const FXIconSelect& Value)
{
    FStateImage->Assign(Value);
    RelayoutIfReady();
}

void FXCustomButton::SetStateEnabled(bool Value)
{
    // A zero (or negative) duration keeps the look until switched off: the timer never runs then.
    const bool timed = Value && FStateDuration > 0;
    if (Value == FStateEnabled) {
        // Switching on what is already on restarts the countdown: with a duration of 2000 ms, a
        // second call after 1500 ms ends the state at 3500 ms.
        if (timed) {
            FAutoStopState->SetEnabled(false);
            FAutoStopState->SetEnabled(true);
        }
        return;
    }
    FStateEnabled = Value;
    // Stopping first makes a new period start from zero. The timer's own call with false also
    // comes through here and leaves the timer stopped.
    FAutoStopState->SetEnabled(false);
    FAutoStopState->SetEnabled(timed);
    RelayoutIfReady();
    Platform::NotifyAccessible(*this, QAccessible::NameChanged);
}

void FXCustomButton::SetStateDuration(int Value)
{
    if (Value == FStateDuration)
        return;
    FStateDuration = Value;
    // A negative value cast to unsigned would become a huge interval, so zero and below stop the
    // timer instead, and a state that is on then stays on.
    if (Value > 0)
        FAutoStopState->SetInterval(static_cast<unsigned>(Value));
    else
        FAutoStopState->SetEnabled(false);
}

void FXCustomButton::ScaleChanged(float Scaling)
{
    // Scaling is relative to the present values, so calls multiply: a line of 2 becomes 3 at 1.5
    // and 6 after a further 2. The rects are computed last, as they use the scaled margin, line
    // width and font.
    FLineWidth *= Scaling;
    FBorderWidth *= Scaling;
    FMargin = RoundInt(FMargin * static_cast<double>(Scaling));
    TextFont().SetHeight(RoundInt(TextFont().Height() * static_cast<double>(Scaling)));
    MarginsFill().ScaleChanged(Scaling);
    PaddingFill().ScaleChanged(Scaling);
    UpdateRects();
}

// ---- colours

FXButtonKind FXCustomButton::EffectiveKind() const
{
    // Serves the colours only: a toggle borrows the look of Accent when checked and of Normal or
    // Flat when not. Layout and Click go by FButtonKind itself.
    switch (FButtonKind) {
    case FXButtonKind::Toggle:
        return FChecked ? FXButtonKind::Accent : FXButtonKind::Normal;
    case FXButtonKind::FlatToggle:
        return FChecked ? FXButtonKind::Accent : FXButtonKind::Flat;
    default:
        return FButtonKind;
    }
}

void FXCustomButton::UpdateColors()
{
    if (!ThemeManager)
        return;
    // The order matters: the theme's colours are the base, an enabled custom set goes over them,
    // the state colours are derived from the outcome, and greying comes last because it works on
    // whatever was loaded. Enabled custom state colours skip LoadThemeButtonColors and so leave
    // the border width and the cursor untouched.
    FDrawColors->Assign(*ThemeManager->SystemColor);
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    if (FCustomButtonColors->Enabled())
        FButtonColors->LoadFrom(*FCustomButtonColors, ThemeManager->DarkTheme());
    else
        LoadThemeButtonColors();
    if (!Enabled())
        ApplyDisabledLook();
}

void FXCustomButton::LoadThemeButtonColors()
{
    const bool dark = ThemeManager->DarkTheme();
    // In the dark theme d is 10 and e is 5, in the light theme -10 and -5, so one formula per
    // colour serves both themes.
    const int d = dark ? StateShift : -StateShift;
    const int e = dark ? HalfStateShift : -HalfStateShift;
    const TColor accent = FDrawColors->Accent();
    const TColor background = FDrawColors->BackGround();
    const TColor foreground = FDrawColors->ForeGround();
    const TColor interior = FDrawColors->BackGroundInterior();
    FXColorStateSet& colors = *FButtonColors;
    Platform::TCursor cursor = Platform::crDefault;
    switch (EffectiveKind()) {
    case FXButtonKind::Accent:
        colors.SetBackgroundNone(accent);
        colors.SetBackgroundHover(ShiftColor(accent, -d));
        colors.SetBackgroundPress(ShiftColor(accent, -(d + e)));
        colors.SetForeGroundNone(background);
        colors.SetForeGroundPress(BlendColors(background, accent, PressedInkBlend));
        FBorderWidth = 1;
        break;
    case FXButtonKind::Link:
        colors.SetBackgroundNone(background);
        colors.SetBackgroundHover(ShiftColor(background, d));
        colors.SetBackgroundPress(ShiftColor(background, -e));
        colors.SetForeGroundNone(accent);
        colors.SetForeGroundPress(ShiftColor(accent, -d));
        FBorderWidth = 0;
        cursor = Platform::crHandPoint;
        break;
    case FXButtonKind::Flat:
        colors.SetBackgroundNone(background);
        colors.SetBackgroundHover(ShiftColor(background, d));
        colors.SetBackgroundPress(ShiftColor(interior, -d));
        colors.SetForeGroundNone(foreground);
        colors.SetForeGroundPress(BlendColors(foreground, background, PressedInkBlend));
        FBorderWidth = 0;
        break;
    default: // Normal and Dropdown
        colors.SetBackgroundNone(ShiftColor(interior, -e));
        // Builds on the resting colour, which must therefore be set first. In the dark theme the
        // interior is shifted by -5 at rest, by a further 10 on hover, and by -10 from the
        // interior itself when pressed.
        colors.SetBackgroundHover(ShiftColor(colors.BackgroundNone(), d));
        colors.SetBackgroundPress(ShiftColor(interior, -d));
        colors.SetForeGroundNone(foreground);
        colors.SetForeGroundPress(BlendColors(foreground, colors.BackgroundNone(), PressedInkBlend));
        FBorderWidth = 1;
        break;
    }
    colors.SetForeGroundHover(colors.ForeGroundNone());
    // With the automatic cursor on, each load of the theme's button colours overwrites a cursor
    // set by hand: the hand for a link, the default for the other kinds.
    if (FAutomaticMouseCursor && !IsReading())
        SetCursor(cursor);
}

void FXCustomButton::ApplyDisabledLook()
{
    FDrawColors->SetAccent(GreyColor(FDrawColors->Accent()));
    FXColorStateSet& colors = *FButtonColors;
    // The body must be greyed first, since the caption is blended into it. Here the caption is the
    // second colour and has the smaller share, which makes it look faint. Hover and press colours
    // are left alone.
    colors.SetBackgroundNone(GreyColor(colors.BackgroundNone()));
    colors.SetForeGroundNone(BlendColors(colors.BackgroundNone(), GreyColor(colors.ForeGroundNone()), PressedInkBlend));
}

// ---- layout

int FXCustomButton::CaptionTextHeight()
{
    // Leaves the caption font selected in the buffer, which UpdateRects relies on when it measures
    // the text width next.
    TCanvas& canvas = Buffer();
    canvas.Font().Assign(TextFont());
    return canvas.TextHeight(TextHeightSample);
}

void FXCustomButton::UpdateRects()
{
    FDrawRect = ClientRect();
    FMainRect = ContentRect();
    const int th = CaptionTextHeight();
    const int tw = FShowText ? Buffer().TextWidth(DisplayedText()) : 0;
    // With a line of 2 and a margin of 3 the caption keeps 2 + 3 + 5 = 10 pixels clear on each
    // side.
    const int m = RoundInt(FLineWidth) + FMargin + CaptionInset;
    FCaptionRect = FMainRect.Inflate(-m, -m);
    FIndicatorRect = {};
    // For text 16 high and a caption ending at 130, the arrow gets 100 to 130 and the caption now
    // ends at 95, the spacing included.
    if (FButtonKind == FXButtonKind::Dropdown) {
        const int w = th > MinArrowCellWidth ? th : MinArrowCellWidth;
        FIndicatorRect = FCaptionRect;
        FIndicatorRect.Left = FCaptionRect.Right - w;
        FCaptionRect.Right -= w + Spacing;
    }

    // Both tables are indexed by the numeric value of FXLayout, so their order must follow the
    // enumeration: start, centre, end.
    static constexpr FXTextFlag HorizontalFlags[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    static constexpr FXTextFlag VerticalFlags[] = {FXTextFlag::Top, FXTextFlag::VerticalCenter, FXTextFlag::Bottom};
    // Without an icon the caption has the whole area, wraps and is centred vertically; WordWrap
    // and LayoutVertical take effect only with an icon.
    if (!FImage->Enabled()) {
        FTheTextRect = FCaptionRect;
        FTextDrawFlags = {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter,
                          HorizontalFlags[static_cast<int>(FHorizLayout)]};
        return;
    }
    FTextDrawFlags = FWordWrap ? FXTextFlags{FXTextFlag::WordWrap} : FXTextFlags{};
    // The icon is a square sized from the text: a height of 16 at a scale of 1.5 gives a side of
    // 24.
    const int s = RoundInt(th * FImageScale);
    FImageRect = FCaptionRect;
    FTheTextRect = FCaptionRect;
    if (FImageLayout == FXDrawLayout::Left || FImageLayout == FXDrawLayout::Right) {
        FTextDrawFlags.Include(FXTextFlag::Left);
        FTextDrawFlags.Include(VerticalFlags[static_cast<int>(FVertLayout)]);
        LayoutBesideIcon(s, tw);
    } else {
        FTextDrawFlags.Include(HorizontalFlags[static_cast<int>(FHorizLayout)]);
        LayoutAboveOrBelowIcon(s, tw, th);
    }
}

void FXCustomButton::LayoutBesideIcon(int Side, int TextWidth)
{
    const TRect& c = FCaptionRect;
    int x = c.Left;
    // Text that does not fit is cut to the width left beside the icon, and the group then starts
    // at the left edge whatever the layout. Otherwise, in an area 100 wide starting at 10,
    // centring a 20 wide icon and 40 wide text puts x at 10 + (100 - 40 - 20) / 2 = 30.
    if (c.Width() - Side < TextWidth)
        TextWidth = c.Width() - Side;
    else if (FHorizLayout == FXLayout::Center)
        x = c.Left + RoundInt((c.Width() - TextWidth - Side) / 2.0);
    else if (FHorizLayout == FXLayout::Ending)
        x = c.Left + c.Width() - TextWidth - Side;
    if (FImageLayout == FXDrawLayout::Left) {
        FImageRect.Left = x;
        FTheTextRect.Left = x + Side + Spacing;
    } else {
        FTheTextRect.Left = x;
        FImageRect.Left = x + TextWidth + Spacing;
    }
    FImageRect.Right = FImageRect.Left + Side;
    FTheTextRect.Right = FTheTextRect.Left + TextWidth;
    // The caption keeps the full height; the icon square sits by the vertical layout.
    FImageRect.Bottom = FImageRect.Top + Side;
    if (FVertLayout == FXLayout::Center)
        FImageRect = FImageRect.Offset(0, (c.Height() - Side) / 2);
    else if (FVertLayout == FXLayout::Ending)
        FImageRect = FImageRect.Offset(0, c.Height() - Side);
}

void FXCustomButton::LayoutAboveOrBelowIcon(int Side, int TextWidth, int TextHeight)
{
    const TRect& c = FCaptionRect;
    const int room = c.Height() - Side;
    // The caption's wrapped height; a caption area without width holds no line at all.
    long long h = 0;
    // The division rounds up to whole lines: text 250 wide in an area 100 wide takes (250 + 99) /
    // 100 = 3 lines, which at 16 each is 48. The wide type keeps the product from overflowing; a
    // height beyond the room is cut down below.
    if (TextWidth > 0)
        h = c.Width() > 0 ? static_cast<long long>(TextHeight) * ((TextWidth + c.Width() - 1) / c.Width())
                          : std::numeric_limits<long long>::max();
    int y = c.Top;
    // Text too tall for the room fills it and starts at the top whatever the layout; only a
    // caption that fits can be centred or moved to the end.
    if (h > room)
        h = room;
    else if (FVertLayout == FXLayout::Center)
        y = c.Top + (c.Height() - static_cast<int>(h) - Side) / 2;
    else if (FVertLayout == FXLayout::Ending)
        y = c.Top + c.Height() - static_cast<int>(h) - Side;
    if (FImageLayout == FXDrawLayout::Top) {
        // The text is pinned to the edge nearest the icon, so that spare height falls on the far
        // side.
        FTextDrawFlags.Include(FXTextFlag::Top);
        FImageRect.Top = y;
        FTheTextRect.Top = y + Side + Spacing;
    } else {
        FTextDrawFlags.Include(FXTextFlag::Bottom);
        FTheTextRect.Top = y;
        FImageRect.Top = y + static_cast<int>(h) + Spacing;
    }
    FImageRect.Bottom = FImageRect.Top + Side;
    FTheTextRect.Bottom = FTheTextRect.Top + static_cast<int>(h);
    FImageRect.Right = FImageRect.Left + Side;
    if (FHorizLayout == FXLayout::Center)
        FImageRect = FImageRect.Offset((c.Width() - Side) / 2, 0);
    else if (FHorizLayout == FXLayout::Ending)
        FImageRect = FImageRect.Offset(c.Width() - Side, 0);
}

// ---- painting

void FXCustomButton::PaintBuffer()
{
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    TCanvas& canvas = Buffer();

    const FXControlState state = InteractionState();
    TColor fill = FButtonColors->GetColor(false, state);
    TColor ink = FButtonColors->GetColor(true, state);
    if (FAnimationRunning) {
        const FXControlState previous = PreviousInteractionState();
        // Runs from 0 to 255: at 127 the old and the new colour count about half each.
        const auto pos = static_cast<std::uint8_t>(FAnimPos);
        fill = BlendColors(FButtonColors->GetColor(false, previous), fill, pos);
        ink = BlendColors(FButtonColors->GetColor(true, previous), ink, pos);
    }
    PaintBody(canvas, fill);

    if (FShowText) {
        canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
        canvas.Font().Assign(TextFont());
        canvas.Font().SetColor(ink);
        DrawTextFlags(canvas, FTheTextRect, DisplayedText(), 0, FTextDrawFlags);
    }
    if (FButtonKind == FXButtonKind::Dropdown)
        PaintDropDownArrow(canvas, ink);
    if (const FXIconSelect& icon = DisplayedImage(); icon.Enabled()) {
        // The font is assigned again because the arrow may have switched the canvas to the icon
        // font.
        canvas.Font().Assign(TextFont());
        canvas.Font().SetColor(ink);
        icon.DrawIcon(canvas, FImageRect);
    }

    FXWindowsControl::PaintBuffer();
}

void FXCustomButton::PaintBody(TCanvas& Canvas, TColor Fill)
{
    TRect body = FDrawRect;
    body.Right -= 1;
    body.Bottom -= 1;
    const std::uint32_t interior = ColorToArgb(FDrawColors->BackGroundInterior());
    std::optional<QPen> pen;
    int inset = 0;
    switch (FDetail) {
    // The edge appears only with a border width other than 0; the theme's colours for Link and
    // Flat set it to 0. The body is taken in by the pen's width, which keeps the stroke inside the
    // control.
    case FXDetailType::None:
        if (FBorderWidth != 0) {
            pen = SolidPen(interior, static_cast<float>(FBorderWidth));
            inset = static_cast<int>(FBorderWidth);
        }
        break;
    case FXDetailType::Outline:
        pen = SolidPen(interior, static_cast<float>(FLineWidth));
        inset = RoundInt(FLineWidth);
        break;
    case FXDetailType::Underline:
        // An accent strip LineWidth high under a body with the same corners.
        DrawRoundedRect(Canvas, TRoundedRect(body, FRoundNess), SolidBrush(ColorToArgb(FDrawColors->Accent())),
                        std::nullopt);
        // The lowest part of the strip stays uncovered: with a bottom of 34 and a line of 3 the
        // body ends at 31 and the accent shows below it.
        body.Bottom = RoundInt(body.Bottom - FLineWidth);
        break;
    }
    body = body.Inflate(-inset, -inset);
    if (body.Width() > 0)
        DrawRoundedRect(Canvas, TRoundedRect(body, FRoundNess), SolidBrush(ColorToArgb(Fill)), pen);
}

void FXCustomButton::PaintDropDownArrow(TCanvas& Canvas, TColor Ink)
{
    Canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    Canvas.Font().SetName(ThemeManager->IconFont());
    Canvas.Font().SetHeight(ThemeManager->FormFontHeight());
    Canvas.Font().SetColor(Ink);
    DrawTextFlags(Canvas, FIndicatorRect.Offset(0, FArrowOffset), QString(QChar(DropDownArrowGlyph)), 0,
                  {FXTextFlag::Center, FXTextFlag::VerticalCenter});
}

// ---- the colour fade

void FXCustomButton::InteractionStateChanged(FXControlState AState)
{
    FXWindowsControl::InteractionStateChanged(AState);
    // One fade runs at a time: a change during a fade starts no worker, as PaintBuffer reads the
    // states afresh and the steps still to come show the new colours.
    if (FAnimation && !IsReading() && !IsDetached() && !FAnimationRunning)
        StartFade();
}

void FXCustomButton::StartFade()
{
    // The last fade has ended (FAnimationRunning is clear), so freeing it waits for nothing.
    FFade.reset();
    // Text 16 high lets the arrow sink by 16 / 8 = 2 pixels.
    FMaxArrowOffset = static_cast<float>(CaptionTextHeight()) / ArrowTravel;
    FFade = std::make_unique<TIntAni>();
    FFade->SetDuration(FadeDurationMs);
    FFade->SetStep(FadeSteps);
    FFade->SetStartValue(0);
    FFade->SetDeltaValue(255);
    FFade->OnSync = [this](int) { FadeStep(); };
    // Cleared even when the button was detached meanwhile, so that a button put back on a form
    // fades again.
    FFade->OnDone = [this] { FAnimationRunning = false; };
    // Set before Start, so that the flag is up before the worker can hand over its first step.
    FAnimationRunning = true;
    FFade->Start();
}

void FXCustomButton::FadeStep()
{
    // Percent is exactly 1 at the last step, so the fade ends on 255, the pure new colour.
    const double percent = FFade->Percent();
    FAnimPos = static_cast<int>(percent * 255);
    if (FButtonKind == FXButtonKind::Dropdown) {
        // Going from hover to press lowers the arrow and leaving the press raises it again: with a
        // travel of 2, half way is 1 in both directions. A fade that starts from rest puts it back
        // to 0, and one from hover to rest leaves it as it is.
        const FXControlState previous = PreviousInteractionState();
        const FXControlState current = InteractionState();
        if (previous == FXControlState::Hover && current == FXControlState::Press)
            FArrowOffset = RoundInt(percent * FMaxArrowOffset);
        else if (previous == FXControlState::Press)
            FArrowOffset = RoundInt(FMaxArrowOffset - percent * FMaxArrowOffset);
        else if (previous != FXControlState::Hover)
            FArrowOffset = 0;
    }
    if (!IsDetached())
        Redraw();
}

// ---- keys, mouse and click

void FXCustomButton::KeyDown(std::uint16_t& Key, Platform::TShiftState Shift)
{
    // The base class gets Key by reference and goes first, so a key replaced there no longer
    // counts as a click key here. KeyDown and KeyUp change the look; the click itself comes from
    // KeyPress.
    FXWindowsControl::KeyDown(Key, Shift);
    if (IsClickKey(Key))
        ApplyInteractionState(FXControlState::Press, false, false);
}

void FXCustomButton::KeyUp(std::uint16_t& Key, Platform::TShiftState Shift)
{
    FXWindowsControl::KeyUp(Key, Shift);
    if (IsClickKey(Key))
        ApplyInteractionState(FXControlState::None, true, false);
}

void FXCustomButton::KeyPress(QChar& Key)
{
    FXWindowsControl::KeyPress(Key);
    if (IsClickKey(Key.unicode()))
        Click();
}

void FXCustomButton::MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    if (FRepeatWhenPressed) {
        // Reset at each press, because an earlier repeat leaves the short interval behind.
        FAutoRepeat->SetInterval(RepeatDelayMs);
        FAutoRepeat->SetEnabled(true);
    }
}

void FXCustomButton::MouseUp(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
    if (FRepeatWhenPressed)
        FAutoRepeat->SetEnabled(false);
}

void FXCustomButton::AutoRepeatTick()
{
    // A button disabled while held (say by its own click handler) must not act again.
    if (!Enabled()) {
        FAutoRepeat->SetEnabled(false);
        return;
    }
    Click();
    FAutoRepeat->SetInterval(RepeatIntervalMs);
    // Tested after the click, as its handlers may have switched the repeat off or the press may
    // have ended meanwhile.
    if (!FRepeatWhenPressed || InteractionState() != FXControlState::Press)
        FAutoRepeat->SetEnabled(false);
    Redraw();
}

void FXCustomButton::Click()
{
    switch (FButtonKind) {
    case FXButtonKind::Toggle:
    case FXButtonKind::FlatToggle:
        // With AutomaticCheck off the state stays as it is, yet OnCheck is still raised, so the
        // handler can decide. The field is written directly, so the colour update, the redraw and
        // the notification below run in both cases.
        if (FAutomaticCheck)
            FChecked = !FChecked;
        UpdateColors();
        RedrawIfReady();
        Platform::NotifyAccessibleChecked(*this);
        if (OnCheck)
            OnCheck(this);
        break;
    case FXButtonKind::Dropdown:
        // The menu opens at the button's left edge just below it: a height of 35 puts it at y =
        // 40. Without a menu or a hook only OnDropDown is raised.
        if (FDropDown && OpenPopupMenuHook)
            OpenPopupMenuHook(*FDropDown, ClientToScreen(TPoint(0, Height() + MenuGap)));
        if (OnDropDown)
            OnDropDown(this);
        break;
    case FXButtonKind::Link:
        OpenHyperLink();
        if (OnOpenLink)
            OnOpenLink(this);
        break;
    default:
        break;
    }
    // A positive duration switches the state on, or restarts its countdown, and leaves the ending
    // to the timer; with 0 each click flips the state.
    if (FAutoStateToggle)
        SetStateEnabled(FStateDuration != 0 || !FStateEnabled);
    // The handler can withhold the result by clearing sendModal. The base class's click comes
    // after this, so whatever it calls finds the result already set.
    if (Platform::TForm* form = Platform::GetParentForm(this)) {
        bool sendModal = true;
        if (OnBeforeModalResult)
            OnBeforeModalResult(this, sendModal);
        if (sendModal)
            form->SetModalResult(FModalResult);
    }
    FXWindowsControl::Click();
}

void FXCustomButton::OpenHyperLink()
{
    if (!FHyperLinkURL.isEmpty())
        Platform::OpenWebAddress(FHyperLinkURL);
}

// Describes the button to assistive tools. Kind, checked state and press are asked of the button
// at each query, so a change there needs no update here.
class FXButtonAccessible : public Platform::TAccessibleControl {
public:
    explicit FXButtonAccessible(FXCustomButton& Button) : TAccessibleControl(Button, QAccessible::Button), FButton(Button) {}

    QAccessible::Role role() const override
    {
        switch (FButton.ButtonKind()) {
        case FXButtonKind::Dropdown: return QAccessible::ButtonMenu;
        case FXButtonKind::Link: return QAccessible::Link;
        default: return QAccessible::Button;
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleControl::state();
        state.checkable = IsToggle();
        // Reported for the toggle kinds alone, even if a button of another kind has Checked set.
        state.checked = IsToggle() && FButton.Checked();
        state.pressed = FButton.InteractionState() == FXControlState::Press;
        state.hasPopup = FButton.ButtonKind() == FXButtonKind::Dropdown;
        state.defaultButton = FButton.Default();
        return state;
    }
    QStringList actionNames() const override
    {
        return {IsToggle() ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& Action) override
    {
        // Goes through Click, so the kind's work is done as for a key press. A disabled button and
        // an action the present kind does not offer, such as press on a toggle, are ignored.
        if (Control() && Control()->Enabled() && actionNames().contains(Action))
            Control()->Click();
    }

protected:
    QString ShownText() const override { return FButton.ShowText() ? FButton.DisplayedText() : QString(); }

private:
    bool IsToggle() const
    {
        return FButton.ButtonKind() == FXButtonKind::Toggle || FButton.ButtonKind() == FXButtonKind::FlatToggle;
    }

    FXCustomButton& FButton;
};

QAccessibleInterface* FXCustomButton::CreateAccessible()
{
    return new FXButtonAccessible(*this);
}

} // namespace Vantrel
