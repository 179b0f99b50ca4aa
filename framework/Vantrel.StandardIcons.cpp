/*
 * Paints a status symbol on a coloured disc and describes it to accessibility tools. The setters
 * store a value and ask for a relayout, and the drawing sizes are worked out anew on each paint.
 * UpdateColors fills FDrawColors from the theme and the custom set, and painting and Background()
 * read from there. PaintBuffer lays down the background, then the disc, then lets PaintMark add
 * the symbol on top, so that order has to stay. The accessible object at the end reads the icon's
 * current state when it is asked for a name.
 */
#include "Vantrel.StandardIcons.h"

#include "Accessible.h"
#include "Vantrel.GDI.h"
#include "Vantrel.ThemeManager.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TCanvas;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

// Used for both sides, so a new icon starts out square, as the proportional default expects.
constexpr int InitialSize = 60;

// Cuts towards zero instead of rounding: 44.44 and 44.9 both give 44.
int Trunc(double Value)
{
    return static_cast<int>(Value);
}

} // namespace

FXStandardIcon::FXStandardIcon(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXColorSets>(this, false))
{
    // FProportional already has its default of true here, so the SetBounds below runs with the
    // square rule on. The colour sets also exist by now, which UpdateColors needs because it
    // dereferences both.
    SetTransparent(true);
    SetBufferedComponent(true);
    SetBounds(Left(), Top(), InitialSize, InitialSize);
    UpdateColors();
}

FXStandardIcon::~FXStandardIcon() = default;

const TPropertyList& FXStandardIcon::PublishedProperties() const
{
    // Built on the first call and shared by all icons; it extends the base class's list.
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXStandardIcon, FXColorSets>(QStringLiteral("CustomColors"), &FXStandardIcon::CustomColors),
        PublishEnumProperty<FXStandardIcon, FXStandardIconType>(QStringLiteral("SelectedIcon"), &FXStandardIcon::SelectedIcon, &FXStandardIcon::SetSelectedIcon),
        PublishProperty<FXStandardIcon, int>(QStringLiteral("PenWidth"), TPropertyKind::Integer, &FXStandardIcon::PenWidth, &FXStandardIcon::SetPenWidth),
        PublishProperty<FXStandardIcon, bool>(QStringLiteral("Proportional"), TPropertyKind::Boolean, &FXStandardIcon::Proportional, &FXStandardIcon::SetProportional),
        PublishProperty<FXStandardIcon, bool>(QStringLiteral("UseAccentColor"), TPropertyKind::Boolean, &FXStandardIcon::UseAccentColor, &FXStandardIcon::SetUseAccentColor),
    });
    return list;
}

void FXStandardIcon::SetSelectedIcon(FXStandardIconType Value)
{
    if (Value == FIcon)
        return;
    FIcon = Value;
    RelayoutIfReady();
    // The spoken name falls back to the symbol's name, so a new symbol can mean a new name.
    Platform::NotifyAccessible(*this, QAccessible::NameChanged);
}

void FXStandardIcon::SetPenWidth(int Value)
{
    if (Value == FPenWidth)
        return;
    // Kept as a percentage. PaintMark turns it into pixels, so the stroke grows and shrinks with
    // the icon.
    FPenWidth = Value;
    RelayoutIfReady();
}

void FXStandardIcon::SetUseAccentColor(bool Value)
{
    if (Value == FUseAccentColor)
        return;
    FUseAccentColor = Value;
    RelayoutIfReady();
}

void FXStandardIcon::SetProportional(bool Value)
{
    if (Value == FProportional)
        return;
    // Turning the option on squares the icon to its width: 80 x 50 becomes 80 x 80. Turning it off
    // leaves the size as it is.
    if (Value && Height() != Width())
        SetHeight(Width());
    FProportional = Value;
    UpdateRects();
    RelayoutIfReady();
}

void FXStandardIcon::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The request is compared with the current size, and the width wins when both sides change.
    // From 60 x 60, a request for 80 x 50 gives 80 x 80, and one for 60 x 90 gives 90 x 90.
    if (FProportional) {
        if (AWidth != Width())
            AHeight = AWidth;
        else if (AHeight != Height())
            AWidth = AHeight;
    }
    FXWindowsControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TColor FXStandardIcon::DiscColor(FXStandardIconType Icon)
{
    switch (Icon) {
    case FXStandardIconType::Checkmark:
        return Platform::RGB(108, 203, 95);
    case FXStandardIconType::Error:
        return Platform::RGB(255, 153, 164);
    case FXStandardIconType::Question:
    case FXStandardIconType::Information:
        return Platform::RGB(176, 197, 214);
    case FXStandardIconType::Warning:
    case FXStandardIconType::Star:
        return Platform::RGB(252, 225, 0);
    case FXStandardIconType::None:
        break;
    }
    // Reached for None. PaintBuffer doesn't ask for this colour in that case: it either returns
    // early or uses the accent colour.
    return Platform::clNone;
}

void FXStandardIcon::UpdateColors()
{
    // The theme comes first and the custom colours go over it; the other way round, Assign would
    // overwrite them.
    FDrawColors->Assign(*ThemeManager->SystemColor);
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
}

void FXStandardIcon::UpdateRects()
{
    // The disc fills the whole client area, while PaintMark takes its sizes from ContentRect(). A
    // smaller content rectangle therefore shrinks the mark but not the disc.
    DrawRect = ClientRect();
    MainRect = ContentRect();
}

void FXStandardIcon::PaintBuffer()
{
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    // None shows just the background, unless the accent colour is on: then a disc without a mark
    // is drawn.
    if (!FUseAccentColor && FIcon == FXStandardIconType::None)
        return;
    TCanvas& canvas = Buffer();
    const TColor disc = FUseAccentColor ? FDrawColors->Accent() : DiscColor(FIcon);
    DrawEllipse(canvas, DrawRect, QBrush(Platform::ToQColor(disc)), std::nullopt);
    PaintMark(canvas);
    FXWindowsControl::PaintBuffer();
}

void FXStandardIcon::PaintMark(TCanvas& Canvas)
{
    const TRect content = ContentRect();
    const int W = content.Width();
    const int H = content.Height();
    const int L = content.Left;
    const int T = content.Top;
    const TColor foreground = FDrawColors->ForeGround();

    Canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    Canvas.Pen().SetStyle(Platform::TPenStyle::psSolid);
    Canvas.Pen().SetColor(foreground);
    // Integer arithmetic: a content width of 60 at 10 percent gives a pen 6 wide.
    Canvas.Pen().SetWidth(W * FPenWidth / 100);
    Canvas.Font().SetName(QStringLiteral("Calibri"));
    Canvas.Font().SetStyle(Platform::TFontStyles{Platform::TFontStyle::fsBold});
    Canvas.Font().SetColor(foreground);
    // The smaller side decides, so the character also fits a narrow icon: 60 x 60 gives size 33.
    Canvas.Font().SetSize(Trunc(std::min(W, H) / 1.8));

    const auto drawCharacter = [&](const QString& character) {
        Canvas.TextOut(W / 2 - Canvas.TextWidth(character) / 2, H / 2 - Canvas.TextHeight(character) / 2, character);
    };
    switch (FIcon) {
    case FXStandardIconType::Checkmark:
        // The stroke goes down to the low point and up to the right. In a 60 x 60 content area the
        // points are (12, 31), (24, 42) and (44, 16), counted from its corner.
        Canvas.Polyline(QPolygon({QPoint(L + Trunc(W / 4.9), T + Trunc(H / 1.9)),
                                  QPoint(L + Trunc(W / 2.5), T + Trunc(H / 1.4)),
                                  QPoint(L + Trunc(W / 1.35), T + Trunc(H / 3.6))}));
        break;
    case FXStandardIconType::Error:
        // The far ends subtract the same truncated third that the near ends add, so the margins
        // match even when the size isn't divisible by three. A width of 50 gives 16 and 34,
        // leaving 16 on both sides.
        Canvas.MoveTo(L + Trunc(W / 3.0), T + Trunc(H / 3.0));
        Canvas.LineTo(L + W - Trunc(W / 3.0), T + H - Trunc(H / 3.0));
        Canvas.MoveTo(L + W - Trunc(W / 3.0), T + Trunc(H / 3.0));
        Canvas.LineTo(L + Trunc(W / 3.0), T + H - Trunc(H / 3.0));
        break;
    case FXStandardIconType::Question:
        drawCharacter(QStringLiteral("?"));
        break;
    case FXStandardIconType::Information:
        drawCharacter(QStringLiteral("i"));
        break;
    case FXStandardIconType::Warning:
        drawCharacter(QStringLiteral("!"));
        break;
    case FXStandardIconType::Star: {
        // The star's tips are the corners of a regular pentagon with side s: 0.809 s is half its
        // diagonal, 0.588 s the drop from the top to the shoulders, and 3.078 s / 2 its full
        // height. For 60 x 60, s is 26, and the tips are (30, 8), (9, 23), (17, 48), (43, 48) and
        // (51, 23).
        const int xc = W / 2;
        const int yt = static_cast<int>(std::lround(H / 7.5));
        const int s = Trunc(W / 2.25);
        const int arm = Trunc(0.809 * s);
        const int shoulder = yt + Trunc(0.588 * s);
        const int foot = yt + Trunc(3.078 * s / 2);
        const QPoint p0(xc, yt), p1(xc - arm, shoulder), p2(xc - s / 2, foot), p3(xc + s / 2, foot), p4(xc + arm, shoulder);
        QPainterPath star;
        star.setFillRule(Qt::WindingFill);
        // Joining every second corner makes the star. Its lines enclose the middle twice, so the
        // winding rule fills it; Qt's default odd-even rule would leave a hole there.
        star.addPolygon(QPolygonF(QPolygon({p0, p2, p4, p1, p3, p0})));
        // Filled straight through the painter, so PenWidth has no effect on the star.
        Canvas.Painter().fillPath(star, Platform::ToQColor(foreground));
        break;
    }
    case FXStandardIconType::None:
        break;
    }
}

namespace {

// Names the meaning, not the shape, for the check mark: "Success". None gives an empty string.
QString SymbolName(FXStandardIconType Icon)
{
    switch (Icon) {
    case FXStandardIconType::Checkmark: return QStringLiteral("Success");
    case FXStandardIconType::Error: return QStringLiteral("Error");
    case FXStandardIconType::Question: return QStringLiteral("Question");
    case FXStandardIconType::Information: return QStringLiteral("Information");
    case FXStandardIconType::Warning: return QStringLiteral("Warning");
    case FXStandardIconType::Star: return QStringLiteral("Star");
    case FXStandardIconType::None: break;
    }
    return {};
}

class FXStandardIconAccessible : public Platform::TAccessibleControl {
public:
    explicit FXStandardIconAccessible(FXStandardIcon& Icon) : TAccessibleControl(Icon, QAccessible::Graphic), FIcon(Icon) {}

protected:
    QString Name() const override
    {
        // Looked up on each request, so it follows later changes of the symbol. A name set on the
        // control takes precedence.
        return FIcon.AccessibleName().isEmpty() ? SymbolName(FIcon.SelectedIcon()) : FIcon.AccessibleName();
    }

private:
    // A reference, not ownership: the icon has to outlive this object's use of it.
    const FXStandardIcon& FIcon;
};

} // namespace

QAccessibleInterface* FXStandardIcon::CreateAccessible()
{
    return new FXStandardIconAccessible(*this);
}

} // namespace Vantrel
