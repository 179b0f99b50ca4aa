/*
 * Loads a small two-frame GIF and checks its frames, delays and drawing. The bytes are first
 * written to a temporary directory, because the image is read through a file name. One test loads
 * it into a TGifImage directly, the other through a TPicture that has to pick the class itself.
 */
#include "Bitmap.h"
#include "GifImage.h"
#include "Picture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A 4 x 4 GIF of two frames: red for 100 ms, then blue for 250 ms, looping forever.
// Qt reads GIF but does not write it, so the file is spelled out here.
const unsigned char TwoFrameGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0x91, 0x00, 0x00, 0xff,
    0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b,
    0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00,
    0x00, 0x00, 0x21, 0xf9, 0x04, 0x04, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x0a, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80,
    0x00, 0x01, 0x02, 0x05, 0x00, 0x21, 0xf9, 0x04, 0x04, 0x19, 0x00, 0x00, 0x00, 0x2c,
    0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x0a, 0x4c, 0x98, 0x30,
    0x61, 0xc2, 0x84, 0x09, 0x13, 0x26, 0x05, 0x00, 0x3b,
};

QString WriteGif(const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("two.gif"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // The array's own size is needed here; a pointer to the bytes would give the wrong length. The
    // file is closed when the function returns, so the data is complete before a caller opens it.
    // If opening fails, the caller gets an empty path.
    out.write(reinterpret_cast<const char*>(TwoFrameGif), sizeof(TwoFrameGif));
    return file;
}

} // namespace

TEST(GifImage, ReadsEveryFrameWithItsDelay)
{
    QTemporaryDir dir;
    TGifImage gif;
    gif.LoadFromFile(WriteGif(dir));
    // Stops the test here on a wrong count, as the checks below index frames 0 and 1.
    ASSERT_EQ(gif.FrameCount(), 2);
    EXPECT_EQ(gif.Width(), 4);
    EXPECT_EQ(gif.Height(), 4);
    EXPECT_EQ(gif.FrameDelay(0), 100);
    EXPECT_EQ(gif.FrameDelay(1), 250);
    EXPECT_EQ(FromQColor(gif.Frame(0).pixelColor(2, 2)), clRed);
    EXPECT_EQ(FromQColor(gif.Frame(1).pixelColor(2, 2)), clBlue);
    EXPECT_EQ(gif.LoopCount(), -1);
}

TEST(GifImage, DrawsItsCurrentFrame)
{
    QTemporaryDir dir;
    TPicture picture;
    picture.LoadFromFile(WriteGif(dir));
    auto* gif = dynamic_cast<TGifImage*>(picture.Graphic());
    ASSERT_NE(gif, nullptr);
    TBitmap target(4, 4);
    target.Canvas().Draw(0, 0, *gif);
    EXPECT_EQ(target.Pixel(1, 1), clRed);
    // Drawing does not advance the animation by itself in this test: the frame is chosen
    // explicitly, and the second draw covers the first on the same bitmap.
    gif->SetCurrentFrame(1);
    target.Canvas().Draw(0, 0, *gif);
    EXPECT_EQ(target.Pixel(1, 1), clBlue);
}
