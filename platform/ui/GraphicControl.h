#pragma once

#include "Canvas.h"
#include "Control.h"

namespace Platform {

/// A control without a window of its own: its parent paints it (Paint on Canvas) and hands it mouse input.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    QString ClassName() const override { return QStringLiteral("TGraphicControl"); }

    TCanvas& Canvas() { return *FCanvas; }
    void Render(QPainter& painter) override;

protected:
    virtual void Paint();

private:
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace Platform
