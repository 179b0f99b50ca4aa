/*
 * Reads pixels from the X server, either an area of the root window or a window found by its
 * title, and works out monitor areas through Qt. Each capture opens its own connection, which
 * installs an error handler and puts the previous one back when it closes. Capture fetches the
 * pixels and ToQImage converts them by the channel masks the server gives. Failures come back as
 * null images, and the error flag is shared by the whole process, so captures must not overlap.
 */
#include "ScreenCapture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <bit>
#include <deque>
#include <memory>
#include <optional>

// Xlib's macros clash with Qt's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Platform {

namespace {

const QString X11Platform = QStringLiteral("xcb");
constexpr char WindowNameProperty[] = "_NET_WM_NAME";
constexpr char Utf8StringType[] = "UTF8_STRING";
// XGetWindowProperty counts this length in 32-bit units, so up to 16384 bytes of a title are read.
constexpr long MaxTitleLength = 4096;
constexpr int ChannelBits = 8;

/// Set by the error handler while a capture runs on its own connection.
bool XRequestFailed = false;

// Xlib ignores the return value of an error handler; the flag is what carries the failure to
// Failed.
int RecordXError(Display*, XErrorEvent*)
{
    XRequestFailed = true;
    return 0;
}

/// A connection of its own to the application's X server, for the duration of one capture. X errors
/// on it are recorded instead of ending the program, as Xlib's default handler would.
class TX11Connection {
public:
    // Opens a display only when Qt itself runs on X11. Otherwise, or when opening fails, Get
    // returns null and the error handler stays untouched, so callers check Get first.
    TX11Connection()
        : FDisplay(QGuiApplication::platformName() == X11Platform ? XOpenDisplay(nullptr) : nullptr)
    {
        if (!FDisplay)
            return;
        // Cleared before the handler goes in, so an error left from an earlier capture does not
        // count against this one.
        XRequestFailed = false;
        FPreviousHandler = XSetErrorHandler(&RecordXError);
    }
    ~TX11Connection()
    {
        if (!FDisplay)
            return;
        // Waits for the server to answer all requests, so that late errors still reach
        // RecordXError and not the handler restored next.
        XSync(FDisplay, False);
        XSetErrorHandler(FPreviousHandler);
        XCloseDisplay(FDisplay);
    }
    TX11Connection(const TX11Connection&) = delete;
    TX11Connection& operator=(const TX11Connection&) = delete;

    Display* Get() const { return FDisplay; }
    /// True when a request since the connection opened failed.
    bool Failed() const
    {
        // Requests are buffered and their errors arrive later; without this round trip the flag
        // could still be false for a request that has failed.
        XSync(FDisplay, False);
        return XRequestFailed;
    }

private:
    Display* FDisplay;
    XErrorHandler FPreviousHandler = nullptr;
};

// XDestroyImage frees the pixel data along with the structure.
struct TXImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using TXImagePtr = std::unique_ptr<XImage, TXImageDeleter>;

/// One colour channel of a pixel, scaled to 8 bits.
int ChannelOf(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no lowest bit to shift by and would make the scaling below divide by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    // Wide channels drop their low bits: 1023 of 10 bits becomes 1023 >> 2 = 255. Narrow ones are
    // stretched so that full stays full: mask 0xF800 has shift 11 and width 5, and its top value
    // 31 gives 31 * 255 / 31 = 255.
    return width >= ChannelBits ? static_cast<int>(value >> (width - ChannelBits))
                                : static_cast<int>(value * 0xFF / ((1UL << width) - 1));
}

QImage ToQImage(XImage& image)
{
    QImage result(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            // XGetPixel takes care of the image's depth and byte order, so only the masks matter
            // from here on.
            const unsigned long pixel = XGetPixel(&image, x, y);
            line[x] = qRgb(ChannelOf(pixel, image.red_mask), ChannelOf(pixel, image.green_mask),
                           ChannelOf(pixel, image.blue_mask));
        }
    }
    return result;
}

/// The pixels of area of drawable, or a null image when the server refuses.
QImage Capture(const TX11Connection& connection, Drawable drawable, const TRect& area)
{
    // Past this check both sides are positive, which the casts to unsigned rely on.
    if (area.IsEmpty())
        return {};
    TXImagePtr image(XGetImage(connection.Get(), drawable, area.Left, area.Top, static_cast<unsigned>(area.Width()),
                               static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap));
    if (!image || connection.Failed())
        return {};
    return ToQImage(*image);
}

// Prefers the UTF-8 title property and falls back to the older window name, read in the local
// encoding. A window with neither gives an empty string.
QString WindowTitle(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom nameProperty = XInternAtom(display, WindowNameProperty, False);
    const Atom utf8 = XInternAtom(display, Utf8StringType, False);
    if (XGetWindowProperty(display, window, nameProperty, 0, MaxTitleLength, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        const QString title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        // Xlib allocated the buffer, so it is freed before the type is checked, whichever way that
        // check goes.
        XFree(data);
        if (type == utf8)
            return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || !name)
        return {};
    const QString title = QString::fromLocal8Bit(name);
    XFree(name);
    return title;
}

// IsViewable means that the window and all its ancestors are mapped, so a window inside a hidden
// parent does not count.
bool IsShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

/// The shown window titled title nearest to the root (a window manager may frame top-level windows).
std::optional<Window> FindWindow(Display* display, const QString& title)
{
    // Windows are taken from the front and children added at the back, so one level of the tree is
    // searched completely before the next. That is what makes the match the one nearest to the
    // root.
    std::deque<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.front();
        pending.pop_front();
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            if (WindowTitle(display, children[i]) == title && IsShown(display, children[i])) {
                // The id is copied out before the list that holds it is freed.
                const Window found = children[i];
                XFree(children);
                return found;
            }
            pending.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    return std::nullopt;
}

} // namespace

TRect ScreenArea(int index)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The two special indexes are negative, so they are handled before the range check that turns
    // away negative numbers. Without a primary screen both give an empty area.
    if (index == VirtualDesktopIndex)
        return primary ? TRect::FromQRect(primary->virtualGeometry()) : TRect{};
    if (index == PrimaryMonitorIndex)
        return primary ? TRect::FromQRect(primary->geometry()) : TRect{};
    if (index < 0 || index >= screens.size())
        return {};
    return TRect::FromQRect(screens[index]->geometry());
}

QImage CaptureScreenArea(const TRect& area)
{
    const TX11Connection connection;
    if (!connection.Get())
        return {};
    Display* const display = connection.Get();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes;
    if (XGetWindowAttributes(display, root, &rootAttributes) == 0)
        return {};
    // The server hands out only what lies on the root window.
    const TRect onRoot = area.Intersect(Bounds(0, 0, rootAttributes.width, rootAttributes.height));
    const QImage pixels = Capture(connection, root, onRoot);
    // An area wholly off the root ends here as a null image, not as a black one. An area wholly on
    // it needs no padding.
    if (pixels.isNull() || onRoot == area)
        return pixels;
    QImage whole(area.Width(), area.Height(), QImage::Format_RGB32);
    whole.fill(Qt::black);
    QPainter painter(&whole);
    // Puts the pixels where they lie within the requested area. For an area from -10 to 90 the
    // part on the root starts at 0, so it is drawn at x = 0 - (-10) = 10 and the ten columns to
    // its left stay black.
    painter.drawImage(onRoot.Left - area.Left, onRoot.Top - area.Top, pixels);
    return whole;
}

QImage CaptureWindowByTitle(const QString& title)
{
    const TX11Connection connection;
    if (!connection.Get())
        return {};
    const std::optional<Window> window = FindWindow(connection.Get(), title);
    XWindowAttributes attributes;
    if (!window || XGetWindowAttributes(connection.Get(), *window, &attributes) == 0)
        return {};
    // The area is relative to the window's own corner, so it starts at 0, 0 wherever the window
    // stands on the screen.
    return Capture(connection, *window, Bounds(0, 0, attributes.width, attributes.height));
}

} // namespace Platform
