/*
 * Draws bitmaps and other graphics on a small white surface and probes single pixels, to check
 * opacity, alpha and scaling. Placement is checked separately: DrawModeRects computes rectangles
 * from a box, a picture and a draw mode without painting, and DrawGraphicInRect is then shown to
 * paint where its mode says. Blended colours are compared with a tolerance of one per channel,
 * because rounding may differ.
 */
#include "Qor.GDI.h"

#include "../PaintSurface.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Qor;

namespace {

constexpr int Size = 40;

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

TEST(GDI, BitmapsDrawWithOpacityAndTheirAlphaOnlyWhen32Bit)
{
    TBitmap transparent(4, 4);
    QImage clear(4, 4, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    transparent.SetImage(clear);

    // The pixels are transparent black. With alpha they leave white; as 24-bit pixels they cover
    // it with black. At opacity 128 the white keeps 255 * (255 - 128) / 255 = 127 per channel.
    const struct {
        const char* What;
        TPixelFormat Format;
        std::uint8_t Opacity;
        TColor Expected;
    } cases[] = {
        {"32-bit transparent pixels leave the canvas", TPixelFormat::pf32bit, 255, clWhite},
        {"24-bit pixels are opaque", TPixelFormat::pf24bit, 255, clBlack},
        {"24-bit pixels at half opacity", TPixelFormat::pf24bit, 128, RGB(127, 127, 127)},
    };
    for (const auto& c : cases) {
        Surface s;
        transparent.SetPixelFormat(c.Format);
        DrawBitmapGdi(s.Canvas(), Rect(0, 0, 20, 20), transparent, false, true, c.Opacity);
        ExpectNear(s.At(10, 10), c.Expected, 1, c.What);
        // A point outside the 20 x 20 target must stay white.
        EXPECT_EQ(s.At(25, 25), clWhite) << c.What;
    }
}

TEST(GDI, StretchedBitmapWithTiledEdgesKeepsItsBorderColours)
{
    TBitmap checker(2, 2);
    checker.SetPixelFormat(TPixelFormat::pf24bit);
    // Four different colours let each corner of the enlarged picture be traced back to its own
    // source pixel.
    checker.SetPixel(0, 0, clRed);
    checker.SetPixel(1, 0, clLime);
    checker.SetPixel(0, 1, clBlue);
    checker.SetPixel(1, 1, clYellow);
    Surface s;
    DrawBitmapGdi(s.Canvas(), Rect(0, 0, Size, Size), checker, true, false);
    ExpectPixels(s, {
        {"top-left corner", 0, 0, clRed},
        {"top-right corner", Size - 1, 0, clLime},
        {"bottom-left corner", 0, Size - 1, clBlue},
        {"bottom-right corner", Size - 1, Size - 1, clYellow},
    });
    // Plain enlargement would give each quarter one flat colour; a blend in the middle shows that
    // neighbouring pixels were mixed.
    EXPECT_NE(s.At(Size / 2, Size / 2), clRed) << "the middle is filtered";
}

TEST(GDI, GraphicsDrawWithOpacityAndNothingForNone)
{
    Surface s;
    TBitmap red(2, 2);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect(Rect(0, 0, 2, 2));
    DrawGraphicAlpha(s.Canvas(), Rect(0, 0, 10, 10), &red, 128);
    // A null graphic is accepted and draws nothing, so the pixel at 15, 15 stays white.
    DrawGraphicAlpha(s.Canvas(), Rect(10, 10, 20, 20), nullptr, 255);
    ExpectNear(s.At(5, 5), RGB(255, 127, 127), 1, "half red over white");
    EXPECT_EQ(s.At(15, 15), clWhite);
}

TEST(GDI, PngWithPartialAlphaBecomesA32BitBitmapAsAsked)
{
    TPngImage png;
    QImage half(3, 3, QImage::Format_ARGB32);
    half.fill(QColor(255, 0, 0, 128));
    png.SetImage(half);
    // Both alpha formats must give the same picture on the canvas; only the way the bitmap stores
    // its colours differs.
    for (const bool premultiply : {true, false}) {
        TBitmap bitmap;
        PngToBitmap(bitmap, png, premultiply);
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(bitmap.AlphaFormat(), premultiply ? TAlphaFormat::afPremultiplied : TAlphaFormat::afDefined);
        Surface s;
        s.Canvas().Draw(0, 0, bitmap);
        ExpectNear(s.At(1, 1), RGB(255, 127, 127), 1, "half-transparent red over white");
    }
}

TEST(GDI, DrawModesPlaceAPictureInABox)
{
    const TBitmap picture(100, 50);
    const TRect box = Rect(0, 0, 60, 60);
    // The picture is 100 x 50. Fitting scales it by 0.6 to 60 x 30, and centring leaves (60 - 30)
    // / 2 = 15 above. Filling scales it by 1.2 to 120 x 60, which overhangs by 60: CenterFill
    // moves it left by half of that, 30, and Center3Fill by a third, 20. Center keeps the size,
    // giving (60 - 100) / 2 = -20 and (60 - 50) / 2 = 5.
    const struct {
        TDrawMode Mode;
        int Margin;
        TRect Expected;
    } cases[] = {
        {TDrawMode::CenterFit, 0, Rect(0, 15, 60, 45)},
        {TDrawMode::Fit, 0, Rect(0, 0, 60, 30)},
        {TDrawMode::Fill, 0, Rect(0, 0, 120, 60)},
        {TDrawMode::CenterFill, 0, Rect(-30, 0, 90, 60)},
        {TDrawMode::Center3Fill, 0, Rect(-20, 0, 100, 60)},
        {TDrawMode::Stretch, 0, box},
        {TDrawMode::Center, 0, Rect(-20, 5, 80, 55)},
        {TDrawMode::Normal, 0, Rect(0, 0, 100, 50)},
        {TDrawMode::Stretch, 5, Rect(5, 5, 55, 55)}, // the margin shrinks every side
    };
    for (const auto& c : cases) {
        const std::vector<TRect> rects = DrawModeRects(box, picture, c.Mode, c.Margin);
        ASSERT_EQ(rects.size(), 1U) << int(c.Mode);
        EXPECT_EQ(rects.front(), c.Expected) << int(c.Mode);
    }
}

TEST(GDI, TilesCoverTheBoxWhereverItLies)
{
    const TBitmap tile(30, 25);
    // The box is 60 x 50, so 30 x 25 tiles fill it two by two. They start at the box's own corner,
    // not at 0, 0, and are listed row by row.
    const std::vector<TRect> expected{Rect(10, 10, 40, 35), Rect(40, 10, 70, 35), Rect(10, 35, 40, 60),
                                      Rect(40, 35, 70, 60)};
    EXPECT_EQ(DrawModeRects(Rect(10, 10, 70, 60), tile, TDrawMode::Tile), expected);
    // A picture without size could never fill a box by steps of its width, so no rectangles are
    // returned.
    EXPECT_TRUE(DrawModeRects(Rect(0, 0, 60, 60), TBitmap(), TDrawMode::Tile).empty()) << "an empty picture";
}

TEST(GDI, DrawGraphicInRectDrawsWhereItsModePutsIt)
{
    TBitmap red(10, 10);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect(Rect(0, 0, 10, 10));
    Surface s;
    DrawGraphicInRect(s.Canvas(), Rect(0, 0, 40, 40), &red, TDrawMode::Center);
    // Centred, the 10 x 10 picture covers 15 to 25 on both axes: 20, 20 lies inside it and 10, 10
    // outside.
    EXPECT_EQ(s.At(20, 20), clRed);
    EXPECT_EQ(s.At(10, 10), clWhite);
}
