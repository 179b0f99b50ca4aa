#pragma once

#include "Button.h"
#include "Form.h"
#include "PaintBox.h"
#include "Qor.Visual.Image.h"
#include "Vantrel.BlurMaterial.h"
#include "Vantrel.Button.h"
#include "Vantrel.Checkbox.h"
#include "Vantrel.Controls.h"
#include "Vantrel.Forms.h"
#include "Vantrel.IconView.h"
#include "Vantrel.Layouts.h"
#include "Vantrel.Lists.h"
#include "Vantrel.Panels.h"
#include "Vantrel.Progress.h"
#include "Vantrel.Scrollbar.h"
#include "Vantrel.StandardIcons.h"
#include "Vantrel.TextBox.h"
#include "Vantrel.Types.h"
#include "VantrelGalleryPopup.h"

#include <vector>

namespace Vantrel {

/// A sample of the control base: a rounded tile in the theme's control colour for its interaction
/// state (hover or press it), with its caption, shown at the control's opacity.
class TGalleryTile : public FXWindowsControl {
public:
    TGalleryTile(Platform::TComponent* AOwner, const QString& ACaption);

    QString ClassName() const override { return QStringLiteral("TGalleryTile"); }

protected:
    void PaintBuffer() override;
};

/// The framework's state at a glance: the colour sets, the easing curves, the animation kinds,
/// samples of the control base, progress bars of every kind, a layout holding an accent icon and a
/// text box, a panel, check boxes in each state, scroll bars, a list of strings, the standard icons and buttons
/// of every kind, drawn in the
/// theme manager's theme on its form background; it follows every theme change. The button at the
/// top forces the other theme. It is a framework window with its own title bar; the samples sit on
/// Content, below the bar.
class TGalleryForm : public FXForm {
public:
    explicit TGalleryForm(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TGalleryForm"); }

    bool DarkTheme() const;
    /// Forces the theme manager's theme.
    void SetDarkTheme(bool value);
    void UpdateTheme(bool UpdateChildren) override;
    /// Serves the event loop until the running samples show a frame (at most a second), so that a
    /// picture of the window shows them moving.
    void WaitForFirstFrames();

    /// Everything below the title bar.
    FXPanel* Content;
    Platform::TButton* ThemeSwitch;
    Platform::TPaintBox* Board;
    std::vector<TGalleryTile*> Tiles;
    /// Normal, paused, error and intermediate, then a vertical one.
    std::vector<FXProgress*> ProgressBars;
    /// Both in the content colour; the panel shows its accent bar.
    Layouts::FXLayout* Layout;
    /// Inside the layout: a glyph in the accent colour and a label fitted to its text.
    FXIconView* IconView;
    FXTextBox* TextBox;
    FXPanel* Panel;
    /// Checked, unchecked, grayed and a disabled checked one.
    std::vector<FXCheckBox*> CheckBoxes;
    /// A vertical and a horizontal one, each with a page-sized slider.
    std::vector<FXScrollbar*> Scrollbars;
    /// Beside the scroll bars: more strings than fit, the second one selected, with its own bar.
    FXLinearStringsList* StringsList;
    /// One per symbol, from the check mark to the star.
    std::vector<FXStandardIcon*> StandardIcons;
    /// The menu a right click on the last tile opens.
    TGalleryPopup* Popup;
    /// One per kind (a checked toggle among them), then one with an icon, one with the underline
    /// detail and a disabled one.
    std::vector<FXButton*> Buttons;
    /// Under the buttons: a picture drawn here, fitted into its control, and a blur material
    /// showing the desktop behind the window.
    Qor::CImage* Picture;
    FXBlurMaterial* Glass;

private:
    void ThemeSwitchClick(Platform::TComponent* Sender);
    void BoardPaint(Platform::TComponent* Sender);
    void ApplyTheme();
};

} // namespace Vantrel
