#pragma once

#include "Button.h"
#include "Form.h"
#include "PaintBox.h"
#include "Vantrel.Types.h"

namespace Vantrel {

/// The framework's state at a glance: the colour sets, the easing curves and the animation kinds,
/// drawn in the theme manager's theme on its form background; it follows every theme change. The
/// button at the top forces the other theme.
class TGalleryForm : public Platform::TForm, public IFXComponent {
public:
    explicit TGalleryForm(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TGalleryForm"); }

    bool DarkTheme() const;
    /// Forces the theme manager's theme.
    void SetDarkTheme(bool value);
    void UpdateTheme(bool UpdateChildren) override;

    Platform::TButton* ThemeSwitch;
    Platform::TPaintBox* Board;

private:
    void ThemeSwitchClick(Platform::TComponent* Sender);
    void BoardPaint(Platform::TComponent* Sender);
    void ApplyTheme();
};

} // namespace Vantrel
