#pragma once

#include "CustomControl.h"
#include "TitleBar.h"

#include <vector>

namespace Platform {

class TForm;

/// The caption buttons a title bar can show, right to left in the order Close, Maximize, Minimize.
enum class TCaptionButton : std::uint8_t { None, Minimize, Maximize, Close };

/// The panel that shows its form's title bar (TTitleBar): background, icon and caption on the left,
/// the caption buttons on the right, in the bar's colours for an active or inactive window. Child
/// controls sit on it like on any panel; OnPaint draws extra content over the bar.
///
/// Mouse: a left press on the bar (not on a button or a child) drags the window; a double click
/// maximises or restores it when the form may be maximised; near the top edge of a sizeable window a
/// press sizes it. A caption button acts when it is released over the button it was pressed on:
/// Minimize minimises, Maximize maximises or restores, Close closes the form (Close, so that its
/// close query and OnClose decide).
class TCustomTitleBarPanel : public TCustomControl {
public:
    static constexpr int CaptionButtonWidth = 46;

    explicit TCustomTitleBarPanel(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TCustomTitleBarPanel"); }
    /// The title bar with its caption buttons as push buttons.
    QAccessibleInterface* CreateAccessible() override;

    /// The buttons shown, left to right, as the form's border style and icons allow.
    std::vector<TCaptionButton> CaptionButtons() const;
    TRect CaptionButtonRect(TCaptionButton Button) const;
    TCaptionButton CaptionButtonAt(int X, int Y) const;
    TCaptionButton HotButton() const { return FHotButton; }
    TCaptionButton PressedButton() const { return FPressedButton; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;

protected:
    /// Draws the bar, then fires OnPaint for extra content.
    void Paint() override;
    /// The form whose title bar this is, or nullptr.
    TForm* TitleBarForm() const;

private:
    friend class TAccessibleTitleBar;

    void DrawCaption(const TTitleBarPalette& colors, int right);
    void DrawCaptionButton(TCaptionButton button, const TTitleBarPalette& colors);
    void PressCaptionButton(TCaptionButton button);
    void SetHotButton(TCaptionButton button);
    /// The window edges a press at (X, Y) sizes, none outside the sizing band.
    Qt::Edges SizingEdgesAt(int X, int Y) const;

    TCaptionButton FHotButton = TCaptionButton::None;
    TCaptionButton FPressedButton = TCaptionButton::None;
};

} // namespace Platform
