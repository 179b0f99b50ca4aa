#pragma once

#include "Color.h"
#include "Persistent.h"
#include "SetOf.h"

#include <QFont>
#include <QPen>
#include <QStringList>

#include <functional>

namespace Platform {

/// Logical pixels per inch of the screen, as the class library's layouts assume.
constexpr int ScreenPixelsPerInch = 96;

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, std::uint8_t>;

/// Base of the drawing tools: tells its user when anything changed.
class TGraphicsObject : public TPersistent {
public:
    std::function<void()> OnChange;

protected:
    void Changed();
};

/// A font by name with the class library's height rule: a negative height is the character height
/// in pixels (the em size), a positive one the cell height (ascent plus descent).
class TFont : public TGraphicsObject {
public:
    TFont();

    QString ClassName() const override { return QStringLiteral("TFont"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    const QString& Name() const { return FName; }
    void SetName(const QString& value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    /// Size in points; a negative size is a cell height in pixels, as Height's positive form.
    int Size() const;
    void SetSize(int value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    /// The installed font that stands for this one, sized in pixels.
    QFont ToQFont() const;

private:
    QString FName = QStringLiteral("Segoe UI");
    int FHeight = -12;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
};

/// The installed family and weight that stand for a font name of the original platform.
struct TFontSubstitute {
    QString Family;
    QFont::Weight Weight;
};
TFontSubstitute SubstituteFont(const QString& name);
/// The original platform's font names that have a stand-in.
QStringList SubstitutedFontNames();

enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPen : public TGraphicsObject {
public:
    TPen();

    QString ClassName() const override { return QStringLiteral("TPen"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);

    /// True when the pen draws something (not clear, width above 0).
    bool Visible() const { return FStyle != TPenStyle::psClear && FWidth > 0; }
    QPen ToQPen() const;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
};

enum class TBrushStyle : std::uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
public:
    TBrush();

    QString ClassName() const override { return QStringLiteral("TBrush"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);

    bool Visible() const { return FStyle != TBrushStyle::bsClear; }
    QBrush ToQBrush() const;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
};

} // namespace Platform
