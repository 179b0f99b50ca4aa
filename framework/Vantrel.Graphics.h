#pragma once

#include "Qor.GDI.h"
#include "Qor.Graphics.h"
#include "Vantrel.GDI.h"

#include <QStringList>

#include <memory>
#include <vector>

/// Placing pictures in boxes, the framework's text drawer, outlines and screen captures.
namespace Vantrel {

using Qor::TDrawMode;

// Placing pictures in boxes lives in the library.
using Qor::DrawGraphicInRect;
using Qor::DrawModeRects;

/// Draws text with the canvas font into rect shrunk by margin. With Auto a text wider than the box
/// wraps; wrapped lines are placed as one block by the vertical flags. "&" shows as written unless
/// ShowAccelChar is set. An empty text draws nothing.
void DrawTextFlags(TCanvas& canvas, TRect rect, const QString& text, int margin, FXTextFlags flags);
/// The rectangle DrawTextFlags would fill: for wrapped text the block of its lines, otherwise the box
/// shrunk by margin. An empty text occupies nothing: an empty rectangle at the box's top-left.
TRect MeasureTextFlags(TCanvas& canvas, TRect rect, const QString& text, int margin, FXTextFlags flags);
/// The lines of text wrapped at spaces to rect's width. Explicit line breaks (LF, CR, LF CR, CR LF)
/// are kept; a word wider than the box stands on a line of its own and is never broken.
QStringList WrapTextLines(const TCanvas& canvas, const QString& text, const TRect& rect);

/// The largest font height (negative: pixels) at which text fits maxWidth x maxHeight, measured with
/// the canvas font, which keeps that height. Never smaller than one pixel; an empty text leaves the
/// font as it is and returns its height.
int FitFontHeight(TCanvas& canvas, const QString& text, int maxWidth, int maxHeight);

/// Outlines rect (relative to the canvas origin) with a solid pen, inset by half the pen width so
/// the whole pen lies inside; rounded with corner size corner when it is above 0.
void OutlineRect(TCanvas& canvas, const TRect& rect, Platform::TColor color, int corner, int penWidth);

/// Copies the whole desktop (monitor -2), the primary monitor (-1) or monitor index as it shows into
/// bitmap, which gets the area's size as a 24-bit bitmap. False, with the bitmap left black, where
/// the window system does not hand out screen pixels.
bool CaptureScreen(TBitmap& bitmap, int monitor);
/// A new 24-bit bitmap of the shown top-level window titled title, as it shows; none when no such
/// window is shown or the window system does not hand out its pixels.
std::unique_ptr<TBitmap> CaptureWindow(const QString& title);

} // namespace Vantrel
