#pragma once

class QWidget;

namespace Platform {

/// Asks the window system to draw the frame of a top-level window in its dark variant, or its usual
/// one. Only X11 has such a hint; elsewhere, and before the window exists there, it does nothing.
void SetDarkThemeVariant(const QWidget& window, bool dark);

} // namespace Platform
