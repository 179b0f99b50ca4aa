/*
 * Checks which pixels a shape covers, with and without an outline. RenderShape draws one red shape
 * with a blue pen on a white form and returns the picture, and the tests probe pixels on both
 * sides of the expected edges.
 */
#include "Form.h"
#include "Render.h"
#include "Shape.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

QImage RenderShape(TShapeType type, int penWidth, const TRect& bounds)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.SetColor(clWhite);
    // Declared after the form, the shape is destroyed first, while its parent still exists.
    TShape shape(nullptr);
    shape.SetParent(&form);
    shape.SetShape(type);
    shape.SetBoundsRect(bounds);
    shape.Brush().SetColor(clRed);
    shape.Pen().SetColor(clBlue);
    shape.Pen().SetWidth(penWidth);
    // A width of 0 stands for no outline and is expressed through the pen style, so the brush
    // alone fills the shape.
    if (penWidth == 0)
        shape.Pen().SetStyle(TPenStyle::psClear);
    return RenderControl(form);
}

TColor At(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

} // namespace

TEST(Shape, RectangleWithoutOutlineCoversItsBoundsExactly)
{
    const QImage image = RenderShape(TShapeType::stRectangle, 0, Bounds(10, 10, 30, 20));
    EXPECT_EQ(At(image, 10, 10), clRed);
    EXPECT_EQ(At(image, 39, 29), clRed);
    EXPECT_EQ(At(image, 40, 29), clWhite);
    EXPECT_EQ(At(image, 39, 30), clWhite);
}

TEST(Shape, AThickPenStaysInsideTheBounds)
{
    const QImage image = RenderShape(TShapeType::stRectangle, 3, Bounds(10, 10, 30, 20));
    // The bounds run from (10, 10) to (39, 29). A pen 3 wide centred on the edge would spill
    // outside, so the blue has to begin at 10 and leave columns 9 and 40 white.
    EXPECT_EQ(At(image, 10, 10), clBlue);
    EXPECT_EQ(At(image, 39, 29), clBlue);
    EXPECT_EQ(At(image, 40, 20), clWhite);
    EXPECT_EQ(At(image, 9, 20), clWhite);
    EXPECT_EQ(At(image, 25, 20), clRed);
}

TEST(Shape, ACircleIsCentredInAWideShape)
{
    const QImage image = RenderShape(TShapeType::stCircle, 0, Bounds(0, 0, 60, 20));
    // The diameter is the smaller side, 20, and the centre is (30, 10), so the disc runs from
    // about x = 20 to 40.
    EXPECT_EQ(At(image, 30, 10), clRed);
    EXPECT_EQ(At(image, 21, 10), clRed);
    EXPECT_EQ(At(image, 18, 10), clWhite);
    EXPECT_EQ(At(image, 42, 10), clWhite);
}
