/*
 * Draws a round chart of one value against a maximum and moves it towards new values with a timer.
 * SetPosition stores either the value itself or a target; for a target, AnimationTick walks the
 * shown position there and reports through OnChange. Paint applies the accent colour and then the
 * preset, so a preset wins over the accent, and both win over colours set by hand. It draws into
 * an off-screen bitmap and copies that through an elliptical clip. The accent colour is read from
 * the registry into one state that the charts share.
 */
#include "Qor.Visual.Chart.h"

#include "Accessible.h"
#include "Bitmap.h"
#include "Exception.h"
#include "Form.h"
#include "Registry.h"

#include <QRegion>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>

namespace Qor {

namespace {

using Platform::RGB;

const QString AccentKey = QStringLiteral("Software\\Microsoft\\Windows\\DWM\\");
const QString AccentValue = QStringLiteral("AccentColor");
constexpr TColor DefaultAccent = RGB(0, 120, 215);
constexpr TColor NoAccent = RGB(0, 120, 212);
// The remainder by this value drops a top byte of 0xFF: 0xFFD77800 becomes 0x00D77800.
constexpr std::uint32_t AlphaModulus = 0xFF000000u;
// An accent with a mean grey outside these two bounds is shifted towards the nearer one to make
// the adjusted accent.
constexpr int DarkestAccentGrey = 110;
constexpr int LightestAccentGrey = 155;
constexpr auto AccentReadingLifetime = std::chrono::seconds(30);
constexpr int AccentPenShift = -40;

constexpr TColor PresetColor = RGB(23, 117, 197);
constexpr TColor PresetPenColor = RGB(17, 86, 142);
constexpr int PresetPosition = 50;
constexpr int PresetMaxValue = 100;
constexpr int PresetPenWidth = 3;
constexpr int FullPie = 100;
constexpr int BorderPieWidth = 35;

constexpr int DefaultSize = 100;
constexpr int ClipInset = 3; ///< the copy is clipped to the ellipse this far inside the control
constexpr double FullCircle = 360;

// Empty until the first reading. A steady clock is not moved by changes of the system time, so the
// age of a reading stays right.
std::optional<std::chrono::steady_clock::time_point> LastAccentReading;

/// The registry's accent colour, when the user's key holds one.
std::optional<std::uint32_t> ReadAccentValue()
{
    try {
        Platform::TRegistry registry(Platform::KEY_READ);
        registry.SetRootKey(Platform::HKEY_CURRENT_USER);
        // The false keeps OpenKey from creating a missing key. ValueExists comes second because it
        // looks inside the key just opened.
        if (!registry.OpenKey(AccentKey, false) || !registry.ValueExists(AccentValue))
            return std::nullopt;
        // Unsigned, because a value with the top byte 0xFF would be negative as a signed 32-bit
        // integer and its remainder would be negative too.
        return static_cast<std::uint32_t>(registry.ReadInteger(AccentValue));
    } catch (const Platform::Exception&) {
        return std::nullopt; // an unreadable store means no accent colour of the user's own
    }
}

int GreyLevel(TColor color)
{
    // The plain mean of the channels, rounded down: RGB(0, 120, 215) gives 335 / 3 = 111.
    return (Platform::GetRValue(color) + Platform::GetGValue(color) + Platform::GetBValue(color)) / 3;
}

/// The point at distance length from (center, center) in direction degrees (clockwise on screen).
QPoint Radial(int center, double length, double degrees)
{
    // Screen y grows downwards, so 0 degrees points right and 90 points down: Radial(50, 88, 0) is
    // (138, 50).
    const double radians = degrees * std::numbers::pi / 180;
    return QPoint(static_cast<int>(std::trunc(center + length * std::cos(radians))),
                  static_cast<int>(std::trunc(center + length * std::sin(radians))));
}

} // namespace

TAccentColorState& AccentColorState()
{
    // Built at the first call, so its use doesn't depend on the order of static initialisation.
    // Writes by RefreshAccentColor show through references taken earlier.
    static TAccentColorState state;
    return state;
}

TColor ShiftColor(TColor color, int amount)
{
    // The sum is made in int before clamping, so a channel can't wrap around: 215 + 50 gives 255,
    // and 20 - 40 gives 0.
    const auto shift = [amount](int channel) { return std::clamp(channel + amount, 0, 255); };
    return RGB(shift(Platform::GetRValue(color)), shift(Platform::GetGValue(color)), shift(Platform::GetBValue(color)));
}

void RefreshAccentColor()
{
    TAccentColorState& state = AccentColorState();
    // Stored before the reading, so a failed one also counts and isn't repeated at once. It also
    // lets OnRefresh call GetAccentColor without starting another refresh, as long as ForceRefresh
    // is off.
    LastAccentReading = std::chrono::steady_clock::now();
    state.Raw = DefaultAccent;
    if (const auto value = ReadAccentValue())
        state.Raw = *value % AlphaModulus;
    state.Adjusted = state.Raw;
    // The same amount goes to each channel, which moves the mean: RGB(0, 60, 120) has grey 60, so
    // 50 is added and RGB(50, 110, 170) has grey 110.
    const int grey = GreyLevel(state.Raw);
    if (grey < DarkestAccentGrey)
        state.Adjusted = ShiftColor(state.Raw, DarkestAccentGrey - grey);
    else if (grey > LightestAccentGrey)
        state.Adjusted = ShiftColor(state.Raw, LightestAccentGrey - grey);
    // Called last, when Raw and Adjusted both hold the new reading.
    if (state.OnRefresh)
        state.OnRefresh();
}

TColor GetAccentColor(CAccentColor kind)
{
    // A reference, not a copy: the switch below must see what RefreshAccentColor has just written.
    const TAccentColorState& state = AccentColorState();
    if (state.ForceRefresh || !LastAccentReading
        || std::chrono::steady_clock::now() - *LastAccentReading > AccentReadingLifetime)
        RefreshAccentColor();
    switch (kind) {
    case CAccentColor::Accent:
        return state.Raw;
    case CAccentColor::AccentAdjust:
        return state.Adjusted;
    // The custom colour is left alone by a refresh; it is whatever the host program put into the
    // state.
    case CAccentColor::AccentCustom:
        return state.Custom;
    case CAccentColor::None:
        break;
    }
    return NoAccent;
}

const Platform::TPropertyList& CChartAnimate::PublishedProperties() const
{
    using Platform::PublishProperty;
    using Platform::TPropertyKind;
    // Built once, at the first call, from the inherited list and the entries here, and shared by
    // the objects of the class.
    static const Platform::TPropertyList list(TMPersistent::PublishedProperties(), {
        PublishProperty<CChartAnimate, bool>(QStringLiteral("Animations"), TPropertyKind::Boolean, &CChartAnimate::Animations, &CChartAnimate::SetAnimations),
        PublishProperty<CChartAnimate, int>(QStringLiteral("Interval"), TPropertyKind::Integer, &CChartAnimate::Interval, &CChartAnimate::SetInterval),
        PublishProperty<CChartAnimate, int>(QStringLiteral("Step"), TPropertyKind::Integer, &CChartAnimate::Step, &CChartAnimate::SetStep),
    });
    return list;
}

// The timer has no owner component; the unique_ptr alone frees it. It stays off until SetPosition
// starts an animation.
CChart::CChart(Platform::TComponent* AOwner)
    : Platform::TCustomTransparentControl(AOwner),
      FOptions(std::make_unique<CChartOptions>(this)),
      FAnimation(std::make_unique<CChartAnimate>(this)),
      FAnimationTimer(std::make_unique<Platform::TTimer>(nullptr))
{
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetInterval(static_cast<unsigned>(FAnimation->FInterval));
    FAnimationTimer->OnTimer = [this](Platform::TComponent*) { AnimationTick(); };
    // This is the share's colour when no accent is chosen. With the default AccentAdjust the next
    // call replaces it and derives the pen colour as well.
    SetColor(PresetColor);
    ApplyAccent();
    SetBounds(Left(), Top(), DefaultSize, DefaultSize);
}

CChart::~CChart()
{
    // Stopped first, because the timer's handler holds a plain pointer to this chart.
    FAnimationTimer->SetEnabled(false);
}

const Platform::TPropertyList& CChart::PublishedProperties() const
{
    using Platform::PublishEnumProperty;
    using Platform::PublishProperty;
    using Platform::TPropertyKind;
    // Built at the first call. MaxValue stands before Position: where values are applied in this
    // order, a Position above the default maximum of 100 would otherwise be turned down by
    // SetPosition.
    static const Platform::TPropertyList list(TCustomTransparentControl::PublishedProperties(), {
        PublishProperty<CChart, bool>(QStringLiteral("FormSyncedColor"), TPropertyKind::Boolean, &CChart::FormSyncedColor, &CChart::SetFormSyncedColor),
        PublishEnumProperty<CChart, CAccentColor>(QStringLiteral("AccentColor"), &CChart::AccentColor, &CChart::SetAccentColor),
        PublishProperty<CChart, bool>(QStringLiteral("ColorEmptyEnable"), TPropertyKind::Boolean, &CChart::ColorEmptyEnable, &CChart::SetColorEmptyEnable),
        PublishProperty<CChart, bool>(QStringLiteral("AutoStartAngle"), TPropertyKind::Boolean, &CChart::AutoStartAngle, &CChart::SetAutoStartAngle),
        PublishEnumProperty<CChart, CChartPresets>(QStringLiteral("Presets"), &CChart::Presets, &CChart::SetPresets),
        {QStringLiteral("Options"), TPropertyKind::Object,
         [](const Platform::TPersistent& o) {
             // Options() is not const, hence the cast. The entry has no setter; the object handed
             // out is changed through its own properties.
             return QVariant::fromValue(static_cast<Platform::TPersistent*>(&const_cast<CChart&>(static_cast<const CChart&>(o)).Options()));
         },
         nullptr},
        PublishProperty<CChart, TColor>(QStringLiteral("ColorEmpty"), TPropertyKind::Color, &CChart::ColorEmpty, &CChart::SetColorEmpty),
        PublishProperty<CChart, int>(QStringLiteral("ChartWidth"), TPropertyKind::Integer, &CChart::ChartWidth, &CChart::SetChartWidth),
        PublishProperty<CChart, TColor>(QStringLiteral("PenColor"), TPropertyKind::Color, &CChart::PenColor, &CChart::SetPenColor),
        PublishProperty<CChart, int>(QStringLiteral("PenWidth"), TPropertyKind::Integer, &CChart::PenWidth, &CChart::SetPenWidth),
        PublishProperty<CChart, int>(QStringLiteral("MaxValue"), TPropertyKind::Integer, &CChart::MaxValue, &CChart::SetMaxValue),
        PublishProperty<CChart, int>(QStringLiteral("Position"), TPropertyKind::Integer, &CChart::Position, &CChart::SetPosition),
        PublishProperty<CChart, int>(QStringLiteral("StartingAngle"), TPropertyKind::Integer, &CChart::StartingAngle, &CChart::SetStartingAngle),
        PublishProperty<CChart, TColor>(QStringLiteral("ColorBackGround"), TPropertyKind::Color, &CChart::ColorBackGround, &CChart::SetColorBackGround),
        {QStringLiteral("Animations"), TPropertyKind::Object,
         [](const Platform::TPersistent& o) {
             return QVariant::fromValue(static_cast<Platform::TPersistent*>(&const_cast<CChart&>(static_cast<const CChart&>(o)).Animations()));
         },
         nullptr},
        {QStringLiteral("Author"), TPropertyKind::String, [](const Platform::TPersistent& o) { return QVariant(static_cast<const CChart&>(o).Author()); }, nullptr},
        {QStringLiteral("Site"), TPropertyKind::String, [](const Platform::TPersistent& o) { return QVariant(static_cast<const CChart&>(o).Site()); }, nullptr},
        {QStringLiteral("Version"), TPropertyKind::String, [](const Platform::TPersistent& o) { return QVariant(static_cast<const CChart&>(o).Version()); }, nullptr},
    });
    return list;
}

// An equal value is not skipped, so setting the same kind again takes up a newer accent. With None
// the colours stay as they last were.
void CChart::SetAccentColor(CAccentColor value)
{
    FAccent = value;
    ApplyAccent();
    Invalidate();
}

void CChart::SetColorEmptyEnable(bool value)
{
    if (value == FEnableEColor)
        return;
    FEnableEColor = value;
    Invalidate();
}

// Going back to ccpNone doesn't restore earlier settings: the values of the last preset stay, and
// from then on the setters' values hold.
void CChart::SetPresets(CChartPresets value)
{
    FPreset = value;
    ApplyPreset();
    Invalidate();
}

void CChart::SetColorEmpty(TColor value)
{
    if (value == FEmptyColor)
        return;
    FEmptyColor = value;
    Invalidate();
}

// A percentage of the radius. Below 100 Paint cuts a hole, and it then also fills the empty share,
// whatever ColorEmptyEnable says.
void CChart::SetChartWidth(int value)
{
    if (value == FWid)
        return;
    FWid = value;
    Invalidate();
}

void CChart::SetPenColor(TColor value)
{
    if (value == FPenColor)
        return;
    FPenColor = value;
    Invalidate();
}

void CChart::SetPenWidth(int value)
{
    if (value == FPenWid)
        return;
    FPenWid = value;
    Invalidate();
}

void CChart::SetMaxValue(int value)
{
    if (value == FMax)
        return;
    FMax = value;
    Invalidate();
}

void CChart::SetStartingAngle(int value)
{
    if (value == FStartAngle)
        return;
    FStartAngle = value;
    Invalidate();
}

void CChart::SetColorBackGround(TColor value)
{
    if (value == FColorBG)
        return;
    FColorBG = value;
    Invalidate();
}

void CChart::SetPosition(int value)
{
    // A value equal to the maximum is still accepted. A higher one changes neither position nor
    // target, and OnChange isn't called.
    if (value > FMax) {
        Invalidate();
        return;
    }
    if (FAnimation->FAnimations) {
        // The direction is taken from the position now shown, so a new target in the middle of a
        // run can turn it round. For an equal value the old direction can stay, since the first
        // tick finds nothing to move and stops.
        if (value < FPosition)
            FAnimateDown = true;
        else if (value > FPosition)
            FAnimateDown = false;
        FAnimation->FAnimateTo = value;
        // The interval is handed to the timer here, so a changed Interval takes effect with the
        // next SetPosition. Position() keeps its old value until the ticks move it, and OnChange
        // comes from them.
        FAnimationTimer->SetInterval(static_cast<unsigned>(FAnimation->FInterval));
        FAnimationTimer->SetEnabled(true);
        Invalidate();
        return;
    }
    FPosition = value;
    if (OnChange)
        OnChange(this, value, FMax);
    Invalidate();
}

// Moves one step per tick and lands exactly on the target, even when the step doesn't divide the
// distance. From 0 to 5 with step 2 the positions are 2, 4, 6 and then 5. The step must be
// positive for the run to end.
void CChart::AnimationTick()
{
    const int target = FAnimation->FAnimateTo;
    const bool moving = FAnimateDown ? target < FPosition : FPosition < target;
    if (moving) {
        FPosition += FAnimateDown ? -FAnimation->FStep : FAnimation->FStep;
    } else {
        FPosition = target;
        // Stopped before OnChange is called, so a handler that calls SetPosition can start a new
        // run without having it cancelled here.
        FAnimationTimer->SetEnabled(false);
    }
    if (OnChange)
        OnChange(this, FPosition, FMax);
    Invalidate();
}

void CChart::ApplyAccent()
{
    if (FAccent == CAccentColor::None)
        return;
    SetColor(GetAccentColor(FAccent));
    // The pen is a darker shade of the accent: RGB(0, 120, 215) gives RGB(0, 80, 175).
    FPenColor = ShiftColor(Color(), AccentPenShift);
}

void CChart::ApplyPreset()
{
    if (FPreset == CChartPresets::ccpNone)
        return;
    // Every preset but ccpPie shares these values; ccpPie sets them too, plus the position.
    SetColor(PresetColor);
    FColorBG = Platform::clBtnFace;
    FPenColor = PresetPenColor;
    FEmptyColor = Platform::clSilver;
    // Written straight into the settings object; a timer already running keeps its interval until
    // the next SetPosition.
    FAnimation->FAnimations = true;
    FAnimation->FStep = 1;
    FAnimation->FInterval = 1;
    FAutoAngle = true;
    FMax = PresetMaxValue;
    FSyncBgColor = true;
    switch (FPreset) {
    case CChartPresets::ccpPie:
        FEnableEColor = false;
        FWid = FullPie;
        FPosition = PresetPosition;
        FPenWid = PresetPenWidth;
        break;
    case CChartPresets::ccpPieSimple:
        FEnableEColor = false;
        FWid = FullPie;
        FPenWid = 0;
        break;
    case CChartPresets::ccpBorderPie:
        FEnableEColor = true;
        FWid = BorderPieWidth;
        FPenWid = 0;
        break;
    case CChartPresets::ccpBorderPieModern:
        FEnableEColor = true;
        FWid = BorderPieWidth;
        FPenWid = PresetPenWidth;
        break;
    case CChartPresets::ccpNone:
        break;
    }
}

TColor CChart::BackgroundColor() const
{
    // This platform has no visual styles: the plain system style is always the active one, so a
    // synced chart takes the colour of its form.
    if (FSyncBgColor)
        if (const Platform::TForm* form = Platform::GetParentForm(this))
            return form->Color();
    // Also reached when syncing is on but the chart has no parent form yet.
    return FColorBG;
}

// Renders the chart in layers: background, empty share, value share, and finally the hole that
// turns the pie into a ring.
void CChart::Paint()
{
    TCustomTransparentControl::Paint();
    ApplyAccent();
    ApplyPreset();
    // The circle needs a square, so the shorter side grows to the longer one. The sizes are read
    // after this, because the calls change them.
    if (Width() > Height())
        SetHeight(Width());
    else if (Height() > Width())
        SetWidth(Height());
    const int width = Width();
    const int height = Height();
    const int radius = height / 2;
    const TColor background = BackgroundColor();

    Platform::TBitmap picture(width, height);
    Platform::TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(background);
    canvas.FillRect(Platform::Rect(0, 0, width, height));
    canvas.Pen().SetWidth(FPenWid);
    canvas.Pen().SetColor(FPenColor);

    // Angles in degrees. With AutoStartAngle the start moves along with the position, so the pie
    // turns as it fills: position 75 and starting angle 90 give -15. Without it, starting angle 90
    // gives 0, which points right.
    const double start = FAutoAngle ? FPosition - FStartAngle : FStartAngle - 90;
    // The degrees of the empty share, rounded down: position 75 of 100 gives 90. The division is
    // made in double, as integers would lose the fraction.
    const int empty = static_cast<int>(std::trunc((FMax - FPosition) / static_cast<double>(FMax) * FullCircle));
    // Inset by the pen width to leave room for the outline within the bitmap.
    const Platform::TRect box = Platform::Rect(FPenWid, FPenWid, width - FPenWid, height - FPenWid);

    // Fills without an outline. It leaves the pen clear, which is why the pie below sets the pen
    // style again.
    const auto fillEllipse = [&canvas](const Platform::TRect& rect, TColor color) {
        canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
        canvas.Brush().SetColor(color);
        canvas.Ellipse(rect);
    };
    if (FEnableEColor || FWid < FullPie)
        fillEllipse(box, FEmptyColor);

    // A share of nothing would give two equal radials, which the pie reads as the whole ellipse.
    const bool nothing = empty != 0 && empty % static_cast<int>(FullCircle) == 0;
    if (!nothing) {
        // A pen of width 0 would still draw a thin line in GDI, so no outline means a clear pen.
        canvas.Pen().SetStyle(FPenWid > 0 ? Platform::TPenStyle::psSolid : Platform::TPenStyle::psClear);
        canvas.Brush().SetColor(Color());
        // The radials give directions, so their ends may lie outside the circle. At width 100 and
        // pen 3 the length is 88, against a radius of 50.
        const double length = width - 4 * FPenWid;
        const QPoint from = Radial(radius, length, start);
        // The clockwise span from the first radial to this one is the empty share, and the pie
        // covers the rest. At the maximum both radials are equal and the whole ellipse is filled.
        const QPoint to = Radial(radius, length, start + empty);
        canvas.Pie(box.Left, box.Top, box.Right, box.Bottom, from.x(), from.y(), to.x(), to.y());
    }

    if (FWid < FullPie) {
        // The ring's thickness in pixels: 35 percent of radius 50 is 17.5, cut to 17, so the hole
        // spans 17 to 83 in a chart of 100.
        const int ring = static_cast<int>(std::trunc(FWid / 100.0 * radius));
        fillEllipse(Platform::Rect(ring, ring, width - ring, height - ring), background);
    }
    canvas.Release();

    Platform::TCanvas& target = Canvas();
    // Clipping keeps the bitmap's square corners off the screen, so what lies behind the control
    // stays visible there. It is reset afterwards to leave later drawing uncut.
    target.SetClipRegion(QRegion(QRect(ClipInset, ClipInset, width - 2 * ClipInset, height - 2 * ClipInset), QRegion::Ellipse));
    target.Draw(0, 0, picture);
    target.ResetClip();
}

QAccessibleInterface* CChart::CreateAccessible()
{
    // A new object is made at each call, with the role of a chart for assistive programs.
    return new Platform::TAccessibleControl(*this, QAccessible::Chart);
}

} // namespace Qor
