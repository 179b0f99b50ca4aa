/*
 * Draws a container's frame and caption, and reserves room for that frame when child controls are
 * aligned. The frame runs from outside to inside as outer bevel, border and inner bevel, and both
 * the painting and the client rectangle follow that build-up, so a change to one must be made in
 * the other. Setters that alter the frame's thickness realign the children before repainting,
 * while the caption's setters only repaint. A separate accessible class describes the panel by the
 * caption it shows.
 */
#include "Panel.h"

#include "Accessible.h"

namespace Platform {

namespace {

constexpr int DefaultPanelWidth = 185;
constexpr int DefaultPanelHeight = 41;

} // namespace

TPanel::TPanel(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    // The panel adds its flags to those of the base class, so the inherited ones are kept.
    SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csOpaque});
    SetBounds(0, 0, DefaultPanelWidth, DefaultPanelHeight);
    SetColor(clBtnFace);
}

const TPropertyList& TPanel::PublishedProperties() const
{
    static const TPropertyList list(TCustomControl::PublishedProperties(), {
        PublishProperty<TPanel, QString>(QStringLiteral("Caption"), TPropertyKind::String, &TPanel::Caption, &TPanel::SetCaption),
        PublishEnumProperty<TPanel, TBevelCut>(QStringLiteral("BevelOuter"), &TPanel::BevelOuter, &TPanel::SetBevelOuter),
        PublishEnumProperty<TPanel, TBevelCut>(QStringLiteral("BevelInner"), &TPanel::BevelInner, &TPanel::SetBevelInner),
        PublishProperty<TPanel, int>(QStringLiteral("BevelWidth"), TPropertyKind::Integer, &TPanel::BevelWidth, &TPanel::SetBevelWidth),
        PublishProperty<TPanel, int>(QStringLiteral("BorderWidth"), TPropertyKind::Integer, &TPanel::BorderWidth, &TPanel::SetBorderWidth),
        PublishEnumProperty<TPanel, TAlignment>(QStringLiteral("Alignment"), &TPanel::Alignment, &TPanel::SetAlignment),
        PublishProperty<TPanel, bool>(QStringLiteral("ShowCaption"), TPropertyKind::Boolean, &TPanel::ShowCaption, &TPanel::SetShowCaption),
    });
    return list;
}

void TPanel::SetBevelOuter(TBevelCut value)
{
    if (value == FBevelOuter)
        return;
    FBevelOuter = value;
    // The children's area depends on whether a bevel is there, so they are laid out again.
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut value)
{
    if (value == FBevelInner)
        return;
    FBevelInner = value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelWidth(int value)
{
    if (value == FBevelWidth)
        return;
    FBevelWidth = value;
    Realign();
    Invalidate();
}

void TPanel::SetBorderWidth(int value)
{
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    Realign();
    Invalidate();
}

void TPanel::SetAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    // The caption takes no room from the children, so no realignment is needed.
    Invalidate();
}

void TPanel::SetShowCaption(bool value)
{
    if (value == FShowCaption)
        return;
    FShowCaption = value;
    Invalidate();
}

// Shrinks the area for children by the border and by one bevel width for each bevel present. With
// BorderWidth 4, BevelWidth 2 and both bevels, the inset is 8 on each side, so a 185 by 41 area
// becomes 169 by 25.
void TPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    int inset = FBorderWidth;
    // Every cut but bvNone takes room, bvSpace included, although that one is drawn in the panel's
    // own colour.
    if (FBevelOuter != TBevelCut::bvNone)
        inset += FBevelWidth;
    if (FBevelInner != TBevelCut::bvNone)
        inset += FBevelWidth;
    Rect = Rect.Inflate(-inset, -inset);
}

// Draws the bevel as one-pixel rings, each inside the last, and leaves rect at what remains. A
// raised bevel is light at the top left and dark at the bottom right, a lowered one the reverse,
// and bvSpace has the panel's colour on both sides. For bvNone rect stays as it was, which matches
// the inset kept for the children.
void TPanel::DrawBevel(TRect& rect, TBevelCut cut)
{
    if (cut == TBevelCut::bvNone)
        return;
    TCanvas& canvas = Canvas();
    const TColor topLeft = cut == TBevelCut::bvLowered ? clBtnShadow : cut == TBevelCut::bvRaised ? clBtnHighlight : Color();
    const TColor bottomRight = cut == TBevelCut::bvLowered ? clBtnHighlight : cut == TBevelCut::bvRaised ? clBtnShadow : Color();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // Stops early when the rectangle is used up, so a bevel wider than the panel draws no inverted
    // edges.
    for (int i = 0; i < FBevelWidth && !rect.IsEmpty(); ++i) {
        canvas.Brush().SetColor(topLeft);
        canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
        canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
        canvas.Brush().SetColor(bottomRight);
        // Right and Bottom lie one past the last pixel, hence the - 1. These edges are drawn
        // second and so own the corners they share with the top and left edges.
        canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
        canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
        rect = rect.Inflate(-1, -1);
    }
}

void TPanel::Paint()
{
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    // The same rect is passed on from step to step, so the order here decides where each part
    // lies, and the caption ends up inside the whole frame.
    DrawBevel(rect, FBevelOuter);
    rect = rect.Inflate(-FBorderWidth, -FBorderWidth);
    DrawBevel(rect, FBevelInner);
    if (!FShowCaption || Caption().isEmpty())
        return;
    TTextFormat format{TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter};
    if (FAlignment == TAlignment::taCenter)
        format.Include(TTextFormats::tfCenter);
    else if (FAlignment == TAlignment::taRightJustify)
        format.Include(TTextFormats::tfRight);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (!Enabled())
        canvas.Font().SetColor(clGrayText);
    canvas.TextRect(rect, Caption(), format);
}

namespace {

// Reports the panel as static text or as a pane, depending on whether it shows any text at the
// moment of the call. The role is not stored, so it follows changes of Caption and ShowCaption.
class TAccessiblePanel : public TAccessibleText {
public:
    explicit TAccessiblePanel(TPanel& Panel) : TAccessibleText(Panel), FPanel(Panel) {}

    QAccessible::Role role() const override { return ShownText().isEmpty() ? QAccessible::Pane : QAccessible::StaticText; }

protected:
    // A caption that is switched off counts as empty, so assistive tools don't read out text that
    // isn't drawn.
    QString ShownText() const override { return FPanel.ShowCaption() ? FPanel.Caption() : QString(); }

private:
    // A reference, not a copy, so the panel must outlive this object while it is queried.
    const TPanel& FPanel;
};

} // namespace

QAccessibleInterface* TPanel::CreateAccessible()
{
    return new TAccessiblePanel(*this);
}

} // namespace Platform
