#pragma once

#include "Bitmap.h"
#include "CustomControl.h"
#include "Vantrel.Classes.h"
#include "Vantrel.Types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/// The base of every framework control: double-buffered painting with opacity and see-through
/// backgrounds, interaction states, the keyboard focus line and the redraw and theme propagation
/// through the control tree.
namespace Vantrel {

using Platform::TComponent;
using Platform::TControl;
using Platform::TPoint;
using Platform::TRect;

/// The framework's own notices travel down the control tree: message numbers in this range are
/// passed on from every framework control to its children.
constexpr std::uint32_t FXMessageFirst = 1536;
constexpr std::uint32_t FXMessageLast = 2036;

/// Opens a control's popup menu (the menu component, the screen point); the popup menu unit sets it.
using FXPopupMenuHook = std::function<void(TComponent& Menu, TPoint ScreenPoint)>;
extern FXPopupMenuHook OpenPopupMenuHook;

/// The common ancestor of the framework's windowed controls.
class FXCustomControl : public Platform::TCustomControl {
public:
    using TCustomControl::TCustomControl;

    QString ClassName() const override { return QStringLiteral("FXCustomControl"); }
};

/// A framework control. It never draws straight into its window when something changes: Redraw
/// paints the back buffer (PaintBuffer, which begins with PaintBackground: the control's colour and,
/// when Transparent, the parent's and lower siblings' pixels), swaps the buffers and refreshes the
/// window from the front buffer, at the control's effective opacity. Transparent controls lying over
/// it are redrawn after it, in component order, so that they show its new pixels.
///
/// Interaction: the mouse moves the state between None, Hover and Press; a left press takes the
/// focus. With AutoFocusLine a control focused from the keyboard draws a focus line, which a mouse
/// press hides. FocusFlags keep Tab or arrow keys for the control instead of focus navigation.
class FXWindowsControl : public FXCustomControl, public IFXControl, public IFXComponent {
public:
    explicit FXWindowsControl(TComponent* AOwner);
    ~FXWindowsControl() override;

    QString ClassName() const override { return QStringLiteral("FXWindowsControl"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A pane for containers, a picture (named by AccessibleName) for the others; controls with
    /// more to tell answer with their own kind.
    QAccessibleInterface* CreateAccessible() override;

    // IFXControl, IFXComponent
    bool IsContainer() const override { return false; }
    Platform::TColor Background() const override { return Color(); }
    void Redraw(bool RedrawAbove) override;
    void UpdateTheme(bool UpdateChildren) override;

    /// Redraw(True): the buffer, the window, the transparent children and the controls above.
    void Redraw() { Redraw(true); }
    virtual void Redraw(FXRedrawFlags Flags);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    FXPercent Opacity() const { return FOpacity; }
    /// Values outside 0..100 are ignored.
    void SetOpacity(FXPercent Value);
    bool Invisible() const { return FOpacity == 0; }
    void SetInvisible(bool Value);
    /// The opacity the control shows with: its own, times its framework parent's.
    FXPercent EffectiveOpacity() const;
    bool HitTestEnabled() const { return FHitTest; }
    /// False lets the mouse through to whatever lies beneath.
    void SetHitTest(bool Value);
    bool BufferedComponent() const { return FBufferedComponent; }
    void SetBufferedComponent(bool Value) { FBufferedComponent = Value; }
    bool AutoFocusLine() const { return FAutoFocusLine; }
    void SetAutoFocusLine(bool Value) { FAutoFocusLine = Value; }
    FXFocusFlags FocusFlags() const { return FFocusFlags; }
    void SetFocusFlags(FXFocusFlags Value) { FFocusFlags = Value; }
    /// Focus arrived from the keyboard and no mouse press came since: the focus line shows.
    bool HasEnteredTab() const { return FHasEnteredTab; }

    FXControlState InteractionState() const { return FInteraction; }
    void SetInteractionState(FXControlState State) { ApplyInteractionState(State, false, true); }
    FXControlState PreviousInteractionState() const { return FPreviousInteraction; }

    /// The menu a right click opens (not owned); the popup menu unit opens it.
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* Value);

    FXSideValues& InnerMarginsFill() { return *FInnerMargins; }
    FXSideValues& MarginsFill() { return *FMargins; }
    FXSideValues& PaddingFill() { return *FPadding; }
    FXControlSize& Size() { return *FSize; }
    FXControlPosition& Position() { return *FPosition; }
    Platform::TFont& TextFont() { return *FTextFont; }

    TRect AbsoluteRect() const { return Platform::Bounds(0, 0, Width(), Height()); }
    /// The bounds less InnerMarginsFill.
    TRect ClientRect() const { return FInnerMargins->RectangleInflate(AbsoluteRect()); }
    TRect ContentRect() const { return GetContentRect(); }

    Platform::TBitmap& BackBuffer() { return BufferSecondary ? *FBuffer2 : *FBuffer1; }
    Platform::TBitmap& FrontBuffer() { return BufferSecondary ? *FBuffer1 : *FBuffer2; }
    /// The back buffer's canvas, where PaintBuffer draws.
    Platform::TCanvas& Buffer() { return BackBuffer().Canvas(); }
    std::chrono::steady_clock::time_point LastDraw() const { return FLastDraw; }

    /// Blends the front buffer (and the framework children over it) onto ACanvas at Destination.
    void DrawTo(Platform::TCanvas& ACanvas, const TRect& Destination) { DrawTo(ClientRect(), ACanvas, Destination); }
    void DrawTo(const TRect& Client, Platform::TCanvas& ACanvas, const TRect& Destination);
    /// The child controls in child order.
    std::vector<TControl*> GetChildControls() const;
    /// The parent's framework controls over this one: higher component index, overlapping bounds.
    std::vector<FXWindowsControl*> GetControlsAbove() const;
    /// Moves the edges outward by the given amounts (width and height grow by theirs).
    void Inflate(int ALeft, int ATop, int AWidth, int AHeight);

    void SetBounds(int left, int top, int width, int height) override;
    void WndProc(Platform::TMessage& Message) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void MouseUp(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    bool IsDialogKey(std::uint16_t Key, Platform::TShiftState Shift) const override;
    bool HitTest(int X, int Y) const override;

    FXControlOnPaint OnPaintBuffer;

protected:
    /// Shows the front buffer on the window canvas, draws the focus line, fires OnPaint.
    virtual void PaintToCanvas();
    /// Paints the back buffer; controls begin with PaintBackground. The base fires OnPaintBuffer.
    virtual void PaintBuffer();
    virtual void UpdateRects() {}
    virtual void UpdateColors() {}
    virtual void SizeChanged();
    virtual void PositionChanged() {}
    virtual void InnerMarginsChanged();
    virtual void PaddingChanged();
    virtual void BoundsChanged();
    virtual void DrawBackground(Platform::TBitmap& ABackground, bool OnlyFill);
    virtual void HandleCreated();
    virtual void UpdateFocusRect();
    /// After the text font (or the platform font) changed.
    void FontChanged() override;
    virtual void OpenPopupMenu(int X, int Y);
    /// Clears CanHandle for the keys the control keeps (FocusFlags) so they reach it as keys.
    virtual void FilterKeyDown(bool& CanHandle, std::uint16_t Key, Platform::TShiftState Shift) const;
    virtual void FocusChanged(bool Entered);
    virtual TRect GetContentRect() const;
    virtual void InteractionStateChanged(FXControlState AState);
    virtual void RedrawChildren();
    virtual void RedrawControlsAbove();

    bool IsReady() const;
    void RedrawIfReady();
    void RelayoutIfReady();
    void RefreshIfReady();
    bool IsDetached() const;
    bool IsReading() const { return ComponentState().Contains(Platform::TComponentStateFlag::csReading); }
    /// The control's colour, and its see-through background, into FBackground and the back buffer.
    void PaintBackground(bool OnlyFill = false);
    void ApplyInteractionState(FXControlState State, bool Force, bool RememberPrevious);
    Platform::TColor GetParentBackgroundColor(Platform::TColor Default) const;

    // Platform hooks
    void Paint() override;
    void CreateWnd() override;
    void Resize() override;
    void Moved() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void ColorChanged() override {}
    void AdjustClientRect(TRect& Rect) override;
    void Notification(TComponent* component, Platform::TOperation operation) override;

    TRect FFocusRect;
    bool FHasEnteredTab = false;
    bool FCreated = false;
    bool BufferSecondary = false;

private:
    void ApplyHitTest();
    /// Redraws the visible, non-empty transparent ones of controls, lowest component index first.
    static void RedrawTransparent(std::vector<FXWindowsControl*> controls);

    TComponent* FPopupMenu = nullptr;
    bool FBufferedComponent = true;
    bool FAutoFocusLine = false;
    FXControlState FInteraction = FXControlState::None;
    FXControlState FPreviousInteraction = FXControlState::None;
    FXPercent FOpacity = 100;
    FXFocusFlags FFocusFlags;
    bool FHitTest = true;
    bool FTransparent = true;
    std::chrono::steady_clock::time_point FLastDraw;
    std::unique_ptr<Platform::TFont> FTextFont;
    std::unique_ptr<FXSideValues> FInnerMargins;
    std::unique_ptr<FXSideValues> FMargins;
    std::unique_ptr<FXSideValues> FPadding;
    std::unique_ptr<FXControlSize> FSize;
    std::unique_ptr<FXControlPosition> FPosition;
    std::unique_ptr<Platform::TBitmap> FBuffer1;
    std::unique_ptr<Platform::TBitmap> FBuffer2;
    std::unique_ptr<Platform::TBitmap> FBackground;
};

/// A framework control that holds child controls; opaque unless told otherwise.
class FXContainerWindowsControl : public FXWindowsControl {
public:
    explicit FXContainerWindowsControl(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXContainerWindowsControl"); }
    const Platform::TPropertyList& PublishedProperties() const override;
};

/// Sorts controls by ascending component index; equal indexes keep their order.
void SortControlsByIndex(std::vector<FXWindowsControl*>& Controls);

} // namespace Vantrel
