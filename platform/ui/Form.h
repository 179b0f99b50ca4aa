#pragma once

#include "Canvas.h"
#include "TitleBar.h"
#include "WinControl.h"

#include <QPointer>
#include <QRegion>

class QEventLoop;
class QScrollBar;

namespace Platform {

class TForm;

enum class TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition : std::uint8_t {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
    poOwnerFormCenter
};
enum class TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
enum class TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon, std::uint8_t>;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

using TCloseEvent = std::function<void(TComponent* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TComponent* Sender, bool& CanClose)>;

/// The vertical scroll bar of a form: Range is the content height, Position the scrolled distance.
class TControlScrollBar : public TPersistent {
public:
    explicit TControlScrollBar(TForm& form);

    QString ClassName() const override { return QStringLiteral("TControlScrollBar"); }
    const TPropertyList& PublishedProperties() const override;
    void Assign(const TPersistent& Source) override;

    int Range() const { return FRange; }
    /// Sets the content height; the form stops computing it from its children.
    void SetRange(int value);
    int Position() const { return FPosition; }
    /// Scrolls the content: clamped to 0 .. Range - client height; the children move.
    void SetPosition(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    /// True when the bar shows: visible and the content is taller than the window.
    bool IsScrollBarVisible() const;
    int ScrollPos() const { return IsScrollBarVisible() ? FPosition : 0; }

private:
    friend class TForm;

    TForm& FForm;
    int FRange = 0;
    int FPosition = 0;
    int FIncrement = 8;
    bool FVisible = true;
};

/// A top-level window: caption, border style, position, constraints, vertical scrolling, modal showing
/// and close handling. On this platform the window system draws the frame outside Width x Height.
/// With its own title bar shown (CustomTitleBar) the window has no frame: the bar's panel covers the
/// top of the form, children align below it, and a sizeable form is sized from its edges.
class TForm : public TWinControl {
public:
    /// How far from a frameless window's edge a press sizes the window.
    static constexpr int SizingBorder = 5;

    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    QString ClassName() const override { return QStringLiteral("TForm"); }
    const TPropertyList& PublishedProperties() const override;
    /// A window named by its caption; a dialog while it runs modally or has a dialog border.
    QAccessibleInterface* CreateAccessible() override;

    /// Fires OnCreate once; TApplication::CreateForm calls it, and the first showing does when nobody did.
    void AfterConstruction();
    void BeforeDestruction() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value);
    /// fsStayOnTop keeps the window above the normal ones; the MDI styles act as fsNormal here.
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value);
    /// Maximises a normal window, restores a maximised one.
    void ToggleMaximized();
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    /// The border style lets the user size the window.
    bool IsResizable() const;
    /// The window offers maximising: a maximise icon on a single or sizeable border.
    bool CanMaximize() const;

    TTitleBar& CustomTitleBar() { return *FCustomTitleBar; }
    const TTitleBar& CustomTitleBar() const { return *FCustomTitleBar; }
    /// The own title bar is in use: a top-level form with the bar enabled and a panel to show it.
    bool CustomTitleBarShown() const;

    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);
    TControlScrollBar& VertScrollBar() { return *FVertScrollBar; }
    const TControlScrollBar& VertScrollBar() const { return *FVertScrollBar; }

    /// A top-level window is blended with what lies behind it; a form placed on another one is
    /// painted over its parent's content with this opacity.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool value);
    std::uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(std::uint8_t value);
    /// With TransparentColor on, every pixel of TransparentColorValue is cut out of the window.
    bool TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(bool value);
    TColor TransparentColorValue() const { return FTransparentColorValue; }
    void SetTransparentColorValue(TColor value);

    int ClientWidth() const override;
    int ClientHeight() const override;

    TWinControl* ActiveControl() const { return TWinControl::ActiveControl(); }
    void SetActiveControl(TWinControl* control);
    bool Active() const;

    TCanvas& Canvas() { return *FCanvas; }

    /// Shows the window and runs a modal loop until ModalResult is set (or the window closes).
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value);
    bool Modal() const { return FModalLoop != nullptr; }
    /// Asks OnCloseQuery, then OnClose decides: hide, free, minimise or stay; closing the main form ends the application.
    void Close();
    virtual bool CloseQuery();
    /// Frees the form once the events being handled (and its modal loop, if it runs one) are done.
    void Release();

    /// Asks the window system for the dark variant of the frame, where it has such a request.
    bool DarkTitleBarHint() const { return FDarkTitleBarHint; }
    void SetDarkTitleBarHint(bool value);

    /// The bounds of the monitor that shows most of the window (the primary one before it is shown).
    TRect MonitorBounds();

    /// Lets a frameless window be dragged or sized from its own title bar and edges.
    void StartSystemMove();
    void StartSystemResize(Qt::Edges edges);

    /// A frameless sizeable window is sized from its edges.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    /// The part of the window that stays when the transparent colour is cut out of its content;
    /// the whole window while no colour is transparent.
    QRegion OpaqueRegion();

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Paint();

    QWidget* CreateWidget() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void PaintContent(QPainter& painter) override;
    void PaintWindow(QPainter& painter) override;
    void VisibleChanged() override;
    void ApplyText() override;
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void ControlsAligned() override;
    void Notification(TComponent* component, TOperation operation) override;
    void ChildrenRestacked() override;
    void BoundsChanged(const TRect& old) override;
    bool HandleWidgetEvent(QEvent* event) override;

private:
    friend class TControlScrollBar;

    void ApplyWindowFlags();
    void ApplySizeLimits();
    void ApplyOpacity();
    void ApplyStartPosition();
    void UpdateScrollBars();
    void UpdateTransparentMask();
    void ScheduleMaskUpdate();
    void TitleBarChanged();
    void InvalidateTitleBar();
    /// The window edges a press at (X, Y) sizes on a frameless sizeable window.
    Qt::Edges SizingEdgesAt(int X, int Y) const;

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TPosition FPosition = TPosition::poDefaultPosOnly;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TWindowState FWindowState = TWindowState::wsNormal;
    TBorderIcons FBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
    std::unique_ptr<TTitleBar> FCustomTitleBar;
    bool FAutoScroll = true;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
    QPointer<QScrollBar> FScrollBarWidget;
    bool FUpdatingScrollBars = false;
    bool FAlphaBlend = false;
    std::uint8_t FAlphaBlendValue = 255;
    bool FTransparentColor = false;
    TColor FTransparentColorValue = clBlack;
    bool FDarkTitleBarHint = false;
    bool FMaskUpdatePending = false;
    std::unique_ptr<TCanvas> FCanvas;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FReleaseAfterModal = false;
    bool FCreated = false;
    bool FDestroyFired = false;
    bool FPositioned = false;
};

/// The form a control sits on; nullptr when it is not on one.
TForm* GetParentForm(const TControl* control);

} // namespace Platform
