#pragma once

// Input through the X server's test extension, as a user's mouse and keyboard would give it.
// The extension's library is loaded at run time, so only the test needs it installed.

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <initializer_list>

class TXTestInput {
public:
    explicit TXTestInput(Display* display) : FDisplay(display)
    {
        if (void* library = dlopen("libXtst.so.6", RTLD_NOW)) {
            FFakeMotion = reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent"));
            FFakeButton = reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent"));
            FFakeKey = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
        }
    }

    bool Ready() const { return FDisplay && FFakeMotion && FFakeButton && FFakeKey; }

    /// Moves the pointer to (x, y) of window.
    void MoveTo(Window window, int x, int y) const
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), x, y, &rootX, &rootY, &child);
        FFakeMotion(FDisplay, -1, rootX, rootY, 0);
        XFlush(FDisplay);
    }

    /// A click at (x, y) of window: with the left button unless told (X numbers the right one 3).
    void Click(Window window, int x, int y, unsigned button = 1) const
    {
        MoveTo(window, x, y);
        FFakeButton(FDisplay, button, True, 0);
        FFakeButton(FDisplay, button, False, 0);
        XFlush(FDisplay);
    }

    /// Presses and releases a key (a keysym such as XK_Tab) while the modifiers are held.
    void Key(KeySym key, std::initializer_list<KeySym> modifiers = {}) const
    {
        for (const KeySym modifier : modifiers)
            FFakeKey(FDisplay, XKeysymToKeycode(FDisplay, modifier), True, 0);
        FFakeKey(FDisplay, XKeysymToKeycode(FDisplay, key), True, 0);
        FFakeKey(FDisplay, XKeysymToKeycode(FDisplay, key), False, 0);
        for (const KeySym modifier : modifiers)
            FFakeKey(FDisplay, XKeysymToKeycode(FDisplay, modifier), False, 0);
        XFlush(FDisplay);
    }

private:
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
    using FakeKey = int (*)(Display*, unsigned, Bool, unsigned long);

    Display* FDisplay;
    FakeMotion FFakeMotion = nullptr;
    FakeButton FFakeButton = nullptr;
    FakeKey FFakeKey = nullptr;
};
