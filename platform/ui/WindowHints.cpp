/*
 * Sets or deletes a single text property on the X11 window behind a widget, and leaves every other
 * platform alone.
 */
#include "WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib's macros clash with Qt's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Platform {

namespace {

const QString X11Platform = QStringLiteral("xcb");
constexpr char ThemeVariantProperty[] = "_GTK_THEME_VARIANT";
constexpr char Utf8StringType[] = "UTF8_STRING";
constexpr char DarkVariant[] = "dark";
constexpr int BitsPerCharacter = 8;

} // namespace

void SetDarkThemeVariant(const QWidget& window, bool dark)
{
    if (QGuiApplication::platformName() != X11Platform)
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // internalWinId only reports an existing native window, and 0 without one, whereas winId would
    // create it as a side effect.
    const WId id = window.internalWinId();
    if (!x11 || id == 0)
        return;
    Display* const display = x11->display();
    const Atom property = XInternAtom(display, ThemeVariantProperty, False);
    if (dark) {
        // The length leaves out the terminating zero: the array holds 5 bytes, 4 are sent.
        XChangeProperty(display, id, property, XInternAtom(display, Utf8StringType, False), BitsPerCharacter,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(DarkVariant),
                        static_cast<int>(sizeof(DarkVariant) - 1));
    } else {
        XDeleteProperty(display, id, property);
    }
    // Xlib buffers requests, so without the flush the change could wait there until later traffic.
    XFlush(display);
}

} // namespace Platform
