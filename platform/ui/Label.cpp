/*
 * Draws a caption and, under AutoSize, keeps the control's bounds fitted to it. Changes of text,
 * font, wrapping or AutoSize lead to one measuring step, which uses the same text format as
 * painting, so the measured size and the drawn text agree. Measuring waits while the component is
 * loading and is made up for once loading ends.
 */
#include "Label.h"

#include "Accessible.h"

namespace Platform {

namespace {

constexpr int DefaultLabelWidth = 65;
constexpr int DefaultLabelHeight = 17;

} // namespace

TLabel::TLabel(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetBounds(0, 0, DefaultLabelWidth, DefaultLabelHeight);
}

const TPropertyList& TLabel::PublishedProperties() const
{
    static const TPropertyList list(TGraphicControl::PublishedProperties(), {
        PublishProperty<TLabel, QString>(QStringLiteral("Caption"), TPropertyKind::String, &TLabel::Caption, &TLabel::SetCaption),
        PublishProperty<TLabel, bool>(QStringLiteral("AutoSize"), TPropertyKind::Boolean, &TLabel::AutoSize, &TLabel::SetAutoSize),
        PublishEnumProperty<TLabel, TAlignment>(QStringLiteral("Alignment"), &TLabel::Alignment, &TLabel::SetAlignment),
        PublishEnumProperty<TLabel, TTextLayout>(QStringLiteral("Layout"), &TLabel::Layout, &TLabel::SetLayout),
        PublishProperty<TLabel, bool>(QStringLiteral("WordWrap"), TPropertyKind::Boolean, &TLabel::WordWrap, &TLabel::SetWordWrap),
        PublishProperty<TLabel, bool>(QStringLiteral("Transparent"), TPropertyKind::Boolean, &TLabel::Transparent, &TLabel::SetTransparent),
    });
    return list;
}

void TLabel::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    // Does nothing when AutoSize was just turned off, so the label keeps its last fitted size.
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    // Alignment doesn't alter the size of the text, so a repaint is enough and nothing is
    // measured.
    Invalidate();
}

void TLabel::SetLayout(TTextLayout value)
{
    if (value == FLayout)
        return;
    FLayout = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value)
{
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    AdjustBounds();
    // Needed besides the adjustment, which returns early without AutoSize, although the lines
    // break differently now.
    Invalidate();
}

void TLabel::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    Invalidate();
}

// Left and top have no flag: they are what the format means when no other alignment is included.
// Painting and measuring both start from this format.
TTextFormat TLabel::TextFormat() const
{
    TTextFormat format;
    if (FAlignment == TAlignment::taCenter)
        format.Include(TTextFormats::tfCenter);
    else if (FAlignment == TAlignment::taRightJustify)
        format.Include(TTextFormats::tfRight);
    if (FLayout == TTextLayout::tlCenter)
        format.Include(TTextFormats::tfVerticalCenter);
    else if (FLayout == TTextLayout::tlBottom)
        format.Include(TTextFormats::tfBottom);
    if (FWordWrap)
        format.Include(TTextFormats::tfWordBreak);
    return format;
}

void TLabel::Paint()
{
    TCanvas& canvas = Canvas();
    if (!FTransparent) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    // With a clear brush the text is drawn without a background of its own, over the fill above or
    // over the parent.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (!Enabled())
        canvas.Font().SetColor(clGrayText);
    TRect area = ClientRect();
    canvas.TextRect(area, Caption(), TextFormat());
}

void TLabel::AdjustBounds()
{
    // While loading, the properties arrive one at a time, and fitting to a half-set label could
    // move it; Loaded calls this again when all are set.
    if (!FAutoSize || ComponentState().Contains(TComponentStateFlag::csLoading))
        return;
    // An empty caption still takes the height of a line.
    const QString measured = Caption().isEmpty() ? QStringLiteral(" ") : Caption();
    // Measuring happens outside Paint, so the canvas can't be relied on to hold the label's
    // current font.
    Canvas().Font().Assign(Font());
    // A wrapped label keeps its width and grows in height only as its lines need; an unwrapped one
    // starts from zero and takes the width of its text.
    TRect area = Bounds(0, 0, FWordWrap ? Width() : 0, 0);
    TTextFormat format = TextFormat();
    // With this flag TextRect measures, writing the needed size into area, and draws nothing.
    format.Include(TTextFormats::tfCalcRect);
    Canvas().TextRect(area, measured, format);
    // A right-aligned label keeps its right edge.
    int left = Left();
    // Width is still the old width here, as the bounds are set afterwards. A label at 100 that
    // shrinks from 65 to 40 moves to 125, so its right edge stays at 165.
    if (FAlignment == TAlignment::taRightJustify)
        left += Width() - area.Width();
    SetBounds(left, Top(), area.Width(), area.Height());
}

void TLabel::TextChanged()
{
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::Loaded()
{
    // The base class goes first, so that the loading state it ends no longer holds back the
    // adjustment.
    TGraphicControl::Loaded();
    AdjustBounds();
}

QAccessibleInterface* TLabel::CreateAccessible()
{
    return new TAccessibleText(*this);
}

} // namespace Platform
