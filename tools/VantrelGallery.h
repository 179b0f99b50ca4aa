#pragma once

#include "Button.h"
#include "Form.h"
#include "PaintBox.h"

namespace Vantrel {

/// The framework's state at a glance: the colour sets, the easing curves and the animation kinds,
/// drawn in the light or the dark theme on the theme's form background. The button at the top
/// switches the theme.
class TGalleryForm : public Platform::TForm {
public:
    explicit TGalleryForm(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TGalleryForm"); }

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);

    Platform::TButton* ThemeSwitch;
    Platform::TPaintBox* Board;

private:
    void ThemeSwitchClick(Platform::TComponent* Sender);
    void BoardPaint(Platform::TComponent* Sender);
    void ApplyTheme();

    bool FDarkTheme = false;
};

} // namespace Vantrel
