#pragma once

#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <memory>

/// A themed text label that can size itself to its text.
namespace Vantrel {

/// Draws its text in the theme's foreground (or accent) over the theme background. With AutoSize
/// on, it fits itself to the text whenever the text, font, wrapping, margins or size change.
class FXCustomTextBox : public FXWindowsControl {
public:
    explicit FXCustomTextBox(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXCustomTextBox"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// Static text named by its text.
    QAccessibleInterface* CreateAccessible() override;

    Platform::TColor Background() const override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    /// The colours resolved for the current theme.
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }

    /// Fits the bounds to the text, keeping the side the alignment fixes.
    void UpdateAutoSize();

private:
    friend class FXTextBoxAccessible;

protected:
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    bool UseAccentAsForeground() const { return FUseAccentAsForeground; }
    void SetUseAccentAsForeground(bool Value);
    FXLayout LayoutHorizontal() const { return FHorzLayout; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const { return FVertLayout; }
    void SetLayoutVertical(FXLayout Value);
    int InnerMargin() const { return FInnerMargin; }
    void SetInnerMargin(int Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Elipsis() const { return FElipsis; }
    void SetElipsis(bool Value);

    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void SizeChanged() override;
    void HandleCreated() override;
    void InnerMarginsChanged() override;
    void FontChanged() override;
    /// A label does not change its look on hover or press.
    void InteractionStateChanged(FXControlState) override {}

    FXTextFlags TextFlags() const;

    TRect TextRect;

private:
    void AutoSizeIfOn();
    /// A relayout, or a fit to the text where AutoSize asks for one.
    void FitOrRelayout();

    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    bool FUseAccentAsForeground = false;
    QString FText = QStringLiteral("Hello World");
    FXLayout FVertLayout = FXLayout::Center;
    FXLayout FHorzLayout = FXLayout::Beginning;
    int FInnerMargin = 0;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = false;
    bool FElipsis = false;
    TPoint FDrawOffset{0, 0};
};

/// The text box with its text properties public.
class FXTextBox : public FXCustomTextBox {
public:
    using FXCustomTextBox::FXCustomTextBox;

    QString ClassName() const override { return QStringLiteral("FXTextBox"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    using FXCustomTextBox::Text;
    using FXCustomTextBox::SetText;
    using FXCustomTextBox::UseAccentAsForeground;
    using FXCustomTextBox::SetUseAccentAsForeground;
    using FXCustomTextBox::LayoutHorizontal;
    using FXCustomTextBox::SetLayoutHorizontal;
    using FXCustomTextBox::LayoutVertical;
    using FXCustomTextBox::SetLayoutVertical;
    using FXCustomTextBox::InnerMargin;
    using FXCustomTextBox::SetInnerMargin;
    using FXCustomTextBox::AutoSize;
    using FXCustomTextBox::SetAutoSize;
    using FXCustomTextBox::WordWrap;
    using FXCustomTextBox::SetWordWrap;
    using FXCustomTextBox::ShowAccelChar;
    using FXCustomTextBox::SetShowAccelChar;
    using FXCustomTextBox::Elipsis;
    using FXCustomTextBox::SetElipsis;
};

} // namespace Vantrel
