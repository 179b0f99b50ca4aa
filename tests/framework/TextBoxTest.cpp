/*
 * Covers how FXTextBox fits itself to its text and how it draws that text. Expected sizes are
 * measured at run time with the box's own font, so they do not depend on the fonts installed.
 * TScene leaves opening to the test, which lets some tests prepare the box before its windows
 * exist and others change it afterwards. Tests that need a chosen size switch AutoSize off before
 * setting bounds, because a box that sizes itself would return to the size of its text.
 */
#include "Vantrel.TextBox.h"

#include "Form.h"
#include "Vantrel.ThemeManager.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::TAlign;
using Platform::TColor;
using Platform::TForm;

namespace {

/// A form with one text box on it; Open creates the windows.
struct TScene {
    TScene()
    {
        Form.SetBounds(0, 0, 400, 300);
        Box = new FXTextBox(&Form);
        Box->SetParent(&Form);
        Box->SetLeft(20);
        Box->SetTop(10);
    }
    // Separate from the constructor, so a test can choose whether its settings come before or
    // after the windows are created.
    void Open() { Form.HandleNeeded(); }

    TForm Form{nullptr};
    FXTextBox* Box;
};

/// The size the text takes in the box's font.
QSize TextExtent(FXTextBox& box, const QString& text)
{
    // A bitmap's canvas measures without touching the box, so the expected size does not come from
    // the code under test.
    Platform::TBitmap measure;
    measure.Canvas().Font().Assign(box.TextFont());
    return measure.Canvas().TextExtent(text);
}

/// Pixels of the front buffer whose colour is exactly color.
int CountPixels(FXWindowsControl& control, TColor color)
{
    const QImage image = control.FrontBuffer().Image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Platform::FromQColor(image.pixelColor(x, y)) == color;
    return count;
}

} // namespace

TEST(FXTextBox, StartsAtItsOwnSizeAndShrinksToItsTextOncePlaced)
{
    // Without a parent the box keeps its starting size even though AutoSize is on by default; the
    // scene below, which never sets AutoSize, shows it fitting.
    FXTextBox loose(nullptr);
    EXPECT_EQ(loose.Width(), 180);
    EXPECT_EQ(loose.Height(), 30);
    EXPECT_FALSE(loose.TabStop());
    EXPECT_EQ(loose.Text(), QStringLiteral("Hello World"));

    TScene scene;
    scene.Open();
    const QSize text = TextExtent(*scene.Box, QStringLiteral("Hello World"));
    // Makes sure the text is narrower than the starting width, as otherwise the box would not have
    // to shrink.
    ASSERT_LT(text.width(), 180);
    EXPECT_EQ(scene.Box->Width(), text.width());
    EXPECT_EQ(scene.Box->Height(), text.height());
    EXPECT_EQ(scene.Box->Left(), 20) << "the position stays";
    EXPECT_EQ(scene.Box->Top(), 10);
}

TEST(FXTextBox, AutoSizeKeepsTheSideItsAlignmentFixes)
{
    struct Case {
        const char* Sentence;
        TAlign Align;
        bool KeepsWidth, KeepsHeight;
    };
    const Case cases[] = {
        {"unaligned fits both sides", TAlign::alNone, false, false},
        {"top keeps its width", TAlign::alTop, true, false},
        {"bottom keeps its width", TAlign::alBottom, true, false},
        {"left keeps its height", TAlign::alLeft, false, true},
        {"right keeps its height", TAlign::alRight, false, true},
        {"client never resizes itself", TAlign::alClient, true, true},
    };
    const QString longer = QStringLiteral("A somewhat longer line of text");
    for (const Case& c : cases) {
        TScene scene;
        scene.Open();
        // Off while aligning, so the sides recorded below are those the alignment gave and not a
        // fit to the old text.
        scene.Box->SetAutoSize(false);
        scene.Box->SetAlign(c.Align);
        const int alignedWidth = scene.Box->Width();
        const int alignedHeight = scene.Box->Height();
        scene.Box->SetAutoSize(true);
        // Set after AutoSize is back on, so the box has to fit a text it has not measured before.
        // A fixed side must still equal its recorded length.
        scene.Box->SetText(longer);
        const QSize text = TextExtent(*scene.Box, longer);
        EXPECT_EQ(scene.Box->Width(), c.KeepsWidth ? alignedWidth : text.width()) << c.Sentence;
        EXPECT_EQ(scene.Box->Height(), c.KeepsHeight ? alignedHeight : text.height()) << c.Sentence;
    }
}

TEST(FXTextBox, FitsAgainWhenTextFontMarginsOrPaddingChange)
{
    TScene scene;
    scene.Open();
    FXTextBox& box = *scene.Box;
    const QSize before(box.Width(), box.Height());

    // The margin counts on both sides, so 4 adds 8 to each dimension; the padding of 3 below adds
    // 6. Each is set back to 0 before the next step, so that the effects do not add up.
    box.SetInnerMargin(4);
    EXPECT_EQ(box.Width(), before.width() + 8) << "the text margin is kept free on both sides";
    EXPECT_EQ(box.Height(), before.height() + 8);
    box.SetInnerMargin(0);

    box.PaddingFill().SetAround(3);
    EXPECT_EQ(box.Width(), before.width() + 6);
    EXPECT_EQ(box.Height(), before.height() + 6);
    box.PaddingFill().SetAround(0);
    EXPECT_EQ(box.Width(), before.width());

    // Doubling keeps the sign of the height, so the font grows whichever sign it has.
    box.TextFont().SetHeight(box.TextFont().Height() * 2);
    EXPECT_GT(box.Width(), before.width());
    EXPECT_GT(box.Height(), before.height());

    // Has to come before the bounds: with AutoSize on, the box would shrink to "Hi" and not stay
    // 300 wide.
    box.SetAutoSize(false);
    box.SetText(QStringLiteral("Hi"));
    box.SetBounds(box.Left(), box.Top(), 300, 50);
    EXPECT_EQ(box.Width(), 300) << "without AutoSize the box keeps any size";
}

TEST(FXTextBox, AWrappingBoxKeepsItsWidthAndGrowsWithItsLines)
{
    TScene scene;
    scene.Open();
    FXTextBox& box = *scene.Box;
    // Lets the width of 120 be set. WordWrap goes on before AutoSize returns, since without
    // wrapping the fit would replace that width with the text's own.
    box.SetAutoSize(false);
    box.SetBounds(box.Left(), box.Top(), 120, 30);
    box.SetWordWrap(true);
    box.SetAutoSize(true);
    box.SetText(QStringLiteral("one"));
    // The height of one line is the unit for the check below, which asks for at least three lines
    // without relying on where the words break.
    const int oneLine = box.Height();
    EXPECT_EQ(box.Width(), 120);
    EXPECT_EQ(oneLine, TextExtent(box, QStringLiteral("one")).height());

    box.SetText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    EXPECT_EQ(box.Width(), 120);
    EXPECT_GE(box.Height(), 3 * oneLine) << "many words wrap onto several lines";
}

TEST(FXTextBox, DrawsInTheForegroundOrTheAccentOverTheThemeBackground)
{
    TScene scene;
    FXTextBox& box = *scene.Box;
    // Large letters have strokes wide enough to hold pixels in the pure text colour; thin ones
    // could consist of blended edge pixels, which CountPixels does not count.
    box.TextFont().SetHeight(-24);
    box.SetText(QStringLiteral("MMMM"));
    scene.Open();
    const FXCompleteColorSet& colours = box.DrawColors();
    // With equal colours the counts below could not show which one was used.
    ASSERT_NE(colours.Accent(), colours.ForeGround());
    EXPECT_EQ(Platform::FromQColor(box.FrontBuffer().Image().pixelColor(0, 0)), colours.BackGround());
    EXPECT_GT(CountPixels(box, colours.ForeGround()), 20);
    EXPECT_EQ(CountPixels(box, colours.Accent()), 0);

    // No repaint is asked for before the pixels are counted, so the setter itself has to bring the
    // front buffer up to date.
    box.SetUseAccentAsForeground(true);
    EXPECT_GT(CountPixels(box, colours.Accent()), 20);
    EXPECT_EQ(CountPixels(box, colours.ForeGround()), 0);
}

TEST(FXTextBox, AnEllipsisEndsTextTooWideForTheBox)
{
    TScene scene;
    FXTextBox& box = *scene.Box;
    // Keeps the box at the 100 pixels set below, which are too few for the text; with AutoSize on
    // it would widen until nothing was cut off.
    box.SetAutoSize(false);
    box.TextFont().SetHeight(-20);
    box.SetText(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    scene.Open();
    box.SetBounds(box.Left(), box.Top(), 100, 40);
    // A deep copy, so the redraw after SetElipsis cannot change the picture it is compared with.
    const QImage cut = box.FrontBuffer().Image().copy();
    box.SetElipsis(true);
    const QImage dotted = box.FrontBuffer().Image().copy();
    // The last letters give way to dots: the right end differs, the start does not.
    EXPECT_EQ(cut.copy(0, 0, 30, 40), dotted.copy(0, 0, 30, 40));
    EXPECT_NE(cut.copy(70, 0, 30, 40), dotted.copy(70, 0, 30, 40));
}

TEST(FXTextBox, PublishesItsTextProperties)
{
    TScene scene;
    // Sets by name and reads through the getters, which shows that the names reach the real
    // properties. The enum is passed as its integer value. The names in the loop are only checked
    // to exist.
    scene.Box->SetPropertyValue(u"Text", QStringLiteral("By name"));
    scene.Box->SetPropertyValue(u"LayoutHorizontal", static_cast<int>(FXLayout::Ending));
    EXPECT_EQ(scene.Box->Text(), QStringLiteral("By name"));
    EXPECT_EQ(scene.Box->LayoutHorizontal(), FXLayout::Ending);
    for (const char16_t* name : {u"CustomColors", u"HitTest", u"UseAccentAsForeground", u"LayoutVertical", u"AutoSize",
                                 u"WordWrap", u"ShowAccelChar", u"Elipsis", u"InnerMargin"})
        EXPECT_TRUE(scene.Box->HasProperty(name)) << QString::fromUtf16(name).toStdString();
}
