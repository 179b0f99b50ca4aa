/*
 * Implements the base of the visual controls: bounds, alignment, anchors, inherited font and
 * colour, and the forwarding of input to event handlers. Bounds changes pass through SetBounds,
 * which limits the size, repaints, records a new anchor baseline and asks the parent to align its
 * children. The parent's layout comes back through SetBoundsByLayout, where FLayoutChange
 * suppresses those last two steps so that layout neither restarts itself nor shifts the baseline.
 * Margins, constraints and font are owned objects whose OnChange callbacks, set in the
 * constructor, feed their changes back into the control. A control here has no window of its own
 * and paints by invalidating its rectangle in the parent.
 */
#include "Control.h"

#include "Accessible.h"
#include "Exception.h"
#include "WinControl.h"

#include <cmath>

namespace Platform {

// ---- TMargins

TMargins::TMargins(int initial)
    : FLeft(initial), FTop(initial), FRight(initial), FBottom(initial)
{
}

const TPropertyList& TMargins::PublishedProperties() const
{
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TMargins, int>(QStringLiteral("Left"), TPropertyKind::Integer, &TMargins::Left, &TMargins::SetLeft),
        PublishProperty<TMargins, int>(QStringLiteral("Top"), TPropertyKind::Integer, &TMargins::Top, &TMargins::SetTop),
        PublishProperty<TMargins, int>(QStringLiteral("Right"), TPropertyKind::Integer, &TMargins::Right, &TMargins::SetRight),
        PublishProperty<TMargins, int>(QStringLiteral("Bottom"), TPropertyKind::Integer, &TMargins::Bottom, &TMargins::SetBottom),
    });
    return list;
}

// Copies all four sides in one SetBounds call, so listeners hear of one change at most; any other
// source type is left to the base class.
void TMargins::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TMargins*>(&Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    SetBounds(other->FLeft, other->FTop, other->FRight, other->FBottom);
}

void TMargins::SetLeft(int value) { SetBounds(value, FTop, FRight, FBottom); }
void TMargins::SetTop(int value) { SetBounds(FLeft, value, FRight, FBottom); }
void TMargins::SetRight(int value) { SetBounds(FLeft, FTop, value, FBottom); }
void TMargins::SetBottom(int value) { SetBounds(FLeft, FTop, FRight, value); }

// The single place where the sides are written: the four setters pass the other three sides
// through unchanged. OnChange runs after all four are stored, so a handler never sees a
// half-updated set.
void TMargins::SetBounds(int left, int top, int right, int bottom)
{
    if (left == FLeft && top == FTop && right == FRight && bottom == FBottom)
        return;
    FLeft = left;
    FTop = top;
    FRight = right;
    FBottom = bottom;
    Changed();
}

void TMargins::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- TSizeConstraints

const TPropertyList& TSizeConstraints::PublishedProperties() const
{
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TSizeConstraints, int>(QStringLiteral("MaxHeight"), TPropertyKind::Integer, &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
        PublishProperty<TSizeConstraints, int>(QStringLiteral("MaxWidth"), TPropertyKind::Integer, &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
        PublishProperty<TSizeConstraints, int>(QStringLiteral("MinHeight"), TPropertyKind::Integer, &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
        PublishProperty<TSizeConstraints, int>(QStringLiteral("MinWidth"), TPropertyKind::Integer, &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth),
    });
    return list;
}

void TSizeConstraints::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TSizeConstraints*>(&Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // The limits are copied straight into the fields and announced once, even when they equal the
    // old ones; going through the setters would apply a mix of old and new limits in between.
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    Changed();
}

void TSizeConstraints::SetMinWidth(int value)
{
    if (value == FMinWidth)
        return;
    FMinWidth = value;
    Changed();
}

void TSizeConstraints::SetMinHeight(int value)
{
    if (value == FMinHeight)
        return;
    FMinHeight = value;
    Changed();
}

void TSizeConstraints::SetMaxWidth(int value)
{
    if (value == FMaxWidth)
        return;
    FMaxWidth = value;
    Changed();
}

void TSizeConstraints::SetMaxHeight(int value)
{
    if (value == FMaxHeight)
        return;
    FMaxHeight = value;
    Changed();
}

// A maximum of 0 or less means no limit. The minimum is applied last and so wins a conflict: with
// minimum 100 and maximum 80, a width of 90 becomes 80 and then 100.
int TSizeConstraints::ConstrainWidth(int width) const
{
    if (FMaxWidth > 0)
        width = std::min(width, FMaxWidth);
    return std::max(width, FMinWidth);
}

int TSizeConstraints::ConstrainHeight(int height) const
{
    if (FMaxHeight > 0)
        height = std::min(height, FMaxHeight);
    return std::max(height, FMinHeight);
}

void TSizeConstraints::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- cursors

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    // Cursor values without a case of their own fall back to the arrow.
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// ---- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FMargins(std::make_unique<TMargins>()),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>())
{
    // Margins matter to the layout only while AlignWithMargins is on, so changing them otherwise
    // triggers no alignment.
    FMargins->OnChange = [this] {
        if (FAlignWithMargins)
            RequestAlign();
    };
    // Passing the current bounds through SetBounds applies the new limits at once: a width of 200
    // shrinks to 150 under a maximum of 150. Lifting the maximum later does not bring the 200
    // back, as the earlier width is not kept.
    FConstraints->OnChange = [this] { SetBounds(FLeft, FTop, FWidth, FHeight); };
    FFont->OnChange = [this] {
        // A font change made directly on the control ends its link to the parent's font.
        // ParentFontChanged sets the flag while it copies, so that an inherited change keeps the
        // link.
        if (!FSettingParentFont)
            FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // This destructor runs before that of TComponent, so the control has left its parent before
    // watchers and the owner are told that it is going.
    Destroying();
    ReleaseAccessible(*this);
    if (FParent)
        FParent->RemoveControl(this);
}

const TPropertyList& TControl::PublishedProperties() const
{
    static const TPropertyList list(TComponent::PublishedProperties(), {
        PublishProperty<TControl, int>(QStringLiteral("Left"), TPropertyKind::Integer, &TControl::Left, &TControl::SetLeft),
        PublishProperty<TControl, int>(QStringLiteral("Top"), TPropertyKind::Integer, &TControl::Top, &TControl::SetTop),
        PublishProperty<TControl, int>(QStringLiteral("Width"), TPropertyKind::Integer, &TControl::Width, &TControl::SetWidth),
        PublishProperty<TControl, int>(QStringLiteral("Height"), TPropertyKind::Integer, &TControl::Height, &TControl::SetHeight),
        PublishEnumProperty<TControl, TAlign>(QStringLiteral("Align"), &TControl::Align, &TControl::SetAlign),
        PublishProperty<TControl, bool>(QStringLiteral("AlignWithMargins"), TPropertyKind::Boolean, &TControl::AlignWithMargins, &TControl::SetAlignWithMargins),
        {QStringLiteral("Anchors"), TPropertyKind::Integer,
         [](const TPersistent& o) { return QVariant(static_cast<const TControl&>(o).Anchors().ToBits()); },
         [](TPersistent& o, const QVariant& v) {
             // Anchors are stored as a bit set in an integer; only the low eight bits of the value
             // are used.
             static_cast<TControl&>(o).SetAnchors(TAnchors::FromBits(static_cast<std::uint8_t>(v.toUInt())));
         }},
        PublishProperty<TControl, bool>(QStringLiteral("Visible"), TPropertyKind::Boolean, &TControl::Visible, &TControl::SetVisible),
        PublishProperty<TControl, bool>(QStringLiteral("Enabled"), TPropertyKind::Boolean, &TControl::Enabled, &TControl::SetEnabled),
        PublishProperty<TControl, QString>(QStringLiteral("Hint"), TPropertyKind::String, &TControl::Hint, &TControl::SetHint),
        PublishProperty<TControl, QString>(QStringLiteral("AccessibleName"), TPropertyKind::String, &TControl::AccessibleName, &TControl::SetAccessibleName),
        PublishProperty<TControl, bool>(QStringLiteral("ShowHint"), TPropertyKind::Boolean, &TControl::ShowHint, &TControl::SetShowHint),
        PublishProperty<TControl, TCursor>(QStringLiteral("Cursor"), TPropertyKind::Integer, &TControl::Cursor, &TControl::SetCursor),
        PublishProperty<TControl, TColor>(QStringLiteral("Color"), TPropertyKind::Color, &TControl::Color, &TControl::SetColor),
        PublishProperty<TControl, bool>(QStringLiteral("ParentColor"), TPropertyKind::Boolean, &TControl::ParentColor, &TControl::SetParentColor),
        PublishProperty<TControl, bool>(QStringLiteral("ParentFont"), TPropertyKind::Boolean, &TControl::ParentFont, &TControl::SetParentFont),
        PublishObjectProperty<TControl, TMargins>(QStringLiteral("Margins"), &TControl::Margins),
        PublishObjectProperty<TControl, TSizeConstraints>(QStringLiteral("Constraints"), &TControl::Constraints),
        PublishObjectProperty<TControl, TFont>(QStringLiteral("Font"), &TControl::Font),
    });
    return list;
}

// Moves the control from its old parent to the new one; null just detaches it. Parenthood is
// separate from ownership, so Owner stays as it was.
void TControl::SetParent(TWinControl* value)
{
    if (value == FParent)
        return;
    if (value == this)
        throw Exception(QStringLiteral("Control cannot be its own parent"));
    if (FParent)
        FParent->RemoveControl(this);
    FParent = nullptr;
    if (value) {
        FParent = value;
        // The control joins the parent's list before it takes over font and colour, and the anchor
        // baseline is recorded before alignment is requested, so it holds the bounds the control
        // arrived with.
        value->InsertControl(this);
        ParentFontChanged();
        ParentColorChanged();
        UpdateAnchorRules();
        RequestAlign();
        if (FVisible)
            value->InvalidateRect(BoundsRect());
    }
}

// Negative sizes become 0 before the constraints apply. A call that changes nothing ends early,
// without repainting, aligning or raising events.
void TControl::SetBounds(int left, int top, int width, int height)
{
    width = FConstraints->ConstrainWidth(std::max(0, width));
    height = FConstraints->ConstrainHeight(std::max(0, height));
    // CanResize gets the sizes by reference and may adjust them; its result is not constrained
    // again. A refusal restores the old size, but a new position in the same call still takes
    // effect.
    if ((width != FWidth || height != FHeight) && !CanResize(width, height)) {
        width = FWidth;
        height = FHeight;
    }
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    const TRect old = BoundsRect();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // The fields already hold the new bounds here, which lets BoundsChanged repaint both the old
    // rectangle and the new one.
    BoundsChanged(old);
    // Bounds set from outside the layout become the new reference for anchoring. Bounds set by the
    // layout must not, or repeated resizing of the parent would build on its own rounded results.
    if (!FLayoutChange) {
        UpdateAnchorRules();
        RequestAlign();
    }
    if (old.Width() != width || old.Height() != height)
        Resize();
    if (old.Left != left || old.Top != top)
        Moved();
}

// Restores the former flag instead of clearing it, so that a nested call does not end the layout
// mode of the outer one.
void TControl::SetBoundsByLayout(const TRect& bounds)
{
    const bool previous = FLayoutChange;
    FLayoutChange = true;
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    FLayoutChange = previous;
}

void TControl::BoundsChanged(const TRect& old)
{
    if (FParent && FVisible) {
        FParent->InvalidateRect(old);
        FParent->InvalidateRect(BoundsRect());
    }
}

void TControl::SetClientWidth(int value)
{
    // The difference between outer and client width is the frame, which is kept: with width 200
    // and client width 190, asking for 100 sets the width to 110.
    SetWidth(FWidth - ClientWidth() + value);
}

void TControl::SetClientHeight(int value)
{
    SetHeight(FHeight - ClientHeight() + value);
}

// Adds up positions along the parent chain until a control without parent is reached. If that one
// is a window with a handle, the widget itself reports its screen position; otherwise Left and Top
// stand for it. A control at (10, 20) in a parent whose origin is (100, 50) gets (110, 70).
TPoint TControl::ClientOrigin() const
{
    if (!FParent) {
        const auto* self = dynamic_cast<const TWinControl*>(this);
        if (self && self->HandleAllocated())
            return const_cast<TWinControl*>(self)->Handle()->mapToGlobal(QPoint(0, 0));
        return TPoint(FLeft, FTop);
    }
    return FParent->ClientOrigin() + TPoint(FLeft, FTop);
}

TPoint TControl::ClientToScreen(const TPoint& p) const
{
    return ClientOrigin() + p;
}

// The inverse of ClientToScreen: with the origin at (110, 70), screen point (115, 75) becomes (5,
// 5).
TPoint TControl::ScreenToClient(const TPoint& p) const
{
    return p - ClientOrigin();
}

// Adds the position of each control from this one up to, but not including, ancestor. With a null
// ancestor the walk runs through the topmost control and includes its position too; with the
// control itself as ancestor, p comes back unchanged.
TPoint TControl::ClientToParent(const TPoint& p, const TWinControl* ancestor) const
{
    TPoint result = p;
    const TControl* control = this;
    while (control && control != ancestor) {
        result += TPoint(control->FLeft, control->FTop);
        control = control->FParent;
    }
    // The walk ran off the top without meeting ancestor, so it is not in this control's parent
    // chain.
    if (control != ancestor)
        throw Exception(QStringLiteral("Control %1 has no parent window").arg(Name()));
    return result;
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    RequestAlign();
}

void TControl::SetAlignWithMargins(bool value)
{
    if (value == FAlignWithMargins)
        return;
    FAlignWithMargins = value;
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value)
{
    if (value == FAnchors)
        return;
    FAnchors = value;
    // The new anchors count from the present bounds, so changing them does not move the control
    // until the parent is resized.
    UpdateAnchorRules();
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    VisibleChanged();
    // Hiding or showing a control can free or claim space, so the siblings are laid out again.
    RequestAlign();
    NotifyAccessible(*this, value ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

bool TControl::Showing() const
{
    // False as soon as one link in the chain is hidden, and also for a control without parent.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    EnabledChanged();
    QAccessible::State changed;
    // This state names which flag has changed, not its new value, so disabled is set whether the
    // control was just enabled or disabled.
    changed.disabled = true;
    NotifyAccessibleState(*this, changed);
}

void TControl::SetHint(const QString& value)
{
    if (value == FHint)
        return;
    FHint = value;
    PointerPropertiesChanged();
    NotifyAccessible(*this, QAccessible::DescriptionChanged);
}

void TControl::SetShowHint(bool value)
{
    if (value == FShowHint)
        return;
    FShowHint = value;
    PointerPropertiesChanged();
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    FCursor = value;
    PointerPropertiesChanged();
}

void TControl::PointerPropertiesChanged()
{
    // A windowless control's cursor and hint show through its parent's window.
    if (FParent)
        FParent->SetHoverControl(FParent->FHoverControl);
}

void TControl::SetCaption(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    TextChanged();
    // The caption and AccessibleName both report a changed name to assistive technology; setting
    // AccessibleName asks for no repaint.
    NotifyAccessible(*this, QAccessible::NameChanged);
}

void TControl::SetAccessibleName(const QString& value)
{
    if (value == FAccessibleName)
        return;
    FAccessibleName = value;
    NotifyAccessible(*this, QAccessible::NameChanged);
}

QAccessibleInterface* TControl::CreateAccessible()
{
    // Creates a new interface object on each call, with the role of a graphic.
    return new TAccessibleControl(*this, QAccessible::Graphic);
}

void TControl::SetColor(TColor value)
{
    // Cleared before the comparison on purpose: setting the colour the control already shows still
    // cuts the link to the parent's colour.
    FParentColor = false;
    if (value == FColor)
        return;
    FColor = value;
    ColorChanged();
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor)
        return;
    FParentColor = value;
    // Switching the link on takes the parent's colour at once. Switching it off keeps the current
    // colour, because ParentColorChanged then returns immediately. ParentFont works the same way.
    ParentColorChanged();
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont)
        return;
    FParentFont = value;
    ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // Marks the change as inherited for the font's OnChange handler, which would otherwise switch
    // ParentFont off.
    FSettingParentFont = true;
    FFont->Assign(FParent->Font());
    FSettingParentFont = false;
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent || FColor == FParent->Color())
        return;
    // Written directly, since SetColor would clear FParentColor and end the inheritance being
    // carried out.
    FColor = FParent->Color();
    ColorChanged();
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    std::erase(list, this);
    // The end of the parent's control list is the front of the z-order and its beginning is the
    // back; ApplyZOrder runs after the list is changed.
    list.push_back(this);
    FParent->ApplyZOrder();
    Invalidate();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.insert(list.begin(), this);
    FParent->ApplyZOrder();
    Invalidate();
}

void TControl::Invalidate()
{
    // A hidden control or one without parent has nothing on screen to repaint, so the request is
    // dropped.
    if (FParent && FVisible)
        FParent->InvalidateRect(BoundsRect());
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

void TControl::Render(QPainter&) {}

std::intptr_t TControl::Perform(std::uint32_t Msg, std::intptr_t WParam, std::intptr_t LParam)
{
    // The message goes straight to WndProc, and the caller gets whatever that leaves in Result.
    // Result starts at 0, so 0 is also the answer when nothing handles the message.
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage&) {}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    // The general handler is asked first, and the one for the direction only if the event is still
    // unhandled. A delta of -120 goes to OnMouseWheelDown; zero and positive deltas go to
    // OnMouseWheelUp.
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled) {
        const TMouseWheelEvent& directed = WheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
        if (directed)
            directed(this, Shift, WheelDelta, MousePos, handled);
    }
    return handled;
}

// Here the whole rectangle counts as part of the control, whatever the point.
bool TControl::HitTest(int, int) const
{
    return true;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::EnabledChanged()
{
    Invalidate();
}

void TControl::VisibleChanged()
{
    // Calls the parent directly because Invalidate skips hidden controls, and a control that was
    // just hidden must have its old area repainted.
    if (FParent)
        FParent->InvalidateRect(BoundsRect());
}

void TControl::FontChanged()
{
    Invalidate();
}

void TControl::ColorChanged()
{
    Invalidate();
}

void TControl::TextChanged()
{
    Invalidate();
}

// Accepts any size unchanged; an override may alter the sizes through the references or refuse
// them by returning false.
bool TControl::CanResize(int&, int&)
{
    return true;
}

void TControl::Loaded()
{
    // Clears csLoading first. The anchor baseline is then taken again, since the bounds and the
    // parent's size may have been set in any order during loading.
    TComponent::Loaded();
    UpdateAnchorRules();
    RequestAlign();
}

void TControl::RequestAlign()
{
    if (FParent)
        FParent->AlignChildren(this);
}

// Records the bounds and the parent's client size together as the reference for ApplyAnchors.
// While the parent is aligning its children the old reference stays, as the bounds seen then may
// be intermediate.
void TControl::UpdateAnchorRules()
{
    if (!FParent || FParent->FAligning)
        return;
    const QSize parentSize(FParent->ClientWidth(), FParent->ClientHeight());
    // A parent of 0 x 0 has no size to measure from, so the rules stay invalid until a usable size
    // is recorded.
    FAnchorRulesValid = parentSize.width() > 0 || parentSize.height() > 0;
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = parentSize;
}

// Computes the bounds from the recorded baseline, not from the current bounds, so rounding does
// not add up over many resizes and a parent that returns to its old size gives back the old
// result.
void TControl::ApplyAnchors(int parentWidth, int parentHeight)
{
    // Without a valid baseline there is nothing to scale from: the control stays where it is and
    // the present state is offered as the new baseline.
    if (!FAnchorRulesValid) {
        UpdateAnchorRules();
        return;
    }
    // Each axis: both anchors stretch, the far one alone moves, neither keeps the centre's proportion.
    const auto axis = [](bool nearAnchor, bool farAnchor, int start, int size, int oldParent, int newParent,
                         int& newStart, int& newSize) {
        newStart = start;
        newSize = size;
        // Example with start 10, size 80 and a parent growing from 200 to 300: both anchors give
        // size 180, the far one alone gives start 110, the near one alone changes nothing. With
        // neither, the centre moves from 50 to 75, so the start becomes 35. The test for oldParent
        // above 0 prevents a division by zero.
        const int delta = newParent - oldParent;
        if (nearAnchor && farAnchor)
            newSize = size + delta;
        else if (farAnchor)
            newStart = start + delta;
        else if (!nearAnchor && oldParent > 0)
            newStart = static_cast<int>(std::lround(static_cast<double>(start + size / 2) * newParent / oldParent)) - size / 2;
    };
    int left = 0, width = 0, top = 0, height = 0;
    axis(FAnchors.Contains(TAnchorKind::akLeft), FAnchors.Contains(TAnchorKind::akRight), FAnchorBounds.Left,
         FAnchorBounds.Width(), FAnchorParentSize.width(), parentWidth, left, width);
    axis(FAnchors.Contains(TAnchorKind::akTop), FAnchors.Contains(TAnchorKind::akBottom), FAnchorBounds.Top,
         FAnchorBounds.Height(), FAnchorParentSize.height(), parentHeight, top, height);
    // A stretched size can turn negative in a small parent; SetBounds raises it to 0 and the
    // baseline keeps the real size for when the parent grows again.
    SetBoundsByLayout(Bounds(left, top, width, height));
}

} // namespace Platform
