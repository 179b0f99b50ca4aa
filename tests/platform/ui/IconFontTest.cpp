#include "Bitmap.h"
#include "IconFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

using namespace Platform;

namespace {

constexpr int GlyphHeight = 21;
constexpr int Size = 32;
constexpr TColor Background = RGB(41, 26, 43);

// The icon-font code points the programs draw.
constexpr char16_t UsedCodePoints[] = {0xE9D2, 0xE9E9, 0xE787, 0xEA54, 0xE734, 0xE917, 0xE8F2, 0xECCD, 0xE8BD,
                                       0xE736, 0xEE56, 0xEDA7, 0xE897, 0xE11D, 0xED59, 0xE71B, 0xE8E5};

/// The text drawn in white on the window colour, in the named font.
QImage Draw(const QString& fontName, const QString& text)
{
    TBitmap bitmap(Size, Size);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(Background);
    canvas.FillRect(Bounds(0, 0, Size, Size));
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetName(fontName);
    canvas.Font().SetHeight(-GlyphHeight);
    canvas.Font().SetColor(clWhite);
    canvas.TextOut(2, 2, text);
    return bitmap.Image();
}

int InkPixels(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += FromQColor(image.pixelColor(x, y)) != Background ? 1 : 0;
    return ink;
}

} // namespace

TEST(IconFont, BothIconFontNamesResolveToTheInstalledIconFont)
{
    for (const char* name : {"Segoe Fluent Icons", "Segoe MDL2 Assets", "segoe fluent icons"}) {
        TFont font;
        font.SetName(QString::fromLatin1(name));
        EXPECT_EQ(QFontInfo(font.ToQFont()).family(), QString::fromLatin1(IconFontFamily)) << name;
    }
}

TEST(IconFont, EveryUsedCodePointMapsToAGlyphOfTheInstalledFont)
{
    const QFontMetrics metrics(QFont(QString::fromLatin1(IconFontFamily)));
    for (const char16_t codePoint : UsedCodePoints) {
        const std::optional<char16_t> glyph = IconGlyph(codePoint);
        ASSERT_TRUE(glyph.has_value()) << std::hex << int(codePoint);
        EXPECT_TRUE(metrics.inFont(QChar(*glyph))) << std::hex << int(codePoint);
    }
}

TEST(IconFont, MappedTextKeepsWhatTheTableDoesNotKnow)
{
    EXPECT_EQ(MapIconText(QStringLiteral("a\uE71Bb")), QStringLiteral("a\uE157b"));
    EXPECT_EQ(MapIconText(QStringLiteral("\uE001")), QStringLiteral("\uE001"));
}

TEST(IconFont, DrawnIconsHaveInkAndAreTheMappedGlyphs)
{
    const QString iconFont = QStringLiteral("Segoe Fluent Icons");
    const QString installed = QString::fromLatin1(IconFontFamily);
    for (const char16_t codePoint : UsedCodePoints) {
        const QString text(QChar{codePoint});
        const QImage drawn = Draw(iconFont, text);
        EXPECT_GT(InkPixels(drawn), GlyphHeight) << std::hex << int(codePoint);
        EXPECT_EQ(drawn, Draw(installed, MapIconText(text))) << std::hex << int(codePoint);
        EXPECT_NE(drawn, Draw(installed, text)) << "drawn without the table: " << std::hex << int(codePoint);
    }
}

TEST(IconFont, MeasuredWidthIsThatOfTheMappedGlyph)
{
    TBitmap bitmap(Size, Size);
    bitmap.Canvas().Font().SetName(QStringLiteral("Segoe MDL2 Assets"));
    bitmap.Canvas().Font().SetHeight(-GlyphHeight);
    EXPECT_EQ(bitmap.Canvas().TextWidth(QStringLiteral("\uE71B")), GlyphHeight);
}
