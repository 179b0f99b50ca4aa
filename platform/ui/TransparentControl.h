#pragma once

#include "CustomControl.h"

namespace Platform {

/// A windowed, self-painting control that does not erase its background: wherever Paint leaves pixels
/// untouched, the parent (and the siblings beneath) show through. It takes mouse input.
class TCustomTransparentControl : public TCustomControl {
public:
    explicit TCustomTransparentControl(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TCustomTransparentControl"); }

protected:
    bool ErasesBackground() const override { return false; }
    QWidget* CreateWidget() override;
};

} // namespace Platform
