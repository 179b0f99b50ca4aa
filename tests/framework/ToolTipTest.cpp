/*
 * Checks the size, colours and painting of the hint windows. CalcHintRect measures a text and
 * ActivateHint shows it in a rectangle of the caller's choice; the painting test then grabs the
 * window as an image and reads single pixels, at positions that follow from the border and padding
 * the size test establishes.
 */
#include "Vantrel.ToolTip.h"

#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::TColor;
using Platform::TRect;

namespace {

QImage Picture(FXCustomTooltip& tip)
{
    return tip.Handle()->grab().toImage();
}

TColor PixelAt(const QImage& image, int x, int y)
{
    return Platform::FromQColor(image.pixelColor(x, y));
}

} // namespace

TEST(FXCustomTooltip, AOneLineHintIsItsTextPlusPaddingAndBorder)
{
    struct Case {
        std::uint8_t Border;
        int ExtraWidth, ExtraHeight;
    };
    // The width gains 14 plus twice the border and the height 10 plus twice the border, so the
    // padding is 7 at each side and 5 above and below: a border of 5 gives 14 + 10 = 24 and 10 +
    // 10 = 20.
    const Case cases[] = {{2, 18, 14}, {0, 14, 10}, {5, 24, 20}};
    const QString hint = QStringLiteral("Save the list");
    for (const Case& c : cases) {
        FXLightTooltip tip(nullptr);
        tip.SetBorderThickness(c.Border);
        const QFontMetrics metrics(tip.Font().ToQFont());
        const TRect rect = tip.CalcHintRect(400, hint);
        EXPECT_EQ(rect.Left, 0);
        EXPECT_EQ(rect.Top, 0);
        EXPECT_EQ(rect.Width(), metrics.boundingRect(QRect(0, 0, 400, 100000), Qt::TextWordWrap, hint).width() + c.ExtraWidth)
            << int(c.Border);
        EXPECT_EQ(rect.Height(), metrics.height() + c.ExtraHeight) << int(c.Border);
    }
}

TEST(FXCustomTooltip, ALongHintWrapsAtTheMaximumWidth)
{
    FXDarkTooltip tip(nullptr);
    const QString hint = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const TRect narrow = tip.CalcHintRect(80, hint);
    const TRect wide = tip.CalcHintRect(2000, hint);
    // The limit applies to the text alone; the 18 for padding and a border of 2 comes on top.
    EXPECT_LE(narrow.Width(), 80 + 18);
    EXPECT_GT(narrow.Height(), wide.Height());
}

TEST(FXCustomTooltip, LightAndDarkTakeTheThemesTooltipColours)
{
    const FXCompleteColorSets& colors = *ThemeManager->FSystemToolTip;
    FXLightTooltip light(nullptr);
    FXDarkTooltip dark(nullptr);
    EXPECT_EQ(light.BackColor(), colors.LightBackGround());
    EXPECT_EQ(light.BorderColor(), colors.LightBackGroundInterior());
    EXPECT_EQ(dark.BackColor(), colors.DarkBackGround());
    EXPECT_EQ(dark.BorderColor(), colors.DarkBackGroundInterior());
    EXPECT_NE(light.BackColor(), dark.BackColor());
}

TEST(FXCustomTooltip, PaintsTheBackgroundInsideARoundedOutline)
{
    FXLightTooltip tip(nullptr);
    tip.SetBackColor(Platform::RGB(250, 250, 240));
    tip.SetBorderColor(Platform::RGB(200, 30, 30));
    const QString hint = QStringLiteral("Hint");
    TRect rect = tip.CalcHintRect(300, hint);
    rect.Right += 40; // room beside the text to sample the background
    tip.ActivateHint(Platform::Bounds(100, 100, rect.Width(), rect.Height()), hint);
    const QImage image = Picture(tip);
    // The fixed positions below only make sense if the grabbed image has one pixel per unit of the
    // rectangle.
    ASSERT_EQ(image.width(), rect.Width());
    ASSERT_EQ(image.height(), rect.Height());

    const int midY = image.height() / 2;
    EXPECT_EQ(PixelAt(image, 0, midY), tip.BorderColor());
    EXPECT_EQ(PixelAt(image, 1, midY), tip.BorderColor());
    EXPECT_EQ(PixelAt(image, image.width() - 1, midY), tip.BorderColor());
    EXPECT_EQ(PixelAt(image, image.width() / 2, image.height() - 2), tip.BorderColor());
    EXPECT_EQ(PixelAt(image, image.width() - 6, midY), tip.BackColor());
    // The rounded corner leaves the very corner pixel to the background.
    EXPECT_EQ(PixelAt(image, 0, 0), tip.BackColor());

    bool textDrawn = false;
    // The text begins at 2 + 7 = 9 across and 2 + 5 = 7 down. Smoothed glyph edges have mixed
    // colours, so differing from the background counts as text.
    for (int x = 9; x < 20 && !textDrawn; ++x)
        for (int y = 7; y < image.height() - 7; ++y)
            textDrawn = textDrawn || PixelAt(image, x, y) != tip.BackColor();
    EXPECT_TRUE(textDrawn);
    tip.ReleaseHint();
    EXPECT_FALSE(tip.Visible());
}
