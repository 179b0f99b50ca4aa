/*
 * Paints a windowless control by lending its own canvas the caller's painter between BeginPaint
 * and EndPaint.
 */
#include "GraphicControl.h"

#include "ExceptionHandling.h"

namespace Platform {

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>())
{
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

void TGraphicControl::Render(QPainter& painter)
{
    // Font and brush colour are taken from the control on each render, so what Paint set last time
    // does not stick.
    FCanvas->Font().Assign(Font());
    FCanvas->Brush().SetColor(Color());
    FCanvas->BeginPaint(painter);
    CallProtected(this, [this] { Paint(); });
    FCanvas->EndPaint();
}

} // namespace Platform
