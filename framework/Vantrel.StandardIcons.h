#pragma once

#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <memory>

/// The framework's drawn status icon.
namespace Vantrel {

/// One of six status symbols (check mark, cross, "?", "i", "!", star) on a coloured disc. The icon
/// does not react to hover or press. When Proportional, width and height stay equal.
class FXStandardIcon : public FXWindowsControl {
public:
    explicit FXStandardIcon(TComponent* AOwner);
    ~FXStandardIcon() override;

    QString ClassName() const override { return QStringLiteral("FXStandardIcon"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A picture named by its symbol ("Error", "Warning", ...) unless an AccessibleName says more.
    QAccessibleInterface* CreateAccessible() override;
    TColor Background() const override { return FDrawColors->BackGround(); }

    FXStandardIconType SelectedIcon() const { return FIcon; }
    void SetSelectedIcon(FXStandardIconType Value);
    /// The mark's pen width in percent of the content width.
    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool UseAccentColor() const { return FUseAccentColor; }
    void SetUseAccentColor(bool Value);
    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }

    /// With Proportional, a changed width also becomes the height, else a changed height the width.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    /// The disc colour of each symbol when the accent colour is not used.
    static TColor DiscColor(FXStandardIconType Icon);

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void InteractionStateChanged(FXControlState) override {}

private:
    void PaintMark(Platform::TCanvas& Canvas);

    TRect DrawRect;
    TRect MainRect;
    FXStandardIconType FIcon = FXStandardIconType::Checkmark;
    int FPenWidth = 10;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorSets> FCustomColors;
    bool FProportional = true;
    bool FUseAccentColor = false;
};

} // namespace Vantrel
