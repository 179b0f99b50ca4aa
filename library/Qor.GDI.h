#pragma once

#include "Bitmap.h"
#include "Canvas.h"
#include "PngImage.h"
#include "Qor.Graphics.h"

#include <cstdint>
#include <vector>

/// Drawing bitmaps and pictures with opacity and smoothing, and placing pictures in boxes.
namespace Qor {

using Platform::TBitmap;
using Platform::TCanvas;
using Platform::TGraphic;
using Platform::TRect;

/// Draws the whole bitmap stretched into rect. A 32-bit bitmap keeps its alpha channel, any other
/// one is drawn opaque. With tileEdges the edge pixels are repeated outward, so a stretched bitmap's
/// border is not faded by the filter. Nothing for an empty bitmap.
void DrawBitmapGdi(TCanvas& canvas, const TRect& rect, const TBitmap& bitmap, bool tileEdges, bool highQuality,
                   std::uint8_t opacity = 255);
/// Draws any graphic stretched into rect with the opacity; nothing for no graphic or an empty one.
void DrawGraphicAlpha(TCanvas& canvas, const TRect& rect, const TGraphic* graphic, std::uint8_t opacity);
/// Makes bitmap a copy of png. A PNG with partial transparency gives a 32-bit bitmap whose alpha is
/// premultiplied or straight as asked; any other PNG is assigned as it is.
void PngToBitmap(TBitmap& bitmap, const Platform::TPngImage& png, bool premultiply);

/// Where graphic goes in rect for the mode (several rectangles for Tile), each shrunk by margin on
/// all four sides. An empty graphic has no place.
std::vector<TRect> DrawModeRects(const TRect& rect, const TGraphic& graphic, TDrawMode mode, int margin = 0);
/// Draws graphic at full opacity into each of its DrawModeRects.
void DrawGraphicInRect(TCanvas& canvas, const TRect& rect, const TGraphic* graphic, TDrawMode mode, int margin = 0);

} // namespace Qor
