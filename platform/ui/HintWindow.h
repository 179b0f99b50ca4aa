#pragma once

#include "Rect.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace Platform {

/// A window that shows a control's hint. The application shows hints in one made by the installed
/// hint window class; while none is installed, the window system's tooltip shows them.
class THintWindow {
public:
    virtual ~THintWindow() = default;
    /// The rectangle at (0, 0) that AHint needs, wrapped at MaxWidth.
    virtual TRect CalcHintRect(int MaxWidth, const QString& AHint) = 0;
    /// Shows AHint in Rect (screen coordinates).
    virtual void ActivateHint(const TRect& Rect, const QString& AHint) = 0;
    virtual void ReleaseHint() = 0;
};

/// Makes the application's hint window.
using THintWindowClass = std::function<std::unique_ptr<THintWindow>()>;

/// Hints wrap at this width.
inline constexpr int HintMaxWidth = 300;
/// A shown hint goes after this long, in milliseconds.
inline constexpr int HintHidePause = 10000;

/// Installs the hint window class; the next hint is shown in a window of the new class. An empty
/// class gives the hints back to the window system's tooltip.
void SetHintWindowClass(THintWindowClass value);
bool HintWindowClassInstalled();
/// Shows AHint just below the screen point At in the installed class's window, kept on the screen;
/// false when no class is installed. An empty hint hides the window.
bool ShowHintWindow(const QPoint& At, const QString& AHint);
void HideHintWindow();
/// The hint window made from the installed class, or nullptr before the first hint.
THintWindow* CurrentHintWindow();

} // namespace Platform
