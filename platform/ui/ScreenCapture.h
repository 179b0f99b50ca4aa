#pragma once

#include "Rect.h"

#include <QImage>
#include <QString>

namespace Platform {

/// Picks the whole virtual desktop in ScreenArea.
constexpr int VirtualDesktopIndex = -2;
/// Picks the primary monitor in ScreenArea.
constexpr int PrimaryMonitorIndex = -1;

/// The area, in desktop coordinates, of the virtual desktop, the primary monitor or the monitor with
/// that index (as the application lists its screens); empty for an index no monitor has.
TRect ScreenArea(int index);

// Captures run on the user-interface thread: X errors during one are caught by a process-wide handler.

/// The pixels of area of the screen as they show. A null image where the window system does not
/// hand screen pixels to applications (only X11 does) or refuses the request.
QImage CaptureScreenArea(const TRect& area);

/// The pixels of the shown top-level window whose title is title. A null image when no such window
/// is shown or the window system does not hand out its pixels.
QImage CaptureWindowByTitle(const QString& title);

} // namespace Platform
