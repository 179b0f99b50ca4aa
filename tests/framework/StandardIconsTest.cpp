/*
 * Checks how FXStandardIcon keeps its sides equal and what it paints for each symbol. Size tests
 * only set bounds and read them back. Drawing tests choose a symbol, call Repaint and then examine
 * a picture of the front buffer, so a picture taken earlier does not stand for the new state.
 * Colours are sampled at fixed points that suit the 60 x 60 size an icon starts with, and marks
 * are detected by counting pixels in the foreground colour.
 */
#include "Vantrel.StandardIcons.h"

#include "Form.h"
#include "Vantrel.ThemeManager.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::TColor;
using Platform::TForm;
using Icon = FXStandardIconType;

namespace {

/// A shown icon on a form.
struct TScene {
    TScene()
    {
        Form.SetBounds(0, 0, 200, 120);
        StandardIcon = new FXStandardIcon(&Form);
        StandardIcon->SetParent(&Form);
        Form.HandleNeeded();
    }

    QImage Picture() const { return StandardIcon->FrontBuffer().Image(); }

    TForm Form{nullptr};
    FXStandardIcon* StandardIcon;
};

TColor PixelAt(const QImage& image, int x, int y)
{
    return Platform::FromQColor(image.pixelColor(x, y));
}

// Counts exact matches only, so blended pixels along smoothed edges are left out. The comparison
// adds 1 or 0.
int CountPixels(const QImage& image, TColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += PixelAt(image, x, y) == color;
    return count;
}

/// Inside the disc, clear of every mark.
constexpr QPoint DiscSample(12, 48);

} // namespace

TEST(FXStandardIcon, ProportionalIconsKeepWidthAndHeightEqual)
{
    struct Case {
        bool Proportional;
        int Width, Height;
        int ExpectWidth, ExpectHeight;
    };
    // Each case starts from 60 x 60, which decides what counts as changed. In the second the width
    // stays 60, so the new height 40 sets both sides; in the third both differ and 90 wins over
    // 30.
    const Case cases[] = {
        {true, 80, 60, 80, 80},  // a new width becomes the height
        {true, 60, 40, 40, 40},  // a new height alone becomes the width
        {true, 90, 30, 90, 90},  // both changed: the width wins
        {false, 80, 60, 80, 60},
        {false, 60, 40, 60, 40},
    };
    for (const Case& c : cases) {
        TScene scene;
        EXPECT_EQ(scene.StandardIcon->Width(), 60);
        EXPECT_EQ(scene.StandardIcon->Height(), 60);
        scene.StandardIcon->SetProportional(c.Proportional);
        scene.StandardIcon->SetBounds(0, 0, c.Width, c.Height);
        EXPECT_EQ(scene.StandardIcon->Width(), c.ExpectWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(scene.StandardIcon->Height(), c.ExpectHeight) << c.Width << "x" << c.Height;
    }
}

TEST(FXStandardIcon, SwitchingProportionalOnMakesTheHeightTheWidth)
{
    TScene scene;
    scene.StandardIcon->SetProportional(false);
    // Possible only while Proportional is off. Switching it on has no changed side to go by and
    // takes the width, giving 70 x 70 and not 30 x 30.
    scene.StandardIcon->SetBounds(0, 0, 70, 30);
    scene.StandardIcon->SetProportional(true);
    EXPECT_EQ(scene.StandardIcon->Width(), 70);
    EXPECT_EQ(scene.StandardIcon->Height(), 70);
}

TEST(FXStandardIcon, EachSymbolDrawsItsMarkOnItsDisc)
{
    struct Case {
        Icon SelectedIcon;
        TColor Disc;
    };
    // Question and Information share a disc colour, as do Warning and Star. The checks show that
    // some mark is drawn, not which one.
    const Case cases[] = {
        {Icon::Checkmark, Platform::RGB(108, 203, 95)}, {Icon::Error, Platform::RGB(255, 153, 164)},
        {Icon::Question, Platform::RGB(176, 197, 214)}, {Icon::Information, Platform::RGB(176, 197, 214)},
        {Icon::Warning, Platform::RGB(252, 225, 0)},    {Icon::Star, Platform::RGB(252, 225, 0)},
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.StandardIcon->SetSelectedIcon(c.SelectedIcon);
        scene.StandardIcon->Repaint();
        const QImage image = scene.Picture();
        // Printed on failure to tell which symbol broke, as a scoped enum has no text form of its
        // own.
        const int ordinal = static_cast<int>(c.SelectedIcon);
        EXPECT_EQ(PixelAt(image, DiscSample.x(), DiscSample.y()), c.Disc) << ordinal;
        EXPECT_NE(PixelAt(image, 0, 0), c.Disc) << ordinal; // the corner lies outside the disc
        EXPECT_GT(CountPixels(image, scene.StandardIcon->DrawColors().ForeGround()), 30) << ordinal;
    }
}

TEST(FXStandardIcon, NoSymbolShowsOnlyTheBackgroundUnlessTheAccentDiscIsOn)
{
    TScene scene;
    scene.StandardIcon->SetSelectedIcon(Icon::None);
    scene.StandardIcon->Repaint();
    QImage image = scene.Picture();
    const TColor background = PixelAt(image, 0, 0);
    // Every pixel equals the corner, so neither a disc nor a mark was drawn.
    EXPECT_EQ(CountPixels(image, background), image.width() * image.height());

    // The accent disc does not depend on a symbol. It appears with None selected, and the centre,
    // where a mark could lie, has the disc's colour.
    scene.StandardIcon->SetUseAccentColor(true);
    scene.StandardIcon->Repaint();
    image = scene.Picture();
    EXPECT_EQ(PixelAt(image, 30, 30), scene.StandardIcon->DrawColors().Accent());
    EXPECT_EQ(PixelAt(image, DiscSample.x(), DiscSample.y()), scene.StandardIcon->DrawColors().Accent());
    EXPECT_EQ(CountPixels(image, scene.StandardIcon->DrawColors().ForeGround()), 0);
}

TEST(FXStandardIcon, TheAccentDiscReplacesTheSymbolsColour)
{
    TScene scene;
    scene.StandardIcon->SetSelectedIcon(Icon::Error);
    scene.StandardIcon->SetUseAccentColor(true);
    scene.StandardIcon->Repaint();
    const QImage image = scene.Picture();
    // Only the disc changes colour; the cross is still drawn over it in the foreground colour.
    EXPECT_EQ(PixelAt(image, DiscSample.x(), DiscSample.y()), scene.StandardIcon->DrawColors().Accent());
    EXPECT_EQ(PixelAt(image, 30, 30), scene.StandardIcon->DrawColors().ForeGround()); // where the cross meets
}
