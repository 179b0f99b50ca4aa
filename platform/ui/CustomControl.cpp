/*
 * Copies the control's font and colour to its canvas on each paint, then runs the overridable
 * Paint between BeginPaint and EndPaint.
 */
#include "CustomControl.h"

namespace Platform {

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>())
{
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

void TCustomControl::PaintContent(QPainter& painter)
{
    FCanvas->Font().Assign(Font());
    FCanvas->Brush().SetColor(Color());
    FCanvas->BeginPaint(painter);
    Paint();
    FCanvas->EndPaint();
}

} // namespace Platform
