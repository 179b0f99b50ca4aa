/*
 * Ties a tree of controls to a tree of Qt widgets. A windowed control creates its widget on
 * demand, parents first, and the widget passes its paint and input events back here. Children
 * without a window have no widget: their parent paints them, finds them under the mouse and calls
 * their handlers. FControls holds the children from back to front, FTabList the windowed ones in
 * tab order. A new size or a removed child lays the children out again, at once or, while layout
 * is locked or loading, later. The active control is kept in the topmost parent.
 */
#include "WinControl.h"

#include "Accessible.h"
#include "Exception.h"
#include "ExceptionHandling.h"
#include "HintWindow.h"
#include "WidgetBridge.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <array>

namespace Platform {

namespace {

/// The class library's alignment order.
constexpr std::array<TAlign, 6> AlignOrder{TAlign::alTop, TAlign::alBottom, TAlign::alLeft,
                                           TAlign::alRight, TAlign::alClient, TAlign::alCustom};

// A control with just these anchors keeps its place when the parent is resized, so the layout
// passes over it.
const TAnchors DefaultAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};

/// Whether c1 goes before c2 among the controls of one alignment.
bool InsertBefore(const TControl* c1, const TControl* c2, TAlign align)
{
    switch (align) {
    case TAlign::alTop: return c1->Top() < c2->Top();
    // Bottom and right compare with >=, so of two controls with equal edges the later child comes
    // first and takes the outer place. Top and left compare with <, so there the later child
    // follows.
    case TAlign::alBottom: return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
    case TAlign::alLeft: return c1->Left() < c2->Left();
    case TAlign::alRight: return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
    default: return false;
    }
}

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return TMouseButton::mbRight;
    if (button == Qt::MiddleButton)
        return TMouseButton::mbMiddle;
    // Moves carry Qt::NoButton and land here too; DispatchMouse does not use the button for them.
    return TMouseButton::mbLeft;
}

bool IsAncestorOrSelf(const TWinControl* ancestor, const TControl* control)
{
    for (const TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

} // namespace

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FPadding(std::make_unique<TMargins>(0))
{
    // The padding belongs to this control, so the captured pointer does not outlive its target.
    FPadding->OnChange = [this] { Realign(); };
}

TWinControl::~TWinControl()
{
    // Comes first because RemoveControl and AlignChildren look at csDestroying to skip the layout
    // while the children go. Each child has to take itself out of FControls as it dies, or the
    // loop would not end.
    Destroying();
    // Children go with their parent, whoever owns them.
    while (!FControls.empty())
        delete FControls.back();
    // This has to happen here and not in the base destructor: by then the object is no longer a
    // TWinControl, and the dynamic_cast in RemoveControl would miss it and leave it in FTabList.
    if (Parent()) {
        Parent()->RemoveControl(this);
        FParent = nullptr;
    }
    DestroyWnd();
}

const TPropertyList& TWinControl::PublishedProperties() const
{
    static const TPropertyList list(TControl::PublishedProperties(), {
        PublishProperty<TWinControl, bool>(QStringLiteral("TabStop"), TPropertyKind::Boolean, &TWinControl::TabStop, &TWinControl::SetTabStop),
        PublishProperty<TWinControl, int>(QStringLiteral("TabOrder"), TPropertyKind::Integer, &TWinControl::TabOrder, &TWinControl::SetTabOrder),
        PublishObjectProperty<TWinControl, TMargins>(QStringLiteral("Padding"), &TWinControl::Padding),
    });
    return list;
}

void TWinControl::SetParent(TWinControl* value)
{
    if (value == Parent())
        return;
    // A cycle would make the walks up the parent chain endless.
    if (value && IsAncestorOrSelf(this, value))
        throw Exception(QStringLiteral("Control cannot be its own parent"));
    // The widget survives only a move to a parent that has one itself; InsertControl then attaches
    // it there. Otherwise it is dropped and created again when needed.
    if (FHandle && !(value && value->FHandle))
        DestroyWnd();
    TControl::SetParent(value);
}

void TWinControl::InsertControl(TControl* control)
{
    // The end of the list is the top of the stack: painting gets there last and ControlAtPos looks
    // there first.
    FControls.push_back(control);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!windowed)
        return;
    FTabList.push_back(windowed);
    if (!FHandle)
        return;
    if (windowed->FHandle) {
        // Qt hides a widget when its parent changes, so the window state, visibility included, is
        // applied again.
        windowed->FHandle->setParent(FHandle);
        windowed->ApplyWindowState();
    } else {
        windowed->CreateWnd();
    }
    ApplyZOrder();
}

void TWinControl::RemoveControl(TControl* control)
{
    // Both pointers are used by later mouse events and must not outlast the child.
    if (FMouseControl == control)
        FMouseControl = nullptr;
    if (FHoverControl == control)
        FHoverControl = nullptr;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        std::erase(FTabList, windowed);
        TWinControl* top = TopLevel();
        // The active control may sit deep inside the removed branch. It is forgotten without a
        // call to DoExit.
        if (top->FActiveControl && IsAncestorOrSelf(windowed, top->FActiveControl))
            top->FActiveControl = nullptr;
    }
    std::erase(FControls, control);
    if (ComponentState().Contains(TComponentStateFlag::csDestroying))
        return;
    InvalidateRect(control->BoundsRect());
    Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    return control != this && IsAncestorOrSelf(this, control);
}

void TWinControl::Broadcast(TMessage& Message)
{
    // A handler may add or remove children: walk a copy.
    const std::vector<TControl*> children = FControls;
    for (TControl* child : children) {
        child->WndProc(Message);
        // A non-zero Result means that a child has answered; the children after it do not get the
        // message.
        if (Message.Result != 0)
            return;
    }
}

// Searches from the top of the stack down, with p in this control's coordinates. HitTest gets the
// point relative to the child: for a child at (10, 20), p = (15, 28) becomes (5, 8). A child whose
// HitTest declines lets the search go on to those behind it.
TControl* TWinControl::ControlAtPos(const TPoint& p, bool allowDisabled, bool allowWinControls) const
{
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!allowWinControls && dynamic_cast<TWinControl*>(c))
            continue;
        if (c->Visible() && (c->Enabled() || allowDisabled) && c->BoundsRect().Contains(p) &&
            c->HitTest(p.x() - c->Left(), p.y() - c->Top()))
            return c;
    }
    return nullptr;
}

// ---- window

QWidget* TWinControl::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle)
        return;
    if (Parent())
        Parent()->HandleNeeded();
    // The parent's CreateWnd also creates the widgets of its children, so this one may exist by
    // now.
    if (!FHandle)
        CreateWnd();
}

void TWinControl::RecreateWnd()
{
    if (!FHandle)
        return;
    const bool hadFocus = Focused();
    DestroyWnd();
    CreateWnd();
    // The new widget lies above its siblings, so the parent restores the order of FControls.
    if (Parent())
        Parent()->ApplyZOrder();
    // FActiveControl still points here; only Qt's focus was lost with the old widget.
    if (hadFocus)
        FHandle->setFocus(Qt::OtherFocusReason);
}

QAccessibleInterface* TWinControl::CreateAccessible()
{
    return new TAccessibleControl(*this, QAccessible::Pane);
}

QWidget* TWinControl::CreateWidget()
{
    return new TWidgetBridge<QWidget>(this);
}

void TWinControl::CreateWnd()
{
    InstallAccessibleFactory();
    FHandle = CreateWidget();
    if (Parent())
        FHandle->setParent(Parent()->FHandle);
    // Without tracking, Qt reports moves only while a button is down and hovering would go
    // unnoticed.
    FHandle->setMouseTracking(true);
    // Drawing may have been locked before there was a widget.
    FHandle->setUpdatesEnabled(FDrawingLocks == 0);
    // The policy governs only the focus changes Qt makes by itself. Tab is handled in DispatchKey,
    // and the setFocus call in ActivateControl works with either policy.
    FHandle->setFocusPolicy(NativeWidget() ? Qt::ClickFocus : Qt::NoFocus);
    ApplyWindowState();
    for (TWinControl* child : FTabList)
        if (!child->FHandle)
            child->CreateWnd();
    ApplyZOrder();
}

void TWinControl::DestroyWnd()
{
    if (!FHandle)
        return;
    // Children go first: deleting a Qt widget deletes its child widgets too, which would leave
    // their controls with dangling handles.
    for (TWinControl* child : FTabList)
        child->DestroyWnd();
    QWidget* widget = FHandle;
    // The handle is cleared and the link cut before the deletion, so events sent while the widget
    // dies no longer reach the control.
    FHandle = nullptr;
    DetachWidget(widget);
    delete widget;
}

void TWinControl::ApplyWindowState()
{
    if (!FHandle)
        return;
    if (Parent()) {
        FHandle->setGeometry(Left(), Top(), Width(), Height());
        FHandle->setVisible(Visible());
    } else {
        // For a top-level window Qt's move places the frame, while setGeometry would place the
        // area inside it. Visibility is not applied to such a window here.
        FHandle->move(Left(), Top());
        FHandle->resize(Width(), Height());
    }
    FHandle->setEnabled(Enabled());
    FHandle->setFont(Font().ToQFont());
    FHandle->setToolTip(ShowHint() ? Hint() : QString());
    ApplyCursor();
    ApplyText();
}

void TWinControl::ApplyZOrder()
{
    if (!FHandle)
        return;
    // Raising the widgets from back to front leaves the last one on top.
    for (TControl* c : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed && windowed->FHandle)
            windowed->FHandle->raise();
    ChildrenRestacked();
    Invalidate();
}

void TWinControl::ApplyCursor()
{
    if (!FHandle)
        return;
    // Children without a window share this widget, so the cursor of the one under the mouse wins
    // unless it is crDefault.
    const TCursor cursor = FHoverControl && FHoverControl->Cursor() != crDefault ? FHoverControl->Cursor() : Cursor();
    if (cursor == crDefault)
        FHandle->unsetCursor();
    else
        FHandle->setCursor(CursorShapeOf(cursor));
}

void TWinControl::SetHoverControl(TControl* control)
{
    if (control != FHoverControl) {
        // The hint shown belongs to the control the mouse left.
        HideHintWindow();
        TControl* old = FHoverControl;
        // Set before the handlers run, so that they already see the new state.
        FHoverControl = control;
        if (old)
            old->MouseLeave();
        if (control)
            control->MouseEnter();
    }
    // Runs even if the control is the same; PointerPropertiesChanged relies on this to refresh
    // hint and cursor.
    if (FHandle) {
        const TControl* hinted = FHoverControl && FHoverControl->ShowHint() ? FHoverControl : this;
        FHandle->setToolTip(hinted->ShowHint() ? hinted->Hint() : QString());
    }
    ApplyCursor();
}

bool TWinControl::Showing() const
{
    // With no parent to ask, the widget itself has to be on screen as well.
    if (!Parent())
        return Visible() && FHandle && FHandle->isVisible();
    return TControl::Showing();
}

int TWinControl::ClientWidth() const
{
    return Width();
}

int TWinControl::ClientHeight() const
{
    return Height();
}

// ---- painting

void TWinControl::Invalidate()
{
    if (FHandle)
        FHandle->update();
}

void TWinControl::InvalidateRect(const TRect& rect)
{
    if (FHandle && !rect.IsEmpty())
        FHandle->update(rect.ToQRect());
}

void TWinControl::Repaint()
{
    if (FHandle && FHandle->isVisible())
        FHandle->repaint();
}

void TWinControl::Update()
{
    // Carries out the repaints already requested for the window now instead of on return to the
    // event loop.
    if (FHandle)
        QCoreApplication::sendPostedEvents(FHandle->window(), QEvent::UpdateRequest);
}

void TWinControl::PaintWidget(QPainter& painter)
{
    CallProtected(this, [&] { PaintWindow(painter); });
}

void TWinControl::PaintWindow(QPainter& painter)
{
    if (ErasesBackground())
        painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(Color()));
    // The control's own content goes over the background, and children without a window over both.
    // Windowed children draw through their own widgets.
    PaintContent(painter);
    PaintControls(painter);
}

void TWinControl::PaintContent(QPainter&) {}

void TWinControl::PaintControls(QPainter& painter)
{
    for (TControl* c : FControls) {
        if (dynamic_cast<TWinControl*>(c) || !c->Visible() || c->Width() <= 0 || c->Height() <= 0)
            continue;
        painter.save();
        // Each child draws from its own (0, 0). Intersecting the clip keeps it within its bounds
        // without widening the area being painted.
        painter.translate(c->Left(), c->Top());
        painter.setClipRect(QRect(0, 0, c->Width(), c->Height()), Qt::IntersectClip);
        c->Render(painter);
        painter.restore();
    }
}

// Draws the control with its whole subtree into a given painter. On screen the child widgets cover
// their parent, so the windowed children come last here.
void TWinControl::Render(QPainter& painter)
{
    if (NativeWidget()) {
        HandleNeeded();
        // Leaving out DrawChildren keeps Qt from drawing the child widgets, which the loop below
        // renders.
        FHandle->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    } else {
        PaintWindow(painter);
    }
    for (TControl* c : FControls) {
        if (!dynamic_cast<TWinControl*>(c) || !c->Visible() || c->Width() <= 0 || c->Height() <= 0)
            continue;
        painter.save();
        painter.translate(c->Left(), c->Top());
        painter.setClipRect(QRect(0, 0, c->Width(), c->Height()), Qt::IntersectClip);
        c->Render(painter);
        painter.restore();
    }
}

void TWinControl::PaintTo(TCanvas& canvas, int x, int y)
{
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.translate(x, y);
    painter.setClipRect(QRect(0, 0, Width(), Height()), Qt::IntersectClip);
    Render(painter);
    painter.restore();
}

void TWinControl::LockDrawing()
{
    // Locks are counted and only the first touches the widget. If there is none yet, CreateWnd
    // looks at the count.
    if (FDrawingLocks++ == 0 && FHandle)
        FHandle->setUpdatesEnabled(false);
}

void TWinControl::UnlockDrawing()
{
    // A surplus unlock is ignored. After two locks the first unlock changes nothing and the second
    // lets the widget draw again.
    if (FDrawingLocks == 0 || --FDrawingLocks > 0)
        return;
    if (FHandle) {
        FHandle->setUpdatesEnabled(true);
        FHandle->update();
    }
}

// ---- layout

void TWinControl::Realign()
{
    AlignChildren(nullptr);
}

void TWinControl::EnableAlign()
{
    // Leaving the last lock lays out once, and only if a request came in meanwhile.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0 && FAlignPending)
        Realign();
}

void TWinControl::AlignChildren(TControl* AControl)
{
    const TComponentState state = ComponentState();
    // The request is noted, not carried out; EnableAlign or Loaded makes up for it.
    if (FAlignDisabled > 0 || FAligning || state.Contains(TComponentStateFlag::csLoading)) {
        FAlignPending = true;
        return;
    }
    if (state.Contains(TComponentStateFlag::csDestroying))
        return;
    // Guards against re-entry, since new bounds for a child can lead back here.
    FAligning = true;
    TRect area = ClientRect();
    AdjustClientRect(area);
    AlignControls(AControl, area);
    FAligning = false;
    FAlignPending = false;
    ControlsAligned();
}

void TWinControl::AdjustClientRect(TRect& Rect)
{
    // With a padding of 8 on each side, an area of 200 by 100 shrinks to (8, 8) - (192, 92).
    Rect = {Rect.Left + FPadding->Left(), Rect.Top + FPadding->Top(), Rect.Right - FPadding->Right(),
            Rect.Bottom - FPadding->Bottom()};
}

// Each alignment in turn cuts its share from Rect. In 300 by 200, an alTop control 30 high takes
// the full width, an alLeft one 80 wide then gets the remaining height of 170, and alClient is
// left with (80, 30) - (300, 200).
void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    for (const TAlign align : AlignOrder) {
        std::vector<TControl*> list;
        // The control that prompted the layout is listed first and the others are sorted around it
        // by their present position.
        if (AControl && AControl->Align() == align && AControl->Visible())
            list.push_back(AControl);
        for (TControl* c : FControls) {
            if (c == AControl || c->Align() != align || !c->Visible())
                continue;
            std::size_t j = 0;
            while (j < list.size() && !InsertBefore(c, list[j], align))
                ++j;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
        }
        for (TControl* c : list) {
            // Custom-aligned controls keep the bounds they have.
            if (align == TAlign::alCustom)
                continue;
            const bool withMargins = c->AlignWithMargins();
            const int ml = withMargins ? c->Margins().Left() : 0;
            const int mt = withMargins ? c->Margins().Top() : 0;
            const int mr = withMargins ? c->Margins().Right() : 0;
            const int mb = withMargins ? c->Margins().Bottom() : 0;
            // Margins count as part of the space taken. A control 30 high with margins of 3,
            // aligned to the top of 300, occupies 300 by 36, is itself 294 by 30 at (3, 3), and
            // moves Rect.Top down by 36.
            const int outerWidth = c->Width() + ml + mr;
            const int outerHeight = c->Height() + mt + mb;
            TRect outer;
            switch (align) {
            case TAlign::alTop:
                outer = Bounds(Rect.Left, Rect.Top, Rect.Width(), outerHeight);
                break;
            case TAlign::alBottom:
                outer = Bounds(Rect.Left, Rect.Bottom - outerHeight, Rect.Width(), outerHeight);
                break;
            case TAlign::alLeft:
                outer = Bounds(Rect.Left, Rect.Top, outerWidth, Rect.Height());
                break;
            case TAlign::alRight:
                outer = Bounds(Rect.Right - outerWidth, Rect.Top, outerWidth, Rect.Height());
                break;
            default:
                // Client controls share the same remaining area, as none of them reduces it.
                outer = Rect;
                break;
            }
            c->SetBoundsByLayout(Bounds(outer.Left + ml, outer.Top + mt, std::max(0, outer.Width() - ml - mr),
                                        std::max(0, outer.Height() - mt - mb)));
            // What the control really took (constraints may have limited it) leaves the room.
            switch (align) {
            case TAlign::alTop: Rect.Top += c->Height() + mt + mb; break;
            case TAlign::alBottom: Rect.Bottom -= c->Height() + mt + mb; break;
            case TAlign::alLeft: Rect.Left += c->Width() + ml + mr; break;
            case TAlign::alRight: Rect.Right -= c->Width() + ml + mr; break;
            default: break;
            }
        }
    }
    // Anchored controls follow the full client size, not what the aligned ones have left.
    for (TControl* c : FControls)
        if (c->Align() == TAlign::alNone && c->Anchors() != DefaultAnchors)
            c->ApplyAnchors(ClientWidth(), ClientHeight());
}

void TWinControl::ScrollBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (TControl* c : FControls) {
        // The anchor bounds move along, or the next layout would put anchored controls back where
        // they were before scrolling.
        c->FAnchorBounds = c->FAnchorBounds.Offset(dx, dy);
        c->SetBoundsByLayout(c->BoundsRect().Offset(dx, dy));
    }
    Invalidate();
}

void TWinControl::ClientResized()
{
    Realign();
}

void TWinControl::BoundsChanged(const TRect& old)
{
    // When the change came from the window itself, the widget has these bounds already and they
    // are not sent back.
    if (FHandle && !FSyncingGeometry) {
        if (Parent()) {
            FHandle->setGeometry(Left(), Top(), Width(), Height());
        } else {
            FHandle->move(Left(), Top());
            FHandle->resize(Width(), Height());
        }
    }
    // A mere move leaves the children's layout as it is.
    if (old.Width() != Width() || old.Height() != Height())
        ClientResized();
}

void TWinControl::WindowGeometryChanged(const QRect& geometry)
{
    FSyncingGeometry = true;
    // The position includes the frame, matching the move() used to set it; the size is that of the
    // area inside.
    SetBoundsByLayout(Bounds(FHandle->x(), FHandle->y(), geometry.width(), geometry.height()));
    FSyncingGeometry = false;
}

void TWinControl::PointerPropertiesChanged()
{
    // Passing the same control refreshes hint and cursor without a leave or enter.
    SetHoverControl(FHoverControl);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    if (FAlignPending)
        Realign();
}

// ---- state changes

void TWinControl::EnabledChanged()
{
    TControl::EnabledChanged();
    if (FHandle)
        FHandle->setEnabled(Enabled());
}

void TWinControl::VisibleChanged()
{
    // The widget of a top-level control is not shown or hidden here.
    if (FHandle && Parent())
        FHandle->setVisible(Visible());
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    if (FHandle)
        FHandle->setFont(Font().ToQFont());
    for (TControl* c : FControls)
        c->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* c : FControls)
        c->ParentColorChanged();
}

void TWinControl::TextChanged()
{
    TControl::TextChanged();
    ApplyText();
}

// ---- focus

TWinControl* TWinControl::TopLevel() const
{
    const TWinControl* top = this;
    while (top->Parent())
        top = top->Parent();
    return const_cast<TWinControl*>(top);
}

void TWinControl::SetTabStop(bool value)
{
    FTabStop = value;
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->FTabList;
    // The order is not stored but is the control's place in the parent's list.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value)
{
    if (!Parent())
        return;
    auto& list = Parent()->FTabList;
    const int current = TabOrder();
    // The parent's list holds at least this control, so the upper limit is not negative.
    value = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
    if (value == current)
        return;
    // The value is the final place: moving A to 2 in A, B, C leaves B, C after the erase and gives
    // B, C, A.
    list.erase(list.begin() + current);
    list.insert(list.begin() + value, this);
}

bool TWinControl::CanFocus() const
{
    // One hidden or disabled ancestor is enough to refuse the focus.
    for (const TWinControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    return Parent() && TopLevel()->FActiveControl == this;
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw Exception(QStringLiteral("Cannot focus a disabled or invisible window"));
    // A top-level control is not its own active control: it takes the focus with none active.
    TopLevel()->ActivateControl(Parent() ? this : nullptr);
}

void TWinControl::ActivateControl(TWinControl* control)
{
    if (control != FActiveControl) {
        TWinControl* old = FActiveControl;
        // Updated before the handlers and before setFocus, whose FocusIn event comes back here and
        // then finds nothing to do.
        FActiveControl = control;
        if (old)
            old->DoExit();
        if (control)
            control->DoEnter();
    }
    QWidget* target = control ? control->FHandle : FHandle;
    if (target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* child : FTabList) {
        // Each control is followed by its own descendants, so Tab goes through a container before
        // it moves on.
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const int count = static_cast<int>(list.size());
    if (count == 0)
        return nullptr;
    int start = static_cast<int>(std::find(list.begin(), list.end(), current) - list.begin());
    // With an unknown current control the first step must land on an end of the list: of four
    // entries, forward starts at 3 and steps to 0, backward starts at 0 and steps to 3.
    if (start == count)
        start = goForward ? count - 1 : 0;
    int i = start;
    // Goes round once and looks at the starting entry last. Null means that no other control
    // qualifies.
    do {
        if (goForward) {
            i = (i + 1) % count;
        } else {
            if (i == 0)
                i = count;
            --i;
        }
        TWinControl* candidate = list[static_cast<std::size_t>(i)];
        if (candidate != current && candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
            (!checkParent || candidate->Parent() == this))
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // Without the tab stop test the search stays among direct children, which is how arrow keys
    // move between siblings.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // The key is passed by reference: a handler that sets it to 0 has consumed it, and DispatchKey
    // checks for that.
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

bool TWinControl::IsDialogKey(std::uint16_t Key, TShiftState Shift) const
{
    // Combinations with Ctrl or Alt go to the key handlers instead of moving the focus.
    if (Shift.Contains(TShiftStateFlag::ssCtrl) || Shift.Contains(TShiftStateFlag::ssAlt))
        return false;
    return Key == VK_TAB || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
}

// ---- events from the widget

bool TWinControl::HandleWidgetEvent(QEvent* event)
{
    // True keeps the event from the Qt base class, as TWidgetBridge::event returns at once.
    bool handled = false;
    CallProtected(this, [&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            HideHintWindow();
            [[fallthrough]];
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            // The widget sees its events before Qt's own test for a disabled widget: a disabled
            // control (or one inside a disabled parent) takes no mouse input at all.
            if (FHandle->isEnabled())
                DispatchMouse(event);
            // A native widget still needs the mouse event for its own behaviour.
            handled = !NativeWidget();
            break;
        case QEvent::Enter:
            MouseEnter();
            break;
        case QEvent::Leave:
            HideHintWindow();
            // The child under the mouse is left before the control itself.
            SetHoverControl(nullptr);
            MouseLeave();
            break;
        case QEvent::ToolTip:
            // With a hint window class installed, hints show in its window instead of the tooltip.
            if (HintWindowClassInstalled()) {
                ShowHintWindow(static_cast<QHelpEvent*>(event)->globalPos(), FHandle->toolTip());
                handled = true;
            }
            break;
        case QEvent::Wheel: {
            // A turn the control leaves unhandled goes up the parent chain, up to the form.
            auto* wheel = static_cast<QWheelEvent*>(event);
            const TShiftState shift = ShiftStateOf(wheel->modifiers(), wheel->buttons());
            const int delta = wheel->angleDelta().y();
            const TPoint at = wheel->globalPosition().toPoint();
            for (TControl* control = this; control && !control->DoMouseWheel(shift, delta, at);)
                control = control->Parent();
            // Qt would offer an unaccepted turn to the parent widgets, and the chain above would
            // run again from there.
            wheel->accept();
            handled = true;
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Native controls still see the keys that no handler consumed.
            handled = DispatchKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress) || !NativeWidget();
            break;
        case QEvent::FocusIn:
            if (Parent())
                TopLevel()->ActivateControl(this);
            break;
        case QEvent::Resize:
        case QEvent::Move:
            // Only the window system's own changes (the user moving or sizing the window) come back.
            if (!Parent() && FHandle && event->spontaneous())
                WindowGeometryChanged(FHandle->geometry());
            break;
        default:
            break;
        }
    });
    return handled;
}

bool TWinControl::DispatchKey(QKeyEvent* event, bool down)
{
    std::uint16_t key = VirtualKeyOf(event->key());
    TShiftState shift = ShiftStateOf(event->modifiers(), Qt::NoButton);
    // Qt reports Shift+Tab as a key of its own; the flag makes it step backwards below.
    if (event->key() == Qt::Key_Backtab)
        shift.Include(TShiftStateFlag::ssShift);
    if (!down) {
        KeyUp(key, shift);
        return key == 0;
    }
    if (key != 0 && IsDialogKey(key, shift)) {
        TWinControl* top = TopLevel();
        TWinControl* current = top->FActiveControl;
        if (key == VK_TAB)
            top->SelectNext(current, !shift.Contains(TShiftStateFlag::ssShift), true);
        else if (current && current->Parent())
            current->Parent()->SelectNext(current, key == VK_RIGHT || key == VK_DOWN, false);
        // Tab and the arrows count as used even if the focus could not move, and KeyDown does not
        // see them.
        return true;
    }
    // Tells a key that a handler set to 0 from one that had no virtual key to begin with.
    const bool hadKey = key != 0;
    KeyDown(key, shift);
    // Enter and Escape are offered to the windowed controls in tab order until one takes them.
    // This follows KeyDown, so a handler that clears the key keeps it from them.
    if ((key == VK_RETURN || key == VK_ESCAPE) && !NativeWidget()) {
        std::vector<TWinControl*> controls;
        TopLevel()->GetTabOrderList(controls);
        for (TWinControl* control : controls)
            if (control->HandlesDialogKey(key))
                return true;
    }
    if (!event->text().isEmpty()) {
        QChar character = event->text().front();
        KeyPress(character);
        // A handler consumes the character by setting it to null.
        if (character.isNull())
            return true;
    }
    return hadKey && key == 0;
}

bool TWinControl::HandlesDialogKey(std::uint16_t)
{
    return false;
}

void TWinControl::DispatchMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
    const TMouseButton button = MouseButtonOf(mouse->button());
    const auto local = [&p](const TControl* target, const TWinControl* self) {
        // The event's point is relative to this widget, so for a child at (10, 20) the point (15,
        // 28) becomes (5, 8).
        return target == self ? p : p - QPoint(target->Left(), target->Top());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Disabled children are passed over, and windowed ones receive events through their own
        // widgets.
        TControl* target = ControlAtPos(p, false, false);
        if (!target) {
            if (!HitTest(p.x(), p.y())) {
                // Remembered so that the release takes the same way as the press.
                FPressBeneath = true;
                RedispatchBeneath(mouse);
                return;
            }
            target = this;
        }
        // From now on moves and releases go to this control, even outside its bounds, until no
        // button is down.
        FMouseControl = target;
        const QPoint at = local(target, this);
        if (event->type() == QEvent::MouseButtonDblClick) {
            shift.Include(TShiftStateFlag::ssDouble);
            // The release after a double click must not count as another click.
            FClickPending = false;
            target->DblClick();
        } else {
            FClickPending = button == TMouseButton::mbLeft;
        }
        target->MouseDown(button, shift, at.x(), at.y());
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (FPressBeneath) {
            // The press went to what lies beneath: so does its release.
            FPressBeneath = mouse->buttons() != Qt::NoButton;
            RedispatchBeneath(mouse);
            return;
        }
        TControl* target = FMouseControl ? FMouseControl : this;
        if (mouse->buttons() == Qt::NoButton)
            FMouseControl = nullptr;
        const QPoint at = local(target, this);
        // A click needs a left press, a control that takes clicks and a release within its client
        // area. Click then runs before MouseUp.
        const bool clicks = FClickPending && button == TMouseButton::mbLeft &&
                            target->ControlStyle().Contains(TControlStyleFlag::csClickEvents) &&
                            target->ClientRect().Contains(at) && !(target == this && NativeWidget());
        FClickPending = false;
        if (clicks)
            target->Click();
        target->MouseUp(button, shift, at.x(), at.y());
        break;
    }
    default: {
        // While a button is held the hover control does not change.
        if (FMouseControl) {
            const QPoint at = local(FMouseControl, this);
            FMouseControl->MouseMove(shift, at.x(), at.y());
            break;
        }
        TControl* under = ControlAtPos(p, false, false);
        SetHoverControl(under);
        TControl* target = under ? under : this;
        const QPoint at = local(target, this);
        target->MouseMove(shift, at.x(), at.y());
        break;
    }
    }
}

void TWinControl::RedispatchBeneath(QMouseEvent* event)
{
    QWidget* window = FHandle->window();
    const QPointF global = event->globalPosition();
    const bool passesMouse = FHandle->testAttribute(Qt::WA_TransparentForMouseEvents);
    // childAt skips widgets that are transparent for the mouse, so for this one lookup it finds
    // what lies under this widget. The attribute then gets its former value back.
    FHandle->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* beneath = window->childAt(window->mapFromGlobal(global.toPoint()));
    FHandle->setAttribute(Qt::WA_TransparentForMouseEvents, passesMouse);
    // Without a child there the window itself gets the event, unless it is this very widget, which
    // would send the event to itself again.
    if (!beneath && window != FHandle)
        beneath = window;
    if (!beneath)
        return;
    // The copy carries the position in the receiving widget's own coordinates.
    QMouseEvent copy(event->type(), beneath->mapFromGlobal(global), global, event->button(), event->buttons(),
                     event->modifiers());
    QCoreApplication::sendEvent(beneath, &copy);
}

} // namespace Platform
