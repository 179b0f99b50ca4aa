/*
 * Checks that a paint box's handler draws in the box's own coordinates, is clipped to its bounds,
 * and works both in RenderControl and in a grab of the form's window.
 */
#include "Form.h"
#include "PaintBox.h"
#include "Render.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(PaintBox, PaintsInItsOwnCoordinatesClippedToItsBounds)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.SetColor(clWhite);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(20, 30, 40, 40);
    TComponent* sender = nullptr;
    box->OnPaint = [&](TComponent* s) {
        sender = s;
        TCanvas& canvas = box->Canvas();
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 10, 10));
        canvas.Brush().SetColor(clBlue);
        // In form coordinates this rectangle starts at y = 30 + 35 = 65 and would run far past the
        // box. Clipping leaves x 20 to 59 and y 65 to 69, which is why the pixels just outside, at
        // x 19, x 60 and y 70, stay white.
        canvas.FillRect(Rect(-50, 35, 200, 200));
    };
    const QImage image = RenderControl(form);
    EXPECT_EQ(sender, box);
    EXPECT_EQ(FromQColor(image.pixelColor(20, 30)), clRed);
    EXPECT_EQ(FromQColor(image.pixelColor(29, 39)), clRed);
    EXPECT_EQ(FromQColor(image.pixelColor(30, 40)), clWhite);
    EXPECT_EQ(FromQColor(image.pixelColor(59, 69)), clBlue);
    EXPECT_EQ(FromQColor(image.pixelColor(19, 69)), clWhite) << "nothing outside the box";
    EXPECT_EQ(FromQColor(image.pixelColor(60, 69)), clWhite);
    EXPECT_EQ(FromQColor(image.pixelColor(40, 70)), clWhite);
}

TEST(PaintBox, PaintsOnScreenThroughTheParentsWindow)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 20, 20);
    box->OnPaint = [&](TComponent*) {
        box->Canvas().Brush().SetColor(clLime);
        box->Canvas().FillRect(box->ClientRect());
    };
    EXPECT_EQ(FromQColor(form.Handle()->grab().toImage().pixelColor(15, 15)), clLime);
}
