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
constexpr int EdgeTile = 1;

/// A closed path of four corner arcs joined by straight edges, the arcs running clockwise on screen;
/// a corner of size 0 is a sharp corner.
QPainterPath RoundedRectPath(const TRoundedRect& shape)
{
    const TRect& r = shape.Rect;
    QPainterPath path;
    const auto corner = [&path](double left, double top, int size, double startAngle) {
        if (size <= 0) {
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
    const int a = pen ? static_cast<int>(std::trunc(pen->widthF())) : 0;
    const QSize size(box.Width() + 2 * a, box.Height() + 2 * a);
    if (size.isEmpty()) {
        target.restore();
        return;
    }
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.translate(a - box.Left, a - box.Top);
        paint(painter);
    }
    target.drawImage(QPoint(box.Left - a, box.Top - a), layer);
    target.restore();
}

/// The bitmap's pixels as drawn: a 32-bit bitmap with its alpha, any other one opaque.
QImage SourceImage(const TBitmap& bitmap)
{
    if (bitmap.PixelFormat() == Platform::TPixelFormat::pf32bit)
        return bitmap.Image();
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

/// The image with its edge pixels repeated once around it, for filtering up to the border.
QImage WithTiledEdges(const QImage& image)
{
    QImage padded(image.width() + 2 * EdgeTile, image.height() + 2 * EdgeTile, image.format());
    QPainter painter(&padded);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int w = image.width();
    const int h = image.height();
    painter.drawImage(EdgeTile, EdgeTile, image);
    painter.drawImage(QRect(EdgeTile, 0, w, EdgeTile), image, QRect(0, 0, w, 1));
    painter.drawImage(QRect(EdgeTile, h + EdgeTile, w, EdgeTile), image, QRect(0, h - 1, w, 1));
    painter.end();
    QPainter columns(&padded);
    columns.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage rows = padded.copy();
    columns.drawImage(QRect(0, 0, EdgeTile, h + 2 * EdgeTile), rows, QRect(EdgeTile, 0, 1, h + 2 * EdgeTile));
    columns.drawImage(QRect(w + EdgeTile, 0, EdgeTile, h + 2 * EdgeTile), rows, QRect(w, 0, 1, h + 2 * EdgeTile));
    return padded;
}

bool HasPartialAlpha(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0xFF)
                return true;
    }
    return false;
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
    return Platform::Bounds(std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1), std::abs(Y2 - Y1));
}

QBrush SolidBrush(std::uint32_t argb)
{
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
    fill.setAlpha(alpha);
    canvas.Painter().fillRect(rect.ToQRect(), fill);
}

void DrawBitmapGdi(TCanvas& canvas, const TRect& rect, const TBitmap& bitmap, bool tileEdges, bool highQuality,
                   std::uint8_t opacity)
{
    if (bitmap.Empty() || rect.IsEmpty())
        return;
    QImage source = SourceImage(bitmap);
    const QSize targetSize(rect.Width(), rect.Height());
    // The painter filters bilinearly; high quality first resamples with Qt's averaging scaler,
    // which keeps detail when shrinking by large factors.
    if (highQuality && source.size() != targetSize)
        source = source.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity(opacity / FullOpacity);
    const QRectF target(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (tileEdges && source.size() != targetSize)
        painter.drawImage(target, WithTiledEdges(source), QRectF(EdgeTile, EdgeTile, source.width(), source.height()));
    else
        painter.drawImage(target, source);
    painter.restore();
}

void DrawGraphicAlpha(TCanvas& canvas, const TRect& rect, const TGraphic* graphic, std::uint8_t opacity)
{
    if (graphic && !graphic->Empty() && !rect.IsEmpty())
        graphic->Draw(canvas, rect, opacity);
}

void PngToBitmap(TBitmap& bitmap, const Platform::TPngImage& png, bool premultiply)
{
    bitmap.Assign(png);
    if (!HasPartialAlpha(png.Image()))
        return;
    bitmap.SetPixelFormat(Platform::TPixelFormat::pf32bit);
    bitmap.SetAlphaFormat(premultiply ? Platform::TAlphaFormat::afPremultiplied : Platform::TAlphaFormat::afDefined);
}

void AlphaCopyRect(TCanvas& dest, const TRect& destRect, TCanvas& source, std::uint8_t alpha, const TRect& sourceRect)
{
    dest.AlphaCopyRect(destRect, source, sourceRect, alpha);
}

} // namespace Vantrel
