/*
 * Paints anti-aliased shapes for controls by building a path and then filling and stroking it. The
 * shape functions hand a paint callback to PaintShape, which runs it on the canvas directly or on
 * a transparent layer that is blended in afterwards. The callbacks use canvas coordinates in both
 * cases, because the layer's painter is shifted to match. Plain alpha fills and bitmap copies skip
 * this path and go straight to the canvas.
 */
#include "Vantrel.GDI.h"

#include "DateTime.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Vantrel {

namespace {

using Platform::TColor;

constexpr double FullOpacity = 255.0;
constexpr double PercentScale = 100.0;
constexpr double QuarterTurn = 90.0;

/// A closed path of four corner arcs joined by straight edges, the arcs running clockwise on screen;
/// a corner of size 0 is a sharp corner.
QPainterPath RoundedRectPath(const TRoundedRect& shape)
{
    const TRect& r = shape.Rect;
    QPainterPath path;
    // Size is the side of the box around the whole ellipse, so 10 gives a radius of 5. Angles
    // follow Qt, counter-clockwise from three o'clock, hence the negative sweep: the top-left arc
    // goes from 180 to 90 degrees, from the left edge to the top edge.
    const auto corner = [&path](double left, double top, int size, double startAngle) {
        if (size <= 0) {
            // The first corner has to move to its start; a line or arc on an empty path would
            // begin at the origin and add a stray edge.
            if (path.elementCount() == 0)
                path.moveTo(left, top);
            else
                path.lineTo(left, top);
            return;
        }
        const QRectF box(left, top, size, size);
        if (path.elementCount() == 0)
            path.arcMoveTo(box, startAngle);
        path.arcTo(box, startAngle, -QuarterTurn);
    };
    corner(r.Left, r.Top, shape.CornerTL, 2 * QuarterTurn);
    corner(r.Right - shape.CornerTR, r.Top, shape.CornerTR, QuarterTurn);
    corner(r.Right - shape.CornerBR, r.Bottom - shape.CornerBR, shape.CornerBR, 0);
    corner(r.Left, r.Bottom - shape.CornerBL, shape.CornerBL, -QuarterTurn);
    path.closeSubpath();
    return path;
}

/// Fills path with the brush, then strokes it with the pen, anti-aliased.
void PaintPath(QPainter& painter, const QPainterPath& path, const std::optional<QBrush>& brush,
               const std::optional<QPen>& pen)
{
    // The fill goes first, so the pen's inner half covers the edge of the filled area.
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (brush)
        painter.fillPath(path, *brush);
    if (pen)
        painter.strokePath(path, *pen);
}

/// Paints a shape whose box is box: straight onto the canvas, or on a transparent bitmap of the box
/// grown by the pen's width on every side that is then blended onto the canvas.
void PaintShape(TCanvas& canvas, const TRect& box, const std::optional<QPen>& pen, bool throughBitmap,
                const std::function<void(QPainter&)>& paint)
{
    QPainter& target = canvas.Painter();
    target.save();
    if (!throughBitmap) {
        paint(target);
        target.restore();
        return;
    }
    // The margin is the pen width cut to whole pixels, none without a pen. A box of 100 by 40 with
    // a pen of 2 needs a layer of 104 by 44, drawn 2 pixels further left and up. The margin also
    // gives a level line, whose box has no height, room to be drawn.
    const int a = pen ? static_cast<int>(std::trunc(pen->widthF())) : 0;
    const QSize size(box.Width() + 2 * a, box.Height() + 2 * a);
    if (size.isEmpty()) {
        target.restore();
        return;
    }
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before blending.
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the layer is drawn onto the canvas.
        QPainter painter(&layer);
        painter.translate(a - box.Left, a - box.Top);
        paint(painter);
    }
    target.drawImage(QPoint(box.Left - a, box.Top - a), layer);
    target.restore();
}

} // namespace

TRoundedRect::TRoundedRect(const TRect& rect, int corner)
    : Rect(rect), CornerTL(corner), CornerTR(corner), CornerBL(corner), CornerBR(corner)
{
}

TRoundedRect::TRoundedRect(const TRect& rect, int cornerX, int cornerY)
    : TRoundedRect(rect, (cornerX + cornerY) / 2)
{
}

TRect TLineRecord::Bounds() const
{
    // Works for either direction: a line from (10, 30) to (40, 20) gives left 10, top 20, width 30
    // and height 10.
    return Platform::Bounds(std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1), std::abs(Y2 - Y1));
}

QBrush SolidBrush(std::uint32_t argb)
{
    // Uses fromRgba because building a QColor directly from the number would ignore its alpha
    // byte.
    return QBrush(QColor::fromRgba(argb));
}

QPen SolidPen(std::uint32_t argb, float width)
{
    QPen pen(QBrush(QColor::fromRgba(argb)), width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

std::uint8_t OpacityToAlpha(FXPercent opacity)
{
    // Clamped before the conversion, so the result cannot overflow the byte: 40 becomes 0.4 and
    // then 102, while anything above 100 gives 255.
    const double fraction = std::clamp(static_cast<double>(opacity) / PercentScale, 0.0, 1.0);
    return static_cast<std::uint8_t>(Platform::Round(fraction * FullOpacity));
}

void DrawRoundedRect(TCanvas& canvas, const TRoundedRect& shape, const std::optional<QBrush>& brush,
                     const std::optional<QPen>& pen, bool throughBitmap)
{
    PaintShape(canvas, shape.Rect, pen, throughBitmap,
               [&](QPainter& painter) { PaintPath(painter, RoundedRectPath(shape), brush, pen); });
}

void DrawEllipse(TCanvas& canvas, const TRect& rect, const std::optional<QBrush>& brush,
                 const std::optional<QPen>& pen, bool throughBitmap)
{
    PaintShape(canvas, rect, pen, throughBitmap, [&](QPainter& painter) {
        QPainterPath path;
        path.addEllipse(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()));
        PaintPath(painter, path, brush, pen);
    });
}

void DrawLine(TCanvas& canvas, const TLineRecord& line, const QPen& pen, bool throughBitmap)
{
    PaintShape(canvas, line.Bounds(), pen, throughBitmap, [&](QPainter& painter) {
        QPainterPath path(QPointF(line.X1, line.Y1));
        path.lineTo(line.X2, line.Y2);
        PaintPath(painter, path, std::nullopt, pen);
    });
}

void FillRectAlpha(TCanvas& canvas, const TRect& rect, TColor color, std::uint8_t alpha)
{
    if (rect.IsEmpty() || alpha == 0)
        return;
    QColor fill = Platform::ToQColor(color);
    // Replaces the alpha of the converted colour, so the parameter alone decides how strongly the
    // fill covers.
    fill.setAlpha(alpha);
    canvas.Painter().fillRect(rect.ToQRect(), fill);
}

void AlphaCopyRect(TCanvas& dest, const TRect& destRect, TCanvas& source, std::uint8_t alpha, const TRect& sourceRect)
{
    dest.AlphaCopyRect(destRect, source, sourceRect, alpha);
}

} // namespace Vantrel
