/*
 * Checks where FXIconView places its glyph, which colour it takes and that it copies the image it
 * is given. A TScene puts one view on a form, and Open creates the window handle without showing
 * the form. The tests then change properties and read the view's front buffer straight away, with
 * no events pumped in between. Glyph shapes depend on the font, so pixels are counted against a
 * low threshold, while the absence of ink or of a colour is checked as exactly zero.
 */
#include "Vantrel.IconView.h"

#include "Form.h"
#include "Vantrel.ThemeManager.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::TColor;
using Platform::TForm;
using Platform::TRect;

namespace {

/// A form with one icon view showing a check-mark glyph.
struct TScene {
    TScene()
    {
        Form.SetBounds(0, 0, 400, 300);
        View = new FXIconView(&Form);
        View->SetParent(&Form);
        View->Image().SetSelectSegoe(QStringLiteral("\uE73E"));
    }
    // Kept apart from the constructor so that a test can set properties before the handle exists
    // as well as after.
    void Open() { Form.HandleNeeded(); }

    TForm Form{nullptr};
    // Created with Form as its owner, so the scene does not delete it.
    FXIconView* View;
};

/// Pixels of the front buffer whose colour is (inside) or is not (outside) the background.
struct TInk {
    int Inside = 0;
    int Outside = 0;
};

TInk InkAround(FXIconView& view, const TRect& rect)
{
    const QImage image = view.FrontBuffer().Image();
    const TColor background = view.DrawColors().BackGround();
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Anything that differs from the background counts as ink, including the softened
            // edges of the glyph.
            if (Platform::FromQColor(image.pixelColor(x, y)) == background)
                continue;
            (rect.Contains(Platform::TPoint(x, y)) ? ink.Inside : ink.Outside) += 1;
        }
    return ink;
}

// Only exact matches count. Softened edge pixels are blends and drop out, which is why the tests
// ask for just over 20.
int CountPixels(FXIconView& view, TColor color)
{
    const QImage image = view.FrontBuffer().Image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Platform::FromQColor(image.pixelColor(x, y)) == color;
    return count;
}

} // namespace

TEST(FXIconView, PlacesTheLargestSquareByScaleAndAlignment)
{
    struct Case {
        const char* Sentence;
        int Width, Height;
        double Scale;
        FXLayout Horizontal, Vertical;
        TRect Expected;
    };
    // The side is the smaller dimension times the scale, and the layout shares out the rest. 45 x
    // 50 leaves 5 rows, of which 5 / 2 = 2 go above; 100 x 40 leaves 60 columns, all put before
    // the square by Ending; 60 x 60 at half scale leaves 30 each way, so 15 when centred.
    const Case cases[] = {
        {"45 x 50 centres a 45 square vertically", 45, 50, 1.0, FXLayout::Center, FXLayout::Center, Platform::Bounds(0, 2, 45, 45)},
        {"a wide box centres it horizontally", 100, 40, 1.0, FXLayout::Center, FXLayout::Center, Platform::Bounds(30, 0, 40, 40)},
        {"ending pushes it to the right", 100, 40, 1.0, FXLayout::Ending, FXLayout::Center, Platform::Bounds(60, 0, 40, 40)},
        {"beginning keeps the corner", 100, 40, 1.0, FXLayout::Beginning, FXLayout::Beginning, Platform::Bounds(0, 0, 40, 40)},
        {"half scale", 60, 60, 0.5, FXLayout::Center, FXLayout::Center, Platform::Bounds(15, 15, 30, 30)},
        {"half scale at the bottom end", 60, 60, 0.5, FXLayout::Beginning, FXLayout::Ending, Platform::Bounds(0, 30, 30, 30)},
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.Open();
        FXIconView& view = *scene.View;
        view.SetBounds(0, 0, c.Width, c.Height);
        view.SetScale(c.Scale);
        view.SetLayoutHorizontal(c.Horizontal);
        view.SetLayoutVertical(c.Vertical);
        EXPECT_EQ(view.IconRectangle(), c.Expected) << c.Sentence;
        const TInk ink = InkAround(view, c.Expected);
        EXPECT_GT(ink.Inside, 20) << c.Sentence << ": the glyph shows";
        // Exactly zero, so even a softened edge pixel outside the square fails the case.
        EXPECT_EQ(ink.Outside, 0) << c.Sentence << ": and stays in its square";
    }
}

TEST(FXIconView, ColoursTheGlyphByStateAndChoice)
{
    TScene scene;
    scene.View->SetBounds(0, 0, 60, 60);
    EXPECT_TRUE(scene.View->Image().Enabled()) << "a new view shows a glyph";
    scene.Open();
    FXIconView& view = *scene.View;
    const TColor foreground = ThemeManager->SystemColor->ForeGround();
    const TColor accent = ThemeManager->SystemColor->Accent();
    // If the two colours were the same, the counts below could not tell which of them was used.
    ASSERT_NE(foreground, accent);
    EXPECT_GT(CountPixels(view, foreground), 20);

    view.SetUseAccentAsForeground(true);
    EXPECT_GT(CountPixels(view, accent), 20);
    // The accent replaces the foreground entirely; no pixel of the old drawing may remain.
    EXPECT_EQ(CountPixels(view, foreground), 0);

    view.SetUseAccentAsForeground(false);
    view.SetEnabled(false);
    EXPECT_GT(CountPixels(view, TColor(0x808080)), 20) << "a disabled glyph is mid grey";
    EXPECT_EQ(CountPixels(view, foreground), 0);

    view.SetEnabled(true);
    // This suite does not force a theme, so both variants get the same colour and the result holds
    // in either.
    view.CustomColors().SetLightForeGround(0x123456);
    view.CustomColors().SetDarkForeGround(0x123456);
    view.CustomColors().SetEnabled(true);
    EXPECT_GT(CountPixels(view, TColor(0x123456)), 20);
}

TEST(FXIconView, ANewImageIsCopiedAndShown)
{
    TScene scene;
    scene.View->SetBounds(0, 0, 60, 60);
    scene.Open();
    // A default FXIconSelect is not enabled, unlike the image of a new view, so assigning it must
    // clear the glyph already drawn.
    FXIconSelect none;
    scene.View->SetImage(none);
    EXPECT_FALSE(scene.View->Image().Enabled());
    EXPECT_EQ(InkAround(*scene.View, scene.View->IconRectangle()).Inside, 0) << "no icon, no ink";

    FXIconSelect glyph;
    glyph.SetSelectSegoe(QStringLiteral("\uE711"));
    // Choosing a glyph does not enable a separate FXIconSelect; it has to be switched on as well.
    glyph.SetEnabled(true);
    scene.View->SetImage(glyph);
    // Changed after the assignment: a view that kept a reference would now report this glyph
    // instead.
    glyph.SetSelectSegoe(QStringLiteral("\uE73E"));
    EXPECT_EQ(scene.View->Image().SelectSegoe(), QStringLiteral("\uE711")) << "the view keeps its own copy";
    EXPECT_GT(InkAround(*scene.View, scene.View->IconRectangle()).Inside, 20);
}
