#pragma once

#include "Graphics.h"
#include "Rect.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <memory>
#include <optional>

namespace Platform {

class TGraphic;

/// Text output flags of TextRect, one bit per member. Without tfShowPrefix "&" shows as written;
/// with it "&" underlines the next character and "&&" shows one "&".
enum class TTextFormats : std::uint8_t {
    tfBottom, tfCalcRect, tfCenter, tfEndEllipsis, tfLeft, tfNoClip, tfPathEllipsis, tfRight, tfShowPrefix,
    tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak, tfWordEllipsis
};
using TTextFormat = TSet<TTextFormats, std::uint16_t>;

/// A drawing surface with pen, brush and font, over a QPainter.
/// Keeps the class library's pixel geometry: filled shapes cover [Left, Right) x [Top, Bottom),
/// outlines run along their outermost pixels, lines leave out their end point.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QString ClassName() const override { return QStringLiteral("TCanvas"); }

    TFont& Font() { return *FFont; }
    TPen& Pen() { return *FPen; }
    TBrush& Brush() { return *FBrush; }
    const TFont& Font() const { return *FFont; }
    const TPen& Pen() const { return *FPen; }
    const TBrush& Brush() const { return *FBrush; }

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TPoint& value) { FPenPos = value; }

    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void Rectangle(const TRect& rect);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle(Rect(left, top, right, bottom)); }
    /// Rectangle with corners rounded by an ellipse of cornerWidth x cornerHeight.
    void RoundRect(const TRect& rect, int cornerWidth, int cornerHeight);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
    {
        RoundRect(Rect(left, top, right, bottom), cornerWidth, cornerHeight);
    }
    void Ellipse(const TRect& rect);
    void Ellipse(int left, int top, int right, int bottom) { Ellipse(Rect(left, top, right, bottom)); }
    /// The sector of the ellipse in (x1, y1, x2, y2) running counterclockwise from the radial through
    /// (x3, y3) to the one through (x4, y4); equal radials give the whole ellipse.
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void MoveTo(int x, int y) { FPenPos = TPoint(x, y); }
    void LineTo(int x, int y);
    void Polygon(const QPolygon& points);
    void Polyline(const QPolygon& points);

    void TextOut(int x, int y, const QString& text);
    /// Draws text into rect with the given flags; with tfCalcRect it only widens or narrows rect to the
    /// text's extent (and lowers its bottom) and draws nothing.
    void TextRect(TRect& rect, const QString& text, TTextFormat format);
    /// Draws text at (x, y) clipped to rect.
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    QSize TextExtent(const QString& text) const;

    void Draw(int x, int y, const TGraphic& graphic);
    /// Draws graphic blended with the given opacity (0 transparent, 255 opaque).
    void Draw(int x, int y, const TGraphic& graphic, std::uint8_t opacity);
    void StretchDraw(const TRect& rect, const TGraphic& graphic);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    /// Blends sourceRect of source over dest with a constant alpha (255 opaque); the source's own
    /// alpha channel is ignored.
    void AlphaCopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect, std::uint8_t alpha);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    /// The bounding box of the area drawing may change.
    TRect ClipRect() const;
    /// Limits drawing to region (inside any clipping of the surface itself); ResetClip lifts it.
    void SetClipRegion(const QRegion& region);
    void SetClipRect(const TRect& rect) { SetClipRegion(QRegion(rect.ToQRect())); }
    void ResetClip();

    /// Binds the canvas to a painter that someone else has begun (a paint event); EndPaint unbinds it.
    void BeginPaint(QPainter& painter);
    void EndPaint();
    /// Binds the canvas to an image it paints on with a painter of its own, begun on first use.
    void SetImage(QImage* image);
    /// Ends the canvas's own painter so that the image may be read, resized or replaced.
    void Release();
    bool HandleAllocated() const { return FPainter != nullptr || FImage != nullptr; }

    /// The painter, set up with the canvas's pen, brush and font; raises when the canvas has no surface.
    QPainter& Painter();

private:
    QPainter& PrepareShape();
    QPainter& PrepareText();
    QFont CurrentFont() const;
    /// The text as the current font shows it: icon-font code points become the installed glyphs.
    QString ShownText(const QString& text) const;
    void FillTextBackground(QPainter& painter, const QRect& rect);

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwnPainter;
    QImage* FImage = nullptr;
};

} // namespace Platform
