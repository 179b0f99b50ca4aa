#pragma once

#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <memory>

/// A plain themed container for other framework controls.
namespace Vantrel {

/// Fills itself with the theme's background (or the interior background of content areas) and
/// holds child controls. KeepSolid paints the colour even while Transparent is on.
class FXCustomLayout : public FXContainerWindowsControl {
public:
    explicit FXCustomLayout(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXCustomLayout"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    bool IsContainer() const override { return true; }
    Platform::TColor Background() const override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    /// The colours resolved for the current theme.
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor Value);
    bool KeepSolid() const { return FKeepSolid; }
    void SetKeepSolid(bool Value);

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    /// A container does not change its look on hover or press.
    void InteractionStateChanged(FXControlState) override {}

    TRect DrawRect;

private:
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorSets> FCustomColors;
    bool FKeepSolid = false;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
};

// The alignment enumeration already carries the plain name, so the container class is reached
// through its unit's namespace.
namespace Layouts {

/// The layout container; AutoSize fits it to the extent of its visible children.
class FXLayout : public FXCustomLayout {
public:
    using FXCustomLayout::FXCustomLayout;

    QString ClassName() const override { return QStringLiteral("FXLayout"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

protected:
    void ControlsAligned() override;

private:
    void FitToChildren();

    bool FAutoSize = false;
};

} // namespace Layouts

} // namespace Vantrel
