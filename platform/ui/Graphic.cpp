/*
 * Reports picture changes through OnChange; setting the same transparency again reports nothing.
 */
#include "Graphic.h"

namespace Platform {

void TGraphic::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    Changed();
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace Platform
