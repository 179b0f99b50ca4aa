#pragma once

#include "GraphicControl.h"

namespace Platform {

/// An area its owner paints in OnPaint, on Canvas.
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TPaintBox"); }

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

} // namespace Platform
