#pragma once

#include "Canvas.h"
#include "WinControl.h"

namespace Platform {

/// A windowed control that paints itself: Paint draws on Canvas, which is set up for each paint.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    QString ClassName() const override { return QStringLiteral("TCustomControl"); }

    TCanvas& Canvas() { return *FCanvas; }

    /// Fired at the end of Paint by controls that offer it.
    TNotifyEvent OnPaint;

protected:
    virtual void Paint();
    void PaintContent(QPainter& painter) override;

private:
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace Platform
