/*
 * Draws one icon in a square that is sized and placed inside the client area. UpdateColors and
 * UpdateRects prepare the colours and IconRect, which PaintBuffer then reads. Setters for scale
 * and alignment ask for a new layout, while the accent switch and SetImage ask for a redraw; a
 * change reported by the icon selection itself also leads to a new layout.
 */
#include "Vantrel.IconView.h"

#include "Vantrel.ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TColor;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

constexpr int InitialSize = 60;

/// How far a side of length side moves within space to sit as layout asks.
int AlignedOffset(FXLayout layout, int space, int side)
{
    // With a space of 100 and a side of 30, Center gives 35, Ending 70 and Beginning 0. A side
    // larger than the space gives a negative offset: 60 and 90 give -15, so the icon overhangs
    // equally on both sides.
    switch (layout) {
    case FXLayout::Center:
        return (space - side) / 2;
    case FXLayout::Ending:
        return space - side;
    case FXLayout::Beginning:
        break;
    }
    return 0;
}

} // namespace

FXIconView::FXIconView(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FImage(std::make_unique<FXIconSelect>(this))
{
    FImage->SetEnabled(true);
    // Assigned after SetEnabled, so that call does not ask for a layout in the middle of
    // construction.
    FImage->OnChange = [this] { RelayoutIfReady(); };
    SetBounds(Left(), Top(), InitialSize, InitialSize);
}

const TPropertyList& FXIconView::PublishedProperties() const
{
    using C = FXIconView;
    // Built once, at the first call, from the inherited entries and the ones added here; later
    // calls return the same object.
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<C, FXColorSets>(QStringLiteral("CustomColors"), &C::CustomColors),
        PublishProperty<C, bool>(QStringLiteral("UseAccentAsForeground"), TPropertyKind::Boolean, &C::UseAccentAsForeground, &C::SetUseAccentAsForeground),
        PublishObjectProperty<C, FXIconSelect>(QStringLiteral("Image"), &C::Image),
        PublishProperty<C, double>(QStringLiteral("Scale"), TPropertyKind::Float, &C::Scale, &C::SetScale),
        PublishEnumProperty<C, FXLayout>(QStringLiteral("LayoutHorizontal"), &C::LayoutHorizontal, &C::SetLayoutHorizontal),
        PublishEnumProperty<C, FXLayout>(QStringLiteral("LayoutVertical"), &C::LayoutVertical, &C::SetLayoutVertical),
    });
    return list;
}

TColor FXIconView::Background() const
{
    return FDrawColors->BackGround();
}

void FXIconView::SetUseAccentAsForeground(bool Value)
{
    if (FUseAccentAsForeground == Value)
        return;
    FUseAccentAsForeground = Value;
    RedrawIfReady();
}

void FXIconView::SetImage(const FXIconSelect& Value)
{
    FImage->Assign(Value);
    RedrawIfReady();
}

void FXIconView::SetScale(double Value)
{
    if (FScale == Value)
        return;
    FScale = Value;
    RelayoutIfReady();
}

void FXIconView::SetLayoutHorizontal(FXLayout Value)
{
    if (FHorizLayout == Value)
        return;
    FHorizLayout = Value;
    RelayoutIfReady();
}

void FXIconView::SetLayoutVertical(FXLayout Value)
{
    if (FVertLayout == Value)
        return;
    FVertLayout = Value;
    RelayoutIfReady();
}

void FXIconView::UpdateColors()
{
    ThemeManager->LoadControlColors(*FDrawColors, *FCustomColors, Enabled());
}

void FXIconView::UpdateRects()
{
    DrawRect = ClientRect();
    // Both sides are scaled and rounded, and the smaller one wins. A client area of 100 x 60 at
    // scale 0.5 gives 50 and 30, so the side is 30. Scales above 1 are not cut back to the client
    // area.
    const int side = static_cast<int>(std::min(std::lround(DrawRect.Width() * FScale), std::lround(DrawRect.Height() * FScale)));
    IconRect = Platform::Bounds(DrawRect.Left, DrawRect.Top, side, side)
                   .Offset(AlignedOffset(FHorizLayout, DrawRect.Width(), side),
                           AlignedOffset(FVertLayout, DrawRect.Height(), side));
}

void FXIconView::PaintBuffer()
{
    // The background goes down first, because the icon is drawn over it with a clear brush and the
    // font colour chosen below.
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    Platform::TCanvas& canvas = Buffer();
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    canvas.Font().SetColor(FUseAccentAsForeground ? FDrawColors->Accent() : FDrawColors->ForeGround());
    FImage->DrawIcon(canvas, IconRect);
    FXWindowsControl::PaintBuffer();
}

} // namespace Vantrel
