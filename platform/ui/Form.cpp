/*
 * Implements a top-level or embedded form on a Qt widget, together with its vertical scroll bar,
 * modal loop and accessibility object. Setters store their value and pass it on through methods
 * such as ApplyWindowFlags, which do nothing without a handle, so CreateWnd applies the stored
 * state once the window exists. Layout, resizing and scrolling meet in UpdateScrollBars, which
 * keeps range, position and bar widget in agreement. Showing a top-level form goes through
 * VisibleChanged, which fires OnCreate if still due, places the window and fires OnShow before the
 * widget appears. Close, Release and SetModalResult act differently while FModalLoop is set,
 * because ShowModal then decides when the form ends.
 */
#include "Form.h"

#include "Accessible.h"
#include "Application.h"
#include "Exception.h"
#include "ExceptionHandling.h"
#include "Screen.h"
#include "TitleBarPanel.h"
#include "WidgetBridge.h"
#include "WindowHints.h"

#include <QBitmap>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace Platform {

namespace {

/// Width of the vertical scroll bar, as the class library's default metrics have it.
constexpr int ScrollBarExtent = 17;
constexpr int DefaultFormWidth = 320;
constexpr int DefaultFormHeight = 240;

} // namespace

// ---- TControlScrollBar

TControlScrollBar::TControlScrollBar(TForm& form)
    : FForm(form)
{
}

const TPropertyList& TControlScrollBar::PublishedProperties() const
{
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TControlScrollBar, int>(QStringLiteral("Increment"), TPropertyKind::Integer, &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement),
        PublishProperty<TControlScrollBar, int>(QStringLiteral("Position"), TPropertyKind::Integer, &TControlScrollBar::Position, &TControlScrollBar::SetPosition),
        PublishProperty<TControlScrollBar, int>(QStringLiteral("Range"), TPropertyKind::Integer, &TControlScrollBar::Range, &TControlScrollBar::SetRange),
        PublishProperty<TControlScrollBar, bool>(QStringLiteral("Visible"), TPropertyKind::Boolean, &TControlScrollBar::Visible, &TControlScrollBar::SetVisible),
    });
    return list;
}

void TControlScrollBar::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TControlScrollBar*>(&Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    FIncrement = other->FIncrement;
    FVisible = other->FVisible;
    // The range goes before the position because SetPosition clamps to the limit the range gives.
    // SetRange also turns AutoScroll off on the receiving form.
    SetRange(other->FRange);
    SetPosition(other->FPosition);
}

void TControlScrollBar::SetRange(int value)
{
    // An explicit range ends automatic scrolling, even when the value equals the current one;
    // otherwise the next UpdateScrollBars would replace it with a range computed from the
    // controls.
    FForm.FAutoScroll = false;
    value = std::max(0, value);
    if (value == FRange)
        return;
    FRange = value;
    FForm.UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int value)
{
    // The largest position leaves the last page in view: with a range of 500 and a client height
    // of 400 the limit is 100, so a request for 130 becomes 100. A hidden bar allows only position
    // 0.
    const int limit = IsScrollBarVisible() ? std::max(0, FRange - FForm.ClientHeight()) : 0;
    value = std::clamp(value, 0, limit);
    if (value == FPosition)
        return;
    // Going from 0 to 100 gives a delta of -100, which shifts the child controls up.
    const int delta = FPosition - value;
    FPosition = value;
    FForm.ScrollBy(0, delta);
    FForm.UpdateScrollBars();
}

void TControlScrollBar::SetIncrement(int value)
{
    if (value == FIncrement)
        return;
    FIncrement = value;
    FForm.UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    FForm.UpdateScrollBars();
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    // The comparison is with the form's full height: a range equal to it needs no bar, one pixel
    // more does.
    return FVisible && FRange > FForm.Height();
}

// ---- TForm

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner),
      FCustomTitleBar(std::make_unique<TTitleBar>()),
      FVertScrollBar(std::make_unique<TControlScrollBar>(*this)),
      FCanvas(std::make_unique<TCanvas>())
{
    FCustomTitleBar->OnChange = [this] { TitleBarChanged(); };
    SetParentColor(false);
    SetParentFont(false);
    SetVisible(false);
    SetBounds(0, 0, DefaultFormWidth, DefaultFormHeight);
    Constraints().OnChange = [this] {
        SetBounds(Left(), Top(), Width(), Height());
        ApplySizeLimits();
    };
    Screen().AddForm(this);
}

TForm::~TForm()
{
    // Marks the form as being destroyed first, so that TitleBarChanged returns early if the title
    // bar object still reports a change during teardown.
    Destroying();
    Screen().RemoveForm(this);
}

const TPropertyList& TForm::PublishedProperties() const
{
    // The scroll bar entry is an object property: reading hands out the form's own object, writing
    // copies into it with Assign and ignores a null pointer, so the object itself is not replaced.
    static const TPropertyList list(TWinControl::PublishedProperties(), {
        PublishProperty<TForm, QString>(QStringLiteral("Caption"), TPropertyKind::String, &TForm::Caption, &TForm::SetCaption),
        PublishEnumProperty<TForm, TFormBorderStyle>(QStringLiteral("BorderStyle"), &TForm::BorderStyle, &TForm::SetBorderStyle),
        PublishEnumProperty<TForm, TPosition>(QStringLiteral("Position"), &TForm::Position, &TForm::SetPosition),
        PublishEnumProperty<TForm, TFormStyle>(QStringLiteral("FormStyle"), &TForm::FormStyle, &TForm::SetFormStyle),
        PublishProperty<TForm, bool>(QStringLiteral("AutoScroll"), TPropertyKind::Boolean, &TForm::AutoScroll, &TForm::SetAutoScroll),
        PublishProperty<TForm, bool>(QStringLiteral("AlphaBlend"), TPropertyKind::Boolean, &TForm::AlphaBlend, &TForm::SetAlphaBlend),
        PublishProperty<TForm, std::uint8_t>(QStringLiteral("AlphaBlendValue"), TPropertyKind::Integer, &TForm::AlphaBlendValue, &TForm::SetAlphaBlendValue),
        PublishProperty<TForm, bool>(QStringLiteral("TransparentColor"), TPropertyKind::Boolean, &TForm::TransparentColor, &TForm::SetTransparentColor),
        PublishProperty<TForm, TColor>(QStringLiteral("TransparentColorValue"), TPropertyKind::Color, &TForm::TransparentColorValue, &TForm::SetTransparentColorValue),
        {QStringLiteral("VertScrollBar"), TPropertyKind::Object,
         [](const TPersistent& o) { return QVariant::fromValue(static_cast<TPersistent*>(&const_cast<TForm&>(static_cast<const TForm&>(o)).VertScrollBar())); },
         [](TPersistent& o, const QVariant& v) { if (auto* p = v.value<TPersistent*>()) static_cast<TForm&>(o).VertScrollBar().Assign(*p); }},
    });
    return list;
}

void TForm::AfterConstruction()
{
    // VisibleChanged calls this method too, so a form shown early still gets OnCreate before
    // OnShow. The flag is set ahead of DoCreate, which keeps a handler that shows the form from
    // firing OnCreate again.
    if (FCreated)
        return;
    FCreated = true;
    DoCreate();
}

void TForm::BeforeDestruction()
{
    if (FDestroyFired)
        return;
    FDestroyFired = true;
    DoDestroy();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

// ---- window

QWidget* TForm::CreateWidget()
{
    return new TWidgetBridge<QWidget>(this);
}

void TForm::CreateWnd()
{
    TWinControl::CreateWnd();
    if (!Parent()) {
        ApplyWindowFlags();
        ApplySizeLimits();
        ApplyOpacity();
    }
    // The bar is a plain Qt child of the form's widget, which therefore deletes it; it is also the
    // connection's context, so the lambda cannot run after the bar is gone.
    auto* bar = new QScrollBar(Qt::Vertical, Handle());
    FScrollBarWidget = bar;
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
        // A user's scroll comes in here and ends in UpdateScrollBars, which sets the bar again
        // with its signals blocked, so the two do not call each other in a loop.
        CallProtected(this, [&] { FVertScrollBar->SetPosition(value); });
    });
    UpdateScrollBars();
}

void TForm::DestroyWnd()
{
    FScrollBarWidget = nullptr;
    TWinControl::DestroyWnd();
}

void TForm::ApplyWindowFlags()
{
    if (!HandleAllocated() || Parent())
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (CustomTitleBarShown())
        flags |= Qt::FramelessWindowHint;
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone: flags |= Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsDialog: flags = (flags & ~Qt::Window) | Qt::Dialog; break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: flags = (flags & ~Qt::Window) | Qt::Tool; break;
    default: break;
    }
    if (FFormStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    QWidget* widget = Handle();
    // setWindowFlags hides a visible widget, so visibility is noted first and restored afterwards;
    // without this a style change at run time would make the window vanish. Equal flags are not
    // set again, which avoids that hide.
    const bool wasVisible = widget->isVisible();
    if (widget->windowFlags() != flags)
        widget->setWindowFlags(flags);
    if (wasVisible && !widget->isVisible())
        widget->show();
}

void TForm::ApplySizeLimits()
{
    if (!HandleAllocated() || Parent())
        return;
    QWidget* widget = Handle();
    const bool fixed = FBorderStyle == TFormBorderStyle::bsSingle || FBorderStyle == TFormBorderStyle::bsDialog ||
                       FBorderStyle == TFormBorderStyle::bsToolWindow;
    // Fixed styles pin both minimum and maximum to the current size. Switching to a sizeable style
    // comes back through here and replaces both limits with the constraints, where a maximum of 0
    // means no limit.
    if (fixed) {
        widget->setFixedSize(Width(), Height());
        return;
    }
    const TSizeConstraints& c = Constraints();
    widget->setMinimumSize(c.MinWidth(), c.MinHeight());
    widget->setMaximumSize(c.MaxWidth() > 0 ? c.MaxWidth() : QWIDGETSIZE_MAX,
                           c.MaxHeight() > 0 ? c.MaxHeight() : QWIDGETSIZE_MAX);
}

void TForm::ApplyOpacity()
{
    // An embedded form has no window opacity, so it is repainted and PaintWindow does the
    // blending. For a window, a value of 128 gives 128 / 255, about 0.5.
    if (Parent())
        Invalidate();
    else if (HandleAllocated())
        Handle()->setWindowOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
}

void TForm::ApplyText()
{
    if (HandleAllocated())
        Handle()->setWindowTitle(Caption());
    InvalidateTitleBar();
}

void TForm::ApplyStartPosition()
{
    if (FPositioned || Parent())
        return;
    // Set before the position is examined, so placement is tried on the first showing only and a
    // window the user has moved stays put when hidden and shown again. An embedded form returns
    // earlier and leaves the flag alone.
    FPositioned = true;
    const TForm* over = nullptr;
    if (FPosition == TPosition::poMainFormCenter && Application && Application->MainForm() != this)
        over = Application->MainForm();
    else if (FPosition == TPosition::poOwnerFormCenter)
        over = dynamic_cast<const TForm*>(Owner());
    // Centres over the other form: one at Left 100 and 800 wide puts a form 400 wide at 100 + (800
    // - 400) / 2 = 300. If that form is absent or not showing, the code below centres on the
    // primary screen instead.
    if (over && over->Showing()) {
        SetBounds(over->Left() + (over->Width() - Width()) / 2, over->Top() + (over->Height() - Height()) / 2,
                  Width(), Height());
        return;
    }
    const bool centred = FPosition == TPosition::poScreenCenter || FPosition == TPosition::poDesktopCenter ||
                         FPosition == TPosition::poMainFormCenter || FPosition == TPosition::poOwnerFormCenter;
    if (!centred)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = FPosition == TPosition::poDesktopCenter ? screen->virtualGeometry() : screen->availableGeometry();
    SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    ApplyWindowFlags();
    ApplySizeLimits();
}

void TForm::SetBorderIcons(TBorderIcons value)
{
    if (value == FBorderIcons)
        return;
    FBorderIcons = value;
    InvalidateTitleBar();
}

bool TForm::IsResizable() const
{
    return FBorderStyle == TFormBorderStyle::bsSizeable || FBorderStyle == TFormBorderStyle::bsSizeToolWin;
}

bool TForm::CanMaximize() const
{
    return FBorderIcons.Contains(TBorderIcon::biSystemMenu) && FBorderIcons.Contains(TBorderIcon::biMaximize) &&
           (FBorderStyle == TFormBorderStyle::bsSingle || FBorderStyle == TFormBorderStyle::bsSizeable);
}

void TForm::ToggleMaximized()
{
    SetWindowState(FWindowState == TWindowState::wsMaximized ? TWindowState::wsNormal : TWindowState::wsMaximized);
}

// ---- own title bar

bool TForm::CustomTitleBarShown() const
{
    return !Parent() && FCustomTitleBar->Enabled() && FCustomTitleBar->Control();
}

void TForm::TitleBarChanged()
{
    if (ComponentState().Contains(TComponentStateFlag::csDestroying))
        return;
    TCustomTitleBarPanel* control = FCustomTitleBar->Control();
    if (control) {
        // The form lays the panel out itself, over the top of the window.
        FreeNotification(control);
        if (control->Parent() != this)
            control->SetParent(this);
        control->SetAlign(TAlign::alCustom);
        control->SetVisible(CustomTitleBarShown());
    }
    ApplyWindowFlags();
    Realign();
    InvalidateTitleBar();
}

void TForm::InvalidateTitleBar()
{
    if (CustomTitleBarShown())
        FCustomTitleBar->Control()->Invalidate();
}

void TForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The panel may be freed elsewhere; FreeNotification in TitleBarChanged brings its removal
    // here, and clearing the pointer keeps later calls from using a dead object.
    if (operation == TOperation::opRemove && component == FCustomTitleBar->Control())
        FCustomTitleBar->SetControl(nullptr);
}

void TForm::AlignControls(TControl* AControl, TRect& Rect)
{
    if (CustomTitleBarShown())
        FCustomTitleBar->Control()->SetBounds(0, 0, ClientWidth(), FCustomTitleBar->Height());
    TWinControl::AlignControls(AControl, Rect);
}

// Gives the edges whose sizing border contains the point, two of them at a corner. The result is
// empty unless the form shows its own title bar, is resizable and is in the normal state, so
// callers need no checks of their own.
Qt::Edges TForm::SizingEdgesAt(int X, int Y) const
{
    if (!CustomTitleBarShown() || !IsResizable() || FWindowState != TWindowState::wsNormal)
        return {};
    Qt::Edges edges;
    if (X < SizingBorder)
        edges |= Qt::LeftEdge;
    else if (X >= Width() - SizingBorder)
        edges |= Qt::RightEdge;
    if (Y < SizingBorder)
        edges |= Qt::TopEdge;
    else if (Y >= Height() - SizingBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void TForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button == TMouseButton::mbLeft)
        if (const Qt::Edges edges = SizingEdgesAt(X, Y))
            StartSystemResize(edges);
}

void TForm::MouseMove(TShiftState Shift, int X, int Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    if (!CustomTitleBarShown())
        return;
    const Qt::Edges edges = SizingEdgesAt(X, Y);
    // Corners are tested first because a corner also contains a left or right edge and would
    // otherwise get the horizontal cursor. Both edges must match exactly, for example top and left
    // together.
    const bool diagonalDown = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
    const bool diagonalUp = edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge);
    if (diagonalDown)
        SetCursor(crSizeNWSE);
    else if (diagonalUp)
        SetCursor(crSizeNESW);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        SetCursor(crSizeWE);
    else if (edges)
        SetCursor(crSizeNS);
    else
        SetCursor(crDefault);
}

void TForm::SetPosition(TPosition value)
{
    FPosition = value;
}

void TForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle)
        return;
    FFormStyle = value;
    ApplyWindowFlags();
}

void TForm::SetWindowState(TWindowState value)
{
    if (value == FWindowState)
        return;
    // Stored even without a window, in which case VisibleChanged applies it when the form is
    // shown.
    FWindowState = value;
    if (!HandleAllocated() || Parent())
        return;
    Qt::WindowStates states = Handle()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (value == TWindowState::wsMinimized)
        states |= Qt::WindowMinimized;
    else if (value == TWindowState::wsMaximized)
        states |= Qt::WindowMaximized;
    Handle()->setWindowState(states);
}

void TForm::SetAlphaBlend(bool value)
{
    if (value == FAlphaBlend)
        return;
    FAlphaBlend = value;
    ApplyOpacity();
}

void TForm::SetAlphaBlendValue(std::uint8_t value)
{
    if (value == FAlphaBlendValue)
        return;
    FAlphaBlendValue = value;
    ApplyOpacity();
}

void TForm::SetTransparentColor(bool value)
{
    if (value == FTransparentColor)
        return;
    FTransparentColor = value;
    // Turning the key colour off must remove the mask here, because ScheduleMaskUpdate does
    // nothing from then on. Turning it on needs just the repaint, after which PaintWindow
    // schedules the mask.
    if (!value && HandleAllocated())
        Handle()->clearMask();
    Invalidate();
}

void TForm::SetTransparentColorValue(TColor value)
{
    if (value == FTransparentColorValue)
        return;
    FTransparentColorValue = value;
    Invalidate();
}

void TForm::ScheduleMaskUpdate()
{
    // The mask is put off to the event loop, since this is called from painting and computing the
    // mask renders the form again. Several paints in a row share one update, and a widget deleted
    // meanwhile cancels the timer's call.
    if (!FTransparentColor || FMaskUpdatePending || !HandleAllocated())
        return;
    FMaskUpdatePending = true;
    // Still pending while the mask is computed, so that its own rendering asks for no further update.
    QTimer::singleShot(0, Handle(), [this] {
        CallProtected(this, [this] { UpdateTransparentMask(); });
        FMaskUpdatePending = false;
    });
}

void TForm::UpdateTransparentMask()
{
    // Without a window system (offscreen) there is nothing to cut out.
    if (!FTransparentColor || !HandleAllocated() || Width() <= 0 || Height() <= 0 ||
        QGuiApplication::platformName() == u"offscreen")
        return;
    const QRegion region = OpaqueRegion();
    if (Handle()->mask() != region)
        Handle()->setMask(region);
}

QRegion TForm::OpaqueRegion()
{
    if (!FTransparentColor || Width() <= 0 || Height() <= 0)
        return QRegion(0, 0, std::max(Width(), 0), std::max(Height(), 0));
    // The window shows only where its content is not the key colour.
    QImage content(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    // Starts from transparent, which cannot equal the opaque key colour, so pixels nothing paints
    // on stay part of the window.
    content.fill(Qt::transparent);
    {
        QPainter painter(&content);
        Render(painter);
    }
    // Matches must be exact: a pixel blended with the key colour at an antialiased edge counts as
    // content. After the conversion to a bitmap the matching pixels lie outside the region.
    const QImage keyMask = content.createMaskFromColor(ToQColor(FTransparentColorValue).rgb(), Qt::MaskInColor);
    return QRegion(QBitmap::fromImage(keyMask));
}

int TForm::ClientWidth() const
{
    return Width() - (FVertScrollBar->IsScrollBarVisible() ? ScrollBarExtent : 0);
}

int TForm::ClientHeight() const
{
    return Height();
}

void TForm::SetAutoScroll(bool value)
{
    if (value == FAutoScroll)
        return;
    FAutoScroll = value;
    Realign();
}

void TForm::AdjustClientRect(TRect& Rect)
{
    TWinControl::AdjustClientRect(Rect);
    if (CustomTitleBarShown())
        Rect.Top += FCustomTitleBar->Height();
    // Moves the layout area up by the scroll position and makes it at least as tall as the range.
    // If the title bar leaves 32 to 400, position 50 and range 600 turn that into -18 to 582.
    const int position = FVertScrollBar->Position();
    Rect = {Rect.Left, Rect.Top - position, Rect.Right, Rect.Top - position + std::max(Rect.Height(), FVertScrollBar->Range())};
}

void TForm::ControlsAligned()
{
    UpdateScrollBars();
}

void TForm::UpdateScrollBars()
{
    // ClientResized and ScrollBy below can align the controls again, and ControlsAligned calls
    // this method; the flag stops that recursion.
    if (FUpdatingScrollBars)
        return;
    FUpdatingScrollBars = true;
    const bool wasShown = FVertScrollBar->IsScrollBarVisible();
    // Child positions are already scrolled, so the current position is added back: Top 300, height
    // 100 and position 50 give a range of 450. With a form height of 400 the bar is shown and the
    // limit is 50.
    if (FAutoScroll) {
        int range = 0;
        for (const TControl* c : ControlList()) {
            const TAlign align = c->Align();
            // Controls anchored to the bottom edge or using the remaining alignments are left out,
            // because their place can follow the form's height, the very value the range is
            // compared with.
            if (c->Visible() && (align == TAlign::alNone || align == TAlign::alTop || align == TAlign::alCustom) &&
                !c->Anchors().Contains(TAnchorKind::akBottom))
                range = std::max(range, c->Top() + c->Height() + FVertScrollBar->FPosition);
        }
        // Written to the field, because SetRange would switch AutoScroll off.
        FVertScrollBar->FRange = range;
    }
    // Showing or hiding the bar changes ClientWidth, so the layout has to be told.
    if (wasShown != FVertScrollBar->IsScrollBarVisible())
        ClientResized();
    // Keep the position inside the new range.
    const int limit = FVertScrollBar->IsScrollBarVisible() ? std::max(0, FVertScrollBar->FRange - ClientHeight()) : 0;
    if (FVertScrollBar->FPosition > limit) {
        const int delta = FVertScrollBar->FPosition - limit;
        FVertScrollBar->FPosition = limit;
        ScrollBy(0, delta);
    }
    if (QScrollBar* bar = FScrollBarWidget) {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, limit);
        bar->setPageStep(std::max(1, ClientHeight()));
        bar->setSingleStep(std::max(1, FVertScrollBar->Increment()));
        bar->setValue(FVertScrollBar->FPosition);
        bar->setGeometry(Width() - ScrollBarExtent, 0, ScrollBarExtent, Height());
        bar->setVisible(FVertScrollBar->IsScrollBarVisible());
        bar->raise();
    }
    FUpdatingScrollBars = false;
}

void TForm::ChildrenRestacked()
{
    if (FScrollBarWidget)
        FScrollBarWidget->raise();
}

void TForm::BoundsChanged(const TRect& old)
{
    TWinControl::BoundsChanged(old);
    if (old.Width() != Width() || old.Height() != Height()) {
        UpdateScrollBars();
        if (FBorderStyle == TFormBorderStyle::bsSingle || FBorderStyle == TFormBorderStyle::bsDialog)
            ApplySizeLimits();
    }
}

void TForm::PaintContent(QPainter& painter)
{
    // Font and brush colour are taken from the form again for each paint, so what an earlier
    // OnPaint handler changed there does not carry over.
    FCanvas->Font().Assign(Font());
    FCanvas->Brush().SetColor(Color());
    FCanvas->BeginPaint(painter);
    Paint();
    FCanvas->EndPaint();
}

void TForm::PaintWindow(QPainter& painter)
{
    painter.save();
    if (Parent() && FAlphaBlend)
        painter.setOpacity(FAlphaBlendValue / 255.0);
    TWinControl::PaintWindow(painter);
    painter.restore();
    ScheduleMaskUpdate();
}

// ---- showing and closing

void TForm::VisibleChanged()
{
    if (Parent()) {
        TWinControl::VisibleChanged();
        return;
    }
    if (Visible()) {
        AfterConstruction();
        // Placed before the widget is shown, so the window does not appear and then jump. OnShow
        // runs after this and can still override the position.
        ApplyStartPosition();
        DoShow();
        QWidget* widget = Handle();
        widget->show();
        if (FWindowState != TWindowState::wsNormal)
            widget->setWindowState(FWindowState == TWindowState::wsMaximized ? Qt::WindowMaximized : Qt::WindowMinimized);
        widget->activateWindow();
        if (TWinControl* active = ActiveControl())
            if (active->HandleAllocated())
                active->Handle()->setFocus(Qt::ActiveWindowFocusReason);
    } else if (HandleAllocated()) {
        DoHide();
        Handle()->hide();
    }
}

void TForm::SetActiveControl(TWinControl* control)
{
    if (control && !ContainsControl(control))
        throw Exception(QStringLiteral("Invalid parameter"));
    if (control)
        control->SetFocus();
    else
        ActivateControl(nullptr);
}

bool TForm::Active() const
{
    return HandleAllocated() && const_cast<TForm*>(this)->Handle()->isActiveWindow();
}

TModalResult TForm::ShowModal()
{
    // Needs a hidden, enabled form that is not already in its modal loop.
    if (Visible() || !Enabled() || FModalLoop)
        throw Exception(QStringLiteral("Cannot make a visible window modal"));
    FModalResult = mrNone;
    HandleNeeded();
    Handle()->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FModalLoop = &loop;
    // An exception out of a handler ends the modal state too: no loop left pointing at this frame.
    struct TModalEnd {
        TForm& Form;
        ~TModalEnd()
        {
            // On the normal path FModalLoop is already null here, so the rest runs only when an
            // exception unwinds the frame.
            if (!Form.FModalLoop)
                return;
            Form.FModalLoop = nullptr;
            try {
                Form.Hide();
            } catch (...) {
                // The exception already on its way out is the one to report.
            }
            if (Form.HandleAllocated())
                Form.Handle()->setWindowModality(Qt::NonModal);
        }
    } modalEnd{*this};
    Show();
    for (;;) {
        // A handler run by Show may already have set a result or hidden the form. QEventLoop's
        // quit has no effect before exec, so entering the loop then would wait for a second
        // request.
        if (FModalResult == mrNone && Visible())
            loop.exec();
        if (Application && Application->Terminated()) {
            FModalResult = mrCancel;
            break;
        }
        if (FModalResult == mrNone)
            FModalResult = mrCancel;
        // A result only proposes the end. When OnCloseQuery refuses or OnClose sets caNone, the
        // result is reset and the loop runs again, with the form shown again if a handler hid it.
        if (CloseQuery()) {
            TCloseAction action = TCloseAction::caHide;
            DoClose(action);
            if (action != TCloseAction::caNone)
                break;
        }
        FModalResult = mrNone;
        if (!Visible())
            Show();
    }
    // Cleared before Hide, so that a Close or Release from a handler takes the ordinary path and
    // modalEnd has nothing left to do.
    FModalLoop = nullptr;
    Hide();
    Handle()->setWindowModality(Qt::NonModal);
    const TModalResult result = FModalResult;
    if (FReleaseAfterModal) {
        FReleaseAfterModal = false;
        Release();
    }
    return result;
}

void TForm::SetModalResult(TModalResult value)
{
    FModalResult = value;
    // mrNone only resets the result; another value ends the running loop, and ShowModal then
    // decides whether the form may close.
    if (FModalLoop && value != mrNone)
        FModalLoop->quit();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    // Inside a modal loop this is only a request: ShowModal runs CloseQuery and DoClose itself, so
    // doing it here too would ask the handlers twice.
    if (FModalLoop) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    default: Release(); break;
    }
}

void TForm::Release()
{
    // A form in its modal loop goes once the loop has ended, not under it.
    if (FModalLoop) {
        FReleaseAfterModal = true;
        // Cancelling ends the loop when no result is set yet; a result already given is left for
        // ShowModal to return.
        if (FModalResult == mrNone)
            SetModalResult(mrCancel);
        return;
    }
    // The window is the timer's context: a form freed meanwhile takes the request with it.
    QTimer::singleShot(0, Handle(), [self = this] {
        // A captured copy is const in this lambda, so Free works on a local pointer. The deferral
        // lets a handler of this form release it and still return into a living object.
        TForm* form = self;
        Free(form);
    });
}

TRect TForm::MonitorBounds()
{
    const QScreen* screen = HandleAllocated() && !Parent() ? Handle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return BoundsRect();
    const QRect area = screen->geometry();
    return Bounds(area.x(), area.y(), area.width(), area.height());
}

void TForm::StartSystemMove()
{
    if (HandleAllocated() && Handle()->windowHandle())
        Handle()->windowHandle()->startSystemMove();
}

void TForm::StartSystemResize(Qt::Edges edges)
{
    if (HandleAllocated() && Handle()->windowHandle())
        Handle()->windowHandle()->startSystemResize(edges);
}

void TForm::SetDarkTitleBarHint(bool value)
{
    if (value == FDarkTitleBarHint)
        return;
    // Kept even without a window; the WinIdChange case applies it to a new one.
    FDarkTitleBarHint = value;
    if (HandleAllocated())
        SetDarkThemeVariant(*Handle(), value);
}

bool TForm::HandleWidgetEvent(QEvent* event)
{
    if (!Parent()) {
        switch (event->type()) {
        case QEvent::WinIdChange:
            // A new native window starts without the hint.
            if (FDarkTitleBarHint)
                SetDarkThemeVariant(*Handle(), true);
            break;
        case QEvent::Close:
            // The window system asks to close: the form decides, and hides itself if it agrees.
            event->ignore();
            CallProtected(this, [this] { Close(); });
            return true;
        case QEvent::WindowStateChange: {
            // The window system (or the user through it) changed the state: keep ours in step.
            const Qt::WindowStates states = Handle()->windowState();
            // The field is written directly, since SetWindowState would send the state back to the
            // window. Minimised is tested first because a window can be minimised and maximised at
            // once.
            FWindowState = states & Qt::WindowMinimized   ? TWindowState::wsMinimized
                           : states & Qt::WindowMaximized ? TWindowState::wsMaximized
                                                          : TWindowState::wsNormal;
            InvalidateTitleBar();
            break;
        }
        case QEvent::WindowActivate:
            InvalidateTitleBar();
            CallProtected(this, [this] {
                if (OnActivate)
                    OnActivate(this);
            });
            break;
        case QEvent::WindowDeactivate:
            InvalidateTitleBar();
            CallProtected(this, [this] {
                if (OnDeactivate)
                    OnDeactivate(this);
            });
            break;
        default:
            break;
        }
    }
    return TWinControl::HandleWidgetEvent(event);
}

TForm* GetParentForm(const TControl* control)
{
    // Climbs to the topmost ancestor, so a control in an embedded form gets the outer form. The
    // result is null for a null control or when the topmost one is not a form.
    while (control && control->Parent())
        control = control->Parent();
    return const_cast<TForm*>(dynamic_cast<const TForm*>(control));
}

namespace {

class TAccessibleForm : public TAccessibleControl {
public:
    explicit TAccessibleForm(TForm& Form) : TAccessibleControl(Form, QAccessible::Window), FForm(Form) {}

    QAccessible::Role role() const override
    {
        // Worked out on each query, because the same form can be shown modally at one time and
        // normally at another.
        return FForm.Modal() || FForm.BorderStyle() == TFormBorderStyle::bsDialog ? QAccessible::Dialog
                                                                                   : QAccessible::Window;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleControl::state();
        state.modal = FForm.Modal();
        return state;
    }

private:
    const TForm& FForm;
};

} // namespace

QAccessibleInterface* TForm::CreateAccessible()
{
    return new TAccessibleForm(*this);
}

} // namespace Platform
