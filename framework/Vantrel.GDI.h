#pragma once

#include "Bitmap.h"
#include "Canvas.h"
#include "Qor.GDI.h"
#include "Vantrel.Types.h"

#include <QBrush>
#include <QPen>

#include <cstdint>
#include <optional>

/// Anti-aliased shapes, alpha fills and bitmap drawing for the framework's controls.
namespace Vantrel {

using Platform::TBitmap;
using Platform::TCanvas;
using Platform::TGraphic;
using Platform::TRect;

/// A rectangle with four corner sizes (top-left, top-right, bottom-left, bottom-right). A corner
/// size is the width and height of the quarter-ellipse that rounds the corner: twice its radius.
struct TRoundedRect {
    TRect Rect;
    int CornerTL = 0;
    int CornerTR = 0;
    int CornerBL = 0;
    int CornerBR = 0;

    TRoundedRect() = default;
    TRoundedRect(const TRect& rect, int corner);
    /// One size for all four corners: the mean of X and Y.
    TRoundedRect(const TRect& rect, int cornerX, int cornerY);
};

/// A line from (X1, Y1) to (X2, Y2).
struct TLineRecord {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;

    /// The box the line spans: its top-left end points' minimum, |dx| wide and |dy| high.
    TRect Bounds() const;
};

/// A solid brush of an 0xAARRGGBB colour.
QBrush SolidBrush(std::uint32_t argb);
/// A solid pen of an 0xAARRGGBB colour, width in pixels, flat ends.
QPen SolidPen(std::uint32_t argb, float width);

/// A control's opacity (0..100, clamped) as an alpha byte.
std::uint8_t OpacityToAlpha(FXPercent opacity);

/// Fills and/or strokes a rounded rectangle, anti-aliased. Through a bitmap the shape is drawn on a
/// transparent bitmap as large as the shape plus the pen and then blended onto the canvas, so the
/// pen's outer half is never cut off.
void DrawRoundedRect(TCanvas& canvas, const TRoundedRect& shape, const std::optional<QBrush>& brush,
                     const std::optional<QPen>& pen, bool throughBitmap = true);
/// Fills and/or strokes the ellipse inscribed in rect, anti-aliased.
void DrawEllipse(TCanvas& canvas, const TRect& rect, const std::optional<QBrush>& brush,
                 const std::optional<QPen>& pen, bool throughBitmap = true);
/// Strokes a line from (X1, Y1) to (X2, Y2), anti-aliased.
void DrawLine(TCanvas& canvas, const TLineRecord& line, const QPen& pen, bool throughBitmap = true);
/// Blends colour at the given alpha (255 opaque) over rect.
void FillRectAlpha(TCanvas& canvas, const TRect& rect, Platform::TColor color, std::uint8_t alpha);

// Bitmap and picture drawing live in the library; the framework's controls use them from here.
using Qor::DrawBitmapGdi;
using Qor::DrawGraphicAlpha;
using Qor::PngToBitmap;

/// Blends sourceRect of source over destRect of dest with a constant alpha; per-pixel alpha ignored.
void AlphaCopyRect(TCanvas& dest, const TRect& destRect, TCanvas& source, std::uint8_t alpha, const TRect& sourceRect);

} // namespace Vantrel
