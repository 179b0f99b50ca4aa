#pragma once

#include "Canvas.h"
#include "Control.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace Platform {

/// A control with a window of its own (a Qt widget) that holds child controls and takes the focus.
///
/// The window is created at a defined moment: when the control's parent gets its window (or the control
/// is placed on a parent that has one), or on first need (Handle, HandleNeeded, Show). CreateWnd creates
/// it; overrides call the inherited CreateWnd first and then do what needs the window.
/// Child order (z-order, BringToFront/SendToBack) is the paint order: windowless children first, in that
/// order, then the windowed ones, in that order. The tab order is a separate list.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    QString ClassName() const override { return QStringLiteral("TWinControl"); }
    const TPropertyList& PublishedProperties() const override;

    void SetParent(TWinControl* value) override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }
    /// The children in z-order, the bottom one first.
    const std::vector<TControl*>& ControlList() const { return FControls; }
    bool ContainsControl(const TControl* control) const;
    /// Hands Message to every child's window procedure, in child order, until one answers (Result != 0).
    void Broadcast(TMessage& Message);
    /// The topmost visible child at p (client coordinates) that takes mouse input.
    TControl* ControlAtPos(const TPoint& p, bool allowDisabled, bool allowWinControls) const;

    /// The control's window, created on first need.
    QWidget* Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    /// Destroys the window and creates it again (after a change that Qt cannot make to a live widget).
    void RecreateWnd();

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    /// Position among the parent's windowed children in tab order; -1 without parent.
    int TabOrder() const;
    void SetTabOrder(int value);
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    /// The windowed control of this window that has (or last had) the focus.
    TWinControl* ActiveControl() const { return TopLevel()->FActiveControl; }
    /// Moves the focus to the next (or previous) control after current: Tab takes the tab stops of the
    /// whole window, the arrow keys the siblings of current.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    /// Every windowed descendant in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    /// The control without parent at the top of this one's parent chain.
    TWinControl* TopLevel() const;

    TMargins& Padding() { return *FPadding; }
    const TMargins& Padding() const { return *FPadding; }
    /// Lays the children out again (Align, anchors).
    void Realign();
    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();
    /// Moves every child by (dx, dy), as scrolling does; their anchor rules move with them.
    void ScrollBy(int dx, int dy);

    int ClientWidth() const override;
    int ClientHeight() const override;
    bool Showing() const override;
    void Invalidate() override;
    void InvalidateRect(const TRect& rect);
    void Repaint() override;
    void Update() override;
    void Render(QPainter& painter) override;
    /// Draws the control with its children onto canvas with its top-left corner at (x, y).
    void PaintTo(TCanvas& canvas, int x, int y);
    /// Holds back all painting of the window until the matching UnlockDrawing (calls nest).
    void LockDrawing();
    void UnlockDrawing();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    /// True when Key moves the focus (Tab and the arrow keys) instead of reaching the control.
    virtual bool IsDialogKey(std::uint16_t Key, TShiftState Shift) const;
    /// Offered Enter and Escape that the focused control left unused (Default and Cancel buttons
    /// take them); true when the key was used.
    virtual bool HandlesDialogKey(std::uint16_t Key);

    /// Called by the backing widget: true when the event was handled here.
    virtual bool HandleWidgetEvent(QEvent* event);
    /// Called by the backing widget's paint event.
    void PaintWidget(QPainter& painter);
    /// True when the backing widget paints itself and handles its own input (native Qt controls).
    virtual bool NativeWidget() const { return false; }
    /// A pane holding its children; native controls answer through Qt's own interfaces.
    QAccessibleInterface* CreateAccessible() override;

protected:
    /// The backing widget for this class, not yet parented or shown.
    virtual QWidget* CreateWidget();
    virtual void CreateWnd();
    virtual void DestroyWnd();
    /// Paints the window: background, the control's own content, then its windowless children.
    virtual void PaintWindow(QPainter& painter);
    /// The control's own content; TCustomControl paints through its canvas here.
    virtual void PaintContent(QPainter& painter);
    void PaintControls(QPainter& painter);
    /// False for controls that let their parent show through where they do not paint.
    virtual bool ErasesBackground() const { return true; }

    virtual void AlignControls(TControl* AControl, TRect& Rect);
    /// The area children are aligned in; the base takes away Padding.
    virtual void AdjustClientRect(TRect& Rect);
    virtual void ControlsAligned() {}
    /// The client area size changed: realigns and re-anchors the children.
    virtual void ClientResized();

    void BoundsChanged(const TRect& old) override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    void TextChanged() override;
    void PointerPropertiesChanged() override;
    void Loaded() override;
    /// Called after the windowed children were restacked; forms keep their own widgets on top.
    virtual void ChildrenRestacked() {}

    /// The window's text (form caption); the base has none.
    virtual void ApplyText() {}
    /// Places the window after a size or move of a top-level window that came from the window system.
    void WindowGeometryChanged(const QRect& geometry);
    void ActivateControl(TWinControl* control);

private:
    friend class TControl;

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void ApplyWindowState();
    void ApplyZOrder();
    void ApplyCursor();
    void DispatchMouse(QEvent* event);
    /// True when the key was used up (focus moved, or a handler cleared it).
    bool DispatchKey(QKeyEvent* event, bool down);
    void RedispatchBeneath(QMouseEvent* event);
    void AlignChildren(TControl* AControl);
    void SetHoverControl(TControl* control);

    QWidget* FHandle = nullptr;
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    std::unique_ptr<TMargins> FPadding;
    int FAlignDisabled = 0;
    bool FAlignPending = false;
    bool FAligning = false;
    TWinControl* FActiveControl = nullptr;
    TControl* FMouseControl = nullptr;
    TControl* FHoverControl = nullptr;
    bool FClickPending = false;
    bool FPressBeneath = false;
    int FDrawingLocks = 0;
    bool FSyncingGeometry = false;
};

} // namespace Platform
