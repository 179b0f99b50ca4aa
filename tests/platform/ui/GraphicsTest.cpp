/*
 * Checks the font and colour values that drawing relies on. The font tests set a height, size,
 * name or style on a TFont and look at the QFont it converts to, since that is where Windows
 * conventions meet Qt. The colour test covers the byte order and the resolving of system colours.
 */
#include "Graphics.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Platform;

TEST(Font, NegativeHeightIsTheCharacterHeightInPixels)
{
    TFont font;
    font.SetHeight(-20);
    EXPECT_EQ(font.ToQFont().pixelSize(), 20);
}

TEST(Font, PositiveHeightIsTheCellHeight)
{
    TFont font;
    font.SetHeight(30);
    const QFontMetrics cell(font.ToQFont());
    // A cell spans ascent plus descent. The tolerance of one pixel is there because whole-pixel
    // font sizes cannot hit each cell height exactly.
    EXPECT_NEAR(cell.ascent() + cell.descent(), 30, 1);
    TFont character;
    character.SetHeight(-30);
    // The same number as a cell height gives smaller characters than as a character height.
    EXPECT_LT(font.ToQFont().pixelSize(), character.ToQFont().pixelSize());
}

TEST(Font, SizeInPointsAndHeightConvertAtNinetySixDotsPerInch)
{
    struct Case {
        int Size;
        int Height;
    };
    // Height is -Size * 96 / 72, rounded: 8 points give -10.67, so -11. Going back, 11 * 72 / 96 =
    // 8.25 must round to 8 again.
    const Case cases[] = {{12, -16}, {9, -12}, {8, -11}, {24, -32}};
    for (const Case& c : cases) {
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height) << c.Size << " points";
        EXPECT_EQ(font.Size(), c.Size) << c.Size << " points";
    }
}

TEST(Font, WindowsFontNamesMapToInstalledFonts)
{
    struct Case {
        const char* Name;
        const char* Family;
        QFont::Weight Weight;
    };
    // The weight is taken from the end of the name, and the lower-case entry shows that case does
    // not matter.
    const Case cases[] = {
        {"Segoe UI", "Noto Sans", QFont::Normal},
        {"Segoe UI Semibold", "Noto Sans", QFont::DemiBold},
        {"Segoe UI Bold", "Noto Sans", QFont::Bold},
        {"segoe ui emoji", "Noto Color Emoji", QFont::Normal},
        {"Segoe Fluent Icons", "Material Icons", QFont::Normal},
        {"Segoe MDL2 Assets", "Material Icons", QFont::Normal},
    };
    for (const Case& c : cases) {
        TFont font;
        font.SetName(QString::fromLatin1(c.Name));
        const QFont resolved = font.ToQFont();
        EXPECT_EQ(resolved.families().front(), QString::fromLatin1(c.Family)) << c.Name;
        EXPECT_EQ(resolved.weight(), c.Weight) << c.Name;
        EXPECT_EQ(font.Name(), QString::fromLatin1(c.Name)) << "the font keeps the name it was given";
    }
}

TEST(Font, TheSansSubstituteIsInstalled)
{
    TFont font;
    // QFontInfo reports the font Qt really found, whereas the family checked above is just the one
    // asked for. This fails on a machine without Noto Sans.
    EXPECT_EQ(QFontInfo(font.ToQFont()).family(), QStringLiteral("Noto Sans"));
}

TEST(Font, BoldStyleMakesTheWeightBold)
{
    TFont font;
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    EXPECT_EQ(font.ToQFont().weight(), QFont::Bold);
    EXPECT_TRUE(font.ToQFont().italic());
}

TEST(Font, ChangesAreReportedOnlyWhenSomethingChanged)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.SetHeight(-20);
    // Repeats the height already set, so of the three calls two count as changes.
    font.SetHeight(-20);
    font.SetColor(clRed);
    EXPECT_EQ(changes, 2);
}

TEST(Color, SystemColoursResolveAndPlainColoursStay)
{
    EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clBtnFace) & clSystemColor, 0u);
    EXPECT_EQ(GetRValue(RGB(9, 131, 254)), 9);
    EXPECT_EQ(GetBValue(RGB(9, 131, 254)), 254);
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation.
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
}
