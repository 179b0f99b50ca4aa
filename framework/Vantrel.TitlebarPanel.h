#pragma once

#include "TitleBarPanel.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Types.h"

#include <memory>

/// The framework's title bar panel: the platform's title bar panel taking part in theme updates.
namespace Vantrel {

/// The panel a framework form shows in its own title bar. A theme update recomputes its colours (the
/// theme's, or CustomColors when enabled; a mid-grey text while disabled), repaints it and reaches its
/// framework children; the framework's notices are passed on to every child control.
class FXTitleBarPanel : public Platform::TCustomTitleBarPanel, public IFXControl, public IFXComponent {
public:
    explicit FXTitleBarPanel(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXTitleBarPanel"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    // IFXControl, IFXComponent
    bool IsContainer() const override { return true; }
    Platform::TColor Background() const override { return FDrawColors->BackGround(); }
    void Redraw(bool RedrawAbove) override;
    void UpdateTheme(bool UpdateChildren) override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    /// The panel's whole area as of the last theme update.
    Platform::TRect DrawRect;

    void WndProc(Platform::TMessage& Message) override;

protected:
    void EnabledChanged() override;

private:
    void UpdateColors();

    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorSets> FCustomColors;
};

} // namespace Vantrel
