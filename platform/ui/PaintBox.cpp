/*
 * Leaves all drawing to the OnPaint handler, passing the box as sender; without a handler it
 * paints nothing.
 */
#include "PaintBox.h"

namespace Platform {

namespace {

constexpr int DefaultPaintBoxSize = 105;

} // namespace

TPaintBox::TPaintBox(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetBounds(0, 0, DefaultPaintBoxSize, DefaultPaintBoxSize);
}

void TPaintBox::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

} // namespace Platform
