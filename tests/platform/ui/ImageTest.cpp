/*
 * Checks how an image control turns its stretch, proportional and centre settings into a
 * destination rectangle, and that painting and sizing follow the picture. The first test asks only
 * for the computed rectangle. The second renders a form and reads pixels back, and the third
 * checks that the control takes on the picture's size.
 */
#include "Bitmap.h"
#include "Form.h"
#include "Image.h"
#include "Render.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Image, DestRectFollowsStretchProportionalAndCenter)
{
    // Expected is built from left, top, width and height. The proportional rows scale by the
    // smaller of two ratios: 400 x 100 gives min(100/400, 50/100) = 0.25, so 100 x 25. For 100 x
    // 400 it is 50/400 = 0.125, so the width of 12.5 becomes 12 and centring puts the left edge at
    // (100 - 12) / 2 = 44.
    struct Case {
        const char* What;
        int PictureWidth, PictureHeight;
        bool Stretch, Proportional, Center;
        TRect Expected;
    };
    // The control is 100 x 50.
    const Case cases[] = {
        {"own size at the top left", 40, 20, false, false, false, Bounds(0, 0, 40, 20)},
        {"own size, centred", 40, 20, false, false, true, Bounds(30, 15, 40, 20)},
        {"stretched to the control", 40, 20, true, false, false, Bounds(0, 0, 100, 50)},
        {"proportional keeps a small picture", 40, 20, false, true, false, Bounds(0, 0, 40, 20)},
        {"proportional and stretched grows to fit", 40, 40, true, true, true, Bounds(25, 0, 50, 50)},
        {"proportional shrinks a large wide picture", 400, 100, false, true, false, Bounds(0, 0, 100, 25)},
        {"proportional shrinks a large tall picture, centred", 100, 400, false, true, true, Bounds(44, 0, 12, 50)},
    };
    for (const Case& c : cases) {
        TImage image(nullptr);
        image.SetBounds(0, 0, 100, 50);
        TBitmap picture(c.PictureWidth, c.PictureHeight);
        image.Picture().SetGraphic(&picture);
        image.SetStretch(c.Stretch);
        image.SetProportional(c.Proportional);
        image.SetCenter(c.Center);
        EXPECT_EQ(image.DestRect(), c.Expected) << c.What;
    }
}

TEST(Image, PaintsItsPictureIntoTheDestRect)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 60);
    form.SetColor(clWhite);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(10, 10, 40, 40);
    TBitmap picture(4, 4);
    picture.Canvas().Brush().SetColor(clGreen);
    picture.Canvas().FillRect(Bounds(0, 0, 4, 4));
    image->Picture().SetGraphic(&picture);
    image->SetStretch(true);
    const QImage shot = RenderControl(form);
    // The control covers 10 to 49 both ways, so 49 is its last pixel and 50 the first of the bare
    // form. A 4 x 4 picture reaches that far only when stretched.
    EXPECT_EQ(FromQColor(shot.pixelColor(10, 10)), clGreen);
    EXPECT_EQ(FromQColor(shot.pixelColor(49, 49)), clGreen);
    EXPECT_EQ(FromQColor(shot.pixelColor(50, 50)), clWhite);
}

TEST(Image, AutoSizeTakesThePicturesSize)
{
    TImage image(nullptr);
    image.SetAutoSize(true);
    TBitmap picture(33, 21);
    image.Picture().SetGraphic(&picture);
    EXPECT_EQ(image.Width(), 33);
    EXPECT_EQ(image.Height(), 21);
}
