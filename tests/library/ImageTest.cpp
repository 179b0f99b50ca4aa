/*
 * Exercises the image control on a form by rendering it to a QImage and reading pixels back. The
 * fixture owns the form, the control and a temporary folder, and supplies two pictures: a bitmap
 * with four coloured quadrants, where flips and scaling are visible, and a two-frame GIF written
 * to disk and loaded from there. The GIF tests need the event loop to run, because the frames
 * advance only while events are processed. Placement, caching, automatic size and the GIF settings
 * are checked through the control's properties as well.
 */
#include "Qor.Visual.Image.h"

#include "Exception.h"
#include "Form.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace Qor {
namespace {

using Platform::RGB;
using Platform::TBitmap;
using Platform::TColor;
using Platform::TRect;

constexpr TColor Red = RGB(255, 0, 0);
constexpr TColor Blue = RGB(0, 0, 255);
constexpr TColor Green = RGB(0, 255, 0);
constexpr TColor White = RGB(255, 255, 255);

/// A 20 x 10 bitmap in four quadrants: red, blue above; green, white below.
std::unique_ptr<TBitmap> Quadrants()
{
    auto bitmap = std::make_unique<TBitmap>(20, 10);
    QPainter& painter = bitmap->Canvas().Painter();
    painter.fillRect(0, 0, 10, 5, QColor(255, 0, 0));
    painter.fillRect(10, 0, 10, 5, QColor(0, 0, 255));
    painter.fillRect(0, 5, 10, 5, QColor(0, 255, 0));
    painter.fillRect(10, 5, 10, 5, QColor(255, 255, 255));
    return bitmap;
}

/// A 1 x 1 GIF of two frames, red then blue, 50 ms each, looping forever.
QByteArray TwoFrameGif()
{
    const char header[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00"
                          "\xFF\x00\x00\x00\x00\xFF"
                          "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
    // Graphic control (5/100 s), image descriptor, then the LZW data of one pixel of index 0 or 1.
    const char frames[] = "\x21\xF9\x04\x00\x05\x00\x00\x00"
                          "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
                          "\x21\xF9\x04\x00\x05\x00\x00\x00"
                          "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4C\x01\x00"
                          "\x3B";
    // The sizes are given because the data holds zero bytes, at which a plain conversion from a C
    // string would stop. The 1 taken off is the terminating NUL that the compiler adds.
    return QByteArray(header, sizeof(header) - 1) + QByteArray(frames, sizeof(frames) - 1);
}

// Each test gets a new form of 200 x 200 with one image control on it, so no setting carries over
// from one test to the next.
class ImageTest : public ::testing::Test {
protected:
    ImageTest()
    {
        Form.SetBounds(0, 0, 200, 200);
        Image->SetParent(&Form);
    }

    void ShowQuadrants(Qor::TDrawMode mode)
    {
        // The bitmap is destroyed at the end of this statement, while the tests render later; they
        // rely on the picture not needing it any more.
        Image->Picture().SetGraphic(Quadrants().get());
        Image->SetDrawMode(mode);
    }

    // A failed ASSERT returns from this method only, so the calling test goes on after it.
    void LoadGif()
    {
        ASSERT_TRUE(Dir.isValid());
        const QString path = Dir.filePath(QStringLiteral("two.gif"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TwoFrameGif());
        // Closing writes out buffered data; without it the loader could find a file that is still
        // incomplete.
        file.close();
        Image->Picture().LoadFromFile(path);
        // The animation tests use the graphic as a TGifImage, so loading must have chosen that
        // class.
        ASSERT_NE(dynamic_cast<Platform::TGifImage*>(Image->Picture().Graphic()), nullptr);
    }

    /// Runs the event loop until the GIF shows frame, or 5 seconds pass.
    bool WaitForFrame(int frame)
    {
        const auto* gif = dynamic_cast<Platform::TGifImage*>(Image->Picture().Graphic());
        const QDeadlineTimer deadline(5000);
        // Waiting without processing events would keep the frame from ever changing. Each round is
        // limited to 10 ms so that the deadline is checked often.
        while (gif->CurrentFrame() != frame && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Compares again instead of reporting the deadline, so a frame reached just as time runs
        // out still counts.
        return gif->CurrentFrame() == frame;
    }

    static TColor PixelAt(const QImage& image, int x, int y) { return Platform::FromQColor(image.pixelColor(x, y)); }

    QTemporaryDir Dir;
    // Must stay above Image, whose initialiser passes the form's address and needs the form to be
    // constructed already.
    Platform::TForm Form{nullptr};
    CImage* Image = new CImage(&Form);
};

TEST_F(ImageTest, NewControlHasItsDefaults)
{
    EXPECT_EQ(Image->Width(), 150);
    EXPECT_EQ(Image->Height(), 100);
    EXPECT_TRUE(Image->Transparent());
    EXPECT_EQ(Image->DrawMode(), TDrawMode::CenterFit);
    EXPECT_EQ(Image->Opacity(), 255);
    EXPECT_TRUE(Image->Smooth());
    EXPECT_FALSE(Image->GifSettings().Enable());
    EXPECT_EQ(Image->GifSettings().AnimationSpeed(), 100);
    EXPECT_EQ(Image->Cached(), nullptr);
}

TEST_F(ImageTest, EmptyPictureDrawsNothing)
{
    const QImage image = Platform::RenderControl(*Image);
    for (const QPoint p : {QPoint(0, 0), QPoint(75, 50), QPoint(149, 99)})
        EXPECT_EQ(image.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
    // Without a picture the placement is the whole control, although nothing is painted there.
    EXPECT_EQ(Image->PlacementRects(), (std::vector<TRect>{{0, 0, 150, 100}}));
}

TEST_F(ImageTest, PlacementFollowsTheDrawMode)
{
    Image->SetBounds(0, 0, 60, 60);
    TBitmap wide(100, 50);
    Image->Picture().SetGraphic(&wide);
    // 100 x 50 scaled to a width of 60 is 60 x 30, which leaves (60 - 30) / 2 = 15 above it.
    EXPECT_EQ(Image->PlacementRects(), (std::vector<TRect>{{0, 15, 60, 45}}));
    Image->SetDrawMode(TDrawMode::Tile);
    // One column is enough for a width of 60, and two rows of 50 are needed for a height of 60.
    // The rectangles keep the full tile size and so reach beyond the control.
    EXPECT_EQ(Image->PlacementRects(), (std::vector<TRect>{{0, 0, 100, 50}, {0, 50, 100, 100}}));
    Image->SetDrawMode(TDrawMode::Stretch);
    EXPECT_EQ(Image->PlacementRects(), (std::vector<TRect>{{0, 0, 60, 60}}));
}

TEST_F(ImageTest, FlipsMirrorThePictureInItsOwnPlace)
{
    struct Case {
        bool flipX, flipY;
        TColor topLeft, topRight, bottomLeft;
    };
    // Three corners are enough to tell the four combinations apart. Flipping on X swaps left and
    // right, so blue comes to the top left; flipping on Y brings green up there.
    const Case cases[] = {
        {false, false, Red, Blue, Green},
        {true, false, Blue, Red, White},
        {false, true, Green, White, Red},
        {true, true, White, Green, Blue},
    };
    ShowQuadrants(TDrawMode::Normal);
    for (const Case& c : cases) {
        Image->SetFlipX(c.flipX);
        Image->SetFlipY(c.flipY);
        const QImage image = Platform::RenderControl(*Image);
        EXPECT_EQ(PixelAt(image, 2, 2), c.topLeft) << c.flipX << c.flipY;
        EXPECT_EQ(PixelAt(image, 17, 2), c.topRight) << c.flipX << c.flipY;
        EXPECT_EQ(PixelAt(image, 2, 7), c.bottomLeft) << c.flipX << c.flipY;
        // The picture is 20 wide, so x = 25 lies outside it; mirroring around the control's width
        // instead of the picture's would paint there.
        EXPECT_EQ(image.pixelColor(25, 2).alpha(), 0) << "the mirrored picture stays in its rectangle";
    }
}

TEST_F(ImageTest, InflationGrowsOrShrinksEveryPlacement)
{
    ShowQuadrants(TDrawMode::Normal);
    struct Case {
        int inflation;
        QPoint inside, outside;
    };
    // The picture covers 0, 0 to 20, 10. Growing by 5 gives -5, -5 to 25, 15, which holds 23, 13
    // but not 26, 16. Shrinking by 3 gives 3, 3 to 17, 7, which holds 4, 4 but not 2, 2.
    const Case cases[] = {
        {5, {23, 13}, {26, 16}},
        {-3, {4, 4}, {2, 2}},
    };
    for (const Case& c : cases) {
        Image->SetInflationValue(c.inflation);
        const QImage image = Platform::RenderControl(*Image);
        EXPECT_EQ(image.pixelColor(c.inside).alpha(), 255) << c.inflation;
        EXPECT_EQ(image.pixelColor(c.outside).alpha(), 0) << c.inflation;
    }
}

TEST_F(ImageTest, OpacityBlendsAndRotationChangesNothing)
{
    ShowQuadrants(TDrawMode::Normal);
    const QImage plain = Platform::RenderControl(*Image);
    Image->SetRotationAngle(90);
    // The whole image is compared, so an angle of 90 must not alter a single pixel.
    EXPECT_EQ(Platform::RenderControl(*Image), plain);
    Image->SetOpacity(128);
    EXPECT_NEAR(Platform::RenderControl(*Image).pixelColor(2, 2).alpha(), 128, 1);
}

TEST_F(ImageTest, CacheHoldsTheSamePictureWhileSwitchedOn)
{
    ShowQuadrants(TDrawMode::Stretch);
    Image->SetDrawCache(true);
    ASSERT_NE(Image->Cached(), nullptr);
    // Resizing the control while the cache is on must resize the cached bitmap too.
    Image->SetBounds(0, 0, 40, 20);
    EXPECT_EQ(Image->Cached()->Width(), 40);
    EXPECT_EQ(Image->Cached()->Height(), 20);
    // Rendering comes first, so that the cache has been painted at the new size before its pixel
    // is read.
    Platform::RenderControl(*Image);
    // At twice the size the blue quadrant covers 20 to 40 across and 0 to 10 down, which includes
    // 30, 2.
    EXPECT_EQ(Platform::FromQColor(Image->Cached()->Image().pixelColor(30, 2)), Blue);
    // Cached gives a const pointer, hence the cast; only the two addresses are compared.
    EXPECT_EQ(&Image->CachedCanvas(), &const_cast<TBitmap*>(Image->Cached())->Canvas());
    Image->SetDrawCache(false);
    EXPECT_EQ(Image->Cached(), nullptr);
}

TEST_F(ImageTest, CanvasIsTheBitmapsOrRefused)
{
    // The picture is still empty here. Asking for the canvas has to supply a bitmap, which the
    // checks below find to be as large as the control, 150 x 100.
    Image->Canvas().Painter().fillRect(0, 0, 150, 100, QColor(0, 0, 255));
    ASSERT_NE(dynamic_cast<TBitmap*>(Image->Picture().Graphic()), nullptr);
    EXPECT_EQ(Image->Picture().Width(), 150);
    EXPECT_EQ(PixelAt(Platform::RenderControl(*Image), 75, 50), Blue);

    LoadGif();
    try {
        // The GIF has replaced the bitmap, and the control refuses a canvas instead of replacing
        // the GIF.
        Image->Canvas();
        FAIL() << "a GIF has no bitmap canvas";
    } catch (const Platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }
}

TEST_F(ImageTest, AutoSizeFollowsTheSidesTheAlignmentLeavesFree)
{
    struct Case {
        Platform::TAlign align;
        bool widthFollows, heightFollows;
    };
    // An aligned control has one side set by its parent: the height for alLeft, the width for
    // alTop. Only the other side may follow the picture.
    const Case cases[] = {
        {Platform::TAlign::alNone, true, true},
        {Platform::TAlign::alLeft, true, false},
        {Platform::TAlign::alTop, false, true},
    };
    const TBitmap picture(64, 32);
    for (const Case& c : cases) {
        // The picture and automatic size are cleared before the bounds are set, otherwise the
        // previous case could resize the control again. The alignment is dropped first for the
        // same reason.
        Image->Picture().SetGraphic(nullptr);
        Image->SetAutoSize(false);
        Image->SetAlign(Platform::TAlign::alNone);
        Image->SetBounds(0, 0, 150, 100);
        Image->SetAlign(c.align);
        // Read after aligning, because alignment may already have changed the size; a side that
        // does not follow must keep this value.
        const int width = Image->Width();
        const int height = Image->Height();
        Image->SetAutoSize(true);
        Image->Picture().SetGraphic(&picture);
        EXPECT_EQ(Image->Width(), c.widthFollows ? 64 : width) << static_cast<int>(c.align);
        EXPECT_EQ(Image->Height(), c.heightFollows ? 32 : height) << static_cast<int>(c.align);
    }
}

TEST_F(ImageTest, InflateGrowsTheControlOnEachSide)
{
    Image->SetBounds(10, 20, 100, 50);
    Image->Inflate(1, 2, 3, 4);
    // The bounds were 10, 20 to 110, 70. The left edge moves out by 4, the top by 1, the right by
    // 2 and the bottom by 3, so the arguments run top, right, bottom, left.
    EXPECT_EQ(Image->BoundsRect(), (TRect{6, 19, 112, 73}));
}

TEST_F(ImageTest, GifStaysStillUntilEnabledThenLoops)
{
    // Stretching spreads the single GIF pixel over the control, so its middle shows the colour of
    // the current frame.
    Image->SetDrawMode(TDrawMode::Stretch);
    LoadGif();
    EXPECT_EQ(Image->GifFrameInterval(), 0);
    // Gives a timer that should not be running the chance to fire before the frame is checked.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(PixelAt(Platform::RenderControl(*Image), 75, 50), Red) << "the first frame shows still";

    Image->GifSettings().SetEnable(true);
    EXPECT_EQ(Image->GifFrameInterval(), 50);
    // Frame 1 must be reached first; otherwise the wait for frame 0 below would succeed at once
    // and prove no loop.
    ASSERT_TRUE(WaitForFrame(1));
    EXPECT_EQ(PixelAt(Platform::RenderControl(*Image), 75, 50), Blue);
    EXPECT_TRUE(WaitForFrame(0)) << "the animation loops";

    Image->GifSettings().SetEnable(false);
    EXPECT_EQ(Image->GifFrameInterval(), 0);
}

TEST_F(ImageTest, SpeedScalesTheFrameTimes)
{
    LoadGif();
    Image->GifSettings().SetEnable(true);
    struct Case {
        int speed, interval;
    };
    // The interval is the frame's 50 ms times 100 / speed: 200 gives 25 and 50 gives 100. A speed
    // of zero or less gives 0, as when the animation is off, and never a division by zero.
    const Case cases[] = {{200, 25}, {50, 100}, {100, 50}, {0, 0}, {-20, 0}};
    for (const Case& c : cases) {
        Image->GifSettings().SetAnimationSpeed(c.speed);
        EXPECT_EQ(Image->GifFrameInterval(), c.interval) << c.speed;
    }
}

TEST_F(ImageTest, GifSettingsAssignedFromAnotherStartTheAnimation)
{
    LoadGif();
    CImageGif settings(nullptr);
    settings.SetEnable(true);
    settings.SetAnimationSpeed(200);
    // Assigning must act like setting the properties one by one: the interval is at once 50 * 100
    // / 200 = 25.
    Image->SetGifSettings(settings);
    EXPECT_TRUE(Image->GifSettings().Enable());
    EXPECT_EQ(Image->GifFrameInterval(), 25);
}

} // namespace
} // namespace Qor
