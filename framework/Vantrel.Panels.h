#pragma once

#include "Panel.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Types.h"

#include <memory>

/// A themed container built on the platform's panel, with an optional accent bar.
namespace Vantrel {

/// A platform panel that takes part in the framework's theme and notice traffic: a theme update
/// repaints it and reaches its framework children; the framework's own notices are passed on to
/// every child control.
class FXPanelBase : public Platform::TPanel, public IFXComponent, public IFXControl {
public:
    using TPanel::TPanel;

    QString ClassName() const override { return QStringLiteral("FXPanelBase"); }

    // IFXControl, IFXComponent
    void Redraw(bool RedrawAbove) override;
    bool IsContainer() const override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    Platform::TColor Background() const override { return Color(); }

    void WndProc(Platform::TMessage& Message) override;
};

/// The themed panel: its colour is the theme's background (or the interior background of content
/// areas), its font colour the theme's foreground; AccentLine draws a rounded bar in the accent
/// colour down its left side.
class FXPanel : public FXPanelBase {
public:
    explicit FXPanel(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXPanel"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    void UpdateTheme(bool UpdateChildren) override;
    Platform::TColor Background() const override;

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    /// The colours resolved for the current theme.
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor Value);
    bool AccentLine() const { return FAccentLine; }
    void SetAccentLine(bool Value);
    int AccentLineWidth() const { return FLineWidth; }
    void SetAccentLineWidth(int Value);

protected:
    /// Draws the bar on the panel's canvas while it paints.
    virtual void DrawAccentLine();
    void Paint() override;
    void Resize() override;

private:
    void ApplyColors();
    bool IsReading() const { return ComponentState().Contains(Platform::TComponentStateFlag::csReading); }

    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    bool FAccentLine = false;
    int FLineWidth = 8;
};

} // namespace Vantrel
