/*
 * Checks the framework's drawing helpers by painting on a small white bitmap and reading single
 * pixels back. Each table names a point and the colour expected there, mostly just inside and just
 * outside an edge, where an error of one pixel shows. Shapes can be drawn through an intermediate
 * bitmap, and several tests make sure that this does not cut off the outer half of a pen. Blended
 * results are compared with a tolerance, because they are rounded.
 */
#include "Vantrel.GDI.h"

#include "../PaintSurface.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Vantrel;

namespace {

constexpr int Size = 40;
// The bytes from the top are alpha, red, green and blue, so the leading FF makes the colour
// opaque.
constexpr std::uint32_t OpaqueRed = 0xFFFF0000;
constexpr std::uint32_t OpaqueBlue = 0xFF0000FF;

/// A white bitmap to draw on.
struct Surface : TPaintSurface {
    Surface()
        : TPaintSurface(Size)
    {
    }
};

/// Each channel of colour within tolerance of expected.
void ExpectNear(TColor colour, TColor expected, int tolerance, const char* what)
{
    EXPECT_NEAR(GetRValue(colour), GetRValue(expected), tolerance) << what;
    EXPECT_NEAR(GetGValue(colour), GetGValue(expected), tolerance) << what;
    EXPECT_NEAR(GetBValue(colour), GetBValue(expected), tolerance) << what;
}

} // namespace

TEST(GDI, RoundedRectWithoutCornersIsAPlainRectangle)
{
    // Direct drawing and drawing through a bitmap must give the same pixels.
    for (const bool throughBitmap : {true, false}) {
        Surface s;
        // Right and bottom are exclusive: the rectangle fills columns 5 to 24 and rows 5 to 14.
        DrawRoundedRect(s.Canvas(), TRoundedRect(Rect(5, 5, 25, 15), 0), SolidBrush(OpaqueRed), std::nullopt,
                        throughBitmap);
        ExpectPixels(s, {
            {"top-left corner", 5, 5, clRed},
            {"bottom-right corner", 24, 14, clRed},
            {"right edge excluded", 25, 10, clWhite},
            {"bottom edge excluded", 10, 15, clWhite},
        });
    }
}

TEST(GDI, RoundedRectWithCornersAsHighAsItHasHalfCircleEnds)
{
    Surface s;
    // The corner size is a diameter: 20 on a shape 20 high gives arcs of radius 10, so the
    // straight top edge starts at column 10.
    DrawRoundedRect(s.Canvas(), TRoundedRect(Rect(0, 10, 40, 30), 20), SolidBrush(OpaqueRed), std::nullopt);
    ExpectPixels(s, {
        {"left end's middle", 1, 20, clRed},
        {"right end's middle", 38, 19, clRed},
        {"outside the left arc, near the corner", 1, 12, clWhite},
        {"outside the right arc, near the corner", 38, 28, clWhite},
        {"straight top edge where the arc ends", 10, 10, clRed},
        {"straight bottom edge", 30, 28, clRed},
    });
}

TEST(GDI, RoundedRectFromTwoCornerSizesUsesTheirMean)
{
    const TRoundedRect shape(Rect(0, 0, 10, 10), 4, 9);
    // (4 + 9) / 2 is 6.5, which is cut to 6.
    EXPECT_EQ(shape.CornerTL, 6);
    EXPECT_EQ(shape.CornerBR, 6);
}

TEST(GDI, WidePenThroughABitmapIsNotCutAtTheShapesOuterEdge)
{
    Surface s;
    // A pen of 2 is centred on the edge, so the left edge at 10 paints columns 9 and 10. A bitmap
    // just as large as the rectangle would lose column 9 and row 30.
    DrawRoundedRect(s.Canvas(), TRoundedRect(Rect(10, 10, 30, 30), 0), std::nullopt, SolidPen(OpaqueBlue, 2));
    ExpectPixels(s, {
        {"outer half of the left edge", 9, 20, clBlue},
        {"inner half of the left edge", 10, 20, clBlue},
        {"outer half of the bottom edge", 20, 30, clBlue},
        {"beyond the pen", 8, 20, clWhite},
        {"inside, unfilled", 20, 20, clWhite},
    });
}

TEST(GDI, EllipseFillsItsInscribedDiscThenStrokes)
{
    Surface s;
    // The pen is centred on the box's edge, so at the left only its inner half, column 0, falls on
    // the bitmap.
    DrawEllipse(s.Canvas(), Rect(0, 0, 40, 40), SolidBrush(OpaqueRed), SolidPen(OpaqueBlue, 2));
    ExpectPixels(s, {
        {"centre", 20, 20, clRed},
        {"corner of the box", 1, 1, clWhite},
        {"outline at the left", 0, 20, clBlue},
    });
}

TEST(GDI, LinesThroughABitmapKeepTheirWholePenWidth)
{
    Surface s;
    // The line itself has no height, so a bitmap sized from its end points alone would hold none
    // of the pen's rows 9 and 10.
    DrawLine(s.Canvas(), {5, 10, 35, 10}, SolidPen(OpaqueBlue, 2));
    DrawLine(s.Canvas(), {20, 38, 20, 20}, SolidPen(OpaqueRed, 2));
    ExpectPixels(s, {
        {"upper half of the horizontal line", 15, 9, clBlue},
        {"lower half of the horizontal line", 15, 10, clBlue},
        {"above the horizontal line", 15, 7, clWhite},
        {"left half of the vertical line", 19, 30, clRed},
        {"right half of the vertical line", 20, 30, clRed},
        {"beside the vertical line", 23, 30, clWhite},
    });
    // The line was given from bottom to top; Bounds puts the smaller coordinate first.
    EXPECT_EQ((TLineRecord{20, 38, 20, 20}.Bounds()), Rect(20, 20, 20, 38));
}

TEST(GDI, FillRectAlphaBlendsWithWhatIsThere)
{
    Surface s;
    FillRectAlpha(s.Canvas(), Rect(0, 0, 10, 10), clBlack, 128);
    // White keeps 127 of 255 parts under black at alpha 128, which gives 127 per channel.
    ExpectNear(s.At(5, 5), RGB(127, 127, 127), 1, "half black over white");
    EXPECT_EQ(s.At(10, 5), clWhite);
}

TEST(GDI, OpacityTurnsIntoAnAlphaByte)
{
    // Out-of-range percentages are clamped and halves round up: 50 gives 127.5 and so 128, 10
    // gives 25.5 and so 26.
    const struct {
        FXPercent Opacity;
        int Alpha;
    } cases[] = {{0, 0}, {50, 128}, {100, 255}, {-20, 0}, {180, 255}, {10, 26}};
    for (const auto& c : cases)
        EXPECT_EQ(OpacityToAlpha(c.Opacity), c.Alpha) << c.Opacity;
}

TEST(GDI, AlphaCopyIgnoresTheSourcesOwnAlpha)
{
    TBitmap source(10, 10);
    QImage clearRed(10, 10, QImage::Format_ARGB32);
    clearRed.fill(QColor(255, 0, 0, 255));
    // Fully transparent black: if the copy honoured this alpha, the white below would stay.
    clearRed.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    source.SetImage(clearRed);
    Surface s;
    AlphaCopyRect(s.Canvas(), Rect(0, 0, 10, 10), source.Canvas(), 255, Rect(0, 0, 10, 10));
    AlphaCopyRect(s.Canvas(), Rect(20, 20, 30, 30), source.Canvas(), 128, Rect(0, 0, 10, 10));
    ExpectPixels(s, {
        {"opaque copy", 5, 5, clRed},
        {"a transparent source pixel is copied as its colour", 0, 0, clBlack},
        {"outside the copy", 15, 15, clWhite},
    });
    // Red is 255 in both source and target and stays so; green and blue keep 127 of the white.
    ExpectNear(s.At(25, 25), RGB(255, 127, 127), 1, "half-alpha copy");
}
