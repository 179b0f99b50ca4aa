/*
 * Checks how a label sizes itself to its caption and where it puts the text. The sizing tests read
 * the label's bounds after a caption change and compare them with text measured on its own canvas
 * or with a fixed edge. The placing and background tests render a form that holds the label and
 * inspect pixels, with InkBox reducing the rendered text to one rectangle.
 */
#include "Form.h"
#include "Label.h"
#include "Render.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// The bounding box of the pixels that differ from the background.
TRect InkBox(const QImage& image, TColor background)
{
    // The box starts inside out, so the first differing pixel sets all four sides. In a 200 x 100
    // image it starts as {200, 100, 0, 0}, and a pixel at (5, 3) makes it {5, 3, 6, 4}; right and
    // bottom are exclusive. An image without ink returns the inside-out box.
    TRect box{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (FromQColor(image.pixelColor(x, y)) != background)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box;
}

} // namespace

TEST(Label, AutoSizeFitsTheText)
{
    TLabel label(nullptr);
    label.Font().SetHeight(-16);
    label.SetCaption(QStringLiteral("Hi"));
    const int shortWidth = label.Width();
    label.SetCaption(QStringLiteral("Hello there, world"));
    EXPECT_GT(label.Width(), shortWidth);
    EXPECT_EQ(label.Width(), label.Canvas().TextWidth(QStringLiteral("Hello there, world")));
    label.SetCaption(QString());
    EXPECT_GT(label.Height(), 0) << "an empty label keeps the height of a line";
}

TEST(Label, RightAlignedAutoSizeKeepsTheRightEdge)
{
    TLabel label(nullptr);
    label.SetAlignment(TAlignment::taRightJustify);
    label.SetBounds(100, 0, 50, 20);
    label.SetCaption(QStringLiteral("A longer text"));
    // The right edge starts at 100 + 50 = 150, so when the caption changes the width, the left
    // edge has to move.
    EXPECT_EQ(label.Left() + label.Width(), 150);
}

TEST(Label, AlignmentAndLayoutPlaceTheTextInAFixedBox)
{
    struct Case {
        const char* What;
        TAlignment Alignment;
        TTextLayout Layout;
        bool NearLeft, NearRight, NearTop, NearBottom;
    };
    const Case cases[] = {
        {"left top", TAlignment::taLeftJustify, TTextLayout::tlTop, true, false, true, false},
        {"right bottom", TAlignment::taRightJustify, TTextLayout::tlBottom, false, true, false, true},
        {"centre centre", TAlignment::taCenter, TTextLayout::tlCenter, false, false, false, false},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 100);
        form.SetColor(clWhite);
        auto* label = new TLabel(&form);
        label->SetParent(&form);
        label->SetAutoSize(false);
        label->SetBounds(0, 0, 200, 100);
        label->Font().SetHeight(-16);
        label->Font().SetColor(clBlack);
        // The form's white must show through, since InkBox would count a label background of
        // another colour as ink.
        label->SetTransparent(true);
        label->SetAlignment(c.Alignment);
        label->SetLayout(c.Layout);
        label->SetCaption(QStringLiteral("Text"));
        const TRect ink = InkBox(RenderControl(form), clWhite);
        // A side counts as near when the ink comes within 10 pixels of it, which leaves room for
        // blank space around the glyphs. Centred text must be near none of the four sides.
        EXPECT_EQ(ink.Left < 10, c.NearLeft) << c.What;
        EXPECT_EQ(ink.Right > 190, c.NearRight) << c.What;
        EXPECT_EQ(ink.Top < 10, c.NearTop) << c.What;
        EXPECT_EQ(ink.Bottom > 90, c.NearBottom) << c.What;
    }
}

TEST(Label, WordWrapBreaksLinesToTheWidth)
{
    TLabel label(nullptr);
    label.SetWordWrap(true);
    label.SetBounds(0, 0, 80, 20);
    label.SetCaption(QStringLiteral("several words that cannot fit on one line"));
    EXPECT_LE(label.Width(), 80);
    EXPECT_GE(label.Height(), 3 * label.Canvas().TextHeight(QStringLiteral("A")));
}

TEST(Label, AnOpaqueLabelFillsItsBackground)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 30);
    form.SetColor(clWhite);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 50, 30);
    label->SetColor(clNavy);
    // Pixel (49, 29) is the last one of the 50 x 30 label, and no caption is set that could cover
    // it.
    EXPECT_EQ(FromQColor(RenderControl(form).pixelColor(49, 29)), clNavy);
    label->SetTransparent(true);
    EXPECT_EQ(FromQColor(RenderControl(form).pixelColor(49, 29)), clWhite);
}
