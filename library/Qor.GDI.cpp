/*
 * Paints bitmaps and graphics into rectangles and works out where a graphic goes in a box.
 * DrawGraphicInRect takes the rectangles from DrawModeRects, which computes geometry only, and
 * passes each to DrawGraphicAlpha, where the graphic draws itself. DrawBitmapGdi is a separate
 * path that scales and filters a bitmap's pixels through the canvas's painter. No state is kept
 * between calls.
 */
#include "Qor.GDI.h"

#include <QPainter>

#include <cmath>

namespace Qor {

namespace {

constexpr double FullOpacity = 255.0;
constexpr int EdgeTile = 1;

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
    // The new image starts with undefined pixels, so the drawing below must cover all of it. A 3x2
    // image gives a 5x4 one: the image in the middle, then its top and bottom rows, then the two
    // outer columns.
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
    // The columns are taken from a copy that already holds the repeated rows, over the full padded
    // height, so the four corners are filled too. The copy also keeps the source apart from the
    // image being painted.
    const QImage rows = padded.copy();
    columns.drawImage(QRect(0, 0, EdgeTile, h + 2 * EdgeTile), rows, QRect(EdgeTile, 0, 1, h + 2 * EdgeTile));
    columns.drawImage(QRect(w + EdgeTile, 0, EdgeTile, h + 2 * EdgeTile), rows, QRect(w, 0, 1, h + 2 * EdgeTile));
    return padded;
}

// Stops at the first pixel that is not fully opaque; a fully transparent pixel counts as well.
// Pixels are read as 32-bit QRgb values.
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

/// The "cover" (fill) or "contain" (fit) rectangle at rect's top-left, keeping the aspect ratio.
TRect ScaledRect(const TRect& rect, int width, int height, bool cover)
{
    // The width is matched first and the height follows, so neither width nor height may be zero.
    // A 200x200 picture in a 100x50 box gets height 100: cover accepts 100x100, while contain
    // rejects it and goes on to 50x50.
    const int scaledHeight = static_cast<int>(std::trunc(height * (static_cast<double>(rect.Width()) / width)));
    const bool widthLimits = cover ? scaledHeight >= rect.Height() : scaledHeight <= rect.Height();
    if (widthLimits)
        return Platform::Bounds(rect.Left, rect.Top, rect.Width(), scaledHeight);
    const int scaledWidth = static_cast<int>(std::trunc(width * (static_cast<double>(rect.Height()) / height)));
    return Platform::Bounds(rect.Left, rect.Top, scaledWidth, rect.Height());
}

/// placed moved by the size difference to rect divided by divisor (2 centres it).
TRect Shifted(const TRect& placed, const TRect& rect, int divisor)
{
    // A covering rectangle is larger than the box, so its offset is negative: height 100 in a box
    // of 50 moves up by 25 with divisor 2, and by 16 with divisor 3, as the division truncates.
    return placed.Offset((rect.Width() - placed.Width()) / divisor, (rect.Height() - placed.Height()) / divisor);
}

std::vector<TRect> Tiles(const TRect& rect, int width, int height)
{
    std::vector<TRect> tiles;
    // Tiles start at the box's top left and are not clipped: width 40 in a box of 100 gives tiles
    // at 0, 40 and 80, the last ending at 120. Both steps must be positive or the loops would not
    // end.
    for (int top = rect.Top; top < rect.Bottom; top += height)
        for (int left = rect.Left; left < rect.Right; left += width)
            tiles.push_back(Platform::Bounds(left, top, width, height));
    return tiles;
}

} // namespace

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
    // The canvas's painter is shared with other drawing, so the hint and opacity set here are
    // undone by restore.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity(opacity / FullOpacity);
    const QRectF target(rect.Left, rect.Top, rect.Width(), rect.Height());
    // The source rectangle leaves out the added border, which is there only for the filter to
    // read. A bitmap already at the target size, as after the high-quality resampling, needs no
    // border.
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
    // Without transparency the bitmap keeps whatever pixel format Assign gave it.
    if (!HasPartialAlpha(png.Image()))
        return;
    bitmap.SetPixelFormat(Platform::TPixelFormat::pf32bit);
    bitmap.SetAlphaFormat(premultiply ? Platform::TAlphaFormat::afPremultiplied : Platform::TAlphaFormat::afDefined);
}

std::vector<TRect> DrawModeRects(const TRect& rect, const TGraphic& graphic, TDrawMode mode, int margin)
{
    if (graphic.Empty())
        return {};
    const int gw = graphic.Width();
    const int gh = graphic.Height();
    std::vector<TRect> placed;
    switch (mode) {
    case TDrawMode::Fill: placed = {ScaledRect(rect, gw, gh, true)}; break;
    case TDrawMode::Fit: placed = {ScaledRect(rect, gw, gh, false)}; break;
    case TDrawMode::Stretch: placed = {rect}; break;
    case TDrawMode::Center: {
        const int centreX = rect.Left + rect.Width() / 2;
        const int centreY = rect.Top + rect.Height() / 2;
        placed = {Platform::Bounds(centreX - gw / 2, centreY - gh / 2, gw, gh)};
        break;
    }
    case TDrawMode::CenterFill: placed = {Shifted(ScaledRect(rect, gw, gh, true), rect, 2)}; break;
    case TDrawMode::Center3Fill: placed = {Shifted(ScaledRect(rect, gw, gh, true), rect, 3)}; break;
    case TDrawMode::CenterFit: placed = {Shifted(ScaledRect(rect, gw, gh, false), rect, 2)}; break;
    case TDrawMode::Normal: placed = {Platform::Bounds(rect.Left, rect.Top, gw, gh)}; break;
    case TDrawMode::Tile: placed = Tiles(rect, gw, gh); break;
    }
    // The margin is applied after placement and to each tile separately, so neighbouring tiles end
    // up two margins apart.
    for (TRect& r : placed)
        r = r.Inflate(-margin, -margin);
    return placed;
}

void DrawGraphicInRect(TCanvas& canvas, const TRect& rect, const TGraphic* graphic, TDrawMode mode, int margin)
{
    if (!graphic)
        return;
    for (const TRect& r : DrawModeRects(rect, *graphic, mode, margin))
        DrawGraphicAlpha(canvas, r, graphic, 0xFF);
}

} // namespace Qor
