#pragma once

#include <QImage>

namespace Platform {

class TBitmap;
class TControl;

/// Draws control and its children (in paint order) into an image of the control's size, without
/// showing anything on screen. Pixels the control leaves unpainted stay transparent.
QImage RenderControl(TControl& control);
/// The same, into bitmap (resized to the control).
void RenderControl(TControl& control, TBitmap& bitmap);

} // namespace Platform
