/*
 * Checks that pixels survive saving, loading, resizing and drawing. The tests paint a small bitmap
 * through its canvas, or a QImage directly, pass it through the operation and read single pixels
 * back. The drawing tests first fill the target with white, so a pixel that was left alone can be
 * told from one that was painted. Files go into a QTemporaryDir, which removes them when the test
 * ends.
 */
#include "Bitmap.h"
#include "PngImage.h"
#include "Picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

TEST(Bitmap, PngRoundTripKeepsEveryPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBitmap bitmap(7, 5);
    bitmap.Canvas().Brush().SetColor(RGB(41, 26, 43));
    bitmap.Canvas().FillRect(Bounds(0, 0, 7, 5));
    // One pixel is set through the bitmap and one through its canvas. Neither lies on a symmetric
    // spot with its neighbours' colour, so swapped or shifted coordinates would show.
    bitmap.SetPixel(3, 2, RGB(181, 131, 46));
    bitmap.Canvas().SetPixel(6, 4, clLime);
    const QString file = dir.filePath(QStringLiteral("round.png"));
    bitmap.SaveToFile(file);

    TBitmap loaded;
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.Width(), 7);
    ASSERT_EQ(loaded.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(loaded.Pixel(x, y), bitmap.Pixel(x, y)) << x << "," << y;
    // The loop only shows that both bitmaps agree; this also pins the colour itself.
    EXPECT_EQ(loaded.Pixel(3, 2), RGB(181, 131, 46));
}

TEST(Bitmap, ResizingKeepsThePixelsThatStay)
{
    TBitmap bitmap(4, 4);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Bounds(0, 0, 4, 4));
    // Widens from 4 to 6 and cuts the height from 4 to 2 in one call. Pixel (3, 1) lies in both
    // sizes and is kept, while (5, 1) lies in the new columns 4 and 5.
    bitmap.SetSize(6, 2);
    EXPECT_EQ(bitmap.Pixel(3, 1), clRed);
    EXPECT_EQ(bitmap.Pixel(5, 1), clBlack) << "new pixels are black";
}

TEST(Bitmap, ATransparentBitmapLeavesOutItsTransparentColour)
{
    TBitmap sprite(4, 4);
    sprite.Canvas().Brush().SetColor(clFuchsia);
    sprite.Canvas().FillRect(Bounds(0, 0, 4, 4));
    sprite.SetPixel(1, 1, clBlue);
    sprite.SetTransparent(true);
    // No transparent colour was set, so it is taken from the pixel at (0, 3), which the fill made
    // fuchsia.
    EXPECT_EQ(sprite.TransparentColor(), clFuchsia) << "the bottom-left pixel decides";

    TBitmap target(4, 4);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(Bounds(0, 0, 4, 4));
    target.Canvas().Draw(0, 0, sprite);
    EXPECT_EQ(target.Pixel(1, 1), clBlue);
    EXPECT_EQ(target.Pixel(2, 2), clWhite);
}

TEST(Bitmap, StretchDrawFillsTheTargetRectangle)
{
    TBitmap source(2, 2);
    source.Canvas().Brush().SetColor(clRed);
    source.Canvas().FillRect(Bounds(0, 0, 2, 2));
    TBitmap target(10, 10);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(Bounds(0, 0, 10, 10));
    // The 2 by 2 source is stretched to 6 by 6 and covers columns and rows 2 to 7. Right and
    // Bottom, both 8, lie just outside.
    target.Canvas().StretchDraw(Rect(2, 2, 8, 8), source);
    EXPECT_EQ(target.Pixel(2, 2), clRed);
    EXPECT_EQ(target.Pixel(7, 7), clRed);
    EXPECT_EQ(target.Pixel(8, 8), clWhite);
    EXPECT_EQ(target.Pixel(1, 1), clWhite);
}

TEST(Bitmap, PngPicturesKeepTheirAlpha)
{
    QTemporaryDir dir;
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    // Blue with alpha 0: if loading or drawing dropped the alpha, this pixel would turn the target
    // blue instead of leaving it white.
    image.setPixelColor(1, 0, QColor(0, 0, 255, 0));
    const QString file = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(image.save(file));

    TPicture picture;
    picture.LoadFromFile(file);
    // The picture has to choose the PNG class by itself, as the test passes nothing but the file.
    ASSERT_NE(dynamic_cast<TPngImage*>(picture.Graphic()), nullptr);
    TBitmap target(2, 1);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(Bounds(0, 0, 2, 1));
    target.Canvas().Draw(0, 0, *picture.Graphic());
    EXPECT_EQ(target.Pixel(0, 0), clRed);
    EXPECT_EQ(target.Pixel(1, 0), clWhite) << "a fully transparent pixel shows what is beneath";
}

TEST(Bitmap, AMissingFileRaisesAnError)
{
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromFile(QStringLiteral("/nonexistent/picture.png")), std::runtime_error);
}
