/*
 * Keeps one hint window for the whole application and shows, places and hides it. The window is
 * made lazily, by the installed class, at the first hint that needs it, and is then reused until
 * another class is installed. Showing a hint measures it, fits it to the screen under the mouse,
 * activates the window and starts a timer that hides it again.
 */
#include "HintWindow.h"

#include "Application.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace Platform {

namespace {

/// The hint sits this far below the mouse, clear of the pointer.
constexpr int HintOffsetY = 20;

/// The installed class and the window made from it; both go with the application.
struct THintState {
    THintWindowClass Class;
    std::unique_ptr<THintWindow> Window;
    std::unique_ptr<QTimer> HideTimer;
};

THintState& State()
{
    // Registering on first use ties the cleanup to the application, so it happens there and not at
    // static destruction. The timer goes first, so it can't fire for a window that is gone.
    static THintState state;
    static const bool registered = [] {
        RegisterApplicationUnit([] {}, [] {
            State().HideTimer.reset();
            State().Window.reset();
            State().Class = nullptr;
        });
        return true;
    }();
    (void)registered;
    return state;
}

} // namespace

void SetHintWindowClass(THintWindowClass value)
{
    THintState& state = State();
    // Dropping the old window makes the next hint build one from the new class.
    state.Window.reset();
    state.Class = std::move(value);
}

bool HintWindowClassInstalled()
{
    return static_cast<bool>(State().Class);
}

THintWindow* CurrentHintWindow()
{
    return State().Window.get();
}

bool ShowHintWindow(const QPoint& At, const QString& AHint)
{
    THintState& state = State();
    if (!state.Class)
        return false;
    if (AHint.isEmpty()) {
        HideHintWindow();
        return true;
    }
    if (!state.Window)
        state.Window = state.Class();
    if (!state.Window)
        return false;
    const TRect size = state.Window->CalcHintRect(HintMaxWidth, AHint);
    int left = At.x();
    int top = At.y() + HintOffsetY;
    // screenAt gives null for a point outside the screens, so the primary screen stands in.
    if (const QScreen* screen = QGuiApplication::screenAt(At) ? QGuiApplication::screenAt(At) : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right is the last pixel inside, hence the + 1: on an area 0 to 1919 a hint 300
        // wide starts at 1620 at most. The max keeps the clamp's bounds in order when the hint is
        // wider than the screen, which then starts at the left edge.
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - size.Width()));
        // No room below the pointer: above it.
        if (top + size.Height() > area.bottom() + 1)
            top = std::max(area.top(), At.y() - size.Height());
    }
    state.Window->ActivateHint(Bounds(left, top, size.Width(), size.Height()), AHint);
    if (!state.HideTimer) {
        state.HideTimer = std::make_unique<QTimer>();
        state.HideTimer->setSingleShot(true);
        QObject::connect(state.HideTimer.get(), &QTimer::timeout, [] { HideHintWindow(); });
    }
    // Starting a running timer restarts it, so each hint gets the full pause.
    state.HideTimer->start(HintHidePause);
    return true;
}

void HideHintWindow()
{
    THintState& state = State();
    if (state.HideTimer)
        state.HideTimer->stop();
    if (state.Window)
        state.Window->ReleaseHint();
}

} // namespace Platform
