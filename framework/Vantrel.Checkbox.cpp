/*
 * Runs a three-state check box painted from icon-font glyphs, a caption and an optional image.
 * Clicks, keys and assistive tools all end in Toggle, which goes through SetState to store the
 * state, start or stop the timer and ask for a redraw. Setters that affect measurements ask for a
 * layout instead, and UpdateRects then computes the rectangles used for painting and for the mouse
 * cursor. FAnimationStatus links timer and painting: ticks raise it, and PaintCheckMark turns it
 * into stroke lengths.
 */
#include "Vantrel.Checkbox.h"

#include "Accessible.h"
#include "Vantrel.GDI.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TCanvas;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

// Private-use code points, meaningful only in a font that defines them, so assigning another
// IconFont can change what the box looks like.
constexpr char16_t BoxGlyph = 0xE003;
constexpr char16_t CheckedBoxGlyph = 0xE005;
constexpr char16_t BoxFillGlyph = 0xE73B;
constexpr char16_t GrayedMarkGlyph = 0xE73C;
constexpr TColor MidGrey = 0x808080;
constexpr int StateShift = 25;
// Progress runs from 0 to 100, so a step of 5 takes twenty ticks, about 300 ms. The step must stay
// positive or the timer would never stop.
constexpr int AnimationStep = 5;
/// The mark was designed for a 1 ms timer that the original platform paces at its ~15 ms tick;
/// a precise 1 ms timer here would finish the twenty ticks twenty times sooner than intended.
constexpr unsigned AnimationTickMs = 15;
constexpr float StrokeWidth = 1.8f;

QString Glyph(char16_t codePoint)
{
    return QString(QChar(codePoint));
}

void DrawGlyph(TCanvas& Canvas, const TRect& Rect, char16_t CodePoint, TColor Color)
{
    Canvas.Font().SetColor(Color);
    DrawTextFlags(Canvas, Rect, Glyph(CodePoint), 0, {FXTextFlag::Center, FXTextFlag::VerticalCenter, FXTextFlag::NoClip});
}

/// The line from Start toward End, cut to Percent of its length; the start stays.
TLineRecord PartialLine(TPoint Start, TPoint End, double Percent)
{
    const auto part = [Percent](int from, int to) {
        // Each axis is rounded on its own: from 10 to 21 at 50 percent gives 10 + lround(5.5) =
        // 16, and 100 percent lands exactly on the end.
        return from + static_cast<int>(std::lround(Percent / 100.0 * (to - from)));
    };
    return {Start.x(), Start.y(), part(Start.x(), End.x()), part(Start.y(), End.y())};
}

} // namespace

FXCheckBox::FXCheckBox(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FIconFont(std::make_unique<Platform::TFont>()),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FIconAccentColors(std::make_unique<FXSingleColorStateSet>()),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FAnimateTimer(std::make_unique<Platform::TTimer>(nullptr)),
      FImage(std::make_unique<FXIconSelect>(this))
{
    FIconFont->SetName(ThemeManager->IconFont());
    FIconFont->SetSize(16);
    // Hooked up after the name and size, so those two calls cannot request a layout through it
    // during construction.
    FIconFont->OnChange = [this] { RelayoutIfReady(); };
    FAnimateTimer->SetEnabled(false);
    FAnimateTimer->SetInterval(AnimationTickMs);
    FAnimateTimer->OnTimer = [this](TComponent*) { AnimationTick(); };
    FImage->OnChange = [this] { RelayoutIfReady(); };
    SetAutoFocusLine(true);
    SetBufferedComponent(true);
    SetBounds(Left(), Top(), 180, 30);
    UpdateColors();
}

FXCheckBox::~FXCheckBox() = default;

const TPropertyList& FXCheckBox::PublishedProperties() const
{
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXCheckBox, FXColorSets>(QStringLiteral("CustomColors"), &FXCheckBox::CustomColors),
        PublishObjectProperty<FXCheckBox, Platform::TFont>(QStringLiteral("IconFont"), &FXCheckBox::IconFont),
        PublishProperty<FXCheckBox, bool>(QStringLiteral("AllowGrayed"), TPropertyKind::Boolean, &FXCheckBox::AllowGrayed, &FXCheckBox::SetAllowGrayed),
        PublishEnumProperty<FXCheckBox, FXCheckBoxState>(QStringLiteral("State"), &FXCheckBox::State, &FXCheckBox::SetState),
        PublishProperty<FXCheckBox, int>(QStringLiteral("TextSpacing"), TPropertyKind::Integer, &FXCheckBox::TextSpacing, &FXCheckBox::SetTextSpacing),
        PublishProperty<FXCheckBox, bool>(QStringLiteral("Checked"), TPropertyKind::Boolean, &FXCheckBox::Checked, &FXCheckBox::SetChecked),
        PublishProperty<FXCheckBox, bool>(QStringLiteral("AutomaticCursorPointer"), TPropertyKind::Boolean, &FXCheckBox::AutomaticCursorPointer, &FXCheckBox::SetAutomaticCursorPointer),
        PublishProperty<FXCheckBox, QString>(QStringLiteral("Text"), TPropertyKind::String, &FXCheckBox::Text, &FXCheckBox::SetText),
        PublishProperty<FXCheckBox, bool>(QStringLiteral("WordWrap"), TPropertyKind::Boolean, &FXCheckBox::WordWrap, &FXCheckBox::SetWordWrap),
        PublishObjectProperty<FXCheckBox, FXIconSelect>(QStringLiteral("Image"), &FXCheckBox::Image),
        PublishProperty<FXCheckBox, float>(QStringLiteral("ImageScale"), TPropertyKind::Float, &FXCheckBox::ImageScale, &FXCheckBox::SetImageScale),
        PublishEnumProperty<FXCheckBox, FXDrawLayout>(QStringLiteral("Layout"), &FXCheckBox::Layout, &FXCheckBox::SetLayout),
        PublishProperty<FXCheckBox, bool>(QStringLiteral("AnimationEnabled"), TPropertyKind::Boolean, &FXCheckBox::AnimationEnabled, &FXCheckBox::SetAnimationEnabled),
    });
    return list;
}

// ---- state

void FXCheckBox::SetState(FXCheckBoxState Value)
{
    if (Value == FState)
        return;
    // Only the step from Unchecked to Checked animates; coming from Grayed, the mark appears
    // complete at once.
    const bool animate = FAnimationEnabled && Value == FXCheckBoxState::Checked &&
                         FState == FXCheckBoxState::Unchecked && !ThemeManager->Designing() && !IsReading();
    // The timer follows the same flag as the progress, so unchecking in mid-animation also stops
    // the ticks.
    FAnimationStatus = animate ? 0 : 100;
    FAnimateTimer->SetEnabled(animate);
    // Stored before the handler runs, so OnChangeValue already sees the new state.
    FState = Value;
    if (OnChangeValue)
        OnChangeValue(this);
    RedrawIfReady();
    Platform::NotifyAccessibleChecked(*this);
}

void FXCheckBox::SetChecked(bool Value)
{
    SetState(Value ? FXCheckBoxState::Checked : FXCheckBoxState::Unchecked);
}

void FXCheckBox::SetAllowGrayed(bool Value)
{
    if (Value == FAllowGrayed)
        return;
    // The flag steers Toggle; SetState accepts Grayed whatever it says.
    FAllowGrayed = Value;
    if (!Value && FState == FXCheckBoxState::Grayed)
        FState = FXCheckBoxState::Unchecked;
    RelayoutIfReady();
}

void FXCheckBox::Toggle()
{
    // Each branch picks a state other than the current one, so SetState does not return early and
    // OnChangeValue runs before OnChange.
    switch (FState) {
    case FXCheckBoxState::Checked:
        SetState(FAllowGrayed ? FXCheckBoxState::Grayed : FXCheckBoxState::Unchecked);
        break;
    case FXCheckBoxState::Grayed:
        SetState(FXCheckBoxState::Unchecked);
        break;
    case FXCheckBoxState::Unchecked:
        SetState(FXCheckBoxState::Checked);
        break;
    }
    if (OnChange)
        OnChange(this);
}

void FXCheckBox::AnimationTick()
{
    FAnimationStatus += AnimationStep;
    if (FAnimationStatus >= 100) {
        FAnimationStatus = 100;
        FAnimateTimer->SetEnabled(false);
    }
    RedrawIfReady();
}

// ---- layout settings

void FXCheckBox::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    RelayoutIfReady();
    // The caption is the text the accessible object reports, so a new caption means a new name.
    Platform::NotifyAccessible(*this, QAccessible::NameChanged);
}

void FXCheckBox::SetTextSpacing(int Value)
{
    if (Value == FTextSpacing)
        return;
    FTextSpacing = Value;
    RelayoutIfReady();
}

void FXCheckBox::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    RelayoutIfReady();
}

void FXCheckBox::SetImageScale(float Value)
{
    if (Value == FImageScale)
        return;
    FImageScale = Value;
    RelayoutIfReady();
}

void FXCheckBox::SetLayout(FXDrawLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    RelayoutIfReady();
}

void FXCheckBox::SetImage(const FXIconSelect& Value)
{
    FImage->Assign(Value);
    RelayoutIfReady();
}

void FXCheckBox::ScaleChanged(float Scaling)
{
    // Sizes are multiplied in place, so calls accumulate and Scaling is relative to the present
    // size. A spacing of 6 at 1.25 becomes lround(7.5) = 8.
    FIconFont->SetHeight(static_cast<int>(std::lround(FIconFont->Height() * Scaling)));
    FTextSpacing = static_cast<int>(std::lround(FTextSpacing * Scaling));
    FImageScale *= Scaling;
    TextFont().SetHeight(static_cast<int>(std::lround(TextFont().Height() * Scaling)));
    MarginsFill().ScaleChanged(Scaling);
    PaddingFill().ScaleChanged(Scaling);
    // Last, because it measures with the fonts, spacing and icon scale changed above.
    UpdateRects();
}

// ---- colours and geometry

void FXCheckBox::UpdateColors()
{
    FDrawColors->Assign(*ThemeManager->SystemColor);
    if (!Enabled()) {
        // All three states derive from grey, and the return below skips the custom colours, so a
        // disabled box ignores them.
        FIconAccentColors->LoadColors(MidGrey, ShiftColor(MidGrey, StateShift), ShiftColor(MidGrey, -StateShift));
        FDrawColors->SetForeGround(MidGrey);
        return;
    }
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    const TColor accent = FDrawColors->Accent();
    FIconAccentColors->LoadColors(accent, ShiftColor(accent, StateShift), ShiftColor(accent, -StateShift));
}

void FXCheckBox::UpdateRects()
{
    const TRect d = ClientRect();
    TCanvas& canvas = Buffer();
    // Measuring uses the font the canvas holds: the icon font for w, then the caption font for s.
    canvas.Font().Assign(*FIconFont);
    const int w = canvas.TextWidth(Glyph(BoxGlyph));
    canvas.Font().Assign(TextFont());
    const int s = FImage->Enabled()
                      ? static_cast<int>(std::lround(canvas.TextHeight(QStringLiteral("ABC...")) * FImageScale))
                      : 0;
    const int sp = FTextSpacing;
    const bool sideways = FLayout == FXDrawLayout::Left || FLayout == FXDrawLayout::Right;
    const int centring = (d.Width() - w) / 2;
    switch (FLayout) {
    case FXDrawLayout::Left:
        // With a 180 by 30 client area, w = 20 and sp = 6, the icon cell spans 0..32 and the
        // caption 38..180.
        FIconRect = {d.Left, d.Top, d.Left + w + 2 * sp, d.Bottom};
        FTextRect = {FIconRect.Right + sp, d.Top, d.Right, d.Bottom};
        break;
    case FXDrawLayout::Right:
        FIconRect = {d.Right - w - sp, d.Top, d.Right, d.Bottom};
        FTextRect = {d.Left, d.Top, FIconRect.Left - 2 * sp, d.Bottom};
        break;
    case FXDrawLayout::Top:
        // The glyph's width doubles as the cell's height; 180 wide with w = 20 centres it at
        // 80..100.
        FIconRect = TRect{d.Left, d.Top, d.Left + w, d.Top + w}.Offset(centring, 0);
        FTextRect = {d.Left, w + 3 * sp, d.Right, d.Bottom};
        break;
    case FXDrawLayout::Bottom:
        FIconRect = TRect{d.Left, d.Bottom - w, d.Left + w, d.Bottom}.Offset(centring, 0);
        FTextRect = {d.Left, d.Top, d.Right, d.Bottom - w + 2 * sp};
        break;
    }
    FTextLayout = sideways ? FXLayout::Beginning : FXLayout::Center;
    // FImageRect keeps its old value here; PaintBuffer does not read it while the image is off.
    if (!FImage->Enabled())
        return;
    if (sideways) {
        FImageRect = {FTextRect.Left, d.Top, FTextRect.Left + s, d.Bottom};
        // The caption gives up the room: from a left edge of 38 with s = 24 and sp = 6, the image
        // takes 38..62 and the caption starts at 68.
        FTextRect.Left = FImageRect.Right + sp;
    } else {
        FImageRect = {d.Left, FTextRect.Top, d.Right, FTextRect.Top + s};
        FTextRect.Top = FImageRect.Bottom + sp;
    }
}

// ---- painting

void FXCheckBox::PaintBuffer()
{
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    TCanvas& canvas = Buffer();

    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    canvas.Font().Assign(TextFont());
    canvas.Font().SetColor(FDrawColors->ForeGround());
    FXTextFlags flags{FXTextFlag::VerticalCenter};
    // Indexed by the numeric value of FXLayout, so the order must match that enum. UpdateRects
    // stores only Beginning or Center.
    static constexpr FXTextFlag Alignment[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    flags.Include(Alignment[static_cast<int>(FTextLayout)]);
    if (FWordWrap)
        flags.Include(FXTextFlag::WordWrap);
    DrawTextFlags(canvas, FTextRect, FText, 0, flags);

    const TColor accent = FIconAccentColors->GetColor(InteractionState());
    // DrawIcon draws glyph icons in the font colour set here and restores the font afterwards, so
    // PaintBox still finds the icon font.
    canvas.Font().Assign(*FIconFont);
    canvas.Font().SetColor(accent);
    if (FImage->Enabled())
        FImage->DrawIcon(canvas, FImageRect);
    PaintBox(canvas, accent);

    FXWindowsControl::PaintBuffer();
}

void FXCheckBox::PaintBox(TCanvas& Canvas, TColor Accent)
{
    // Drawn in the background colour, the mark looks cut out of the filled box.
    const QPen stroke = SolidPen(ColorToArgb(FDrawColors->BackGround()), StrokeWidth);
    switch (FState) {
    case FXCheckBoxState::Unchecked:
        DrawGlyph(Canvas, FIconRect, BoxGlyph, FDrawColors->ForeGround());
        break;
    case FXCheckBoxState::Checked:
        if (!FAnimationEnabled) {
            DrawGlyph(Canvas, FIconRect, CheckedBoxGlyph, Accent);
            break;
        }
        DrawGlyph(Canvas, FIconRect, BoxGlyph, Accent);
        Canvas.Font().SetSize(Canvas.Font().Size() + 1);
        DrawGlyph(Canvas, FIconRect, BoxFillGlyph, Accent);
        PaintCheckMark(Canvas);
        break;
    case FXCheckBoxState::Grayed: {
        DrawGlyph(Canvas, FIconRect, BoxGlyph, Accent);
        DrawGlyph(Canvas, FIconRect, BoxFillGlyph, Accent);
        if (!FAnimationEnabled) {
            DrawGlyph(Canvas, FIconRect, GrayedMarkGlyph, FDrawColors->BackGround());
            break;
        }
        const int width = FIconRect.Width();
        const int y = FIconRect.Top + FIconRect.Height() / 2;
        // With Left at 0, a width of 32 gives an inset of lround(9.6) = 10 and a line from 10 to
        // 21, which leaves ten pixels on either side.
        const int inset = static_cast<int>(std::lround(width * 0.3));
        DrawLine(Canvas, {FIconRect.Left + inset, y, FIconRect.Right - inset - 1, y}, stroke);
        break;
    }
    }
}

void FXCheckBox::PaintCheckMark(TCanvas& Canvas)
{
    const int w = FIconRect.Width();
    // Centres a square as wide as the cell, so the mark keeps its shape whatever the cell's
    // height. A 32 by 30 cell at the origin gives top = 15 - 16 = -1 and centre (16, 15).
    const int top = FIconRect.Top + (FIconRect.Height() / 2 - w / 2);
    const TRect square{FIconRect.Left, top, FIconRect.Right, top + w};
    const TPoint c((square.Right - square.Left) / 2 + square.Left, (square.Bottom - square.Top) / 2 + square.Top);
    // For that cell integer division yields p1 (11, 14), p2 (14, 18) and p3 (21, 11): a short
    // stroke down, then a longer one up.
    const TPoint p1(c.x() - w / 6, c.y() - w / 18);
    const TPoint p2(c.x() - w / 12, c.y() + w / 10);
    const TPoint p3(c.x() + w / 6, c.y() - w / 7);
    const QPen pen = SolidPen(ColorToArgb(FDrawColors->BackGround()), StrokeWidth);
    // Progress 0..50 grows the first stroke and 50..100 the second. At 25 the first is half drawn;
    // at 75 it is complete and the second is half drawn.
    if (FAnimationStatus <= 50) {
        DrawLine(Canvas, PartialLine(p1, p2, FAnimationStatus / 50.0 * 100), pen);
        return;
    }
    DrawLine(Canvas, PartialLine(p1, p2, 100), pen);
    DrawLine(Canvas, PartialLine(p2, p3, (FAnimationStatus - 50) / 50.0 * 100), pen);
}

// ---- user input

void FXCheckBox::Click()
{
    FXWindowsControl::Click();
    if (Enabled())
        Toggle();
}

void FXCheckBox::KeyPress(QChar& Key)
{
    // Key is a reference, so the base class may change it first; the test uses what is left. 13 is
    // Enter and 32 is Space.
    FXWindowsControl::KeyPress(Key);
    if (Key == QChar(13) || Key == QChar(32))
        Toggle();
}

void FXCheckBox::MouseMove(Platform::TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseMove(Shift, X, Y);
    // The hand shows over the box cell only, not over the caption, although a click there toggles
    // too.
    if (FAutomaticMouseCursor)
        SetCursor(FIconRect.Contains(TPoint(X, Y)) ? Platform::crHandPoint : Platform::crDefault);
}

namespace {

class FXCheckBoxAccessible : public Platform::TAccessibleControl {
public:
    explicit FXCheckBoxAccessible(FXCheckBox& CheckBox) : TAccessibleControl(CheckBox, QAccessible::CheckBox), FCheckBox(CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleControl::state();
        state.checkable = true;
        state.checked = FCheckBox.State() == FXCheckBoxState::Checked;
        // Grayed counts as mixed and not as checked here, unlike in Checked().
        state.checkStateMixed = FCheckBox.State() == FXCheckBoxState::Grayed;
        return state;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::toggleAction()}; }
    void doAction(const QString& Action) override
    {
        // Control() is tested first because the reference FCheckBox cannot show whether the check
        // box still exists. Toggle raises OnChange just as a click does.
        if (Control() && FCheckBox.Enabled() && Action == QAccessibleActionInterface::toggleAction())
            FCheckBox.Toggle();
    }

protected:
    QString ShownText() const override { return FCheckBox.Text(); }

private:
    FXCheckBox& FCheckBox;
};

} // namespace

QAccessibleInterface* FXCheckBox::CreateAccessible()
{
    return new FXCheckBoxAccessible(*this);
}

} // namespace Vantrel
