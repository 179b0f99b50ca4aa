#pragma once

#include "Color.h"
#include "SetOf.h"

#include <cstdint>
#include <functional>

namespace Platform {
class TComponent;
}

/// The framework's shared enumerations, sets and event types. Every enumeration is one byte with
/// its members in their fixed order; in a set, bit n stands for member n.
namespace Vantrel {

using Platform::TColor;

/// A control's interaction state.
enum class FXControlState : std::uint8_t { None, Hover, Press };

/// What a theme change was about.
enum class FXThemeType : std::uint8_t { Redraw, Colorization, AppTheme };

/// Whether the theme follows the desktop or is forced.
enum class FXDarkSetting : std::uint8_t { Auto, ForceDark, ForceLight };

/// What a redraw does.
enum class FXRedrawFlag : std::uint8_t { RedrawBuffer, Paint, Invalidate, UpdateChildren, UpdateAbove, Force };
using FXRedrawFlags = Platform::TSet<FXRedrawFlag, std::uint8_t>;

/// Keys a control keeps for itself instead of the form's focus navigation.
enum class FXFocusFlag : std::uint8_t { CatchTab, CatchLeft, CatchUp, CatchRight, CatchDown };
using FXFocusFlags = Platform::TSet<FXFocusFlag, std::uint8_t>;

enum class FXIconType : std::uint8_t { None, Image, BitMap, ImageList, SegoeIcon };

enum class FXTaskStatus : std::uint8_t { Stopped, Running, Paused };

enum class FXAnimationKind : std::uint8_t {
    Linear, Exponential, ReverseExpo, Random, Spring, Sinus, SinusArc, Wobbly, Pulse
};

enum class FXBackgroundColor : std::uint8_t { Background, Content };

/// When a blur material looks at the desktop again: as its form moves, when asked, or on a timer.
enum class FXGlassRefreshMode : std::uint8_t { Automatic, Manual, Timer };
/// What a blur material shows: the blurred or the plain wallpaper, a blurred screenshot, nothing.
enum class FXBlurVersion : std::uint8_t { WallpaperBlurred, Wallpaper, Screenshot, None };

/// A check box's state; Checked is 0.
enum class FXCheckBoxState : std::uint8_t { Checked, Unchecked, Grayed };
/// The side a control's glyph takes relative to its caption.
enum class FXDrawLayout : std::uint8_t { Left, Top, Right, Bottom };
/// Alignment along one axis (also the name of the layout container class, in another unit).
enum class FXLayout : std::uint8_t { Beginning, Center, Ending };

enum class FXOrientation : std::uint8_t { Horizontal, Vertical };
/// The look and click behaviour of a button.
enum class FXButtonKind : std::uint8_t { Normal, Accent, Toggle, FlatToggle, Dropdown, Link, Flat };
/// The extra line a button draws on its body.
enum class FXDetailType : std::uint8_t { None, Underline, Outline };
/// The status symbol a standard icon draws on its disc.
enum class FXStandardIconType : std::uint8_t { None, Checkmark, Error, Question, Information, Warning, Star };

/// What a progress bar shows: a share, work of unknown length, or a paused or failed share.
enum class FXProgressKind : std::uint8_t { Normal, Intermediate, Paused, Error };

/// How a popup menu opens: at once, fading in, growing in height, or growing in both directions.
enum class FXAnimateSelection : std::uint8_t { Instant, Opacity, Linear, Square };

/// Flags of the framework's text drawer.
enum class FXTextFlag : std::uint8_t {
    WordWrap, Top, VerticalCenter, Bottom, Left, Center, Right, Auto, NoClip, HotkeyChars, ShowAccelChar,
    TrimCutoff, TrimDots, TrimCharacter, TrimWord, TrimPath
};
using FXTextFlags = Platform::TSet<FXTextFlag, std::uint16_t>;

/// 0 to 100, a control's opacity or a progress value.
using FXPercent = float;

using FXControlOnPaint = std::function<void(Platform::TComponent* Sender)>;
using FXThemeChange =
    std::function<void(Platform::TComponent* Sender, FXThemeType ThemeChange, bool DarkTheme, TColor Accent)>;

/// What the theme travels through: forms, controls and colour-set owners answer it.
class IFXComponent {
public:
    virtual void UpdateTheme(bool UpdateChildren) = 0;

protected:
    ~IFXComponent() = default;
};

/// What repaints travel through: a framework control or a container that controls sit on.
class IFXControl {
public:
    virtual bool IsContainer() const = 0;
    virtual TColor Background() const = 0;
    virtual void Redraw(bool RedrawAbove) = 0;

protected:
    ~IFXControl() = default;
};

} // namespace Vantrel
