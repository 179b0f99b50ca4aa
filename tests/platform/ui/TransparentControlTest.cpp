/*
 * Checks that a transparent control leaves its parent visible where its own Paint draws nothing,
 * both in RenderControl and in a grab of the window.
 */
#include "Form.h"
#include "Render.h"
#include "TransparentControl.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// Paints one small square and nothing else.
class TSpot : public TCustomTransparentControl {
public:
    using TCustomTransparentControl::TCustomTransparentControl;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(Rect(0, 0, 10, 10));
    }
};

} // namespace

TEST(TransparentControl, TheParentShowsWhereItDoesNotPaint)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 60);
    form.SetColor(clYellow);
    auto* spot = new TSpot(&form);
    spot->SetParent(&form);
    spot->SetBounds(20, 20, 30, 30);
    // Set only so that it can be missing from the result: red at a probed pixel would mean the
    // background was filled.
    spot->SetColor(clRed);
    for (const QImage& image : {RenderControl(form), form.Handle()->grab().toImage()}) {
        EXPECT_EQ(FromQColor(image.pixelColor(25, 25)), clBlue);
        // The form's (40, 40) is (20, 20) in the control, inside its bounds but outside the 10 x
        // 10 square.
        EXPECT_EQ(FromQColor(image.pixelColor(40, 40)), clYellow) << "no red background was painted";
    }
}
