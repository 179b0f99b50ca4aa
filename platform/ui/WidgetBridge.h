#pragma once

#include "WinControl.h"

#include <QPaintEvent>

namespace Platform {

/// The link from a backing widget to its control; cut before the widget is deleted.
class TWidgetLink {
public:
    virtual ~TWidgetLink() = default;
    void Detach() { FControl = nullptr; }
    /// The control behind the widget; nullptr once the link was cut.
    TWinControl* Control() const { return FControl; }

protected:
    explicit TWidgetLink(TWinControl* control) : FControl(control) {}
    TWinControl* FControl;
};

/// A Qt widget of class Base that hands its events to a windowed control.
template <class Base>
class TWidgetBridge : public Base, public TWidgetLink {
public:
    explicit TWidgetBridge(TWinControl* control) : TWidgetLink(control) {}

protected:
    bool event(QEvent* e) override
    {
        if (FControl && FControl->HandleWidgetEvent(e))
            return true;
        return Base::event(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        if (!FControl || FControl->NativeWidget()) {
            Base::paintEvent(e);
            return;
        }
        QPainter painter(this);
        FControl->PaintWidget(painter);
    }
};

/// Cuts the link of widget (if it is a bridge) so that no late event reaches a dying control.
inline void DetachWidget(QWidget* widget)
{
    if (auto* link = dynamic_cast<TWidgetLink*>(widget))
        link->Detach();
}

} // namespace Platform
