/*
 * Draws and measures text in boxes, fits font sizes, strokes outlines and copies screen pixels
 * into bitmaps. Drawing and measuring both go through PlaceText, which chooses between wrapped and
 * single-line output and fixes the lines, their heights and the top of the block, so a measured
 * rectangle agrees with what is drawn. Text is measured with the font the canvas holds at that
 * moment, so callers set the font first. FitFontHeight changes that font, and OutlineRect leaves
 * its pen and brush settings on the canvas.
 */
#include "Vantrel.Graphics.h"

#include "DateTime.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Vantrel {

namespace {

using Platform::TTextFormat;
using Platform::TTextFormats;

// FitFontHeight starts its search here and moves one pixel at a time in either direction.
constexpr int FirstFontHeight = -10;
/// Font heights are negative pixel sizes: -1 is the smallest real one, 0 would mean "default".
constexpr int SmallestFontHeight = -1;
constexpr QChar CarriageReturn = u'\r';
constexpr QChar Space = u' ';
// Measured in place of an empty wrapped line, so that a blank line still takes up height.
const QString EmptyLineSample = QStringLiteral("|");

// A negative inflation moves every side inward: 100 x 50 with a margin of 5 becomes 90 x 40.
TRect Shrunk(const TRect& rect, int margin)
{
    return margin == 0 ? rect : rect.Inflate(-margin, -margin);
}

struct TFlagMapping {
    FXTextFlag Flag;
    TTextFormats Format;
};

/// The platform flags every line shares: trimming, literal "&" and clipping.
constexpr TFlagMapping CommonFlags[] = {
    {FXTextFlag::TrimWord, TTextFormats::tfWordEllipsis}, {FXTextFlag::ShowAccelChar, TTextFormats::tfShowPrefix},
    {FXTextFlag::NoClip, TTextFormats::tfNoClip},         {FXTextFlag::TrimPath, TTextFormats::tfPathEllipsis},
    {FXTextFlag::TrimCutoff, TTextFormats::tfEndEllipsis},
};
/// The alignment of each wrapped line.
constexpr TFlagMapping WrappedLineFlags[] = {
    {FXTextFlag::Left, TTextFormats::tfLeft},
    {FXTextFlag::Center, TTextFormats::tfCenter},
    {FXTextFlag::Right, TTextFormats::tfRight},
};
/// The alignment of a single line in its box.
constexpr TFlagMapping SingleLineFlags[] = {
    {FXTextFlag::Center, TTextFormats::tfCenter},
    {FXTextFlag::Right, TTextFormats::tfRight},
    {FXTextFlag::VerticalCenter, TTextFormats::tfVerticalCenter},
    {FXTextFlag::Bottom, TTextFormats::tfBottom},
};

// Flags without an entry in mappings are dropped. Auto and WordWrap therefore never reach the
// platform, and neither do the vertical flags of wrapped text, which PlaceText has already worked
// into Top.
TTextFormat Mapped(FXTextFlags flags, std::span<const TFlagMapping> mappings)
{
    TTextFormat format;
    for (const TFlagMapping& mapping : mappings)
        if (flags.Contains(mapping.Flag))
            format.Include(mapping.Format);
    return format;
}

/// Where the text goes: wrapped lines stacked from Top, or one line formatted into Box.
struct TTextPlacement {
    TRect Box;
    bool Wrapped = false;
    // Filled only when Wrapped is set; LineHeights then holds one entry per line, in the same
    // order.
    QStringList Lines;
    std::vector<int> LineHeights;
    int Top = 0;
    int TotalHeight = 0;
};

TTextPlacement PlaceText(const TCanvas& canvas, const TRect& rect, const QString& text, int margin, FXTextFlags flags)
{
    TTextPlacement placement;
    placement.Box = Shrunk(rect, margin);
    // WordWrap wraps without measuring the whole text first. Auto wraps only text that is strictly
    // wider than the box, so an exact fit stays on a single line.
    placement.Wrapped = flags.Contains(FXTextFlag::WordWrap) ||
                        (flags.Contains(FXTextFlag::Auto) && canvas.TextWidth(text) > placement.Box.Width());
    if (!placement.Wrapped)
        return placement;
    placement.Lines = WrapTextLines(canvas, text, placement.Box);
    for (const QString& line : placement.Lines) {
        placement.LineHeights.push_back(canvas.TextHeight(line.isEmpty() ? EmptyLineSample : line));
        placement.TotalHeight += placement.LineHeights.back();
    }
    // In a box 100 high, lines totalling 40 start at 30 when centred and at 60 at the bottom.
    // Lines totalling 140 start at -20 when centred, so they stick out equally above and below.
    // VerticalCenter wins if both flags are set.
    int y = 0;
    if (flags.Contains(FXTextFlag::VerticalCenter))
        y = static_cast<int>(Platform::Round(placement.Box.Height() / 2.0 - placement.TotalHeight / 2.0));
    else if (flags.Contains(FXTextFlag::Bottom))
        y = placement.Box.Height() - placement.TotalHeight;
    placement.Top = y + placement.Box.Top;
    return placement;
}

/// Text split at spaces (each word but the last keeps its space) with every line break an element
/// of its own.
QStringList WrapElements(const QString& text)
{
    QString folded = text;
    // The two-character breaks are folded before the single LF; the other way round, CR LF would
    // turn into two breaks.
    folded.replace(QStringLiteral("\r\n"), QString(CarriageReturn));
    folded.replace(QStringLiteral("\n\r"), QString(CarriageReturn));
    folded.replace(u'\n', CarriageReturn);
    QStringList words = folded.split(Space);
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        words[i] += Space;
    // "one two", CR, "three" gives the elements "one ", "two", CR and "three". Repeated spaces
    // survive as elements of a single space, so joining the elements gives the folded text back.
    QStringList elements;
    for (const QString& word : words) {
        qsizetype start = 0;
        for (qsizetype at = word.indexOf(CarriageReturn); at >= 0; at = word.indexOf(CarriageReturn, start)) {
            if (at > start)
                elements.append(word.mid(start, at - start));
            elements.append(QString(CarriageReturn));
            start = at + 1;
        }
        if (start < word.size())
            elements.append(word.mid(start));
    }
    return elements;
}

} // namespace

void DrawTextFlags(TCanvas& canvas, TRect rect, const QString& text, int margin, FXTextFlags flags)
{
    if (text.isEmpty())
        return;
    const TTextPlacement placement = PlaceText(canvas, rect, text, margin, flags);
    const TTextFormat common = Mapped(flags, CommonFlags);
    if (placement.Wrapped) {
        const TTextFormat format = common + Mapped(flags, WrappedLineFlags);
        int y = placement.Top;
        for (qsizetype i = 0; i < placement.Lines.size(); ++i) {
            const int height = placement.LineHeights[static_cast<std::size_t>(i)];
            TRect line = Platform::Rect(placement.Box.Left, y, placement.Box.Right, y + height);
            canvas.TextRect(line, placement.Lines[i], format);
            y += height;
        }
        return;
    }
    const TTextFormat format = common + Mapped(flags, SingleLineFlags) + TTextFormat{TTextFormats::tfSingleLine};
    TRect box = placement.Box;
    canvas.TextRect(box, text, format);
}

TRect MeasureTextFlags(TCanvas& canvas, TRect rect, const QString& text, int margin, FXTextFlags flags)
{
    if (text.isEmpty())
        return Platform::Bounds(rect.Left, rect.Top, 0, 0);
    const TTextPlacement placement = PlaceText(canvas, rect, text, margin, flags);
    if (!placement.Wrapped)
        return placement.Box;
    // The block keeps the full width of the box, even if its lines are shorter; only top and
    // bottom follow the text.
    TRect measured = placement.Box;
    measured.Top = placement.Top;
    measured.Bottom = placement.Top + placement.TotalHeight;
    return measured;
}

QStringList WrapTextLines(const TCanvas& canvas, const QString& text, const TRect& rect)
{
    // Starting with one empty line means last() always has something to refer to. An empty text
    // comes back as that single empty line.
    QStringList lines{QString()};
    int width = 0;
    for (const QString& element : WrapElements(text)) {
        if (element == CarriageReturn) {
            lines.append(QString());
            width = 0;
            continue;
        }
        // The space that ends a word counts towards its width. In a box 100 wide, elements of 40,
        // 40 and 50 put two on the first line, as 80 + 50 exceeds 100.
        const int elementWidth = canvas.TextWidth(element);
        // A word too wide for the box stands alone on its line instead of leaving an empty one above.
        if (width + elementWidth > rect.Width() && !lines.last().isEmpty()) {
            lines.append(QString());
            width = 0;
        }
        lines.last() += element;
        width += elementWidth;
    }
    return lines;
}

int FitFontHeight(TCanvas& canvas, const QString& text, int maxWidth, int maxHeight)
{
    Platform::TFont& font = canvas.Font();
    if (text.isEmpty())
        return font.Height();
    // Each probe leaves its height in the canvas font, so the font has to be set once more after
    // the search.
    const auto fits = [&](int height) {
        font.SetHeight(height);
        const QSize extent = canvas.TextExtent(text);
        return extent.width() <= maxWidth && extent.height() <= maxHeight;
    };
    // If -14 is the last height that fits, the search runs from -10 through -14, fails at -15 and
    // returns -14. If -10 is too large it goes to -9, -8 and so on, and accepts -1 without
    // measuring it.
    int height = FirstFontHeight;
    if (fits(height)) {
        while (fits(height - 1))
            --height;
    } else {
        do
            ++height;
        while (height < SmallestFontHeight && !fits(height));
    }
    font.SetHeight(height);
    return height;
}

void OutlineRect(TCanvas& canvas, const TRect& rect, Platform::TColor color, int corner, int penWidth)
{
    if (penWidth <= 0)
        return;
    canvas.Pen().SetStyle(Platform::TPenStyle::psSolid);
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(penWidth);
    // A clear brush leaves what is already inside the outline untouched.
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    // For a rectangle 100 wide, a pen of 3 gives the horizontal limits 1 and 99, and a pen of 4
    // gives 2 and 99. An even pen has no middle pixel, hence the smaller inset on the far sides.
    const int inset = penWidth / 2;
    const int farInset = penWidth % 2 == 0 ? inset - 1 : inset;
    const TRect outline = Platform::Rect(inset, inset, rect.Width() - farInset, rect.Height() - farInset);
    if (corner > 0)
        canvas.RoundRect(outline, corner, corner);
    else
        canvas.Rectangle(outline);
}

bool CaptureScreen(TBitmap& bitmap, int monitor)
{
    const TRect area = Platform::ScreenArea(monitor);
    const QImage pixels = Platform::CaptureScreenArea(area);
    // Set before the capture is checked, so that the black bitmap of a failed capture is 24-bit as
    // well.
    bitmap.SetPixelFormat(Platform::TPixelFormat::pf24bit);
    if (pixels.isNull()) {
        // Emptied first, so that the resized bitmap holds only new, black pixels.
        bitmap.SetSize(0, 0);
        bitmap.SetSize(area.Width(), area.Height());
        return false;
    }
    bitmap.SetImage(pixels);
    return true;
}

std::unique_ptr<TBitmap> CaptureWindow(const QString& title)
{
    const QImage pixels = Platform::CaptureWindowByTitle(title);
    if (pixels.isNull())
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(Platform::TPixelFormat::pf24bit);
    bitmap->SetImage(pixels);
    return bitmap;
}

} // namespace Vantrel
