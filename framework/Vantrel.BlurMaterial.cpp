/*
 * Paints a control with the piece of a desktop picture that lies behind it. The pictures are
 * shared by the whole process and kept in WallpaperImages; SyncroniseImage checks whether the one
 * for this control's version is out of date, has RebuildImage remake it if so, and redraws. Timer
 * ticks, form moves, the handle's creation and version changes prompt that check. PaintBuffer then
 * cuts out the part under the control and lays the tint over it, or fills with the background when
 * there is no picture.
 */
#include "Vantrel.BlurMaterial.h"

#include "DesktopWallpaper.h"
#include "ScreenCapture.h"
#include "Vantrel.BlurFunctions.h"
#include "Vantrel.Forms.h"
#include "Vantrel.GDI.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TBitmap;
using Platform::TCanvas;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

/// The refresh timer was designed for 1 ms, which the original platform paces at its ~15 ms tick.
constexpr unsigned TickMs = 15;
constexpr std::chrono::seconds ScreenshotLifetime{1};
// The radius is applied to the reduced copy: 8 at a factor of 10 spreads like about 80 desktop
// pixels, while the screenshot's 3 at a factor of 8 comes to about 24.
constexpr int WallpaperBlurFactor = 10;
constexpr double WallpaperBlurRadius = 8;
constexpr int ScreenshotBlurFactor = 8;
constexpr double ScreenshotBlurRadius = 3;
constexpr TColor DarkBackground = 0x000000;
constexpr TColor LightBackground = 0xFFFFFF;

/// Marks the shared images as being rebuilt for as long as it lives.
class TBusyScope {
public:
    // The destructor clears the flag on an exception too; otherwise the materials would stay on
    // their plain background. Scopes must not nest on one flag, as the inner one would clear it
    // early.
    explicit TBusyScope(bool& Busy) : FBusy(Busy) { FBusy = true; }
    ~TBusyScope() { FBusy = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    bool& FBusy;
};

// Size stays -1 for a path without a file, so a picture that appears there later gives a different
// identity and is picked up. Only the file's attributes are read, not its pixels, as this runs on
// each timer tick.
FXWallpaperIdentity CurrentWallpaper()
{
    FXWallpaperIdentity identity;
    identity.File = WallpaperFileSource ? WallpaperFileSource() : QString();
    const QFileInfo file(identity.File);
    if (!identity.File.isEmpty() && file.isFile()) {
        identity.Size = file.size();
        identity.Modified = file.lastModified();
    }
    return identity;
}

std::unique_ptr<TBitmap> BitmapOf(const QImage& Image)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(Platform::TPixelFormat::pf24bit);
    bitmap->SetImage(Image);
    return bitmap;
}

/// The wallpaper picture as the desktop shows it: scaled to cover the whole desktop, centred.
QImage WallpaperPicture(const QString& File, const TRect& Desktop)
{
    if (File.isEmpty() || Desktop.IsEmpty())
        return {};
    QImageReader reader(File);
    // Must come before read, which then applies the orientation stored in the file.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    const QSize size(Desktop.Width(), Desktop.Height());
    // The picture fills the desktop and the excess is cut evenly: on a 1920 x 1080 desktop a 1600
    // x 1200 picture grows to 1920 x 1440 and loses 180 rows at the top and at the bottom.
    const QImage covering = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return covering.copy((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2,
                         size.width(), size.height());
}

/// A picture of the whole desktop as it shows; none where the window system gives no pixels.
std::unique_ptr<TBitmap> ScreenPicture()
{
    auto bitmap = std::make_unique<TBitmap>();
    if (!CaptureScreen(*bitmap, Platform::VirtualDesktopIndex))
        return nullptr;
    return bitmap;
}

std::unique_ptr<TBitmap> Blurred(const TBitmap& Source, int Factor, double Radius)
{
    auto blurred = std::make_unique<TBitmap>();
    blurred->Assign(Source);
    DownscaledBlur(*blurred, Factor, false, Radius);
    return blurred;
}

void RebuildWallpaper(FXWallpaperImages& Images)
{
    const TBusyScope busy(Images.Busy);
    // Taken before the picture is read: if the file changes in between, the stored identity is the
    // older one and the next check rebuilds again.
    const FXWallpaperIdentity identity = CurrentWallpaper();
    const QImage picture = WallpaperPicture(identity.File, Platform::ScreenArea(Platform::VirtualDesktopIndex));
    // Where the desktop publishes no wallpaper, the screen stands in for it.
    Images.Wallpaper = picture.isNull() ? ScreenPicture() : BitmapOf(picture);
    Images.WallpaperBlurred =
        Images.Wallpaper ? Blurred(*Images.Wallpaper, WallpaperBlurFactor, WallpaperBlurRadius) : nullptr;
    // Stored even when no picture could be had, so that a failed attempt is not repeated at each
    // check while the wallpaper stays the same.
    Images.WallpaperIdentity = identity;
}

void RebuildScreenshot(FXWallpaperImages& Images)
{
    const TBusyScope busy(Images.Busy);
    const std::unique_ptr<TBitmap> screen = ScreenPicture();
    Images.Screenshot = screen ? Blurred(*screen, ScreenshotBlurFactor, ScreenshotBlurRadius) : nullptr;
    // Set after a failed capture as well, which holds retries to the same pace as captures.
    Images.LastCapture = std::chrono::steady_clock::now();
}

bool IsWallpaperVersion(FXBlurVersion Version)
{
    return Version == FXBlurVersion::WallpaperBlurred || Version == FXBlurVersion::Wallpaper;
}

} // namespace

// The theme is looked up at each call, so a theme switch that brings another file also brings
// another identity. Without a ThemeManager the theme counts as not dark.
FXWallpaperSource WallpaperFileSource = [] {
    return Platform::DesktopWallpaperFile(ThemeManager && ThemeManager->DarkTheme());
};

FXWallpaperImages& WallpaperImages()
{
    static FXWallpaperImages images;
    return images;
}

// ThemeManager must exist by now, as its colours are read here. The timer starts off, matching the
// default Automatic mode; SetRefreshMode is what turns it on.
FXBlurMaterial::FXBlurMaterial(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FTick(std::make_unique<Platform::TTimer>(nullptr)),
      FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXColorSet>())
{
    FTick->SetEnabled(false);
    FTick->SetInterval(TickMs);
    FTick->OnTimer = [this](TComponent*) {
        if (!ThemeManager->Designing())
            SyncroniseImage();
    };
    FCustomColors->SetDarkBackGround(DarkBackground);
    FCustomColors->SetLightBackGround(LightBackground);
    FCustomColors->SetAccent(ThemeManager->AccentColor());
    SetBounds(Left(), Top(), 150, 200);
    UpdateColors();
}

FXBlurMaterial::~FXBlurMaterial() = default;

const TPropertyList& FXBlurMaterial::PublishedProperties() const
{
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishEnumProperty<FXBlurMaterial, FXGlassRefreshMode>(QStringLiteral("RefreshMode"), &FXBlurMaterial::RefreshMode, &FXBlurMaterial::SetRefreshMode),
        PublishEnumProperty<FXBlurMaterial, FXBlurVersion>(QStringLiteral("Version"), &FXBlurMaterial::Version, &FXBlurMaterial::SetVersion),
        PublishProperty<FXBlurMaterial, int>(QStringLiteral("DarkTintOpacity"), TPropertyKind::Integer, &FXBlurMaterial::DarkTintOpacity, &FXBlurMaterial::SetDarkTintOpacity),
        PublishProperty<FXBlurMaterial, int>(QStringLiteral("WhiteTintOpacity"), TPropertyKind::Integer, &FXBlurMaterial::WhiteTintOpacity, &FXBlurMaterial::SetWhiteTintOpacity),
        PublishObjectProperty<FXBlurMaterial, FXColorSets>(QStringLiteral("CustomColors"), &FXBlurMaterial::CustomColors),
        PublishProperty<FXBlurMaterial, bool>(QStringLiteral("EnableTinting"), TPropertyKind::Boolean, &FXBlurMaterial::EnableTinting, &FXBlurMaterial::SetEnableTinting),
    });
    return list;
}

// ---- settings

void FXBlurMaterial::SetRefreshMode(FXGlassRefreshMode Value)
{
    if (Value == FRefreshMode)
        return;
    FRefreshMode = Value;
    // Leaving Timer mode stops the ticking too. In the designer this setter does not start the
    // timer, whatever the mode.
    if (!ThemeManager->Designing())
        FTick->SetEnabled(Value == FXGlassRefreshMode::Timer);
}

void FXBlurMaterial::SetVersion(FXBlurVersion Value)
{
    FVersion = Value;
    if (IsReady())
        SyncroniseImage();
}

void FXBlurMaterial::SetEnableTinting(bool Value)
{
    if (Value == FEnableTinting)
        return;
    FEnableTinting = Value;
    RedrawIfReady();
}

void FXBlurMaterial::SetDarkTintOpacity(int Value)
{
    SetTintOpacity(FDarkTintOpacity, Value);
}

void FXBlurMaterial::SetWhiteTintOpacity(int Value)
{
    SetTintOpacity(FWhiteTintOpacity, Value);
}

void FXBlurMaterial::SetTintOpacity(int& Field, int Value)
{
    if (Value == Field)
        return;
    Field = Value;
    // The tint is part of the buffer: a window refresh alone would still show the old veil.
    RedrawIfReady();
}

void FXBlurMaterial::SetCustomColors(const FXColorSets& Value)
{
    FCustomColors->Assign(Value);
    UpdateTheme(false);
}

void FXBlurMaterial::UpdateColors()
{
    const bool dark = ThemeManager->DarkTheme();
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, dark);
        return;
    }
    FDrawColors->SetAccent(ThemeManager->AccentColor());
    FDrawColors->SetBackGround(dark ? DarkBackground : LightBackground);
}

// ---- the shared images

const TBitmap* FXBlurMaterial::VersionImage() const
{
    // The pointer belongs to the shared images and goes stale at the next rebuild, so it is
    // fetched anew for each paint.
    const FXWallpaperImages& images = WallpaperImages();
    switch (FVersion) {
    case FXBlurVersion::WallpaperBlurred: return images.WallpaperBlurred.get();
    case FXBlurVersion::Wallpaper: return images.Wallpaper.get();
    case FXBlurVersion::Screenshot: return images.Screenshot.get();
    case FXBlurVersion::None: break;
    }
    return nullptr;
}

void FXBlurMaterial::SyncroniseImage()
{
    const FXWallpaperImages& images = WallpaperImages();
    bool outdated = false;
    // An identity not yet stored counts as different, so the first look builds the images. Version
    // None is never outdated and is just redrawn.
    if (IsWallpaperVersion(FVersion))
        outdated = images.WallpaperIdentity != CurrentWallpaper();
    else if (FVersion == FXBlurVersion::Screenshot)
        outdated = !images.LastCapture || std::chrono::steady_clock::now() - *images.LastCapture > ScreenshotLifetime;
    if (outdated)
        RebuildImage();
    // Needed even with an unchanged image: after a move a different part of it lies behind the
    // control.
    Redraw();
}

void FXBlurMaterial::RebuildImage()
{
    // The new image counts for each material of the process, but none is redrawn here: the others
    // show it when they next paint.
    FXWallpaperImages& images = WallpaperImages();
    if (IsWallpaperVersion(FVersion))
        RebuildWallpaper(images);
    else if (FVersion == FXBlurVersion::Screenshot)
        RebuildScreenshot(images);
}

// ---- painting

void FXBlurMaterial::PaintBuffer()
{
    const TColor background = FDrawColors->BackGround();
    SetColor(background);
    PaintBackground();
    TCanvas& canvas = Buffer();
    if (ThemeManager->Designing()) {
        canvas.Pen().SetStyle(Platform::TPenStyle::psDash);
        canvas.Pen().SetColor(Platform::clAqua);
        canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
        canvas.Rectangle(ClientRect());
        return;
    }
    // While a rebuild is under way the images are being replaced, so a paint that comes in then
    // keeps off them.
    const TBitmap* image = WallpaperImages().Busy ? nullptr : VersionImage();
    if (image && !image->Empty()) {
        PaintDesktopPart(*image);
    } else {
        canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
        canvas.Brush().SetColor(background);
        canvas.FillRect(AbsoluteRect());
    }
    FXWindowsControl::PaintBuffer();
}

void FXBlurMaterial::PaintDesktopPart(const TBitmap& Image)
{
    const TRect client = ClientRect();
    const TRect desktop = Platform::ScreenArea(Platform::VirtualDesktopIndex);
    // The image's origin is the desktop's top left corner, which may be negative: with a monitor
    // to the left starting at -1920, a control at screen x 100 takes its part from column 2020.
    const TPoint onScreen = ClientToScreen(TPoint(client.Left, client.Top));
    // Pixels outside the desktop come out black, as the desktop shows nothing there.
    const QImage part = Image.Image().copy(onScreen.x() - desktop.Left, onScreen.y() - desktop.Top,
                                           client.Width(), client.Height());
    TCanvas& canvas = Buffer();
    DrawBitmapGdi(canvas, AbsoluteRect(), *BitmapOf(part), false, false);
    if (!FEnableTinting)
        return;
    const int opacity = ThemeManager->DarkTheme() ? FDarkTintOpacity : FWhiteTintOpacity;
    // The clamp comes before the cast, as 300 cast straight to a byte would become 44.
    FillRectAlpha(canvas, client.Inflate(1, 1), FDrawColors->BackGround(),
                  static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)));
}

// ---- messages

void FXBlurMaterial::HandleCreated()
{
    FXWindowsControl::HandleCreated();
    // The first look at the desktop: a move notice comes only once the form moves.
    if (FRefreshMode != FXGlassRefreshMode::Manual && IsReady())
        SyncroniseImage();
}

void FXBlurMaterial::WndProc(Platform::TMessage& Message)
{
    FXWindowsControl::WndProc(Message);
    // Timer mode needs no notice, as its next tick follows the move, and Manual waits for an
    // explicit call.
    if (Message.Msg == FXFormMovedMessage && FRefreshMode == FXGlassRefreshMode::Automatic && IsReady())
        SyncroniseImage();
}

} // namespace Vantrel
