/*
 * Checks that a panel's bevels and border reduce the area its children align in, and that its face
 * and raised bevel are painted in the right colours.
 */
#include "Form.h"
#include "Panel.h"
#include "Render.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Panel, BevelsShrinkTheAreaChildrenAlignIn)
{
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 50);
    panel.SetBevelInner(TBevelCut::bvLowered);
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(3);
    auto* child = new TPanel(&panel);
    child->SetParent(&panel);
    child->SetAlign(TAlign::alClient);
    // The inset is 2 for the outer bevel, 2 for the inner and 3 for the border, so 7 on each side:
    // 100 - 7 = 93 and 50 - 7 = 43. The outer bevel is not set here, so the sum relies on the
    // panel having one by default.
    EXPECT_EQ(child->BoundsRect(), Rect(7, 7, 93, 43));
}

TEST(Panel, PaintsItsColourAndItsRaisedBevel)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 60);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 40, 40);
    panel->SetColor(RGB(41, 26, 43));
    const QImage image = RenderControl(form);
    EXPECT_EQ(FromQColor(image.pixelColor(20, 20)), RGB(41, 26, 43));
    // The bevel colours are system colours, so ColorToRGB resolves them before they are compared
    // with pixels.
    EXPECT_EQ(FromQColor(image.pixelColor(0, 20)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(FromQColor(image.pixelColor(39, 20)), ColorToRGB(clBtnShadow));
}
