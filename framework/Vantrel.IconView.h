#pragma once

#include "Vantrel.Classes.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <memory>

/// Shows one icon as large as its box allows.
namespace Vantrel {

/// Draws its icon (usually a glyph of the icon font) into the largest square that fits Scale times
/// the client size, placed by the two alignments. Disabled, the glyph turns mid grey.
class FXIconView : public FXWindowsControl {
public:
    explicit FXIconView(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXIconView"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    Platform::TColor Background() const override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    /// The colours resolved for the current theme and state.
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    bool UseAccentAsForeground() const { return FUseAccentAsForeground; }
    void SetUseAccentAsForeground(bool Value);
    FXIconSelect& Image() { return *FImage; }
    /// Copies the selection into the view's own.
    void SetImage(const FXIconSelect& Value);
    double Scale() const { return FScale; }
    void SetScale(double Value);
    FXLayout LayoutHorizontal() const { return FHorizLayout; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const { return FVertLayout; }
    void SetLayoutVertical(FXLayout Value);

    /// The square the icon is drawn into.
    TRect IconRectangle() const { return IconRect; }

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;

    TRect DrawRect;
    TRect IconRect;

private:
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorSets> FCustomColors;
    bool FUseAccentAsForeground = false;
    double FScale = 1.0;
    std::unique_ptr<FXIconSelect> FImage;
    FXLayout FVertLayout = FXLayout::Center;
    FXLayout FHorizLayout = FXLayout::Center;
};

} // namespace Vantrel
