/*
 * Draws a text in a box that can also size itself to fit that text. Setters store a value and then
 * repaint, lay out again or refit, depending on what the value affects. UpdateAutoSize measures
 * the text and sets new bounds; a resize leads through SizeChanged back to the same fit, which
 * stops once the size matches. Measuring and painting share the font, the inner margin and, for
 * wrapped text, TextFlags(), so these have to stay in step. FXCustomTextBox holds the behaviour,
 * and FXTextBox publishes the text properties on top of it.
 */
#include "Vantrel.TextBox.h"

#include "Accessible.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TAlign;
using Platform::TColor;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

constexpr int InitialWidth = 180;
constexpr int InitialHeight = 30;

} // namespace

FXCustomTextBox::FXCustomTextBox(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_unique<FXCompleteColorSet>())
{
    SetTabStop(false);
    SetAutoFocusLine(true);
    SetBufferedComponent(true);
    // AutoSizeIfOn does nothing while there is no parent, so this size stands until the box is
    // placed.
    SetBounds(Left(), Top(), InitialWidth, InitialHeight);
}

const TPropertyList& FXCustomTextBox::PublishedProperties() const
{
    // Just the properties common to all text boxes; a descendant publishes the others it wants, as
    // FXTextBox does.
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXCustomTextBox, FXColorSets>(QStringLiteral("CustomColors"), &FXCustomTextBox::CustomColors),
        PublishProperty<FXCustomTextBox, bool>(QStringLiteral("HitTest"), TPropertyKind::Boolean, &FXCustomTextBox::HitTestEnabled, &FXCustomTextBox::SetHitTest),
    });
    return list;
}

TColor FXCustomTextBox::Background() const
{
    return FDrawColors->BackGround();
}

void FXCustomTextBox::SetText(const QString& Value)
{
    if (FText == Value)
        return;
    FText = Value;
    if (FAutoSize && IsReady())
        UpdateAutoSize();
    // Needed after the fit too: a new text of the same extent leaves the bounds alone, yet it
    // still has to be drawn.
    RelayoutIfReady();
    // The accessible object reports this text, so a new text counts as a new name.
    Platform::NotifyAccessible(*this, QAccessible::NameChanged);
}

void FXCustomTextBox::SetUseAccentAsForeground(bool Value)
{
    if (FUseAccentAsForeground == Value)
        return;
    FUseAccentAsForeground = Value;
    // Just the colour changes, and PaintBuffer picks it on each paint, so a repaint is enough.
    RedrawIfReady();
}

void FXCustomTextBox::SetLayoutHorizontal(FXLayout Value)
{
    if (FHorzLayout == Value)
        return;
    // Alignment moves the text inside the box, so this lays out again without a new fit.
    FHorzLayout = Value;
    RelayoutIfReady();
}

void FXCustomTextBox::SetLayoutVertical(FXLayout Value)
{
    if (FVertLayout == Value)
        return;
    FVertLayout = Value;
    RelayoutIfReady();
}

void FXCustomTextBox::SetInnerMargin(int Value)
{
    if (FInnerMargin == Value)
        return;
    FInnerMargin = Value;
    // The margin is part of the fitted size, so a fitting box grows or shrinks with it.
    FitOrRelayout();
}

void FXCustomTextBox::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    FitOrRelayout();
}

void FXCustomTextBox::SetWordWrap(bool Value)
{
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    // Wrapping changes what is fitted: a wrapped box keeps its width and adapts its height, an
    // unwrapped one adapts both.
    FitOrRelayout();
}

void FXCustomTextBox::SetShowAccelChar(bool Value)
{
    if (FShowAccelChar == Value)
        return;
    FShowAccelChar = Value;
    RelayoutIfReady();
}

void FXCustomTextBox::SetElipsis(bool Value)
{
    if (FElipsis == Value)
        return;
    FElipsis = Value;
    RelayoutIfReady();
}

// For setters whose value affects the fitted size. Before the control is ready nothing is
// measured; HandleCreated makes up for the fit later.
void FXCustomTextBox::FitOrRelayout()
{
    if (FAutoSize && IsReady())
        UpdateAutoSize();
    else
        RelayoutIfReady();
}

// For the change hooks, which can run at any stage of the control's life. Fitting while properties
// are still being read would work from half-loaded values and replace the bounds being loaded.
void FXCustomTextBox::AutoSizeIfOn()
{
    if (FAutoSize && !IsReading() && Parent())
        UpdateAutoSize();
}

FXTextFlags FXCustomTextBox::TextFlags() const
{
    static constexpr FXTextFlag Horizontal[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    static constexpr FXTextFlag Vertical[] = {FXTextFlag::Top, FXTextFlag::VerticalCenter, FXTextFlag::Bottom};
    // The layout value serves as the index into both tables, so FXLayout has to run 0, 1, 2 in the
    // order left/top, centre, right/bottom. Reordering or extending it means changing the tables
    // as well.
    FXTextFlags flags{Horizontal[static_cast<int>(FHorzLayout)], Vertical[static_cast<int>(FVertLayout)]};
    if (FWordWrap) {
        flags.Include(FXTextFlag::WordWrap);
        flags.Include(FXTextFlag::NoClip);
    }
    if (FElipsis)
        flags.Include(FXTextFlag::TrimCutoff);
    if (FShowAccelChar)
        flags.Include(FXTextFlag::ShowAccelChar);
    return flags;
}

void FXCustomTextBox::UpdateAutoSize()
{
    // Measures on the canvas that PaintBuffer draws on. The font is assigned first because the
    // canvas may still hold another one.
    TCanvas& canvas = Buffer();
    canvas.Font().Assign(TextFont());
    const TRect content = ContentRect();
    // What inner margins, padding and the text margin take stays around the text.
    const int dw = Width() - content.Width() + 2 * FInnerMargin;
    const int dh = Height() - content.Height() + 2 * FInnerMargin;
    int width = Width();
    int height = Height();
    // A wrapped text takes the width as given and asks how high its lines become, so the width
    // stays as it is here.
    if (FWordWrap) {
        height = MeasureTextFlags(canvas, TextRect, FText, FInnerMargin, TextFlags()).Height() + dh;
    } else {
        // With a box 180 wide, content 172 wide and an inner margin of 4, dw is 8 + 8 = 16; a text
        // 100 wide then gives a width of 116.
        const QSize extent = canvas.TextExtent(FText);
        width = extent.width() + dw;
        height = extent.height() + dh;
    }
    // A docked box gets one or both sides from its parent, so the fit gives those up: top and
    // bottom keep the width, left and right the height, client both. A wrapped box docked left or
    // right therefore doesn't change at all, since wrapping fits just the height.
    switch (Align()) {
    case TAlign::alTop:
    case TAlign::alBottom:
        width = Width();
        break;
    case TAlign::alLeft:
    case TAlign::alRight:
        height = Height();
        break;
    case TAlign::alClient:
        return;
    default:
        break;
    }
    // Ends the cycle: SetBounds can come back here through SizeChanged, and a box that already
    // fits must not be resized again.
    if (width == Width() && height == Height())
        return;
    SetBounds(Left(), Top(), width, height);
}

void FXCustomTextBox::UpdateColors()
{
    FDrawColors->Assign(*ThemeManager->SystemColor);
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
}

void FXCustomTextBox::UpdateRects()
{
    TextRect = ClientRect();
    // Every layout puts the text back in place, so an offset set for drawing lasts until the next
    // one.
    FDrawOffset = TPoint(0, 0);
}

// A resize from outside is fitted again: a wrapped box made narrower gets higher, and an unwrapped
// one goes back to the size of its text.
void FXCustomTextBox::SizeChanged()
{
    FXWindowsControl::SizeChanged();
    AutoSizeIfOn();
}

void FXCustomTextBox::HandleCreated()
{
    FXWindowsControl::HandleCreated();
    // Placed on a window: from now on the text's size is known.
    AutoSizeIfOn();
}

// Other margins change the gap between the control and its content, which UpdateAutoSize adds
// around the text.
void FXCustomTextBox::InnerMarginsChanged()
{
    FXWindowsControl::InnerMarginsChanged();
    AutoSizeIfOn();
}

void FXCustomTextBox::FontChanged()
{
    if (IsReading())
        return;
    AutoSizeIfOn();
    // The fit may find the size unchanged and do nothing, but the text still has to be drawn in
    // the new font.
    RelayoutIfReady();
}

void FXCustomTextBox::PaintBuffer()
{
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    TCanvas& canvas = Buffer();
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    canvas.Font().Assign(TextFont());
    // Set after Assign, which would otherwise replace the colour with the font's own.
    canvas.Font().SetColor(FUseAccentAsForeground ? FDrawColors->Accent() : FDrawColors->ForeGround());
    // Takes the same margin and flags as the measurement for wrapped text; if they differed, lines
    // could break elsewhere than the fitted height allows for.
    DrawTextFlags(canvas, TextRect.Offset(FDrawOffset.x(), FDrawOffset.y()), FText, FInnerMargin, TextFlags());
    FXWindowsControl::PaintBuffer();
}

const TPropertyList& FXTextBox::PublishedProperties() const
{
    using C = FXTextBox;
    // Adds the text and layout properties to the inherited list; built once and shared by all
    // instances.
    static const TPropertyList list(FXCustomTextBox::PublishedProperties(), {
        PublishProperty<C, QString>(QStringLiteral("Text"), TPropertyKind::String, &C::Text, &C::SetText),
        PublishProperty<C, bool>(QStringLiteral("UseAccentAsForeground"), TPropertyKind::Boolean, &C::UseAccentAsForeground, &C::SetUseAccentAsForeground),
        PublishEnumProperty<C, FXLayout>(QStringLiteral("LayoutHorizontal"), &C::LayoutHorizontal, &C::SetLayoutHorizontal),
        PublishEnumProperty<C, FXLayout>(QStringLiteral("LayoutVertical"), &C::LayoutVertical, &C::SetLayoutVertical),
        PublishProperty<C, bool>(QStringLiteral("AutoSize"), TPropertyKind::Boolean, &C::AutoSize, &C::SetAutoSize),
        PublishProperty<C, bool>(QStringLiteral("WordWrap"), TPropertyKind::Boolean, &C::WordWrap, &C::SetWordWrap),
        PublishProperty<C, bool>(QStringLiteral("ShowAccelChar"), TPropertyKind::Boolean, &C::ShowAccelChar, &C::SetShowAccelChar),
        PublishProperty<C, bool>(QStringLiteral("Elipsis"), TPropertyKind::Boolean, &C::Elipsis, &C::SetElipsis),
        PublishProperty<C, int>(QStringLiteral("InnerMargin"), TPropertyKind::Integer, &C::InnerMargin, &C::SetInnerMargin),
    });
    return list;
}

class FXTextBoxAccessible : public Platform::TAccessibleText {
public:
    explicit FXTextBoxAccessible(FXCustomTextBox& TextBox) : TAccessibleText(TextBox), FTextBox(TextBox) {}

protected:
    // Read from the box on each request, so no copy can go stale.
    QString ShownText() const override { return FTextBox.Text(); }

private:
    const FXCustomTextBox& FTextBox;
};

// Works on the custom class, so descendants get the same accessible text without overriding this.
QAccessibleInterface* FXCustomTextBox::CreateAccessible()
{
    return new FXTextBoxAccessible(*this);
}

} // namespace Vantrel
