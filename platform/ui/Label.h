#pragma once

#include "GraphicControl.h"

namespace Platform {

enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

/// A line (or, with WordWrap, a block) of text. AutoSize fits the bounds to the text.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TLabel"); }
    const TPropertyList& PublishedProperties() const override;
    /// Static text named by its caption.
    QAccessibleInterface* CreateAccessible() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    /// A transparent label leaves its background to the parent; otherwise it fills it with Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void Loaded() override;

private:
    TTextFormat TextFormat() const;
    void AdjustBounds();

    bool FAutoSize = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FWordWrap = false;
    bool FTransparent = false;
};

} // namespace Platform
