/*
 * Builds the widget of a see-through control, with Qt's own background filling switched off so
 * that untouched pixels stay as they were.
 */
#include "TransparentControl.h"

#include "WidgetBridge.h"

namespace Platform {

TCustomTransparentControl::TCustomTransparentControl(TComponent* AOwner)
    : TCustomControl(AOwner)
{
}

QWidget* TCustomTransparentControl::CreateWidget()
{
    QWidget* widget = TCustomControl::CreateWidget();
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setAutoFillBackground(false);
    return widget;
}

} // namespace Platform
