/*
 * Checks that icon characters meant for the Segoe icon fonts come out as the matching glyphs of
 * the installed icon font. The mapping is tested on its own, through IconGlyph and MapIconText,
 * and then through the canvas, by drawing text into small bitmaps and comparing or counting
 * pixels. The drawing helpers share one size, origin and background, so images can be compared
 * pixel by pixel.
 */
#include "Bitmap.h"
#include "IconFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

using namespace Platform;

namespace {

constexpr int GlyphHeight = 21;
// Leaves room around a glyph of 21 pixels drawn at (2, 2), which ends near 23.
constexpr int Size = 32;
constexpr TColor Background = RGB(41, 26, 43);

// The icon-font code points the programs draw.
constexpr char16_t UsedCodePoints[] = {
    // the dashboard
    0xE9D2, 0xE9E9, 0xE787, 0xEA54, 0xE734, 0xE917, 0xE8F2, 0xECCD, 0xE8BD, 0xE736, 0xEE56, 0xEDA7, 0xE897, 0xE11D,
    0xED59, 0xE71B, 0xE8E5,
    // the framework's check box, menus, buttons and dialogs
    0xE003, 0xE005, 0xE73B, 0xE73C, 0xE73E, 0xE915, 0xE70D, 0xE76C, 0xE8C8, 0xECE4,
    // the uninstaller's pages
    0xE107, 0xEA39, 0xEA3A, 0xF259};

struct Layer {
    QString Text;
    TColor Color;
};

/// The layers' texts drawn over each other on the window colour, in the named font.
QImage Draw(const QString& fontName, const std::vector<Layer>& layers)
{
    TBitmap bitmap(Size, Size);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(Background);
    canvas.FillRect(Bounds(0, 0, Size, Size));
    // Has to follow the fill, which needs the solid brush. With a solid brush still set, TextOut
    // would paint a box behind each text and wipe out the layers below.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetName(fontName);
    canvas.Font().SetHeight(-GlyphHeight);
    for (const Layer& layer : layers) {
        canvas.Font().SetColor(layer.Color);
        // The same origin for each layer makes the glyphs lie on top of each other, later ones
        // covering earlier ones.
        canvas.TextOut(2, 2, layer.Text);
    }
    return bitmap.Image();
}

/// The text drawn in white on the window colour, in the named font.
QImage Draw(const QString& fontName, const QString& text)
{
    return Draw(fontName, {{text, clWhite}});
}

int PixelsOf(const QImage& image, TColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += FromQColor(image.pixelColor(x, y)) == color ? 1 : 0;
    return count;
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
        // Stops before the optional is dereferenced, which would be undefined for a code point the
        // table lacks.
        ASSERT_TRUE(glyph.has_value()) << std::hex << int(codePoint);
        EXPECT_TRUE(metrics.inFont(QChar(*glyph))) << std::hex << int(codePoint);
    }
}

TEST(IconFont, MappedTextKeepsWhatTheTableDoesNotKnow)
{
    // The letters around the icon pass through and U+E71B becomes U+E157; a lone U+E001, which the
    // table lacks, comes back as it was.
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
        // Text in the Segoe font must equal the text mapped by hand and drawn in the installed
        // font. The next check draws the unmapped text in that same font and must differ, which
        // proves that the canvas did the mapping and that a plain fallback would not do.
        EXPECT_EQ(drawn, Draw(installed, MapIconText(text))) << std::hex << int(codePoint);
        EXPECT_NE(drawn, Draw(installed, text)) << "drawn without the table: " << std::hex << int(codePoint);
    }
}

TEST(IconFont, MeasuredWidthIsThatOfTheMappedGlyph)
{
    TBitmap bitmap(Size, Size);
    bitmap.Canvas().Font().SetName(QStringLiteral("Segoe MDL2 Assets"));
    bitmap.Canvas().Font().SetHeight(-GlyphHeight);
    // Measuring has to map the character just as drawing does; the mapped glyph is as wide as the
    // font's pixel size.
    EXPECT_EQ(bitmap.Canvas().TextWidth(QStringLiteral("\uE71B")), GlyphHeight);
}

TEST(IconFont, LayeredGlyphsComposeAsTheFrameworkStacksThem)
{
    const QString iconFont = QStringLiteral("Segoe Fluent Icons");
    // The check box: its fill covers the whole outline; a mark drawn over the fill cuts into it.
    const QImage filled = Draw(iconFont, {{QStringLiteral("\uE003"), clRed}, {QStringLiteral("\uE73B"), clBlue}});
    EXPECT_EQ(PixelsOf(filled, clRed), 0) << "outline shows around the fill";
    // Half of the 21 x 21 square is 441 / 2 = 220 pixels; a mere outline would stay below that.
    EXPECT_GT(PixelsOf(filled, clBlue), GlyphHeight * GlyphHeight / 2) << "the fill is a solid box";
    // The mark is drawn in the background colour, so it shows as a gap in the fill, and fewer blue
    // pixels remain than in the filled box.
    const QImage grey = Draw(iconFont, {{QStringLiteral("\uE73B"), clBlue}, {QStringLiteral("\uE73C"), Background}});
    EXPECT_LT(PixelsOf(grey, clBlue), PixelsOf(filled, clBlue)) << "the indeterminate mark shows on the fill";
    // The success badge: a check mark inside the ring, not over it.
    const QImage badge = Draw(iconFont, {{QStringLiteral("\uEA3A"), clRed}, {QStringLiteral("\uE73E"), clBlue}});
    const QImage ring = Draw(iconFont, {{QStringLiteral("\uEA3A"), clRed}});
    // Counts the pixels where the badge differs from the bare ring, which are the ones the check
    // mark touched.
    int marked = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            marked += badge.pixel(x, y) != ring.pixel(x, y) ? 1 : 0;
    EXPECT_GT(marked, GlyphHeight) << "the mark is drawn";
    EXPECT_GT(PixelsOf(badge, clRed), PixelsOf(ring, clRed) * 3 / 4) << "the mark leaves most of the ring showing";
}
