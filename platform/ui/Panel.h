#pragma once

#include "CustomControl.h"
#include "Label.h"

namespace Platform {

enum class TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

/// A container with optional bevels and a caption.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TPanel"); }
    const TPropertyList& PublishedProperties() const override;
    /// Static text while it shows a caption (a value box), else a pane holding its children.
    QAccessibleInterface* CreateAccessible() override;

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;

private:
    /// Draws one bevel inside rect and moves rect inward past it.
    void DrawBevel(TRect& rect, TBevelCut cut);

    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    TBevelCut FBevelInner = TBevelCut::bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = TAlignment::taCenter;
    bool FShowCaption = true;
};

} // namespace Platform
