/*
 * Checks which pixels the canvas paints, and where text lands. The shape tests draw on a small
 * white surface and name single pixels just inside and just outside each edge, because the common
 * rule is that Left and Top belong to a shape while Right and Bottom do not. The text tests cannot
 * rely on exact glyph pixels, so they compare the box around the ink, or the measured size, with
 * limits. Measuring alone needs no bitmap, so those tests use a bare canvas.
 */
#include "Bitmap.h"

#include "../../PaintSurface.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

constexpr int Size = 20;

/// A white bitmap to draw on.
struct Surface : TPaintSurface {
    Surface()
        : TPaintSurface(Size)
    {
    }
};

} // namespace

TEST(Canvas, FillRectCoversLeftTopButNotRightBottom)
{
    Surface s;
    s.Canvas().Brush().SetColor(clRed);
    // Covers columns 2 to 7 and rows 3 to 8.
    s.Canvas().FillRect(Rect(2, 3, 8, 9));
    ExpectPixels(s, {
        {"top-left corner", 2, 3, clRed},
        {"last column inside", 7, 8, clRed},
        {"right edge excluded", 8, 5, clWhite},
        {"bottom edge excluded", 5, 9, clWhite},
        {"left of it", 1, 5, clWhite},
    });
}

TEST(Canvas, RectangleOutlineRunsAlongItsOutermostPixels)
{
    Surface s;
    s.Canvas().Pen().SetColor(clBlue);
    s.Canvas().Brush().SetColor(clRed);
    // The outline lies inside the rectangle, on columns 2 and 9 and rows 2 and 7, and the brush
    // fills what is between.
    s.Canvas().Rectangle(2, 2, 10, 8);
    ExpectPixels(s, {
        {"top-left outline", 2, 2, clBlue},
        {"right outline is column Right - 1", 9, 5, clBlue},
        {"bottom outline is row Bottom - 1", 5, 7, clBlue},
        {"interior", 5, 5, clRed},
        {"column Right untouched", 10, 5, clWhite},
        {"row Bottom untouched", 5, 8, clWhite},
    });
}

TEST(Canvas, RectangleWithoutPenFillsExactlyItsArea)
{
    Surface s;
    s.Canvas().Pen().SetStyle(TPenStyle::psClear);
    s.Canvas().Brush().SetColor(clRed);
    // Without a pen the fill takes over the outline's pixels, so the painted area is still columns
    // 2 to 9 and rows 2 to 7.
    s.Canvas().Rectangle(2, 2, 10, 8);
    ExpectPixels(s, {{"first", 2, 2, clRed}, {"last", 9, 7, clRed}, {"right", 10, 7, clWhite}, {"below", 9, 8, clWhite}});
}

TEST(Canvas, EllipseStaysInsideItsBounds)
{
    Surface s;
    s.Canvas().Pen().SetStyle(TPenStyle::psClear);
    s.Canvas().Brush().SetColor(clRed);
    // Ten pixels wide from 0, so the middle row reaches from column 0 to column 9.
    s.Canvas().Ellipse(0, 0, 10, 10);
    ExpectPixels(s, {
        {"centre", 5, 5, clRed},
        {"leftmost pixel of the middle row", 0, 5, clRed},
        {"rightmost pixel of the middle row", 9, 5, clRed},
        {"right edge excluded", 10, 5, clWhite},
        {"bottommost pixel of the middle column", 5, 9, clRed},
        {"bottom edge excluded", 5, 10, clWhite},
        {"corner outside the ellipse", 0, 0, clWhite},
    });
}

TEST(Canvas, EllipseOutlineTouchesTheLastColumnInside)
{
    Surface s;
    s.Canvas().Pen().SetColor(clBlue);
    // With a clear brush only the outline is drawn, so the centre has to stay white.
    s.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    // An odd width of 11 puts the centre exactly on pixel 5, with the outline at columns 0 and 10.
    s.Canvas().Ellipse(0, 0, 11, 11);
    ExpectPixels(s, {{"left", 0, 5, clBlue}, {"right", 10, 5, clBlue}, {"outside", 11, 5, clWhite}, {"inside", 5, 5, clWhite}});
}

TEST(Canvas, RoundRectRoundsItsCornersInsideItsBounds)
{
    Surface s;
    s.Canvas().Pen().SetStyle(TPenStyle::psClear);
    s.Canvas().Brush().SetColor(clRed);
    // The last two numbers are the full width and height of the corner ellipse, so each corner is
    // rounded by 3 pixels. The edges are probed at their middles, away from the curves.
    s.Canvas().RoundRect(0, 0, 12, 10, 6, 6);
    ExpectPixels(s, {
        {"corner cut away", 0, 0, clWhite},
        {"middle of the left edge", 0, 5, clRed},
        {"middle of the right edge", 11, 5, clRed},
        {"right edge excluded", 12, 5, clWhite},
        {"bottom edge excluded", 6, 10, clWhite},
        {"middle of the top edge", 6, 0, clRed},
    });
}

TEST(Canvas, LineToLeavesOutItsEndPoint)
{
    Surface s;
    s.Canvas().Pen().SetColor(clBlack);
    s.Canvas().MoveTo(2, 4);
    // Paints columns 2 to 9 of row 4.
    s.Canvas().LineTo(10, 4);
    s.Canvas().MoveTo(15, 2);
    s.Canvas().LineTo(15, 12);
    ExpectPixels(s, {
        {"start point drawn", 2, 4, clBlack},
        {"last point before the end", 9, 4, clBlack},
        {"end point left out", 10, 4, clWhite},
        {"vertical start", 15, 2, clBlack},
        {"vertical end left out", 15, 12, clWhite},
    });
    // The pen still moves to the end point it did not paint, so a following LineTo starts there
    // and leaves no gap.
    EXPECT_EQ(s.Canvas().PenPos(), TPoint(15, 12));
}

// The bounds put the centre at (10, 10). The last four numbers are two points that set the
// radials: (20, 10) lies to the right of the centre and (10, 0) above it, since y grows downwards.
// Running clockwise instead would fill the other three quarters, which the two white probes would
// catch.
TEST(Canvas, PieRunsCounterclockwiseFromTheFirstRadial)
{
    Surface s;
    s.Canvas().Pen().SetStyle(TPenStyle::psClear);
    s.Canvas().Brush().SetColor(clRed);
    // From the right (0 degrees) counterclockwise to the top (90 degrees): the upper right quarter.
    s.Canvas().Pie(0, 0, 20, 20, 20, 10, 10, 0);
    ExpectPixels(s, {
        {"upper right quarter", 14, 5, clRed},
        {"upper left quarter", 5, 5, clWhite},
        {"lower right quarter", 14, 14, clWhite},
    });
}

TEST(Canvas, PieWithEqualRadialsIsTheWholeEllipse)
{
    Surface s;
    s.Canvas().Pen().SetStyle(TPenStyle::psClear);
    s.Canvas().Brush().SetColor(clRed);
    // Both radials pass through (20, 10). A sweep of zero counts as a full turn here and not as an
    // empty slice.
    s.Canvas().Pie(0, 0, 20, 20, 20, 10, 20, 10);
    ExpectPixels(s, {{"upper left", 5, 5, clRed}, {"lower right", 14, 14, clRed}});
}

TEST(Canvas, ClipRegionLimitsDrawing)
{
    Surface s;
    s.Canvas().SetClipRect(Rect(0, 0, 5, 5));
    s.Canvas().Brush().SetColor(clRed);
    // Asks for more than the clip allows: (6, 6) lies within this fill but outside the clip, so it
    // must stay white.
    s.Canvas().FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(s.Canvas().ClipRect(), Rect(0, 0, 5, 5));
    s.Canvas().ResetClip();
    s.Canvas().Brush().SetColor(clBlue);
    // A single pixel outside the old clip, which can only turn blue if ResetClip lifted the limit.
    s.Canvas().FillRect(Rect(8, 8, 9, 9));
    ExpectPixels(s, {{"inside the clip", 4, 4, clRed}, {"outside the clip", 6, 6, clWhite}, {"after reset", 8, 8, clBlue}});
}

namespace {

/// The bounding box of the pixels that are not white.
TRect InkBox(const TBitmap& bitmap)
{
    // Starts inside out, so the first inked pixel sets all four sides. A bitmap with no ink
    // returns this starting box.
    TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) != clWhite)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box;
}

// Draws black text on a white 200 by 100 bitmap and returns the box around its ink. That box is a
// little smaller than the text's cell, because glyphs seldom touch its borders.
TRect DrawText(const QString& text, TTextFormat format, const TRect& area)
{
    TBitmap bitmap(200, 100);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Bounds(0, 0, 200, 100));
    // A solid brush would fill the background behind the text; a clear one leaves the ink as the
    // only thing painted.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(clBlack);
    canvas.Font().SetHeight(-16);
    // TextRect may write to the rectangle it is given, so it gets a copy.
    TRect rect = area;
    canvas.TextRect(rect, text, format);
    return InkBox(bitmap);
}

} // namespace

TEST(Canvas, TextRectPlacesTextByItsFlags)
{
    const TRect area = Rect(10, 10, 190, 90);
    const TRect left = DrawText(QStringLiteral("Hello"), {TTextFormats::tfSingleLine}, area);
    const TRect centred = DrawText(QStringLiteral("Hello"), {TTextFormats::tfSingleLine, TTextFormats::tfCenter, TTextFormats::tfVerticalCenter}, area);
    const TRect right = DrawText(QStringLiteral("Hello"), {TTextFormats::tfSingleLine, TTextFormats::tfRight, TTextFormats::tfBottom}, area);

    EXPECT_GE(left.Left, area.Left);
    // The limits leave a few pixels for the space around the glyphs, more vertically than
    // horizontally. The centre of the area is (100, 50).
    EXPECT_LT(left.Left, area.Left + 5);
    EXPECT_LT(left.Top, area.Top + 8);
    EXPECT_NEAR((centred.Left + centred.Right) / 2.0, (area.Left + area.Right) / 2.0, 2.0);
    EXPECT_NEAR((centred.Top + centred.Bottom) / 2.0, (area.Top + area.Bottom) / 2.0, 4.0);
    EXPECT_LE(right.Right, area.Right);
    EXPECT_GT(right.Right, area.Right - 5);
    EXPECT_GT(right.Bottom, area.Bottom - 8);
    // The flags move the text but must not change its width.
    EXPECT_EQ(left.Width(), centred.Width());
}

TEST(Canvas, TextRectClipsToItsRectangleUnlessNoClip)
{
    // Only 20 pixels wide, far less than the text needs, so the ink passes column 30 unless it is
    // clipped.
    const TRect narrow = Rect(10, 10, 30, 40);
    const QString wide = QStringLiteral("A rather long line of text");
    EXPECT_LE(DrawText(wide, {TTextFormats::tfSingleLine}, narrow).Right, narrow.Right);
    EXPECT_GT(DrawText(wide, {TTextFormats::tfSingleLine, TTextFormats::tfNoClip}, narrow).Right, narrow.Right);
}

TEST(Canvas, WordBreakWrapsOntoMoreLines)
{
    TCanvas canvas;
    canvas.Font().SetHeight(-16);
    const QString text = QStringLiteral("one two three four five six seven eight");
    TRect oneLine = Rect(0, 0, 60, 0);
    // With tfCalcRect the size is written back into the rectangle. A single line ignores the given
    // width of 60 and reports the full width of the text.
    canvas.TextRect(oneLine, text, {TTextFormats::tfSingleLine, TTextFormats::tfCalcRect});
    TRect wrapped = Rect(0, 0, 60, 0);
    // Here the 60 is the limit at which lines break, and the height, given as 0, comes back as
    // that of all the lines.
    canvas.TextRect(wrapped, text, {TTextFormats::tfWordBreak, TTextFormats::tfCalcRect});

    EXPECT_EQ(oneLine.Width(), canvas.TextWidth(text));
    EXPECT_EQ(oneLine.Height(), canvas.TextHeight(text));
    EXPECT_LE(wrapped.Width(), 60);
    EXPECT_GE(wrapped.Height(), 3 * canvas.TextHeight(text));
}

TEST(Canvas, EllipsesShortenTextToTheRectangle)
{
    TCanvas canvas;
    canvas.Font().SetHeight(-16);
    const QString text = QStringLiteral("A rather long line of text");
    TRect plain = Rect(0, 0, 60, 20);
    canvas.TextRect(plain, text, {TTextFormats::tfSingleLine, TTextFormats::tfCalcRect});
    // Shows that the text is too wide without an ellipsis, so the limit kept in the loop is the
    // work of the flags.
    EXPECT_GT(plain.Width(), 60);
    for (const TTextFormats ellipsis :
         {TTextFormats::tfEndEllipsis, TTextFormats::tfPathEllipsis, TTextFormats::tfWordEllipsis}) {
        // A new rectangle for each flag, since the call overwrites it with the measured size.
        TRect elided = Rect(0, 0, 60, 20);
        canvas.TextRect(elided, text, {TTextFormats::tfSingleLine, TTextFormats::tfCalcRect, ellipsis});
        EXPECT_LE(elided.Width(), 60) << int(ellipsis);
    }
}

TEST(Canvas, TextMeasuresGrowWithTextAndFont)
{
    TCanvas canvas;
    canvas.Font().SetHeight(-12);
    const int small = canvas.TextWidth(QStringLiteral("Hello"));
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Hello, world")), small);
    // Twice the height with the same text, so the second comparison depends on the font alone.
    canvas.Font().SetHeight(-24);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Hello")), small);
    EXPECT_EQ(canvas.TextExtent(QStringLiteral("Hello")),
              QSize(canvas.TextWidth(QStringLiteral("Hello")), canvas.TextHeight(QStringLiteral("Hello"))));
}

TEST(Canvas, TextOutWithSolidBrushFillsTheTextCell)
{
    Surface s;
    s.Canvas().Brush().SetColor(clYellow);
    s.Canvas().Font().SetHeight(-10);
    s.Canvas().TextOut(1, 1, QStringLiteral("."));
    // A full stop leaves the top-left corner of its cell free of ink, so the yellow there comes
    // from the brush.
    EXPECT_EQ(s.At(1, 1), clYellow);
    // The pen ends up behind the text, at 1 plus its width, ready for more text on the same line.
    EXPECT_EQ(s.Canvas().PenPos().x(), 1 + s.Canvas().TextWidth(QStringLiteral(".")));
}
