/*
 * Gives framework panels their theme colours and passes theme updates and framework messages on to
 * child controls. FXPanelBase does the spreading. FXPanel adds a colour set, FDrawColors, which
 * ApplyColors refills and which both Background and the accent bar read, so ApplyColors has to run
 * before the repaint when the theme changes.
 */
#include "Vantrel.Panels.h"

#include "Vantrel.Controls.h"
#include "Vantrel.ThemeManager.h"

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TColor;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

/// The accent bar keeps this far from the panel's left, top and bottom edges.
constexpr int AccentLineInset = 10;
constexpr int AccentLineCorner = 8;

} // namespace

// ---- FXPanelBase

void FXPanelBase::Redraw(bool)
{
    Invalidate();
}

// The panel itself is repainted even when its children are not to be updated. Children without
// IFXComponent are skipped; the others carry the update further down themselves.
void FXPanelBase::UpdateTheme(bool UpdateChildren)
{
    Invalidate();
    if (!IsContainer() || !UpdateChildren)
        return;
    for (TControl* child : ControlList())
        if (auto* component = dynamic_cast<IFXComponent*>(child))
            component->UpdateTheme(UpdateChildren);
}

void FXPanelBase::WndProc(Platform::TMessage& Message)
{
    // The panel handles the message before its children see it. The range test below includes both
    // end values.
    TPanel::WndProc(Message);
    if (Message.Msg >= FXMessageFirst && Message.Msg <= FXMessageLast)
        Broadcast(Message);
}

// ---- FXPanel

FXPanel::FXPanel(TComponent* AOwner)
    : FXPanelBase(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>())
{
    SetControlStyle(ControlStyle() - Platform::TControlStyle{Platform::TControlStyleFlag::csParentBackground});
    SetBevelOuter(Platform::TBevelCut::bvNone);
    SetBevelInner(Platform::TBevelCut::bvNone);
    SetShowCaption(false);
    Font().SetName(ThemeManager->FormFont());
    ApplyColors();
    // A new panel follows its parent's colour until SetBackgroundColor picks a background and
    // turns this off.
    SetParentColor(true);
}

const TPropertyList& FXPanel::PublishedProperties() const
{
    static const TPropertyList list(FXPanelBase::PublishedProperties(), {
        PublishObjectProperty<FXPanel, FXCompleteColorSets>(QStringLiteral("CustomColors"), &FXPanel::CustomColors),
        PublishEnumProperty<FXPanel, FXBackgroundColor>(QStringLiteral("BackgroundColor"), &FXPanel::BackgroundColor, &FXPanel::SetBackgroundColor),
        PublishProperty<FXPanel, bool>(QStringLiteral("AccentLine"), TPropertyKind::Boolean, &FXPanel::AccentLine, &FXPanel::SetAccentLine),
        PublishProperty<FXPanel, int>(QStringLiteral("AccentLineWidth"), TPropertyKind::Integer, &FXPanel::AccentLineWidth, &FXPanel::SetAccentLineWidth),
        PublishProperty<FXPanel, bool>(QStringLiteral("ParentColor"), TPropertyKind::Boolean, &FXPanel::ParentColor, &FXPanel::SetParentColor),
    });
    return list;
}

// FDrawColors has to be filled first, because the font colour and Background() are then read from
// it.
void FXPanel::ApplyColors()
{
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    else
        FDrawColors->Assign(*ThemeManager->SystemColor);
    Font().SetColor(FDrawColors->ForeGround());
    SetColor(Background());
}

void FXPanel::UpdateTheme(bool UpdateChildren)
{
    // Colours come first, so that the repaint asked for by the base class already uses the new
    // ones.
    ApplyColors();
    FXPanelBase::UpdateTheme(UpdateChildren);
}

TColor FXPanel::Background() const
{
    return FBackground == FXBackgroundColor::Content ? FDrawColors->BackGroundInterior() : FDrawColors->BackGround();
}

void FXPanel::SetBackgroundColor(FXBackgroundColor Value)
{
    if (FBackground == Value)
        return;
    FBackground = Value;
    Invalidate();
    // ParentColor is a published property too, so during loading it is left to its own stored
    // value.
    if (IsReading())
        return;
    SetParentColor(false);
    ApplyColors();
}

void FXPanel::SetAccentLine(bool Value)
{
    FAccentLine = Value;
    if (!IsReading())
        Invalidate();
}

void FXPanel::SetAccentLineWidth(int Value)
{
    FLineWidth = Value;
    if (!IsReading())
        Invalidate();
}

void FXPanel::DrawAccentLine()
{
    if (!FAccentLine)
        return;
    Platform::TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FDrawColors->Accent());
    canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    // With a line width of 8 and a panel height of 100, the bar spans 10 to 18 across and 10 to 90
    // down.
    canvas.RoundRect(AccentLineInset, AccentLineInset, AccentLineInset + FLineWidth, Height() - AccentLineInset,
                     AccentLineCorner, AccentLineCorner);
}

void FXPanel::Paint()
{
    FXPanelBase::Paint();
    // The bar is drawn after the base class has painted, or the panel's background would cover it.
    DrawAccentLine();
}

void FXPanel::Resize()
{
    FXPanelBase::Resize();
    // The bar runs to a fixed distance from the bottom edge: a new height moves its end.
    if (FAccentLine)
        Invalidate();
}

} // namespace Vantrel
