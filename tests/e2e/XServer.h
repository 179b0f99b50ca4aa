#pragma once

#include <QByteArray>
#include <QImage>

#include "XTestInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <optional>
#include <vector>

/// The test's own connection to the X server of xvfb-run: finds windows by name, reads their
/// pixels, clicks with the server's test extension and asks windows to close.
class TXServer {
public:
    TXServer() : FDisplay(XOpenDisplay(nullptr), XCloseDisplay), FInput(FDisplay.get()) {}

    bool Ready() const { return FInput.Ready(); }

    /// The viewable top-level windows of that title.
    std::vector<Window> FindAll(const QByteArray& title) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (!XQueryTree(FDisplay.get(), DefaultRootWindow(FDisplay.get()), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(FDisplay.get(), children[i], &name) && name) {
                if (QByteArray(name) == title && XGetWindowAttributes(FDisplay.get(), children[i], &attributes)
                    && attributes.map_state == IsViewable)
                    found.push_back(children[i]);
                XFree(name);
            }
        }
        XFree(children);
        return found;
    }

    /// The first viewable top-level window of that title.
    std::optional<Window> Find(const QByteArray& title) const
    {
        const std::vector<Window> found = FindAll(title);
        return found.empty() ? std::nullopt : std::optional<Window>(found.front());
    }

    /// The window that has the keyboard focus.
    Window Focused() const
    {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(FDisplay.get(), &window, &revert);
        return window;
    }

    /// A rectangle of the window's pixels as the screen shows them; a null image when it is gone.
    QImage Capture(Window window, int x, int y, int width, int height) const
    {
        XImage* image = XGetImage(FDisplay.get(), window, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        QImage picture(width, height, QImage::Format_RGB32);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column)
                picture.setPixel(column, row, static_cast<QRgb>(XGetPixel(image, column, row)) | 0xFF000000u);
        }
        XDestroyImage(image);
        return picture;
    }

    /// The whole window; a null image when it is gone.
    QImage Capture(Window window) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(FDisplay.get(), window, &attributes))
            return {};
        return Capture(window, 0, 0, attributes.width, attributes.height);
    }

    /// A text property of the window, empty when it has none.
    QByteArray TextProperty(Window window, const char* name) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long length = 0, remaining = 0;
        unsigned char* data = nullptr;
        const Atom property = XInternAtom(FDisplay.get(), name, False);
        if (XGetWindowProperty(FDisplay.get(), window, property, 0, MaxPropertyLength, False,
                               XInternAtom(FDisplay.get(), "UTF8_STRING", False), &type, &format, &length, &remaining,
                               &data) != Success || !data)
            return {};
        const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
        XFree(data);
        return text;
    }

    /// A click with the left button unless told (X numbers the right one 3).
    void Click(Window window, int x, int y, unsigned button = 1) const { FInput.Click(window, x, y, button); }
    void MoveTo(Window window, int x, int y) const { FInput.MoveTo(window, x, y); }
    void Key(KeySym key, std::initializer_list<KeySym> modifiers = {}) const { FInput.Key(key, modifiers); }

    /// Gives the window the keyboard, as a window manager would when it is raised.
    void Focus(Window window) const
    {
        XSetInputFocus(FDisplay.get(), window, RevertToParent, CurrentTime);
        XSync(FDisplay.get(), False);
    }

    /// Gives the window the keyboard (without a window manager nobody does), then presses key.
    void Press(Window window, KeySym key) const
    {
        Focus(window);
        FInput.Key(key);
    }

    /// Asks the window to close, as its title bar's close button does.
    void Close(Window window) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(FDisplay.get(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay.get(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(FDisplay.get(), window, False, NoEventMask, &event);
        XFlush(FDisplay.get());
    }

private:
    static constexpr long MaxPropertyLength = 64;

    std::unique_ptr<Display, int (*)(Display*)> FDisplay;
    TXTestInput FInput;
};
