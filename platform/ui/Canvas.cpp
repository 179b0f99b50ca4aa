/*
 * Draws shapes, text and graphics with the canvas's own pen, brush and font through a QPainter
 * that comes from one of two places. BeginPaint lends one until EndPaint; otherwise Painter()
 * opens one on the image given to SetImage at the first drawing call and keeps it until Release.
 * Both kinds carry one saved state underneath, the baseline that SetClipRegion and ResetClip go
 * back to. Code that touches the image directly must call Release first, so that the drawing is
 * finished. Measuring text needs no painter and works on a canvas that cannot draw.
 */
#include "Canvas.h"

#include "Exception.h"
#include "Graphic.h"
#include "IconFont.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr int FullCircleDegrees = 360;
// Height offered to wrapped text while it is measured, large enough not to limit the result.
constexpr int UnboundedExtent = 1 << 20;

/// The path whose pixel centres a filled shape covers: the shape in [Left, Right) x [Top, Bottom).
QRectF FillBox(const TRect& r)
{
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

/// The path an outline follows: through the outermost pixels of the shape.
QRectF OutlineBox(const TRect& r)
{
    // A one-pixel pen also covers the end coordinate, hence the 1 taken off: for 0..10 the outline
    // runs from 0 to 9 and stays on the last pixel inside the shape.
    return QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
}

/// How a line too long for its box is shortened, if at all.
std::optional<Qt::TextElideMode> ElideMode(TTextFormat format)
{
    // The path ellipsis wins when several are set; word and end ellipsis are treated alike.
    if (format.Contains(TTextFormats::tfPathEllipsis))
        return Qt::ElideMiddle;
    if (format.Contains(TTextFormats::tfEndEllipsis) || format.Contains(TTextFormats::tfWordEllipsis))
        return Qt::ElideRight;
    return std::nullopt;
}

/// Direction of (x, y) seen from the centre, in degrees counterclockwise on screen.
double RadialAngle(const QPointF& centre, int x, int y)
{
    // Screen y grows downwards, so the y difference is flipped: from centre (50, 50), the point
    // (50, 0) above it gives 90 and (100, 50) gives 0.
    return std::atan2(centre.y() - y, x - centre.x()) * 180.0 / std::numbers::pi;
}

} // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
}

TCanvas::~TCanvas()
{
    Release();
}

void TCanvas::BeginPaint(QPainter& painter)
{
    Release();
    FPainter = &painter;
    // Pushes the baseline state; EndPaint pops it, so the lender gets its painter back with the
    // settings it had.
    FPainter->save();
}

void TCanvas::EndPaint()
{
    if (!FOwnPainter && FPainter)
        FPainter->restore();
    FPainter = nullptr;
}

void TCanvas::SetImage(QImage* image)
{
    Release();
    FImage = image;
}

void TCanvas::Release()
{
    // Only the canvas's own painter is ended; one lent through BeginPaint stays in use. The
    // baseline is popped first because QPainter warns when it ends with saved states left.
    if (FOwnPainter) {
        FOwnPainter->restore();
        FOwnPainter->end();
        FOwnPainter.reset();
        FPainter = nullptr;
    }
}

QPainter& TCanvas::Painter()
{
    if (!FPainter) {
        if (!FImage || FImage->isNull())
            throw Exception(QStringLiteral("Canvas does not allow drawing"));
        FOwnPainter = std::make_unique<QPainter>(FImage);
        FPainter = FOwnPainter.get();
        FPainter->save();
    }
    // Set on every call, so that shapes get hard edges and text smooth ones whatever was drawn
    // with this painter before.
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, true);
    return *FPainter;
}

QPainter& TCanvas::PrepareShape()
{
    QPainter& painter = Painter();
    painter.setPen(FPen->ToQPen());
    painter.setBrush(FBrush->ToQBrush());
    return painter;
}

QFont TCanvas::CurrentFont() const
{
    return FFont->ToQFont();
}

QPainter& TCanvas::PrepareText()
{
    QPainter& painter = Painter();
    painter.setFont(CurrentFont());
    painter.setPen(ToQColor(FFont->Color()));
    painter.setBrush(Qt::NoBrush);
    return painter;
}

void TCanvas::FillTextBackground(QPainter& painter, const QRect& rect)
{
    if (FBrush->Visible())
        painter.fillRect(rect, FBrush->ToQBrush());
}

void TCanvas::FillRect(const TRect& rect)
{
    if (rect.IsEmpty() || !FBrush->Visible())
        return;
    Painter().fillRect(rect.ToQRect(), FBrush->ToQBrush());
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    // A one-pixel frame in the brush colour, as the platform draws it.
    QPainter& painter = Painter();
    // A solid brush built from the colour alone: the frame appears even when the canvas brush is
    // not visible, and the pen plays no part.
    const QBrush brush(ToQColor(FBrush->Color()));
    painter.fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), brush);
    painter.fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), brush);
    painter.fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), brush);
    painter.fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), brush);
}

void TCanvas::Rectangle(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    QPainter& painter = PrepareShape();
    if (FBrush->Visible())
        painter.fillRect(rect.ToQRect(), FBrush->ToQBrush());
    if (FPen->Visible()) {
        // PrepareShape has set the brush, and drawRect would fill with it a second time.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(OutlineBox(rect));
    }
}

void TCanvas::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight)
{
    if (rect.IsEmpty())
        return;
    QPainter& painter = PrepareShape();
    // The corner arguments are the full width and height of the corner ellipse, Qt's radii are
    // half of that: 10 becomes 5.
    const double rx = cornerWidth / 2.0;
    const double ry = cornerHeight / 2.0;
    if (FBrush->Visible()) {
        QPainterPath fill;
        fill.addRoundedRect(FillBox(rect), rx, ry);
        painter.fillPath(fill, FBrush->ToQBrush());
    }
    if (FPen->Visible()) {
        QPainterPath outline;
        outline.addRoundedRect(OutlineBox(rect), rx, ry);
        painter.strokePath(outline, FPen->ToQPen());
    }
}

void TCanvas::Ellipse(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    QPainter& painter = PrepareShape();
    if (FBrush->Visible()) {
        QPainterPath fill;
        fill.addEllipse(FillBox(rect));
        painter.fillPath(fill, FBrush->ToQBrush());
    }
    if (FPen->Visible()) {
        QPainterPath outline;
        outline.addEllipse(OutlineBox(rect));
        painter.strokePath(outline, FPen->ToQPen());
    }
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const TRect rect = Rect(x1, y1, x2, y2);
    if (rect.IsEmpty())
        return;
    QPainter& painter = PrepareShape();
    const QRectF fillBox = FillBox(rect);
    const double start = RadialAngle(fillBox.center(), x3, y3);
    double sweep = RadialAngle(fillBox.center(), x4, y4) - start;
    // The sector runs counterclockwise from the first radial to the second, so the sweep must be
    // positive. Start 90 and end 0 give -90, which becomes 270; equal directions give 0, which
    // becomes the full 360.
    while (sweep <= 0)
        sweep += FullCircleDegrees;
    // Fill and outline share the same angles and differ only in their box. Closing the path adds
    // the second radius back to the centre.
    const auto sector = [&](const QRectF& box) {
        QPainterPath path;
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
        return path;
    };
    if (FBrush->Visible())
        painter.fillPath(sector(fillBox), FBrush->ToQBrush());
    if (FPen->Visible())
        painter.strokePath(sector(OutlineBox(rect)), FPen->ToQPen());
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint target(x, y);
    if (FPen->Visible() && target != FPenPos)
        PrepareShape().drawLine(FPenPos, target);
    // The position moves even when the pen is invisible and nothing was drawn, so the next LineTo
    // starts from here.
    FPenPos = target;
}

void TCanvas::Polygon(const QPolygon& points)
{
    if (points.size() < 2)
        return;
    PrepareShape().drawPolygon(points);
}

void TCanvas::Polyline(const QPolygon& points)
{
    if (points.size() < 2)
        return;
    PrepareShape().drawPolyline(points);
    // Unlike Polygon, an open line leaves the drawing position at its last point.
    FPenPos = points.back();
}

QString TCanvas::ShownText(const QString& text) const
{
    // Measuring and drawing methods both pass their text through here, so widths fit the glyphs
    // that are really drawn.
    return IsIconFont(FFont->Name()) ? MapIconText(text) : text;
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    const QString shown = ShownText(text);
    QPainter& painter = PrepareText();
    const QFontMetrics metrics(painter.font());
    FillTextBackground(painter, QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()));
    // y is the top of the line, but drawText at a point expects the baseline, hence the ascent.
    painter.drawText(QPoint(x, y + metrics.ascent()), shown);
    FPenPos = TPoint(x + metrics.horizontalAdvance(shown), y);
}

void TCanvas::TextRect(TRect& rect, const QString& text, TTextFormat format)
{
    const QFont font = CurrentFont();
    const QFontMetrics metrics(font);
    const bool singleLine = format.Contains(TTextFormats::tfSingleLine);
    int flags = 0;
    if (format.Contains(TTextFormats::tfCenter))
        flags |= Qt::AlignHCenter;
    else if (format.Contains(TTextFormats::tfRight))
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format.Contains(TTextFormats::tfVerticalCenter))
        flags |= Qt::AlignVCenter;
    else if (format.Contains(TTextFormats::tfBottom))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (singleLine)
        flags |= Qt::TextSingleLine;
    else if (format.Contains(TTextFormats::tfWordBreak))
        flags |= Qt::TextWordWrap;

    // As in the class library, CR LF and a lone CR end a line just as LF does.
    QString shown = ShownText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (format.Contains(TTextFormats::tfShowPrefix))
        flags |= Qt::TextShowMnemonic;
    const std::optional<Qt::TextElideMode> elide = ElideMode(format);
    // Text that wraps is not shortened, unless tfSingleLine rules the wrapping out. The mnemonic
    // flag is passed on so that prefix characters are not counted in the width.
    if (elide && (singleLine || !format.Contains(TTextFormats::tfWordBreak)))
        shown = metrics.elidedText(shown, *elide, std::max(0, rect.Width()), flags & Qt::TextShowMnemonic);

    // Only measures: Right and Bottom are changed, Left and Top stay, and nothing is painted.
    // Shortening has happened already, so an ellipsis format yields the size of the shortened
    // text.
    if (format.Contains(TTextFormats::tfCalcRect)) {
        if (flags & Qt::TextWordWrap) {
            const QRect room(rect.Left, rect.Top, std::max(1, rect.Width()), UnboundedExtent);
            const QRect needed = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
            rect.Right = rect.Left + needed.width();
            rect.Bottom = rect.Top + needed.height();
            return;
        }
        // Without wrapping the extent is that of the widest line, as TextWidth measures it.
        const QStringList lines = singleLine ? QStringList{QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' '))}
                                             : shown.split(QLatin1Char('\n'));
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        rect.Right = rect.Left + width;
        // Line spacing counts only between lines. With a height of 16 and a spacing of 18, three
        // lines need 16 + 2 * 18 = 52; empty text still takes one line.
        rect.Bottom = rect.Top + metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
        return;
    }
    if (format.Contains(TTextFormats::tfNoClip))
        flags |= Qt::TextDontClip;

    QPainter& painter = PrepareText();
    painter.save();
    // Intersecting keeps the text within a clip already set on the canvas; the save and restore
    // around it take this one away again.
    if (!format.Contains(TTextFormats::tfNoClip))
        painter.setClipRect(rect.ToQRect(), Qt::IntersectClip);
    FillTextBackground(painter, metrics.boundingRect(rect.ToQRect(), flags, shown));
    painter.drawText(rect.ToQRect(), flags, shown);
    painter.restore();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    QPainter& painter = PrepareText();
    painter.save();
    painter.setClipRect(rect.ToQRect(), Qt::IntersectClip);
    // Here the background fills the whole rectangle, not just the area behind the text as in the
    // other overload.
    FillTextBackground(painter, rect.ToQRect());
    const QFontMetrics metrics(painter.font());
    painter.drawText(QPoint(x, y + metrics.ascent()), ShownText(text));
    painter.restore();
}

int TCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(CurrentFont()).horizontalAdvance(ShownText(text));
}

int TCanvas::TextHeight(const QString& text) const
{
    // The height is that of one line in the current font, whatever the text holds, line breaks
    // included.
    return TextExtent(text).height();
}

QSize TCanvas::TextExtent(const QString& text) const
{
    const QFontMetrics metrics(CurrentFont());
    return QSize(metrics.horizontalAdvance(ShownText(text)), metrics.height());
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic)
{
    Draw(x, y, graphic, 255);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic, std::uint8_t opacity)
{
    if (!graphic.Empty())
        graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()), opacity);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic)
{
    if (!graphic.Empty() && !rect.IsEmpty())
        graphic.Draw(*this, rect, 255);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    if (dest.IsEmpty() || sourceRect.IsEmpty())
        return;
    if (!source.FImage)
        throw Exception(QStringLiteral("Canvas does not allow drawing"));
    // Finishes pending drawing on the source before its pixels are read. This must come before
    // Painter(): when source is this same canvas, a painter fetched earlier would be destroyed
    // here.
    source.Release();
    QPainter& painter = Painter();
    painter.save();
    // Replaces the target pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dest.ToQRect(), *source.FImage, sourceRect.ToQRect());
    painter.restore();
}

void TCanvas::AlphaCopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect, std::uint8_t alpha)
{
    if (dest.IsEmpty() || sourceRect.IsEmpty() || alpha == 0)
        return;
    if (!source.FImage)
        throw Exception(QStringLiteral("Canvas does not allow drawing"));
    source.Release();
    // RGB32 drops the source's own alpha, so alpha alone sets the mix: 128 puts the copy at about
    // half strength over the target.
    const QImage opaque = source.FImage->copy(sourceRect.ToQRect()).convertToFormat(QImage::Format_RGB32);
    QPainter& painter = Painter();
    painter.save();
    painter.setOpacity(alpha / 255.0);
    painter.drawImage(dest.ToQRect(), opaque);
    painter.restore();
}

TColor TCanvas::Pixel(int x, int y) const
{
    // The image is addressed in device pixels while callers use the painter's coordinates. With
    // the origin moved by (10, 20), the point (1, 2) is read at (11, 22).
    const QPoint device = FPainter ? FPainter->worldTransform().map(QPoint(x, y)) : QPoint(x, y);
    const QImage* image = FImage;
    // A lent painter can be read only if it paints on a QImage; for other devices the result is
    // clNone.
    if (!image && FPainter)
        image = dynamic_cast<const QImage*>(FPainter->device());
    if (!image || !image->valid(device))
        return clNone;
    return FromQColor(image->pixelColor(device));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    // Going through the painter makes the pixel obey the clip and the transform.
    QPainter& painter = Painter();
    painter.fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

TRect TCanvas::ClipRect() const
{
    // Given in the painter's coordinates and rounded outwards, so partly covered pixels count as
    // inside.
    if (FPainter && FPainter->hasClipping())
        return TRect::FromQRect(FPainter->clipBoundingRect().toAlignedRect());
    if (FPainter && FPainter->device())
        return Bounds(0, 0, FPainter->device()->width(), FPainter->device()->height());
    if (FImage)
        return Bounds(0, 0, FImage->width(), FImage->height());
    return {};
}

void TCanvas::SetClipRegion(const QRegion& region)
{
    QPainter& painter = Painter();
    // Going back to the baseline drops the region set before, so calls replace each other: A and
    // then B leaves B, not their overlap. Saving again puts the baseline back for the next call. A
    // clip that belongs to the baseline itself, set by the painter's lender, still limits the new
    // region.
    painter.restore();
    painter.save();
    painter.setClipRegion(region, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TCanvas::ResetClip()
{
    if (!FPainter)
        return;
    // Besides the clip this drops every other painter setting made since the baseline; the drawing
    // methods set the pen, brush and font they need themselves.
    FPainter->restore();
    FPainter->save();
}

} // namespace Platform
