/*
 * Draws a scrollbar and turns mouse, keyboard and accessibility input into a position between a
 * minimum and a maximum. User input goes through SetPositionByUser to SetPosition, which limits
 * the value, raises the change event and asks for a new layout. UpdateRects then derives the
 * button and slider rectangles that both painting and hit tests use. Minimising is a matter of
 * looks: the slider is painted at half thickness, and an animation moves the track level between 0
 * and 255 through a small helper component. A timer repeats the step while an arrow button is
 * held.
 */
#include "Vantrel.Scrollbar.h"

#include "Accessible.h"
#include "Vantrel.GDI.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TPropertyKind;

namespace {

// The track level of the full look; 0 is the minimised one. PaintBuffer casts the level to eight
// bits, so it cannot go higher.
constexpr int TrackShown = 255;
constexpr int SliderShift = 75;
constexpr int DisabledShift = 20;
// The lower limit applies to a length worked out from the page size; DefaultSlider serves when
// neither a custom length nor a page of at least 2 is set.
constexpr int MinimumSlider = 20;
constexpr int DefaultSlider = 40;

void FillRounded(Platform::TCanvas& Canvas, const TRect& Rect, int Corner, Platform::TColor Color)
{
    if (Rect.IsEmpty())
        return;
    DrawRoundedRect(Canvas, TRoundedRect(Rect, Corner), SolidBrush(ColorToArgb(Color)), std::nullopt);
}

} // namespace

// The animation writes to a published property of a component, found by name. This helper offers
// the bar's track level in that form without adding it to the bar's own published properties.
class FXScrollbar::TTrackLevel : public Platform::TComponent {
public:
    explicit TTrackLevel(FXScrollbar& Bar) : TComponent(nullptr), FBar(Bar) {}

    const Platform::TPropertyList& PublishedProperties() const override
    {
        // Built on the first call and shared by all instances. The name has to match the one the
        // constructor gives to SetPropertyName.
        static const Platform::TPropertyList list(TComponent::PublishedProperties(), {
            PublishProperty<TTrackLevel, int>(QStringLiteral("Value"), TPropertyKind::Integer, &TTrackLevel::Value, &TTrackLevel::SetValue),
        });
        return list;
    }

    int Value() const { return FBar.TrackLevel(); }
    void SetValue(int AValue) { FBar.SetTrackLevel(AValue); }

private:
    // A plain reference, so the animation that writes through it must end before the bar does.
    FXScrollbar& FBar;
};

FXScrollbar::FXScrollbar(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FRepeater(std::make_unique<Platform::TTimer>(nullptr)),
      FLevel(std::make_unique<TTrackLevel>(*this)),
      FAnim(std::make_unique<FXIntAnim>(nullptr))
{
    // The timer stays off until a button is pressed, since each tick moves the position.
    FRepeater->SetEnabled(false);
    FRepeater->SetInterval(RepeatFirstDelayMs);
    FRepeater->OnTimer = [this](TComponent*) { RepeatStep(); };
    // The range always runs upwards; SetMinimised uses the inverse flag to play it from 255 down
    // to 0.
    FAnim->SetStartValue(0);
    FAnim->SetEndValue(TrackShown);
    FAnim->SetKind(FXAnimationKind::ReverseExpo);
    FAnim->SetLatencyAdjustments(true);
    FAnim->SetComponent(FLevel.get());
    FAnim->SetPropertyName(QStringLiteral("Value"));
    SetAutoFocusLine(true);
    SetBufferedComponent(true);
    SetBounds(Left(), Top(), 12, 225);
    UpdateColors();
}

FXScrollbar::~FXScrollbar()
{
    // The track animation writes into this bar: it ends before the bar's fields go.
    FAnim.reset();
    // The tick handler captures this bar, so ticks have to stop before its fields are destroyed.
    FRepeater->SetEnabled(false);
}

const Platform::TPropertyList& FXScrollbar::PublishedProperties() const
{
    // Position stands before Min and Max in this list. The setters therefore apply no limits while
    // the bar is being read, or a stored position could be cut to a range that is not loaded yet.
    static const Platform::TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXScrollbar, FXCompleteColorSets>(QStringLiteral("CustomColors"), &FXScrollbar::CustomColors),
        PublishEnumProperty<FXScrollbar, FXOrientation>(QStringLiteral("Orientation"), &FXScrollbar::Orientation, &FXScrollbar::SetOrientation),
        PublishProperty<FXScrollbar, std::int64_t>(QStringLiteral("Position"), TPropertyKind::Int64, &FXScrollbar::Position, &FXScrollbar::SetPosition),
        PublishProperty<FXScrollbar, int>(QStringLiteral("SmallChange"), TPropertyKind::Integer, &FXScrollbar::SmallChange, &FXScrollbar::SetSmallChange),
        PublishProperty<FXScrollbar, std::int64_t>(QStringLiteral("Min"), TPropertyKind::Int64, &FXScrollbar::Min, &FXScrollbar::SetMin),
        PublishProperty<FXScrollbar, std::int64_t>(QStringLiteral("Max"), TPropertyKind::Int64, &FXScrollbar::Max, &FXScrollbar::SetMax),
        PublishProperty<FXScrollbar, bool>(QStringLiteral("Animation"), TPropertyKind::Boolean, &FXScrollbar::Animation, &FXScrollbar::SetAnimation),
        PublishProperty<FXScrollbar, bool>(QStringLiteral("Minimised"), TPropertyKind::Boolean, &FXScrollbar::Minimised, &FXScrollbar::SetMinimised),
        PublishProperty<FXScrollbar, int>(QStringLiteral("CustomScrollbarSize"), TPropertyKind::Integer, &FXScrollbar::CustomScrollbarSize, &FXScrollbar::SetCustomScrollbarSize),
        PublishProperty<FXScrollbar, int>(QStringLiteral("PageSize"), TPropertyKind::Integer, &FXScrollbar::PageSize, &FXScrollbar::SetPageSize),
        PublishProperty<FXScrollbar, bool>(QStringLiteral("EnableButtons"), TPropertyKind::Boolean, &FXScrollbar::EnableButtons, &FXScrollbar::SetEnableButtons),
        PublishProperty<FXScrollbar, bool>(QStringLiteral("AutoMinimise"), TPropertyKind::Boolean, &FXScrollbar::AutoMinimise, &FXScrollbar::SetAutoMinimise),
        PublishProperty<FXScrollbar, bool>(QStringLiteral("PreferLeftSide"), TPropertyKind::Boolean, &FXScrollbar::PreferLeftSide, &FXScrollbar::SetPreferLeftSide),
    });
    return list;
}

// ---- properties

void FXScrollbar::SetOrientation(FXOrientation AValue)
{
    if (AValue == FOrientation)
        return;
    FOrientation = AValue;
    // Bounds that are being read already belong to the stored orientation, and swapping them would
    // turn the bar a second time. Otherwise a 12 by 225 bar becomes 225 by 12.
    if (IsReading())
        RelayoutIfReady();
    else
        SetBounds(Left(), Top(), Height(), Width());
}

void FXScrollbar::SetPosition(std::int64_t AValue)
{
    // With FMin above FMax the outer min decides and gives FMax; std::clamp requires ordered
    // limits.
    if (!IsReading())
        AValue = std::min(std::max(AValue, FMin), FMax);
    // The test follows the limiting, so asking for 150 on a 0..100 bar that stands at 100 raises
    // no OnChangeValue.
    if (AValue == FPosition)
        return;
    FPosition = AValue;
    // The handler already sees the new position, but the slider rectangle is still the old one.
    if (!IsReading() && OnChangeValue)
        OnChangeValue(this);
    RelayoutIfReady();
    Platform::NotifyAccessibleValue(*this, static_cast<double>(FPosition));
}

void FXScrollbar::SetPositionByUser(std::int64_t AValue)
{
    SetPosition(AValue);
    // OnChange follows each user action, even one that leaves the position where it was, such as a
    // step at the end of the range.
    if (OnChange)
        OnChange(this);
}

void FXScrollbar::SetMin(std::int64_t AValue)
{
    if (AValue == FMin)
        return;
    FMin = AValue;
    // A higher minimum pushes the other two up: on 0..100 at position 10, a minimum of 120 makes
    // both the position and the maximum 120. OnChangeValue is not raised for this.
    if (!IsReading()) {
        FPosition = std::max(FPosition, FMin);
        FMax = std::max(FMax, FMin);
    }
    RelayoutIfReady();
}

void FXScrollbar::SetMax(std::int64_t AValue)
{
    if (AValue == FMax)
        return;
    FMax = AValue;
    // Position 80 becomes 50 when the maximum drops to 50, again without OnChangeValue.
    if (!IsReading())
        FPosition = std::min(FPosition, FMax);
    RelayoutIfReady();
}

void FXScrollbar::SetSmallChange(int AValue)
{
    // Zero and negative steps are ignored, which keeps the two buttons and the + and - keys moving
    // in their own directions.
    if (AValue > 0)
        FSmallChange = AValue;
}

void FXScrollbar::SetPageSize(int AValue)
{
    // A size of 1 is accepted but does not shape the slider: UpdateRects uses the page from 2
    // upwards.
    if (AValue < 1 || AValue == FPageSize)
        return;
    FPageSize = AValue;
    RelayoutIfReady();
}

void FXScrollbar::SetCustomScrollbarSize(int AValue)
{
    // Zero or less gives up the fixed length, and UpdateRects goes back to the page size or the
    // default.
    if (AValue >= Height() || AValue == FCustomScrollBarHeight)
        return;
    FCustomScrollBarHeight = AValue;
    RelayoutIfReady();
}

void FXScrollbar::SetEnableButtons(bool AValue)
{
    if (AValue == FEnableButtons)
        return;
    FEnableButtons = AValue;
    RelayoutIfReady();
}

void FXScrollbar::SetMinimised(bool AValue)
{
    if (AValue == FMinimised)
        return;
    FMinimised = AValue;
    // In the designer the flag is stored and laid out, but the track level does not move.
    if (!ComponentState().Contains(Platform::TComponentStateFlag::csDesigning)) {
        // A run in the other direction may still be writing levels, so it ends before the new one
        // is set up.
        FAnim->Stop();
        if (FAnimation) {
            FAnim->SetDuration(1);
            FAnim->SetInverse(AValue);
            FAnim->Start();
        } else {
            // Without animation the track takes its final look at once.
            SetTrackLevel(AValue ? 0 : TrackShown);
        }
    }
    RelayoutIfReady();
}

void FXScrollbar::SetPreferLeftSide(bool AValue)
{
    if (AValue == FPreferLeftSide)
        return;
    FPreferLeftSide = AValue;
    // The side matters just in PaintBuffer; the slider rectangle stays the same, so no new layout
    // is needed.
    RedrawIfReady();
}

void FXScrollbar::SetTrackLevel(int AValue)
{
    // The limits keep the level within what the eight-bit cast in PaintBuffer can hold.
    FTrackLevel = std::clamp(AValue, 0, TrackShown);
    RedrawIfReady();
}

double FXScrollbar::GetPercentageCustom(std::int64_t Value) const
{
    // Equal limits would divide by zero. The result is a share, not a percentage: 30 in 20..60
    // gives 0.25. A value above FMax gives more than 1.
    if (Value < FMin || FMax == FMin)
        return 0;
    return static_cast<double>(Value - FMin) / static_cast<double>(FMax - FMin);
}

void FXScrollbar::ScaleChanged(float Scaling)
{
    SetCustomScrollbarSize(static_cast<int>(std::lround(FCustomScrollBarHeight * Scaling)));
    MarginsFill().ScaleChanged(Scaling);
    PaddingFill().ScaleChanged(Scaling);
    // SetCustomScrollbarSize returns early when the size is unchanged or refused, so the layout is
    // renewed here in any case.
    UpdateRects();
}

// ---- layout and colours

void FXScrollbar::UpdateRects()
{
    // Example with a spacing of 3: a vertical 12 by 225 bar with buttons has thickness 12 and a
    // track of 219 - 6 - 24 = 189. A page of 10 in 0..100 gives 18, raised to 20. Halfway, the
    // offset is 84 + 12 = 96, so the slider runs from 99 to 119.
    const TRect draw = ClientRect();
    FDrawRect = draw;
    const bool vertical = FOrientation == FXOrientation::Vertical;
    const int thickness = vertical ? draw.Width() : draw.Height();

    // The buttons are squares as wide as the bar is thick. Their rectangles are set even with the
    // buttons off, so users of them test FEnableButtons first.
    FButton1 = {draw.Left, draw.Top, draw.Left + thickness, draw.Top + thickness};
    FButton2 = vertical ? FButton1.Offset(0, draw.Height() - thickness) : FButton1.Offset(draw.Width() - thickness, 0);
    const int buttons = FEnableButtons ? 2 * thickness : 0;

    TRect slider = draw.Inflate(-FSliderSpacing, -FSliderSpacing);
    const int track = (vertical ? slider.Height() : slider.Width()) - 2 * FSliderSpacing - buttons;
    int length = DefaultSlider;
    // A custom length wins over the page size and is not held to MinimumSlider.
    if (FCustomScrollBarHeight > 0) {
        length = FCustomScrollBarHeight;
    } else if (FPageSize >= 2) {
        length = static_cast<int>(GetPercentageCustom(FMin + FPageSize) * track);
        length = std::max(length, MinimumSlider);
    }
    FScrollBarHeight = length;

    // The slider's own length is taken off the track, so the largest position ends at the track's
    // end. Half of the button space skips the first button.
    const int offset = static_cast<int>(GetPercentage() * (track - length)) + buttons / 2;
    if (vertical) {
        slider.Bottom = slider.Top + length;
        slider = slider.Offset(0, offset);
    } else {
        slider.Right = slider.Left + length;
        slider = slider.Offset(offset, 0);
    }
    FSliderRect = slider;
    FRoundness = thickness / 2;
    // Half the slider's thickness, which is the width PaintBuffer gives it when minimised.
    FSliderSize = (vertical ? slider.Width() : slider.Height()) / 2;
}

void FXScrollbar::UpdateColors()
{
    if (!ThemeManager)
        return;
    const bool dark = ThemeManager->DarkTheme();
    // The system colours are the base on each call, so shifts from an earlier call do not add up.
    FDrawColors->Assign(*ThemeManager->SystemColor);
    // Without custom colours the slider is the interior background moved by 75, up in a dark theme
    // and down in a light one.
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, dark);
    else
        FDrawColors->SetForeGround(ShiftColor(FDrawColors->BackGroundInterior(), dark ? SliderShift : -SliderShift));
    if (!Enabled()) {
        // The accent is taken first, while the background is still unshifted; in the other order
        // it would be shifted by 40 instead of 20.
        FDrawColors->SetAccent(ShiftColor(FDrawColors->BackGround(), DisabledShift));
        FDrawColors->SetBackGround(ShiftColor(FDrawColors->BackGround(), DisabledShift));
    }
}

// ---- painting

void FXScrollbar::PaintBuffer()
{
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    Platform::TCanvas& canvas = Buffer();
    const Platform::TColor track =
        BlendColors(FDrawColors->BackGround(), FDrawColors->BackGroundInterior(), static_cast<std::uint8_t>(FTrackLevel));
    FillRounded(canvas, FDrawRect, 2 * FRoundness, track);

    // A copy is thinned, so hit tests and layout keep the full slider.
    TRect slider = FSliderRect;
    if (FMinimised) {
        // A slider from 3 to 9 across is painted from 3 to 6 on the left, or from 6 to 9
        // otherwise. On a horizontal bar "left" means the top.
        const int shift = FPreferLeftSide ? 0 : FSliderSize;
        if (FOrientation == FXOrientation::Vertical) {
            slider.Right = slider.Left + FSliderSize;
            slider = slider.Offset(shift, 0);
        } else {
            slider.Bottom = slider.Top + FSliderSize;
            slider = slider.Offset(0, shift);
        }
    }
    FillRounded(canvas, slider, FRoundness, FDrawColors->ForeGround());

    if (FEnableButtons && !FMinimised)
        PaintButtons(canvas);
    FXWindowsControl::PaintBuffer();
}

void FXScrollbar::PaintButtons(Platform::TCanvas& Canvas)
{
    const bool pressed = InteractionState() == FXControlState::Press;
    // A spacing of 3 gives 2, as lround rounds halves away from zero.
    const int normal = static_cast<int>(std::lround(FSliderSpacing / 2.0));
    // The press state belongs to the whole bar, so the hover flags tell which arrow shrinks.
    const auto inset = [&](bool over) { return pressed && over ? FSliderSpacing : normal; };
    const bool vertical = FOrientation == FXOrientation::Vertical;

    TRect start = FButton1;
    TRect end = FButton2;
    // The outer edge moves in first, which keeps each arrow clear of the bar's rounded end.
    if (vertical) {
        start.Top += FSliderSpacing;
        end.Bottom -= FSliderSpacing;
    } else {
        start.Left += FSliderSpacing;
        end.Right -= FSliderSpacing;
    }
    start = start.Inflate(-inset(FContains1), -inset(FContains1));
    end = end.Inflate(-inset(FContains2), -inset(FContains2));

    const auto centreX = [](const TRect& r) { return (r.Left + r.Right) / 2; };
    const auto centreY = [](const TRect& r) { return (r.Top + r.Bottom) / 2; };
    QPolygon first;
    QPolygon second;
    // Each triangle's first point is its tip, directed at the near end of the bar.
    if (vertical) {
        first << QPoint(centreX(start), start.Top) << QPoint(start.Right, start.Bottom) << QPoint(start.Left, start.Bottom);
        second << QPoint(centreX(end), end.Bottom) << QPoint(end.Right, end.Top) << QPoint(end.Left, end.Top);
    } else {
        first << QPoint(start.Left, centreY(start)) << QPoint(start.Right, start.Top) << QPoint(start.Right, start.Bottom);
        second << QPoint(end.Right, centreY(end)) << QPoint(end.Left, end.Top) << QPoint(end.Left, end.Bottom);
    }
    Canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
    Canvas.Brush().SetColor(FDrawColors->ForeGround());
    Canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    Canvas.Polygon(first);
    Canvas.Polygon(second);
}

// ---- input

void FXScrollbar::InteractionStateChanged(FXControlState AState)
{
    // The bar is minimised while it is in no interaction state and opens up in any other.
    if (FAutoMinimise)
        SetMinimised(AState == FXControlState::None);
    else
        UpdateRects();
    FXWindowsControl::InteractionStateChanged(AState);
    Redraw();
}

void FXScrollbar::MouseMove(Platform::TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseMove(Shift, X, Y);
    // Both flags stay false during a drag, so passing over a button neither marks it nor steps the
    // position.
    FContains1 = false;
    FContains2 = false;
    if (FEnableButtons && !FPressInitiated) {
        FContains1 = FButton1.Contains(TPoint(X, Y));
        FContains2 = FButton2.Contains(TPoint(X, Y));
    }
    if (!FPressInitiated)
        return;
    const bool vertical = FOrientation == FXOrientation::Vertical;
    const int start = vertical ? FDrawRect.Top : FDrawRect.Left;
    const int travel = (vertical ? FDrawRect.Height() : FDrawRect.Width()) - FScrollBarHeight;
    // A slider as long as the bar has nowhere to travel: it stays at the start.
    if (FMax == FMin || travel <= 0) {
        SetPositionByUser(FMin);
        return;
    }
    // The slider's centre follows the pointer. With a 225 bar and a slider of 40, travel is 185,
    // and a pointer at 57 gives 37 / 185 = 0.2, or 20 on 0..100. Shares outside 0..1 are limited
    // by SetPosition.
    const double share = ((vertical ? Y : X) - start - FScrollBarHeight / 2.0) / travel;
    // Both limits become doubles before the subtraction, so a very wide range cannot overflow the
    // integer type.
    const double range = static_cast<double>(FMax) - static_cast<double>(FMin);
    SetPositionByUser(FMin + static_cast<std::int64_t>(std::llround(share * range)));
}

void FXScrollbar::MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    if (Button != Platform::TMouseButton::mbLeft)
        return;
    // Refreshes the hover flags for the pressed point. The drag flag is not set yet, so a press
    // alone does not move the slider.
    MouseMove(Shift, X, Y);
    if (FContains1 || FContains2) {
        // The first step happens at once. It sets the repeat interval, so the first delay has to
        // be put back after it.
        RepeatStep();
        FRepeater->SetInterval(RepeatFirstDelayMs);
        FRepeater->SetEnabled(true);
        return;
    }
    // Off the buttons (or on a bar without them) the press grabs the slider.
    FPressInitiated = true;
}

void FXScrollbar::MouseUp(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y)
{
    FPressInitiated = false;
    // Releasing any mouse button ends both the drag and the repeat.
    FRepeater->SetEnabled(false);
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
    if (FEnableButtons)
        RedrawIfReady();
}

void FXScrollbar::RepeatStep()
{
    // When the pointer leaves a held button the timer keeps running but neither branch applies;
    // stepping resumes once the pointer returns.
    FRepeater->SetInterval(RepeatIntervalMs);
    if (FContains1)
        SetPositionByUser(FPosition - FSmallChange);
    else if (FContains2)
        SetPositionByUser(FPosition + FSmallChange);
}

void FXScrollbar::KeyPress(QChar& Key)
{
    // The base class gets the key by reference first, so the tests below see whatever it leaves
    // there.
    FXWindowsControl::KeyPress(Key);
    if (Key == QLatin1Char('-'))
        SetPositionByUser(FPosition - FSmallChange);
    else if (Key == QLatin1Char('+'))
        SetPositionByUser(FPosition + FSmallChange);
}

// Offers the bar to assistive tools as a value with two step actions. Changes made here count as
// user input, so OnChange follows them.
class FXScrollbarAccessible : public Platform::TAccessibleControl, public QAccessibleValueInterface {
public:
    explicit FXScrollbarAccessible(FXScrollbar& Bar) : TAccessibleControl(Bar, QAccessible::ScrollBar), FBar(Bar) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // With two base classes the value part has its own address, so the cast must come before
        // the conversion to void*.
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TAccessibleControl::interface_cast(Type);
    }
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    }
    void doAction(const QString& Action) override
    {
        // Control() is tested before FBar is used, and a disabled bar ignores the action.
        if (!Control() || !FBar.Enabled())
            return;
        if (Action == QAccessibleActionInterface::increaseAction())
            FBar.SetPositionByUser(FBar.Position() + FBar.SmallChange());
        else if (Action == QAccessibleActionInterface::decreaseAction())
            FBar.SetPositionByUser(FBar.Position() - FBar.SmallChange());
    }

    // Positions leave as doubles, which are exact up to 2 to the power 53.
    QVariant currentValue() const override { return static_cast<double>(FBar.Position()); }
    void setCurrentValue(const QVariant& Value) override
    {
        // Fractions are rounded, so 49.6 asks for 50; SetPosition then applies the limits.
        if (Control() && FBar.Enabled())
            FBar.SetPositionByUser(std::llround(Value.toDouble()));
    }
    QVariant maximumValue() const override { return static_cast<double>(FBar.Max()); }
    QVariant minimumValue() const override { return static_cast<double>(FBar.Min()); }
    QVariant minimumStepSize() const override { return FBar.SmallChange(); }

private:
    FXScrollbar& FBar;
};

QAccessibleInterface* FXScrollbar::CreateAccessible()
{
    // A new object for each call; the bar keeps no pointer to it.
    return new FXScrollbarAccessible(*this);
}

} // namespace Vantrel
