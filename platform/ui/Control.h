#pragma once

#include "Color.h"
#include "Component.h"
#include "Graphics.h"
#include "Keys.h"
#include "Rect.h"

#include <QPainter>

#include <functional>
#include <memory>

class QAccessibleInterface;

namespace Platform {

class TWinControl;

enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum class TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind, std::uint8_t>;

enum class TControlStyleFlag : std::uint8_t {
    csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csSetCaption, csParentBackground
};
using TControlStyle = TSet<TControlStyleFlag, std::uint8_t>;

/// Mouse cursor shapes; negative numbers are the platform's standard cursors.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
Qt::CursorShape CursorShapeOf(TCursor cursor);

/// A message for a control's window procedure: its number, two parameters and the handler's answer.
struct TMessage {
    std::uint32_t Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

using TNotifyEvent = std::function<void(TComponent* Sender)>;
using TMouseEvent = std::function<void(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TComponent* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TComponent* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TComponent* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TComponent* Sender, QChar& Key)>;

/// Space kept around a control (Margins, used with AlignWithMargins) or inside a container (Padding).
class TMargins : public TPersistent {
public:
    explicit TMargins(int initial = DefaultMargin);

    QString ClassName() const override { return QStringLiteral("TMargins"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetRight(int value);
    void SetBottom(int value);
    void SetBounds(int left, int top, int right, int bottom);

    std::function<void()> OnChange;

    static constexpr int DefaultMargin = 3;

private:
    void Changed();

    int FLeft, FTop, FRight, FBottom;
};

/// The smallest and largest size a control may take; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TSizeConstraints"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int value);
    void SetMinHeight(int value);
    void SetMaxWidth(int value);
    void SetMaxHeight(int value);

    /// The width and height limited by the constraints.
    int ConstrainWidth(int width) const;
    int ConstrainHeight(int height) const;

    std::function<void()> OnChange;

private:
    void Changed();

    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

/// A visual component: bounds within its parent, alignment, anchors, visibility, font and colour.
/// Painting goes through Render, which draws the control into a painter set to its own coordinates.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    QString ClassName() const override { return QStringLiteral("TControl"); }
    const TPropertyList& PublishedProperties() const override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* value);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    /// Moves and sizes the control within its parent; the size is limited by Constraints.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    TRect ClientRect() const { return Bounds(0, 0, ClientWidth(), ClientHeight()); }
    /// The offset of the control's client origin from its parent's client origin.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;
    TPoint ClientToParent(const TPoint& p, const TWinControl* ancestor) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool value);
    TMargins& Margins() { return *FMargins; }
    const TMargins& Margins() const { return *FMargins; }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    TSizeConstraints& Constraints() { return *FConstraints; }
    const TSizeConstraints& Constraints() const { return *FConstraints; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    /// Visible and every parent visible (a top-level window: shown on screen).
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    const QString& Caption() const { return FText; }
    void SetCaption(const QString& value);
    const QString& Text() const { return FText; }
    void SetText(const QString& value) { SetCaption(value); }
    /// What assistive technology calls the control where it shows no text of its own (an icon, a
    /// picture), or what the text it shows is (a value box: "Messages, You").
    const QString& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const QString& value);
    /// A new interface through which assistive technology reads the control (see Accessible.h);
    /// Qt's accessibility owns it. Kinds of control answer with their own.
    virtual QAccessibleInterface* CreateAccessible();

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont& Font() { return *FFont; }
    const TFont& Font() const { return *FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value) { FControlStyle = value; }

    void BringToFront();
    void SendToBack();

    /// Marks the control for repainting at the next paint cycle.
    virtual void Invalidate();
    /// Repaints now: invalidates and lets the pending paint run.
    virtual void Repaint();
    /// Runs any pending paint of the control's window now.
    virtual void Update();
    void Refresh() { Repaint(); }

    /// Draws the control (and, for containers, its children in paint order) at the painter's origin.
    virtual void Render(QPainter& painter);

    /// Hands a message straight to the control's window procedure; gives the handler's answer.
    std::intptr_t Perform(std::uint32_t Msg, std::intptr_t WParam = 0, std::intptr_t LParam = 0);
    /// Handles a message sent with Perform or Broadcast; the base knows none.
    virtual void WndProc(TMessage& Message);

    // Events, named as the programs know them.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelEvent OnMouseWheelDown;
    TMouseWheelEvent OnMouseWheelUp;

    // Handlers the platform calls; overrides call the inherited one to keep the events.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    /// Returns true when the wheel turn was handled; otherwise it goes on to the parent.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    /// False lets mouse input at (X, Y) through to whatever lies beneath.
    virtual bool HitTest(int X, int Y) const;

protected:
    virtual void Resize();
    virtual void Moved() {}
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void TextChanged();
    /// Lets the control adjust a proposed size (auto-sizing controls); true accepts it.
    virtual bool CanResize(int& newWidth, int& newHeight);
    void Loaded() override;

    /// Asks the parent to lay out its children again.
    void RequestAlign();
    /// Records the distances that Anchors keep from the parent's edges.
    void UpdateAnchorRules();
    /// Applies the anchor rules after the parent's client area changed size.
    void ApplyAnchors(int parentWidth, int parentHeight);
    /// Sets the bounds as layout does: without recording new anchor rules or realigning the parent.
    void SetBoundsByLayout(const TRect& bounds);
    /// Called when the stored bounds changed; windowed controls move their window.
    virtual void BoundsChanged(const TRect& old);
    /// Called after the cursor, the hint or ShowHint changed.
    virtual void PointerPropertiesChanged();
    /// Called after the parent's font or colour changed.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();

private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = TAlign::alNone;
    bool FAlignWithMargins = false;
    std::unique_ptr<TMargins> FMargins;
    TAnchors FAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    QString FHint;
    bool FShowHint = false;
    TCursor FCursor = crDefault;
    QString FText;
    QString FAccessibleName;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FSettingParentFont = false;
    TControlStyle FControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csClickEvents};
    bool FLayoutChange = false;
    bool FAnchorRulesValid = false;
    TRect FAnchorBounds;
    QSize FAnchorParentSize;
};

} // namespace Platform
