/*
 * Draws a form's caption bar in a panel and turns mouse input on it into window actions. The
 * content is looked up from the parent form on each call: the buttons come from its border style
 * and icons, the colours from its title bar's palette. Painting, hit testing and the accessible
 * parts share CaptionButtons and CaptionButtonRect, so they agree on which buttons exist and where
 * they are. The mouse handlers keep two pieces of state, the hot and the pressed button, and a
 * left press and release on the same button end in PressCaptionButton.
 */
#include "TitleBarPanel.h"

#include "Accessible.h"
#include "Form.h"

#include <QIcon>
#include <QWidget>

namespace Platform {

namespace {

/// Glyphs of the caption buttons: drawn lines of this size, centred in the button.
constexpr int GlyphSize = 10;
/// The close button turns red under the mouse, as desktops show it.
constexpr TColor CloseHoverBackground = RGB(232, 17, 35);
constexpr TColor ClosePressedBackground = RGB(241, 112, 122);
constexpr int IconSize = 16;
constexpr int CaptionIndent = 10;

} // namespace

TCustomTitleBarPanel::TCustomTitleBarPanel(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    // The width is a starting value: once the panel has a parent, alTop stretches it to the
    // parent's client width and keeps the height.
    SetBounds(0, 0, 400, TTitleBar::StandardHeight);
    SetAlign(TAlign::alTop);
    SetParentFont(true);
}

TForm* TCustomTitleBarPanel::TitleBarForm() const
{
    return GetParentForm(this);
}

// Empty without a form or without biSystemMenu, so the other icons count only together with the
// system menu. The order of the pushes is the order on screen, which CaptionButtonRect relies on.
std::vector<TCaptionButton> TCustomTitleBarPanel::CaptionButtons() const
{
    const TForm* form = TitleBarForm();
    if (!form || !form->BorderIcons().Contains(TBorderIcon::biSystemMenu))
        return {};
    std::vector<TCaptionButton> buttons;
    const TFormBorderStyle style = form->BorderStyle();
    // Dialogs and tool windows get Close alone, whatever their other icons say.
    const bool framed = style != TFormBorderStyle::bsDialog && style != TFormBorderStyle::bsToolWindow &&
                        style != TFormBorderStyle::bsSizeToolWin;
    if (framed && form->BorderIcons().Contains(TBorderIcon::biMinimize))
        buttons.push_back(TCaptionButton::Minimize);
    if (framed && form->CanMaximize())
        buttons.push_back(TCaptionButton::Maximize);
    buttons.push_back(TCaptionButton::Close);
    return buttons;
}

// Places the buttons from the right edge inwards. At a width of 400 with three buttons, Minimize
// starts at 400 - 3 * 46 = 262, Maximize at 308 and Close at 354. A button that is not shown, None
// included, gets a default rectangle.
TRect TCustomTitleBarPanel::CaptionButtonRect(TCaptionButton Button) const
{
    const std::vector<TCaptionButton> buttons = CaptionButtons();
    const int count = static_cast<int>(buttons.size());
    for (int i = 0; i < count; ++i)
        if (buttons[static_cast<std::size_t>(i)] == Button)
            return Bounds(Width() - (count - i) * CaptionButtonWidth, 0, CaptionButtonWidth, Height());
    return {};
}

TCaptionButton TCustomTitleBarPanel::CaptionButtonAt(int X, int Y) const
{
    for (const TCaptionButton button : CaptionButtons())
        if (CaptionButtonRect(button).Contains(TPoint(X, Y)))
            return button;
    return TCaptionButton::None;
}

Qt::Edges TCustomTitleBarPanel::SizingEdgesAt(int X, int Y) const
{
    const TForm* form = TitleBarForm();
    // The sizing band runs along the top of the panel and exists only while the window is in its
    // normal state.
    if (!form || !form->IsResizable() || form->WindowState() != TWindowState::wsNormal || Y >= TForm::SizingBorder)
        return {};
    Qt::Edges edges = Qt::TopEdge;
    // The corners are measured in the form's coordinates, since the panel's left edge need not be
    // the form's.
    const TPoint at = ClientToParent(TPoint(X, Y), form);
    if (at.x() < TForm::SizingBorder)
        edges |= Qt::LeftEdge;
    else if (at.x() >= form->Width() - TForm::SizingBorder)
        edges |= Qt::RightEdge;
    return edges;
}

void TCustomTitleBarPanel::Paint()
{
    TForm* form = TitleBarForm();
    // Without a form the palette's default colours are used.
    const TTitleBarPalette colors = form ? form->CustomTitleBar().Palette(form->Active()) : TTitleBarPalette{};
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(colors.Background);
    canvas.FillRect(Bounds(0, 0, Width(), Height()));
    const std::vector<TCaptionButton> buttons = CaptionButtons();
    // The caption ends where the leftmost button begins, at 262 in a bar 400 wide with three
    // buttons.
    DrawCaption(colors, Width() - static_cast<int>(buttons.size()) * CaptionButtonWidth);
    for (const TCaptionButton button : buttons)
        DrawCaptionButton(button, colors);
    TCustomControl::Paint();
}

void TCustomTitleBarPanel::DrawCaption(const TTitleBarPalette& colors, int right)
{
    TForm* form = TitleBarForm();
    if (!form)
        return;
    int left = CaptionIndent;
    // Handle() would create the window if there were none, so painting asks first and leaves the
    // icon out.
    if (form->CustomTitleBar().ShowIcon() && form->HandleAllocated()) {
        const QIcon icon = form->Handle()->windowIcon();
        if (!icon.isNull()) {
            // In a bar 32 high the icon lands at x = 8 + 10 - 5 = 13 and y = 8, and the caption
            // then starts at 10 + 16 + 10 = 36.
            Canvas().Painter().drawPixmap((Height() - IconSize) / 2 + left - CaptionIndent / 2, (Height() - IconSize) / 2,
                                          icon.pixmap(IconSize, IconSize));
            left += IconSize + CaptionIndent;
        }
    }
    if (!form->CustomTitleBar().ShowCaption() || form->Caption().isEmpty())
        return;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    canvas.Font().SetColor(colors.Foreground);
    // A clear brush keeps the text from filling its own background over the bar.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The lower limit keeps the area from turning inside out when the bar is too narrow for icon
    // and buttons.
    TRect area = Rect(left, 0, std::max(left, right - CaptionIndent), Height());
    canvas.TextRect(area, form->Caption(),
                    {TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter, TTextFormats::tfEndEllipsis});
}

void TCustomTitleBarPanel::DrawCaptionButton(TCaptionButton button, const TTitleBarPalette& colors)
{
    const TRect r = CaptionButtonRect(button);
    // A pressed button looks pressed only while the mouse is over it. While one button is held,
    // the others do not light up either.
    const bool pressed = FPressedButton == button && FHotButton == button;
    const bool hot = FHotButton == button && (FPressedButton == TCaptionButton::None || pressed);
    TColor back = colors.ButtonBackground;
    TColor fore = colors.ButtonForeground;
    if (pressed) {
        // Close takes its hover and pressed colours from the constants above, not from the
        // palette.
        back = button == TCaptionButton::Close ? ClosePressedBackground : colors.ButtonPressedBackground;
        fore = button == TCaptionButton::Close ? clWhite : colors.ButtonPressedForeground;
    } else if (hot) {
        back = button == TCaptionButton::Close ? CloseHoverBackground : colors.ButtonHoverBackground;
        fore = button == TCaptionButton::Close ? clWhite : colors.ButtonHoverForeground;
    }
    QPainter& painter = Canvas().Painter();
    painter.fillRect(r.ToQRect(), ToQColor(back));
    // Save and restore keep the pen, brush and antialiasing away from what is painted afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ToQColor(fore), 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel puts one-pixel lines on pixel centres, so that antialiasing does not smear
    // them over two rows. In a button of 46 by 32 the glyph starts at (18.5, 11.5).
    const QRectF glyph(r.Left + (r.Width() - GlyphSize) / 2 + 0.5, r.Top + (r.Height() - GlyphSize) / 2 + 0.5,
                       GlyphSize, GlyphSize);
    const TForm* form = TitleBarForm();
    switch (button) {
    case TCaptionButton::Minimize:
        painter.drawLine(QPointF(glyph.left(), glyph.center().y()), QPointF(glyph.right(), glyph.center().y()));
        break;
    case TCaptionButton::Maximize:
        if (form && form->WindowState() == TWindowState::wsMaximized) {
            // Restore: a window with another one behind it.
            painter.drawRect(glyph.adjusted(0, 2, -2, 0));
            // The front window covers (0, 2) to (8, 10) of the glyph; this line draws the part of
            // the rear one that sticks out, from (2, 2) over the top right corner to (8, 8).
            painter.drawPolyline(QPolygonF({glyph.topLeft() + QPointF(2, 2), glyph.topLeft() + QPointF(2, 0),
                                            glyph.topRight(), glyph.bottomRight() - QPointF(0, 2),
                                            glyph.bottomRight() - QPointF(2, 2)}));
        } else {
            painter.drawRect(glyph);
        }
        break;
    case TCaptionButton::Close:
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.topRight(), glyph.bottomLeft());
        break;
    case TCaptionButton::None:
        break;
    }
    painter.restore();
}

void TCustomTitleBarPanel::SetHotButton(TCaptionButton button)
{
    // Mouse moves arrive in quick succession, so the bar is repainted only when the button
    // changes.
    if (button == FHotButton)
        return;
    FHotButton = button;
    Invalidate();
}

void TCustomTitleBarPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft)
        return;
    // The press only arms the button; MouseUp decides whether it acts.
    if (const TCaptionButton button = CaptionButtonAt(X, Y); button != TCaptionButton::None) {
        FPressedButton = button;
        SetHotButton(button);
        // SetHotButton does not repaint when the button was hot already, yet the pressed look has
        // to appear.
        Invalidate();
        return;
    }
    TForm* form = TitleBarForm();
    if (!form)
        return;
    if (Shift.Contains(TShiftStateFlag::ssDouble)) {
        if (form->CanMaximize())
            form->ToggleMaximized();
        // A double click ends here even if the form cannot be maximised, so it starts neither a
        // move nor a sizing.
        return;
    }
    if (const Qt::Edges edges = SizingEdgesAt(X, Y))
        form->StartSystemResize(edges);
    else
        form->StartSystemMove();
}

void TCustomTitleBarPanel::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    SetHotButton(CaptionButtonAt(X, Y));
}

void TCustomTitleBarPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft)
        return;
    const TCaptionButton pressed = FPressedButton;
    // Cleared before the action runs, so that whatever the action sets off meets a panel with no
    // button held.
    FPressedButton = TCaptionButton::None;
    Invalidate();
    if (pressed != TCaptionButton::None && CaptionButtonAt(X, Y) == pressed)
        PressCaptionButton(pressed);
}

void TCustomTitleBarPanel::MouseLeave()
{
    TCustomControl::MouseLeave();
    // FPressedButton stays set: coming back with the mouse still down shows the button pressed
    // again.
    SetHotButton(TCaptionButton::None);
}

void TCustomTitleBarPanel::PressCaptionButton(TCaptionButton button)
{
    TForm* form = TitleBarForm();
    if (!form)
        return;
    // The action may take the window away from under the mouse, so the highlight goes first.
    SetHotButton(TCaptionButton::None);
    switch (button) {
    case TCaptionButton::Minimize: form->SetWindowState(TWindowState::wsMinimized); break;
    case TCaptionButton::Maximize: form->ToggleMaximized(); break;
    case TCaptionButton::Close: form->Close(); break;
    case TCaptionButton::None: break;
    }
}

/// The bar named by its form's caption; its caption buttons are parts that press like a click.
class TAccessibleTitleBar : public TAccessibleControl {
public:
    explicit TAccessibleTitleBar(TCustomTitleBarPanel& Panel) : TAccessibleControl(Panel, QAccessible::TitleBar), FPanel(Panel) {}

protected:
    QString ShownText() const override
    {
        const TForm* form = FPanel.TitleBarForm();
        return form ? form->Caption() : QString();
    }
    // A part's index is its place in CaptionButtons, read anew on each call: Close is part 2
    // beside Minimize and Maximize, but part 0 in a dialog.
    int PartCount() const override { return static_cast<int>(FPanel.CaptionButtons().size()); }
    QAccessible::Role PartRole(int) const override { return QAccessible::Button; }
    QString PartName(int Index) const override
    {
        switch (ButtonOf(Index)) {
        case TCaptionButton::Minimize: return QStringLiteral("Minimize");
        case TCaptionButton::Maximize: {
            const TForm* form = FPanel.TitleBarForm();
            // Follows the same test as the glyph, so name and picture change together.
            return form && form->WindowState() == TWindowState::wsMaximized ? QStringLiteral("Restore")
                                                                              : QStringLiteral("Maximize");
        }
        case TCaptionButton::Close: return QStringLiteral("Close");
        case TCaptionButton::None: break;
        }
        return {};
    }
    QRect PartRect(int Index) const override { return FPanel.CaptionButtonRect(ButtonOf(Index)).ToQRect(); }
    QStringList PartActions(int) const override { return {QAccessibleActionInterface::pressAction()}; }
    // The action's name is ignored because press is the one action offered.
    void PerformPart(int Index, const QString&) override { FPanel.PressCaptionButton(ButtonOf(Index)); }

private:
    // An index out of range, such as one kept from before a button vanished, gives None: no name,
    // no area and no action.
    TCaptionButton ButtonOf(int Index) const
    {
        const std::vector<TCaptionButton> buttons = FPanel.CaptionButtons();
        return Index >= 0 && Index < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(Index)]
                                                                       : TCaptionButton::None;
    }

    TCustomTitleBarPanel& FPanel;
};

QAccessibleInterface* TCustomTitleBarPanel::CreateAccessible()
{
    return new TAccessibleTitleBar(*this);
}

} // namespace Platform
