/*
 * Blurs small 24-bit bitmaps and checks pixels for what a blur has to keep: plain areas, symmetry,
 * size and far-off colours. Most tests paint a OneColour bitmap, add a line, a dot or an edge,
 * blur it in place and read single pixels back. GaussianBlur is tested on its own, and
 * DownscaledBlur with both values of its GDI switch.
 */
#include "Vantrel.BlurFunctions.h"

#include "Exception.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Vantrel;

namespace {

/// A 24-bit bitmap of one colour.
struct OneColour : TBitmap {
    OneColour(int width, int height, TColor colour)
        : TBitmap(width, height)
    {
        // The format is set before painting, and GaussianBlur throws for a 32-bit bitmap.
        SetPixelFormat(TPixelFormat::pf24bit);
        Canvas().Brush().SetColor(colour);
        Canvas().FillRect(Bounds(0, 0, width, height));
    }
};

// Counts the pixels that are not exactly this colour, so 0 means that the whole bitmap is
// unchanged.
int Differing(const TBitmap& bitmap, TColor colour)
{
    int differing = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            differing += bitmap.Pixel(x, y) != colour ? 1 : 0;
    return differing;
}

} // namespace

TEST(BlurFunctions, OnlyTwentyFourBitBitmapsAreBlurred)
{
    TBitmap bitmap(8, 8);
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    try {
        GaussianBlur(bitmap, 3);
        // Reached only when nothing was thrown; otherwise control is already in the handler, which
        // checks the message.
        FAIL() << "a 32-bit bitmap was blurred";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "GaussianBlur only works for 24-bit bitmaps");
    }
}

TEST(BlurFunctions, ABitmapOfOneColourStaysUnchanged)
{
    // Black, white and channels of 1 and 254 lie at or beside the limits, where a rounding error
    // or an overflow would show first.
    for (const TColor colour : {clBlack, clWhite, RGB(12, 200, 77), RGB(255, 1, 254)})
        for (const double radius : {0.5, 3.0, 8.0, 40.0}) {
            OneColour bitmap(30, 20, colour);
            GaussianBlur(bitmap, radius);
            EXPECT_EQ(Differing(bitmap, colour), 0) << std::hex << colour << " radius " << radius;
            // Works on the bitmap just blurred, which still has its one colour if the check above
            // held.
            DownscaledBlur(bitmap, 4, false, radius);
            EXPECT_EQ(Differing(bitmap, colour), 0) << std::hex << colour << " downscaled, radius " << radius;
        }
}

TEST(BlurFunctions, ALineSpreadsEvenlyToBothSides)
{
    OneColour bitmap(41, 5, clBlack);
    bitmap.Canvas().Brush().SetColor(clWhite);
    // One white column at x = 20, the middle of 41, which leaves 20 black columns on each side to
    // compare.
    bitmap.Canvas().FillRect(Rect(20, 0, 21, 5));
    GaussianBlur(bitmap, 2);
    const int centre = GetRValue(bitmap.Pixel(20, 2));
    EXPECT_LT(centre, 255);
    EXPECT_GT(GetRValue(bitmap.Pixel(22, 2)), 0);
    for (int d = 1; d <= 10; ++d) {
        // Left and right may differ by one level through rounding.
        EXPECT_NEAR(GetRValue(bitmap.Pixel(20 - d, 2)), GetRValue(bitmap.Pixel(20 + d, 2)), 1) << d;
        // Brightness must not rise again on the way out from the line.
        EXPECT_LE(GetRValue(bitmap.Pixel(20 + d, 2)), GetRValue(bitmap.Pixel(20 + d - 1, 2))) << d;
    }
    EXPECT_EQ(bitmap.Pixel(0, 2), clBlack) << "far pixels keep their colour";
    EXPECT_EQ(bitmap.Pixel(20, 0), bitmap.Pixel(20, 4)) << "columns of one colour stay so";
}

TEST(BlurFunctions, NoRadiusLeavesThePictureAsItIs)
{
    OneColour bitmap(10, 10, clBlack);
    bitmap.SetPixel(5, 5, clWhite);
    // Radius 0 must not divide by zero or soften anything: the white dot and its black neighbour
    // stay exact.
    GaussianBlur(bitmap, 0);
    EXPECT_EQ(bitmap.Pixel(5, 5), clWhite);
    EXPECT_EQ(bitmap.Pixel(4, 5), clBlack);
}

TEST(BlurFunctions, DownscaledBlurSoftensAnEdgeAndKeepsTheSize)
{
    for (const bool useGdi : {false, true}) {
        OneColour bitmap(200, 100, clBlack);
        bitmap.Canvas().Brush().SetColor(clWhite);
        // White starts at x = 100, so that pixel is 255 before the blur and must fall to a middle
        // grey after it.
        bitmap.Canvas().FillRect(Rect(100, 0, 200, 100));
        DownscaledBlur(bitmap, 10, useGdi, 2);
        EXPECT_EQ(bitmap.Width(), 200);
        const int atEdge = GetRValue(bitmap.Pixel(100, 50));
        EXPECT_GT(atEdge, 40) << useGdi;
        EXPECT_LT(atEdge, 215) << useGdi;
        // Columns 2 and 197 lie equally far from their borders, and the limits 10 and 245 mirror
        // each other as well.
        EXPECT_LT(GetRValue(bitmap.Pixel(2, 50)), 10) << useGdi;
        EXPECT_GT(GetRValue(bitmap.Pixel(197, 50)), 245) << useGdi;
    }
}
