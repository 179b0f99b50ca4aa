/*
 * Paints a control off screen through a clipped painter; the bitmap overload stores that same
 * image.
 */
#include "Render.h"

#include "Bitmap.h"
#include "Control.h"

#include <QPainter>

namespace Platform {

QImage RenderControl(TControl& control)
{
    // An image with a side of zero is null and cannot be painted on, so each side is at least one
    // pixel.
    QImage image(std::max(1, control.Width()), std::max(1, control.Height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, control.Width(), control.Height()));
    control.Render(painter);
    painter.end();
    return image;
}

void RenderControl(TControl& control, TBitmap& bitmap)
{
    bitmap.SetImage(RenderControl(control));
}

} // namespace Platform
