/*
 * Checks text wrapping, measuring and drawing, the fitting of a font height, rectangle outlines
 * and the fallback of screen captures. Text is drawn in black on a white Surface, and InkRows
 * reports which rows it touched, so the tests need no exact glyph shapes. Expected sizes are
 * derived from the canvas's own TextWidth and TextHeight, which keeps them valid whatever font the
 * machine supplies. Measuring and drawing get the same box and flags, so one can be checked
 * against the other.
 */
#include "ScreenCapture.h"
#include "Vantrel.Graphics.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace Platform;
using namespace Vantrel;

namespace {

constexpr int Size = 120;

/// A white bitmap with a black text font.
struct Surface {
    TBitmap Bitmap{Size, Size};
    Surface()
    {
        // The order matters: the white brush has to fill the bitmap before the style is cleared,
        // and the clear style then keeps text from painting a background of its own.
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(Bounds(0, 0, Size, Size));
        Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        Canvas().Font().SetName(QStringLiteral("Segoe UI"));
        // A negative height asks for the size of the characters rather than of the whole line, so
        // a more negative value is a larger font.
        Canvas().Font().SetHeight(-12);
        Canvas().Font().SetColor(clBlack);
    }
    TCanvas& Canvas() { return Bitmap.Canvas(); }

    /// The first and last rows that hold a non-white pixel, or (-1, -1).
    std::pair<int, int> InkRows() const
    {
        const QImage& image = Bitmap.Image();
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    // Set by the first row with ink only, while last moves on with each such row.
                    first = first < 0 ? y : first;
                    last = y;
                    // Leaves the column loop only; one dark pixel settles the row and the scan
                    // goes on with the next.
                    break;
                }
        return {first, last};
    }
};

} // namespace

TEST(Graphics, WrappedLinesBreakAtSpacesAndKeepExplicitBreaks)
{
    Surface s;
    // The box is exactly as wide as the two words with their trailing space, so a third word has
    // to wrap. The space stays at the end of the line it closes.
    const int twoWords = s.Canvas().TextWidth(QStringLiteral("one two "));
    const TRect box = Rect(0, 0, twoWords, 100);
    // A pair of \r and \n counts as one break in either order, whereas two \n leave an empty line
    // between them. Empty text still gives one empty line.
    const struct {
        const char* Text;
        QStringList Expected;
    } cases[] = {
        {"one two three", {"one two ", "three"}},
        {"one", {"one"}},
        {"\none", {"", "one"}}, // a break at the very start
        {"one\r\ntwo", {"one", "two"}},
        {"one\n\rtwo", {"one", "two"}},
        {"one\rtwo\nthree", {"one", "two", "three"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one two\ntwo one two", {"one two", "two one ", "two"}},
        {"unbreakablewordthatiswide one", {"unbreakablewordthatiswide ", "one"}}, // never broken, no empty line above
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapTextLines(s.Canvas(), QString::fromUtf8(c.Text), box), c.Expected) << c.Text;
}

TEST(Graphics, AutoWrapsOnlyWhenTheTextIsWiderThanTheBox)
{
    const QString text = QStringLiteral("alpha beta");
    for (const bool narrow : {false, true}) {
        Surface s;
        // Wide enough for the first word but not for both, so Auto has to wrap in the narrow case.
        const int width = narrow ? s.Canvas().TextWidth(QStringLiteral("alpha ")) + 2 : Size;
        const TRect box = Rect(0, 0, width, Size);
        const FXTextFlags flags{FXTextFlag::Auto, FXTextFlag::Top};
        DrawTextFlags(s.Canvas(), box, text, 0, flags);
        const int lineHeight = s.Canvas().TextHeight(text);
        const auto [first, last] = s.InkRows();
        ASSERT_GE(first, 0);
        // The text starts at the top, so row lineHeight is the first that belongs to a second
        // line.
        EXPECT_EQ(last >= lineHeight, narrow) << "ink on a second line";
        // Unwrapped text is measured as the whole box, 120 high, and wrapped text as the height of
        // its lines.
        EXPECT_EQ(MeasureTextFlags(s.Canvas(), box, text, 0, flags).Height(), narrow ? 2 * lineHeight : Size);
    }
}

TEST(Graphics, WrappedLinesAreCentredAsABlock)
{
    Surface s;
    const QString text = QStringLiteral("one\ntwo\nthree");
    const TRect box = Rect(10, 10, 110, 110);
    const FXTextFlags flags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Center};
    const int lineHeight = s.Canvas().TextHeight(text);
    const TRect measured = MeasureTextFlags(s.Canvas(), box, text, 0, flags);
    EXPECT_EQ(measured.Height(), 3 * lineHeight);
    // The space above and below may differ by one pixel when the spare height is odd: three lines
    // of 15 leave 55 of 100, split into 27 and 28.
    EXPECT_NEAR(measured.Top - box.Top, box.Bottom - measured.Bottom, 1);

    DrawTextFlags(s.Canvas(), box, text, 0, flags);
    const auto [first, last] = s.InkRows();
    EXPECT_GE(first, measured.Top);
    EXPECT_LE(last, measured.Bottom);
    // Ink spanning more than two line heights can only come from a third line.
    EXPECT_GT(last - first, 2 * lineHeight) << "three lines of ink";
}

TEST(Graphics, MarginShrinksTheBoxAndEmptyTextOccupiesNothing)
{
    Surface s;
    // The margin is taken off each side: 0 to 50 becomes 5 to 45.
    EXPECT_EQ(MeasureTextFlags(s.Canvas(), Rect(0, 0, 50, 50), QStringLiteral("x"), 5, {}), Rect(5, 5, 45, 45));
    // Empty text yields a rectangle of no size at the box's top left corner, not the box itself.
    EXPECT_EQ(MeasureTextFlags(s.Canvas(), Rect(7, 8, 50, 50), QString(), 0, {FXTextFlag::WordWrap}),
              Rect(7, 8, 7, 8));
    DrawTextFlags(s.Canvas(), Rect(0, 0, 50, 50), QString(), 0, {});
    EXPECT_EQ(s.InkRows().first, -1);
}

TEST(Graphics, AmpersandShowsUnlessAccelCharsAreOn)
{
    // Each call draws on a fresh surface, so two results differ only through text and flags. The
    // image is returned by value and outlives the surface.
    const auto draw = [](const QString& text, FXTextFlags flags) {
        Surface s;
        DrawTextFlags(s.Canvas(), Rect(0, 0, Size, 30), text, 0, flags);
        return s.Bitmap.Image();
    };
    const FXTextFlags plain{FXTextFlag::Left};
    const FXTextFlags accel{FXTextFlag::Left, FXTextFlag::ShowAccelChar};
    EXPECT_EQ(draw(QStringLiteral("A&&B"), accel), draw(QStringLiteral("A&B"), plain)) << "&& is one &";
    // With ShowAccelChar a single & marks the next character instead of being drawn, so the
    // pictures must differ.
    EXPECT_NE(draw(QStringLiteral("A&B"), accel), draw(QStringLiteral("A&B"), plain));
    EXPECT_NE(draw(QStringLiteral("A&B"), plain), draw(QStringLiteral("AB"), plain)) << "the & is drawn";
}

TEST(Graphics, FitFontHeightFindsTheLargestHeightThatFits)
{
    const QString text = QStringLiteral("Fit me");
    const struct {
        const char* What;
        int Width, Height;
    } cases[] = {
        {"room to grow", 200, 60},
        {"too large at the start height: shrinks", 20, 8},
        {"held by the width", 40, 200},
    };
    for (const auto& c : cases) {
        Surface s;
        // The result is also left set on the canvas's font, which the measurements below rely on.
        const int height = FitFontHeight(s.Canvas(), text, c.Width, c.Height);
        EXPECT_EQ(s.Canvas().Font().Height(), height) << c.What;
        const QSize fitting = s.Canvas().TextExtent(text);
        EXPECT_LE(fitting.width(), c.Width) << c.What;
        EXPECT_LE(fitting.height(), c.Height) << c.What;
        // Heights are negative, so subtracting 1 asks for a font one pixel larger: -12 becomes
        // -13. That it no longer fits, in width or in height, proves the result was the largest.
        s.Canvas().Font().SetHeight(height - 1);
        const QSize larger = s.Canvas().TextExtent(text);
        EXPECT_TRUE(larger.width() > c.Width || larger.height() > c.Height) << c.What << ": one pixel larger fits too";
    }
}

TEST(Graphics, FitFontHeightStopsAtOnePixelAndLeavesEmptyTextAlone)
{
    Surface s;
    // The search ends at -1 even though the text does not fit in a single pixel.
    EXPECT_EQ(FitFontHeight(s.Canvas(), QStringLiteral("No room"), 1, 1), -1);
    s.Canvas().Font().SetHeight(-17);
    // With nothing to measure, the font's current height is returned and kept.
    EXPECT_EQ(FitFontHeight(s.Canvas(), QString(), 50, 50), -17);
    EXPECT_EQ(s.Canvas().Font().Height(), -17);
}

TEST(Graphics, OutlineLiesInsideTheRectangleForEveryPenWidth)
{
    for (const int penWidth : {1, 2, 3, 4}) {
        Surface s;
        // The outline grows inwards from the edge: a pen of 3 paints columns 0 to 2 on the left
        // and leaves column 3 white, and on the right it ends at column 29.
        OutlineRect(s.Canvas(), Rect(0, 0, 30, 30), clBlue, 0, penWidth);
        EXPECT_EQ(s.Bitmap.Pixel(15, 0), clBlue) << penWidth;
        EXPECT_EQ(s.Bitmap.Pixel(29, 15), clBlue) << penWidth;
        EXPECT_EQ(s.Bitmap.Pixel(15, 29), clBlue) << penWidth;
        EXPECT_EQ(s.Bitmap.Pixel(penWidth - 1, 15), clBlue) << penWidth;
        EXPECT_EQ(s.Bitmap.Pixel(penWidth, 15), clWhite) << penWidth << ": pen wider than asked";
        EXPECT_EQ(s.Bitmap.Pixel(30, 15), clWhite) << penWidth << ": outside";
    }
    Surface none;
    // A pen width of 0 draws nothing, not even a hairline.
    OutlineRect(none.Canvas(), Rect(0, 0, 30, 30), clBlue, 0, 0);
    EXPECT_EQ(none.Bitmap.Pixel(0, 0), clWhite);
}

TEST(Graphics, CapturesFallBackToAPlainBitmapWhereTheWindowSystemRefuses)
{
    // Under xcb a capture can succeed, so the refusal expected below would not occur.
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        GTEST_SKIP() << "runs where the window system hands out no pixels";
    // Small and with one white pixel, so that both the resizing and the clearing can be seen
    // afterwards.
    TBitmap bitmap(3, 3);
    bitmap.SetPixel(1, 1, clWhite);
    // A refused capture returns false but still leaves a black bitmap of the primary monitor's
    // size.
    EXPECT_FALSE(CaptureScreen(bitmap, -1));
    const TRect primary = ScreenArea(PrimaryMonitorIndex);
    EXPECT_EQ(bitmap.Width(), primary.Width());
    EXPECT_EQ(bitmap.Height(), primary.Height());
    EXPECT_EQ(bitmap.Pixel(1, 1), clBlack) << "nothing of the old picture stays";
    EXPECT_EQ(CaptureWindow(QStringLiteral("No such window")), nullptr);
}
