/*
 * Provides a container that paints a themed background behind its child controls, and a variant
 * that can size itself to them. Painting takes its colour from the virtual Background(), using the
 * colours that UpdateColors resolved earlier. With AutoSize on, FitToChildren runs when the switch
 * is turned on and after each alignment of the children, and sets the bounds from their positions.
 */
#include "Vantrel.Layouts.h"

#include "Vantrel.ThemeManager.h"

#include <algorithm>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TColor;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

constexpr int InitialWidth = 250;
constexpr int InitialHeight = 200;

} // namespace

FXCustomLayout::FXCustomLayout(TComponent* AOwner)
    : FXContainerWindowsControl(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXColorSets>(this, false))
{
    SetBounds(Left(), Top(), InitialWidth, InitialHeight);
}

const TPropertyList& FXCustomLayout::PublishedProperties() const
{
    static const TPropertyList list(FXContainerWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXCustomLayout, FXColorSets>(QStringLiteral("CustomColors"), &FXCustomLayout::CustomColors),
        PublishEnumProperty<FXCustomLayout, FXBackgroundColor>(QStringLiteral("BackgroundColor"), &FXCustomLayout::BackgroundColor, &FXCustomLayout::SetBackgroundColor),
        PublishProperty<FXCustomLayout, bool>(QStringLiteral("KeepSolid"), TPropertyKind::Boolean, &FXCustomLayout::KeepSolid, &FXCustomLayout::SetKeepSolid),
    });
    return list;
}

TColor FXCustomLayout::Background() const
{
    return FBackground == FXBackgroundColor::Content ? FDrawColors->BackGroundInterior() : FDrawColors->BackGround();
}

void FXCustomLayout::SetBackgroundColor(FXBackgroundColor Value)
{
    FBackground = Value;
    RedrawIfReady();
}

void FXCustomLayout::SetKeepSolid(bool Value)
{
    FKeepSolid = Value;
    RedrawIfReady();
}

void FXCustomLayout::UpdateColors()
{
    ThemeManager->LoadControlColors(*FDrawColors, *FCustomColors, Enabled());
}

void FXCustomLayout::UpdateRects()
{
    DrawRect = ClientRect();
}

void FXCustomLayout::PaintBuffer()
{
    // The colour has to be set first, since the solid fill below reads it back through Color().
    SetColor(Background());
    PaintBackground(FKeepSolid);
    // KeepSolid fills the whole area with an opaque brush on top of the painted background, before
    // the base class continues painting.
    if (FKeepSolid) {
        Buffer().Brush().SetStyle(Platform::TBrushStyle::bsSolid);
        Buffer().Brush().SetColor(Color());
        Buffer().FillRect(AbsoluteRect());
    }
    FXContainerWindowsControl::PaintBuffer();
}

namespace Layouts {

const TPropertyList& FXLayout::PublishedProperties() const
{
    static const TPropertyList list(FXCustomLayout::PublishedProperties(), {
        PublishProperty<FXLayout, bool>(QStringLiteral("AutoSize"), TPropertyKind::Boolean, &FXLayout::AutoSize, &FXLayout::SetAutoSize),
    });
    return list;
}

void FXLayout::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    // Turning AutoSize off leaves the present size as it is, because FitToChildren returns at
    // once.
    FitToChildren();
}

void FXLayout::ControlsAligned()
{
    // The base class goes first, so that the positions measured afterwards are the final ones of
    // this pass.
    FXCustomLayout::ControlsAligned();
    FitToChildren();
}

void FXLayout::FitToChildren()
{
    // While properties are still being read, child positions may be incomplete, so no size is
    // derived from them.
    if (!FAutoSize || IsReading())
        return;
    int right = 0;
    int bottom = 0;
    bool any = false;
    for (TControl* child : ControlList()) {
        if (!child->Visible())
            continue;
        any = true;
        // A child's margin counts only if the child is aligned with margins: left 10, width 100
        // and a right margin of 5 reach to 115.
        right = std::max(right, child->Left() + child->Width() + (child->AlignWithMargins() ? child->Margins().Right() : 0));
        bottom = std::max(bottom, child->Top() + child->Height() + (child->AlignWithMargins() ? child->Margins().Bottom() : 0));
    }
    // Without a visible child there is no extent to fit, and the layout keeps its size instead of
    // collapsing.
    if (!any)
        return;
    // What lies right of and below the area children are placed in (inner margins, padding) stays.
    TRect area = ClientRect();
    AdjustClientRect(area);
    // With a width of 250 and area.Right at 240, 10 pixels lie to the right of the area. Children
    // reaching to 120 then give a width of 130.
    SetBounds(Left(), Top(), right + Width() - area.Right, bottom + Height() - area.Bottom);
}

} // namespace Layouts

} // namespace Vantrel
