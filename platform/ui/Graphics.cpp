/*
 * Holds the settings of fonts, pens and brushes and turns them into Qt's own objects on request.
 * The setters and Assign compare first and call Changed only for a real difference, so a user that
 * repaints on OnChange is not woken for nothing. The ToQ... methods build a new object from the
 * current fields on each call and keep no cache that could go stale. Fonts take one more step:
 * their name goes through a substitution table that yields an installed family and a weight.
 */
#include "Graphics.h"

#include "IconFont.h"

#include <QFontMetricsF>

#include <array>
#include <cmath>

namespace Platform {

namespace {

// With 96 pixels per inch a point is 4/3 of a pixel, the ratio behind Size and SetSize.
constexpr int PointsPerInch = 72;
// The em size in pixels for a font whose height is 0.
constexpr int DefaultPixelHeight = 12;
// Named as the second family of every font, so that characters the first one lacks can be taken
// from here.
const QString EmojiFamily = QStringLiteral("Noto Color Emoji");

/// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    // The product is formed in double, so it cannot overflow int before the division.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// One row of the substitution table. The weight is separate because several names share one family
// and differ only in it.
struct TFontMapping {
    const char* Name;
    const char* Family;
    QFont::Weight Weight;
};

// Fonts the programs name, with the nearest installed family and weight.
constexpr std::array<TFontMapping, 8> FontMappings{{
    {"Segoe UI", "Noto Sans", QFont::Normal},
    {"Segoe UI Semibold", "Noto Sans", QFont::DemiBold},
    {"Segoe UI Bold", "Noto Sans", QFont::Bold},
    {"Segoe UI Light", "Noto Sans", QFont::Light},
    {"Segoe UI Black", "Noto Sans", QFont::Black},
    {"Segoe UI Emoji", "Noto Color Emoji", QFont::Normal},
    {"Segoe Fluent Icons", IconFontFamily, QFont::Normal},
    {"Segoe MDL2 Assets", IconFontFamily, QFont::Normal},
}};

} // namespace

QStringList SubstitutedFontNames()
{
    QStringList names;
    for (const TFontMapping& mapping : FontMappings)
        names.append(QString::fromLatin1(mapping.Name));
    return names;
}

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange();
}

TFontSubstitute SubstituteFont(const QString& name)
{
    // The whole name must match, apart from case, so "Segoe UI" does not catch "Segoe UI Light"
    // and the order of the rows does not matter. A name without a row is passed on unchanged with
    // normal weight.
    for (const TFontMapping& mapping : FontMappings)
        if (name.compare(QLatin1String(mapping.Name), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(mapping.Family), mapping.Weight};
    return {name, QFont::Normal};
}

// ---- TFont

TFont::TFont() = default;

const TPropertyList& TFont::PublishedProperties() const
{
    // Built once, on the first call, on top of the inherited list. Height and Size both write
    // FHeight, so when both are set the later one wins.
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TFont, QString>(QStringLiteral("Name"), TPropertyKind::String, &TFont::Name, &TFont::SetName),
        PublishProperty<TFont, int>(QStringLiteral("Height"), TPropertyKind::Integer, &TFont::Height, &TFont::SetHeight),
        PublishProperty<TFont, int>(QStringLiteral("Size"), TPropertyKind::Integer, &TFont::Size, &TFont::SetSize),
        {QStringLiteral("Style"), TPropertyKind::Integer,
         [](const TPersistent& o) { return QVariant(static_cast<const TFont&>(o).Style().ToBits()); },
         [](TPersistent& o, const QVariant& v) {
             // The set travels as a plain number, one bit per style; only the low 8 bits are kept.
             static_cast<TFont&>(o).SetStyle(TFontStyles::FromBits(static_cast<std::uint8_t>(v.toUInt())));
         }},
        PublishProperty<TFont, TColor>(QStringLiteral("Color"), TPropertyKind::Color, &TFont::Color, &TFont::SetColor),
    });
    return list;
}

void TFont::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TFont*>(&Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // All fields are compared up front and copied together, so a listener gets one notification
    // for the whole font, or none when it is equal.
    if (FName == other->FName && FHeight == other->FHeight && FStyle == other->FStyle && FColor == other->FColor)
        return;
    FName = other->FName;
    FHeight = other->FHeight;
    FStyle = other->FStyle;
    FColor = other->FColor;
    Changed();
}

void TFont::SetName(const QString& value)
{
    if (value == FName)
        return;
    FName = value;
    Changed();
}

void TFont::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = value;
    Changed();
}

int TFont::Size() const
{
    // The sign flips: height -12 gives 12 * 72 / 96 = 9 points, while a positive height of 16
    // gives -12.
    return -MulDiv(FHeight, PointsPerInch, ScreenPixelsPerInch);
}

void TFont::SetSize(int value)
{
    // 10 points come to 13.33 pixels, stored as height -13, which reads back as 10. The other way
    // round can drift: height -14 reads as size 11, and setting 11 stores -15. Copy Height, not
    // Size, to keep a font exact.
    SetHeight(-MulDiv(value, ScreenPixelsPerInch, PointsPerInch));
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

QFont TFont::ToQFont() const
{
    const TFontSubstitute substitute = SubstituteFont(FName);
    QFont font;
    font.setFamilies({substitute.Family, EmojiFamily});
    // Bold only ever raises the weight: a light substitute becomes bold, while a black one stays
    // black instead of getting thinner.
    font.setWeight(FStyle.Contains(TFontStyle::fsBold) ? std::max(substitute.Weight, QFont::Bold) : substitute.Weight);
    font.setItalic(FStyle.Contains(TFontStyle::fsItalic));
    font.setUnderline(FStyle.Contains(TFontStyle::fsUnderline));
    font.setStrikeOut(FStyle.Contains(TFontStyle::fsStrikeOut));
    if (FHeight < 0) {
        // A negative height already is the em size, so only the sign has to go.
        font.setPixelSize(-FHeight);
    } else if (FHeight == 0) {
        font.setPixelSize(DefaultPixelHeight);
    } else {
        // A cell height: scale the em size so that ascent plus descent comes to the height.
        font.setPixelSize(FHeight);
        const QFontMetricsF metrics(font);
        const double cell = metrics.ascent() + metrics.descent();
        // The font is first measured at FHeight pixels, then scaled by FHeight / cell. If height
        // 20 measures a cell of 25, the em size becomes 20 * 20 / 25 = 16, whose cell is about 20.
        // The lower bound of 1 is needed because Qt rejects a pixel size of 0.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(FHeight * FHeight / cell))));
    }
    return font;
}

// ---- TPen

TPen::TPen() = default;

const TPropertyList& TPen::PublishedProperties() const
{
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TPen, TColor>(QStringLiteral("Color"), TPropertyKind::Color, &TPen::Color, &TPen::SetColor),
        PublishProperty<TPen, int>(QStringLiteral("Width"), TPropertyKind::Integer, &TPen::Width, &TPen::SetWidth),
        PublishEnumProperty<TPen, TPenStyle>(QStringLiteral("Style"), &TPen::Style, &TPen::SetStyle),
    });
    return list;
}

void TPen::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TPen*>(&Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    if (FColor == other->FColor && FWidth == other->FWidth && FStyle == other->FStyle)
        return;
    FColor = other->FColor;
    FWidth = other->FWidth;
    FStyle = other->FStyle;
    Changed();
}

void TPen::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TPen::SetWidth(int value)
{
    if (value == FWidth)
        return;
    FWidth = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

QPen TPen::ToQPen() const
{
    // Width 0 has to be caught here, since Qt would draw such a pen as a line one pixel wide.
    if (!Visible())
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(FColor));
    pen.setWidth(FWidth);
    // Flat caps leave out a line's end point, as the platform's lines do.
    pen.setCapStyle(Qt::FlatCap);
    // Mitred joins keep the corners of rectangles and polygons sharp at larger widths.
    pen.setJoinStyle(Qt::MiterJoin);
    switch (FStyle) {
    case TPenStyle::psDash: pen.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case TPenStyle::psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    // Takes psSolid and psInsideFrame, which draw alike here; psClear has already returned above.
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

// ---- TBrush

TBrush::TBrush() = default;

const TPropertyList& TBrush::PublishedProperties() const
{
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TBrush, TColor>(QStringLiteral("Color"), TPropertyKind::Color, &TBrush::Color, &TBrush::SetColor),
        PublishEnumProperty<TBrush, TBrushStyle>(QStringLiteral("Style"), &TBrush::Style, &TBrush::SetStyle),
    });
    return list;
}

void TBrush::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TBrush*>(&Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // As with the font and the pen, an equal source leaves without a notification.
    if (FColor == other->FColor && FStyle == other->FStyle)
        return;
    FColor = other->FColor;
    FStyle = other->FStyle;
    Changed();
}

void TBrush::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

QBrush TBrush::ToQBrush() const
{
    const QColor color = ToQColor(FColor);
    switch (FStyle) {
    case TBrushStyle::bsSolid: return QBrush(color, Qt::SolidPattern);
    // The colour is kept in FColor but not used, so switching back to another style shows it
    // again.
    case TBrushStyle::bsClear: return QBrush(Qt::NoBrush);
    case TBrushStyle::bsHorizontal: return QBrush(color, Qt::HorPattern);
    case TBrushStyle::bsVertical: return QBrush(color, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal: return QBrush(color, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal: return QBrush(color, Qt::BDiagPattern);
    case TBrushStyle::bsCross: return QBrush(color, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
    }
    // The switch has no default, so this line catches a value outside the enumeration and fills
    // nothing.
    return QBrush(Qt::NoBrush);
}

} // namespace Platform
