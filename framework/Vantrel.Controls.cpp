/*
 * Implements the double-buffered painting, layout notices and mouse, keyboard and focus handling
 * shared by framework controls. A change of property, bounds or interaction state ends in Redraw,
 * which paints the back buffer through PaintBuffer, swaps the buffers and invalidates the window;
 * Paint later shows the front buffer. Transparent controls copy pixels from the front buffers of
 * their parent and lower siblings, so redraws run from the bottom up and then spread to
 * transparent children and to overlapping controls above. Without the Force flag, Redraw does
 * nothing until the control has a parent and a window handle and has finished reading.
 */
#include "Vantrel.Controls.h"

#include "Accessible.h"
#include "Vantrel.GDI.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QWidget>

#include <algorithm>

namespace Vantrel {

using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TBitmap;
using Platform::TCanvas;
using Platform::TColor;
using Platform::TMouseButton;
using Platform::TPersistent;
using Platform::TPropertyKind;
using Platform::TPropertyList;
using Platform::TShiftState;

// Stays empty until another unit assigns it; OpenPopupMenu tests it first, because calling an
// empty std::function throws.
FXPopupMenuHook OpenPopupMenuHook;

namespace {

// UpdateAbove is left out on purpose: Redraw(bool) adds it only on request, so a redraw started
// from below does not spread sideways again.
constexpr FXRedrawFlags FullRedraw{FXRedrawFlag::RedrawBuffer, FXRedrawFlag::Paint, FXRedrawFlag::UpdateChildren};
/// The focus line: a rounded outline this wide, with corners of this size.
constexpr float FocusLineWidth = 2.0f;
constexpr int FocusLineCorner = 8;
/// The focus rectangle keeps this much off the control's right and bottom edges.
constexpr int FocusRectInset = 2;

// Gives null for a null pointer and for platform controls outside the framework, so callers can
// filter mixed child lists with it.
FXWindowsControl* AsFramework(TControl* control)
{
    return dynamic_cast<FXWindowsControl*>(control);
}

// Negative sizes become 0, so (-5, 20) gives 0 by 20. A bitmap that already has the size is left
// alone, which spares repeated redraws a SetSize call.
void ResizeBitmap(TBitmap& bitmap, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (bitmap.Width() != width || bitmap.Height() != height)
        bitmap.SetSize(width, height);
}

void FillBitmap(TBitmap& bitmap, TColor color)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(Platform::Bounds(0, 0, bitmap.Width(), bitmap.Height()));
}

} // namespace

// ---- construction

FXWindowsControl::FXWindowsControl(TComponent* AOwner)
    : FXCustomControl(AOwner),
      FTextFont(std::make_unique<Platform::TFont>()),
      FInnerMargins(std::make_unique<FXSideValues>(this)),
      FMargins(std::make_unique<FXSideValues>(this)),
      FPadding(std::make_unique<FXSideValues>(this)),
      FSize(std::make_unique<FXControlSize>(*this)),
      FPosition(std::make_unique<FXControlPosition>(*this)),
      FBuffer1(std::make_unique<TBitmap>()),
      FBuffer2(std::make_unique<TBitmap>()),
      FBackground(std::make_unique<TBitmap>())
{
    // The platform's own margins start at zero and are written again only when FMargins changes,
    // so MarginsFill is the place to set them.
    SetAlignWithMargins(true);
    Margins().SetBounds(0, 0, 0, 0);
    // The handlers capture this, which holds because the control owns the side values and they go
    // with it. InnerMarginsChanged and PaddingChanged are virtual, so a derived class can add its
    // own layout work.
    FInnerMargins->OnChange = [this] {
        Realign();
        InnerMarginsChanged();
    };
    FPadding->OnChange = [this] {
        Realign();
        PaddingChanged();
    };
    FMargins->OnChange = [this] {
        Margins().SetBounds(FMargins->AbsoluteLeft(), FMargins->AbsoluteTop(), FMargins->AbsoluteRight(),
                            FMargins->AbsoluteBottom());
    };
    FTextFont->SetName(QStringLiteral("Segoe UI"));
    FTextFont->SetHeight(ThemeManager->FormFontHeight());
    // Attached after the name and height are set, so these first values do not set off FontChanged
    // during construction.
    FTextFont->OnChange = [this] { FontChanged(); };
    SetTabStop(true);
    SetParentColor(false);
    SetControlStyle(ControlStyle() + Platform::TControlStyle{Platform::TControlStyleFlag::csCaptureMouse,
                                                             Platform::TControlStyleFlag::csOpaque});
    Canvas().Brush().SetStyle(Platform::TBrushStyle::bsClear);
    ResizeBitmap(*FBuffer1, Width(), Height());
    ResizeBitmap(*FBuffer2, Width(), Height());
}

FXWindowsControl::~FXWindowsControl()
{
    // Announces the destruction before anything is taken apart. Clearing the menu afterwards
    // withdraws the free notification, so that a menu that lives longer keeps no link to this
    // control.
    Destroying();
    SetPopupMenu(nullptr);
}

const TPropertyList& FXWindowsControl::PublishedProperties() const
{
    // Built once, on the first call, and shared by all instances: the entries hold member
    // pointers, not values. The qualified call to the base list puts the inherited properties in
    // the same chain.
    static const TPropertyList list(FXCustomControl::PublishedProperties(), {
        PublishProperty<FXWindowsControl, bool>(QStringLiteral("Transparent"), TPropertyKind::Boolean, &FXWindowsControl::Transparent, &FXWindowsControl::SetTransparent),
        PublishProperty<FXWindowsControl, bool>(QStringLiteral("Invisible"), TPropertyKind::Boolean, &FXWindowsControl::Invisible, &FXWindowsControl::SetInvisible),
        PublishProperty<FXWindowsControl, FXPercent>(QStringLiteral("Opacity"), TPropertyKind::Float, &FXWindowsControl::Opacity, &FXWindowsControl::SetOpacity),
        PublishObjectProperty<FXWindowsControl, FXSideValues>(QStringLiteral("InnerMarginsFill"), &FXWindowsControl::InnerMarginsFill),
        PublishObjectProperty<FXWindowsControl, FXSideValues>(QStringLiteral("MarginsFill"), &FXWindowsControl::MarginsFill),
        PublishObjectProperty<FXWindowsControl, FXControlSize>(QStringLiteral("Size"), &FXWindowsControl::Size),
        PublishObjectProperty<FXWindowsControl, FXControlPosition>(QStringLiteral("Position"), &FXWindowsControl::Position),
    });
    return list;
}

// ---- redrawing

void FXWindowsControl::Redraw(bool RedrawAbove)
{
    FXRedrawFlags flags = FullRedraw;
    if (RedrawAbove)
        flags.Include(FXRedrawFlag::UpdateAbove);
    Redraw(flags);
}

// Carries out the steps chosen by Flags in a fixed order: buffer, window, children, controls
// above. The dependants come last because they read this control's front buffer, which is new only
// after the swap. Force skips all four readiness checks, including the one for buffering.
void FXWindowsControl::Redraw(FXRedrawFlags Flags)
{
    if (!Flags.Contains(FXRedrawFlag::Force) &&
        (!FBufferedComponent || !Parent() || IsReading() || !HandleAllocated()))
        return;
    if (Flags.Contains(FXRedrawFlag::RedrawBuffer)) {
        // Only the back buffer is resized. The front one keeps its old size until the swap makes
        // it the back buffer, so a paint in between still has a complete picture.
        ResizeBitmap(BackBuffer(), Width(), Height());
        ResizeBitmap(*FBackground, Width(), Height());
        // The back buffer still holds the picture from two redraws ago; filling it first keeps
        // those pixels from showing where PaintBuffer draws nothing.
        FillBitmap(BackBuffer(), Color());
        PaintBuffer();
        // Must follow PaintBuffer, since Buffer() resolves to whichever bitmap is the back one.
        // For the same reason PaintBuffer must not start a buffer redraw of its own control.
        BufferSecondary = !BufferSecondary;
    }
    // The window shows the front buffer at its next paint.
    if (Flags.Contains(FXRedrawFlag::Paint) || Flags.Contains(FXRedrawFlag::Invalidate))
        Invalidate();
    if (Flags.Contains(FXRedrawFlag::UpdateChildren))
        RedrawChildren();
    if (Flags.Contains(FXRedrawFlag::UpdateAbove))
        RedrawControlsAbove();
    FLastDraw = std::chrono::steady_clock::now();
}

// Reaches one level down; each redrawn child carries on to its own transparent children through
// the UpdateChildren flag.
void FXWindowsControl::RedrawChildren()
{
    std::vector<FXWindowsControl*> children;
    for (TControl* child : ControlList())
        if (FXWindowsControl* control = AsFramework(child))
            children.push_back(control);
    RedrawTransparent(std::move(children));
}

void FXWindowsControl::RedrawControlsAbove()
{
    RedrawTransparent(GetControlsAbove());
}

// Takes the list by value so it can sort it. Ascending index matters: a control copies its lower
// siblings' front buffers, so with indexes 2 and 5 overlapping, 2 must be finished before 5 reads
// it. Redraw(false) keeps each one from redrawing the controls above it in turn.
void FXWindowsControl::RedrawTransparent(std::vector<FXWindowsControl*> controls)
{
    // Opaque controls hide what lies behind them: only the see-through ones need a new background.
    SortControlsByIndex(controls);
    for (FXWindowsControl* control : controls)
        if (control->Transparent() && control->Visible() && control->Width() > 0 && control->Height() > 0)
            control->Redraw(false);
}

void FXWindowsControl::PaintBuffer()
{
    if (OnPaintBuffer)
        OnPaintBuffer(this);
}

// Fills FBackground as well as the back buffer, because PaintToCanvas needs the background by
// itself when the opacity is below 100. A PaintBuffer that skips this call leaves FBackground with
// its earlier content.
void FXWindowsControl::PaintBackground(bool OnlyFill)
{
    DrawBackground(*FBackground, OnlyFill);
    Buffer().Draw(0, 0, *FBackground);
}

// Builds the background in layers: the control's colour, then the parent, then the lower siblings
// in child order. An opaque control, one without a parent or a call with OnlyFill stops after the
// colour.
void FXWindowsControl::DrawBackground(TBitmap& ABackground, bool OnlyFill)
{
    if (IsReading())
        return;
    FillBitmap(ABackground, Color());
    if (OnlyFill || !FTransparent || !Parent())
        return;
    TCanvas& canvas = ABackground.Canvas();
    const TRect bounds = BoundsRect();
    // The visible part is found in the parent's coordinates and then shifted to this control's.
    // With bounds (10, 20, 110, 70) and a parent client area of (0, 0, 80, 60), shown is (10, 20,
    // 80, 60) and lands at (0, 0, 70, 40).
    if (FXWindowsControl* parent = AsFramework(Parent())) {
        // The parent's buffer is in the parent's window coordinates, as this control's bounds are.
        const TRect shown = parent->ClientRect().Intersect(bounds);
        if (!shown.IsEmpty())
            canvas.CopyRect(shown.Offset(-Left(), -Top()), parent->FrontBuffer().Canvas(), shown);
    } else if (const auto* container = dynamic_cast<const IFXControl*>(Parent())) {
        // A parent that is a framework control without these buffers has no pixels to copy, so its
        // plain colour stands in for them.
        FillBitmap(ABackground, container->Background());
    }
    const int index = ComponentIndex();
    for (TControl* child : Parent()->ControlList()) {
        FXWindowsControl* sibling = AsFramework(child);
        // Siblings with an equal or higher index are left out: they lie above this control or
        // level with it, and copying them would put their pixels behind themselves.
        if (!sibling || sibling == this || !sibling->Visible() || sibling->ComponentIndex() >= index)
            continue;
        // The overlap is moved twice, into the sibling's coordinates as the source and into this
        // control's as the destination.
        const TRect overlap = sibling->BoundsRect().Intersect(bounds);
        if (!overlap.IsEmpty())
            sibling->DrawTo(overlap.Offset(-sibling->Left(), -sibling->Top()), canvas, overlap.Offset(-Left(), -Top()));
    }
}

// Client is in this control's coordinates and Destination in the canvas's. The children are drawn
// separately because the front buffer holds only what the control itself painted; each one blends
// with its own effective opacity.
void FXWindowsControl::DrawTo(const TRect& Client, TCanvas& ACanvas, const TRect& Destination)
{
    AlphaCopyRect(ACanvas, Destination, FrontBuffer().Canvas(), OpacityToAlpha(EffectiveOpacity()), Client);
    // The shift from control to canvas coordinates: with Client at (10, 5) and Destination at (30,
    // 25), both are 20, so a child part at (15, 10) is drawn at (35, 30).
    const int dx = Destination.Left - Client.Left;
    const int dy = Destination.Top - Client.Top;
    for (TControl* child : ControlList()) {
        FXWindowsControl* control = AsFramework(child);
        if (!control || !control->Visible())
            continue;
        // Only what falls inside Client: the children must not draw outside Destination.
        const TRect clipped = control->BoundsRect().Intersect(ClientRect()).Intersect(Client);
        if (clipped.IsEmpty())
            continue;
        control->DrawTo(clipped.Offset(-control->Left(), -control->Top()), ACanvas, clipped.Offset(dx, dy));
    }
}

void FXWindowsControl::Paint()
{
    PaintToCanvas();
}

// Opacity is applied here and not in the buffer, so the front buffer always keeps the
// full-strength picture.
void FXWindowsControl::PaintToCanvas()
{
    TCanvas& canvas = Canvas();
    if (FBufferedComponent) {
        const std::uint8_t alpha = OpacityToAlpha(EffectiveOpacity());
        if (alpha == 255) {
            canvas.Draw(0, 0, FrontBuffer());
        } else {
            // Draws the background at full strength and the front buffer over it at alpha, so a
            // fading control shows what FBackground holds. Composing off screen lets the window
            // receive the result in a single draw.
            TBitmap composed(Width(), Height());
            composed.Canvas().Draw(0, 0, *FBackground);
            composed.Canvas().Draw(0, 0, FrontBuffer(), alpha);
            canvas.Draw(0, 0, composed);
        }
    }
    // The line goes onto the window canvas and never into the buffers, so an Invalidate is enough
    // to show or hide it.
    if (FAutoFocusLine && Focused() && FHasEnteredTab) {
        UpdateFocusRect();
        // A client area of (0, 0, 100, 30) gives a focus rectangle of (0, 0, 98, 28) and an
        // outline of (0, 0, 99, 29), which stays inside the control.
        const TRect line{FFocusRect.Left, FFocusRect.Top, FFocusRect.Right + 1, FFocusRect.Bottom + 1};
        DrawRoundedRect(canvas, TRoundedRect(line, FocusLineCorner), std::nullopt,
                        SolidPen(ColorToArgb(ThemeManager->SystemColor->ForeGround()), FocusLineWidth));
    }
    if (OnPaint)
        OnPaint(this);
}

// Multiplies percentages up the tree: 50 inside a parent at 50 gives 25. The climb goes on only
// through transparent parents; an opaque parent adds its own opacity and ends it.
FXPercent FXWindowsControl::EffectiveOpacity() const
{
    FXPercent result = FOpacity;
    if (const FXWindowsControl* parent = dynamic_cast<const FXWindowsControl*>(Parent()))
        result *= (parent->Transparent() ? parent->EffectiveOpacity() : parent->Opacity()) / 100;
    return result;
}

// Colours and rects come before the redraw that uses them, and this control comes before its
// children, whose backgrounds copy its new front buffer. Children are found by IFXComponent, so
// those that are not FXWindowsControl take part too.
void FXWindowsControl::UpdateTheme(bool UpdateChildren)
{
    UpdateColors();
    UpdateRects();
    Redraw(false);
    if (!UpdateChildren)
        return;
    for (TControl* child : GetChildControls())
        if (auto* component = dynamic_cast<IFXComponent*>(child))
            component->UpdateTheme(UpdateChildren);
}

// ---- readiness

bool FXWindowsControl::IsReady() const
{
    return !IsReading() && Parent() && HandleAllocated();
}

void FXWindowsControl::RedrawIfReady()
{
    if (IsReady())
        Redraw();
}

void FXWindowsControl::RelayoutIfReady()
{
    if (!IsReady())
        return;
    UpdateRects();
    Redraw();
}

// The full version of RelayoutIfReady: it also recomputes the colours, for changes that affect
// more than the layout.
void FXWindowsControl::RefreshIfReady()
{
    if (!IsReady())
        return;
    UpdateColors();
    UpdateRects();
    Redraw();
}

bool FXWindowsControl::IsDetached() const
{
    return ComponentState().Contains(Platform::TComponentStateFlag::csDestroying) || !Parent();
}

// ---- properties

void FXWindowsControl::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    RedrawIfReady();
}

// A full redraw is needed, not just a repaint, because transparent controls above hold this one's
// pixels already blended at the old opacity.
void FXWindowsControl::SetOpacity(FXPercent Value)
{
    if (Value < 0 || Value > 100 || Value == FOpacity)
        return;
    FOpacity = Value;
    RedrawIfReady();
}

// Invisible is not stored separately but written as opacity 0 or 100, so turning it off gives 100
// whatever the opacity was before.
void FXWindowsControl::SetInvisible(bool Value)
{
    FOpacity = Value ? 0 : 100;
    RedrawIfReady();
}

void FXWindowsControl::SetHitTest(bool Value)
{
    if (Value == FHitTest)
        return;
    FHitTest = Value;
    ApplyHitTest();
}

// Without a handle this does nothing; CreateWnd calls it again, so a value set early still reaches
// the window.
void FXWindowsControl::ApplyHitTest()
{
    // The window system sends mouse input on to what lies beneath a window that does not take it.
    if (HandleAllocated())
        Handle()->setAttribute(Qt::WA_TransparentForMouseEvents, !FHitTest);
}

bool FXWindowsControl::HitTest(int X, int Y) const
{
    return FHitTest && FXCustomControl::HitTest(X, Y);
}

// The menu is not owned. The free notification makes its destruction arrive in Notification, and
// the old menu's is withdrawn before the pointer changes.
void FXWindowsControl::SetPopupMenu(TComponent* Value)
{
    if (Value == FPopupMenu)
        return;
    if (FPopupMenu)
        RemoveFreeNotification(FPopupMenu);
    FPopupMenu = Value;
    if (FPopupMenu)
        FreeNotification(FPopupMenu);
}

void FXWindowsControl::Notification(TComponent* component, Platform::TOperation operation)
{
    FXCustomControl::Notification(component, operation);
    // The pointer is cleared directly, not through SetPopupMenu, which would call back into a
    // component that is being removed.
    if (operation == Platform::TOperation::opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

// X and Y are in control coordinates, while the hook expects a screen point. Without a menu or a
// hook nothing happens.
void FXWindowsControl::OpenPopupMenu(int X, int Y)
{
    if (FPopupMenu && OpenPopupMenuHook)
        OpenPopupMenuHook(*FPopupMenu, ClientToScreen(TPoint(X, Y)));
}

// ---- geometry

std::vector<TControl*> FXWindowsControl::GetChildControls() const
{
    return ControlList();
}

// Empty without a parent. Hidden, empty and opaque controls can be in the result;
// RedrawTransparent drops them later.
std::vector<FXWindowsControl*> FXWindowsControl::GetControlsAbove() const
{
    std::vector<FXWindowsControl*> above;
    if (!Parent())
        return above;
    const int index = ComponentIndex();
    const TRect bounds = BoundsRect();
    for (TControl* child : Parent()->ControlList())
        if (FXWindowsControl* control = AsFramework(child);
            control && control != this && control->ComponentIndex() > index && control->BoundsRect().IntersectsWith(bounds))
            above.push_back(control);
    return above;
}

// AWidth and AHeight must cover both sides. A 50 by 20 control at (10, 10) grows by 2 on every
// side with Inflate(2, 2, 4, 4), giving 54 by 24 at (8, 8).
void FXWindowsControl::Inflate(int ALeft, int ATop, int AWidth, int AHeight)
{
    SetBounds(Left() - ALeft, Top() - ATop, Width() + AWidth, Height() + AHeight);
}

void FXWindowsControl::SetBounds(int left, int top, int width, int height)
{
    const bool changed = left != Left() || top != Top() || width != Width() || height != Height();
    if (changed && !IsReading()) {
        // The controls over the old place must show what is there once this control has gone.
        std::vector<FXWindowsControl*> above = GetControlsAbove();
        FXCustomControl::SetBounds(left, top, width, height);
        RedrawTransparent(std::move(above));
    } else {
        FXCustomControl::SetBounds(left, top, width, height);
    }
    if (changed)
        BoundsChanged();
}

void FXWindowsControl::BoundsChanged()
{
    Redraw();
}

// Applies the base adjustment first, then the inner margins, then the padding, so aligned children
// lie inside both.
void FXWindowsControl::AdjustClientRect(TRect& Rect)
{
    FXCustomControl::AdjustClientRect(Rect);
    Rect = FPadding->RectangleInflate(FInnerMargins->RectangleInflate(Rect));
}

// ClientRect already leaves out the inner margins. If these take 5 off each side of a 100 by 40
// control and the padding 3, the content is (8, 8, 92, 32).
TRect FXWindowsControl::GetContentRect() const
{
    return FPadding->RectangleInflate(ClientRect());
}

void FXWindowsControl::UpdateFocusRect()
{
    const TRect client = ClientRect();
    FFocusRect = {client.Left, client.Top, client.Right - FocusRectInset, client.Bottom - FocusRectInset};
}

// Updates the layout only; after a change of bounds the redraw comes from BoundsChanged, at the
// end of SetBounds.
void FXWindowsControl::SizeChanged()
{
    if (!IsReading())
        UpdateRects();
}

void FXWindowsControl::InnerMarginsChanged()
{
    // The qualified call runs the base resize handling without this class's Resize, so SizeChanged
    // is not called and UpdateRects runs once.
    FXCustomControl::Resize();
    UpdateRects();
    RedrawIfReady();
}

void FXWindowsControl::PaddingChanged()
{
    InnerMarginsChanged();
}

// ---- platform notices

void FXWindowsControl::CreateWnd()
{
    // The base call comes first because ApplyHitTest needs the new handle. HandleCreated then
    // draws the first picture, as earlier unforced redraws were dropped for want of a handle.
    FXCustomControl::CreateWnd();
    ApplyHitTest();
    FCreated = true;
    HandleCreated();
}

void FXWindowsControl::HandleCreated()
{
    UpdateColors();
    UpdateRects();
    Redraw();
}

void FXWindowsControl::Resize()
{
    FXCustomControl::Resize();
    SizeChanged();
}

void FXWindowsControl::Moved()
{
    FXCustomControl::Moved();
    PositionChanged();
}

void FXWindowsControl::VisibleChanged()
{
    FXCustomControl::VisibleChanged();
    // A hidden control is skipped by RedrawTransparent, so its background may be out of date by
    // the time it is shown again.
    if (Visible())
        Redraw();
}

void FXWindowsControl::EnabledChanged()
{
    FXCustomControl::EnabledChanged();
    SetInteractionState(FXControlState::None);
    if (FBufferedComponent) {
        // UpdateTheme(false) refreshes colours and rects but does not redraw the controls above;
        // the Redraw that follows includes them.
        UpdateTheme(false);
        Redraw();
    }
}

void FXWindowsControl::FontChanged()
{
    Redraw();
}

// The control handles the message itself before its children receive it. Both ends of the range
// count, so 1536 and 2036 are passed on.
void FXWindowsControl::WndProc(Platform::TMessage& Message)
{
    FXCustomControl::WndProc(Message);
    if (Message.Msg >= FXMessageFirst && Message.Msg <= FXMessageLast)
        Broadcast(Message);
}

// ---- interaction

void FXWindowsControl::ApplyInteractionState(FXControlState State, bool Force, bool RememberPrevious)
{
    if (!Force && State == FInteraction)
        return;
    if (RememberPrevious)
        FPreviousInteraction = FInteraction;
    FInteraction = State;
    InteractionStateChanged(State);
}

void FXWindowsControl::InteractionStateChanged(FXControlState)
{
    Redraw();
}

void FXWindowsControl::MouseEnter()
{
    SetInteractionState(FXControlState::Hover);
    FXCustomControl::MouseEnter();
}

void FXWindowsControl::MouseLeave()
{
    SetInteractionState(FXControlState::None);
    FXCustomControl::MouseLeave();
}

void FXWindowsControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FXCustomControl::MouseDown(Button, Shift, X, Y);
    // Press is reached only from Hover and only with the left button; focus is taken only in
    // Press, so a right click on a hovered control does not move it.
    if (FInteraction == FXControlState::Hover && Button == TMouseButton::mbLeft)
        SetInteractionState(FXControlState::Press);
    if (FInteraction == FXControlState::Press && CanFocus() && !Focused())
        SetFocus();
    // A mouse press hides the keyboard's focus line.
    if (FHasEnteredTab) {
        // Cleared after SetFocus, because focus arriving by mouse also passes through
        // FocusChanged, which sets the flag.
        FHasEnteredTab = false;
        if (FAutoFocusLine)
            Redraw();
    }
}

void FXWindowsControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FXCustomControl::MouseUp(Button, Shift, X, Y);
    if (FInteraction == FXControlState::Press)
        SetInteractionState(FXControlState::Hover);
    if (Button == TMouseButton::mbRight)
        OpenPopupMenu(X, Y);
}

void FXWindowsControl::DoEnter()
{
    FXCustomControl::DoEnter();
    FocusChanged(true);
}

void FXWindowsControl::DoExit()
{
    FXCustomControl::DoExit();
    FocusChanged(false);
}

// Without AutoFocusLine the flag is left untouched. Invalidate is enough, since the buffers do not
// contain the line.
void FXWindowsControl::FocusChanged(bool Entered)
{
    if (!FAutoFocusLine)
        return;
    FHasEnteredTab = Entered;
    Invalidate();
}

// Can only turn CanHandle off, never on, so an earlier refusal stands. With CatchTab set, Tab
// gives false and IsDialogKey then returns false without asking the base class.
void FXWindowsControl::FilterKeyDown(bool& CanHandle, std::uint16_t Key, TShiftState) const
{
    if (FFocusFlags.Empty())
        return;
    const auto caught = [this](FXFocusFlag flag) { return FFocusFlags.Contains(flag); };
    switch (Key) {
    case Platform::VK_TAB: CanHandle = CanHandle && !caught(FXFocusFlag::CatchTab); break;
    case Platform::VK_LEFT: CanHandle = CanHandle && !caught(FXFocusFlag::CatchLeft); break;
    case Platform::VK_UP: CanHandle = CanHandle && !caught(FXFocusFlag::CatchUp); break;
    case Platform::VK_RIGHT: CanHandle = CanHandle && !caught(FXFocusFlag::CatchRight); break;
    case Platform::VK_DOWN: CanHandle = CanHandle && !caught(FXFocusFlag::CatchDown); break;
    default: break;
    }
}

bool FXWindowsControl::IsDialogKey(std::uint16_t Key, TShiftState Shift) const
{
    bool canHandle = true;
    FilterKeyDown(canHandle, Key, Shift);
    return canHandle && FXCustomControl::IsDialogKey(Key, Shift);
}

// Default is returned both when there is no parent and when the parent is not a framework control.
TColor FXWindowsControl::GetParentBackgroundColor(TColor Default) const
{
    if (const auto* parent = dynamic_cast<const IFXControl*>(Parent()))
        return parent->Background();
    return Default;
}

// ---- FXContainerWindowsControl

FXContainerWindowsControl::FXContainerWindowsControl(TComponent* AOwner)
    : FXWindowsControl(AOwner)
{
    SetControlStyle(ControlStyle() + Platform::TControlStyle{Platform::TControlStyleFlag::csAcceptsControls});
    // The base class starts out transparent. An opaque container is passed over when something
    // behind it is redrawn.
    SetTransparent(false);
}

const TPropertyList& FXContainerWindowsControl::PublishedProperties() const
{
    // Adds PaddingFill, which the base class has as an accessor but does not publish.
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXContainerWindowsControl, FXSideValues>(QStringLiteral("PaddingFill"), &FXContainerWindowsControl::PaddingFill),
    });
    return list;
}

// The stable sort keeps the incoming child order for equal indexes, so the drawing order does not
// change between redraws.
void SortControlsByIndex(std::vector<FXWindowsControl*>& Controls)
{
    std::stable_sort(Controls.begin(), Controls.end(), [](const FXWindowsControl* a, const FXWindowsControl* b) {
        return a->ComponentIndex() < b->ComponentIndex();
    });
}

QAccessibleInterface* FXWindowsControl::CreateAccessible()
{
    // The role follows the virtual IsContainer, which the base class answers with false, so
    // Graphic applies unless a derived class overrides it.
    return new Platform::TAccessibleControl(*this, IsContainer() ? QAccessible::Pane : QAccessible::Graphic);
}

} // namespace Vantrel
