#pragma once

#include "Timer.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

/// A control that shows the part of the desktop's wallpaper, or of a screenshot, that lies behind it,
/// blurred and tinted with the theme's background.
namespace Vantrel {

/// Names the picture file the desktop shows as its wallpaper (empty for none); by default the
/// desktop's published setting for the current theme.
using FXWallpaperSource = std::function<QString()>;
extern FXWallpaperSource WallpaperFileSource;

/// Which wallpaper the images were made from: the file, its size (-1 when missing) and its last change.
struct FXWallpaperIdentity {
    QString File;
    qint64 Size = -1;
    QDateTime Modified;

    bool operator==(const FXWallpaperIdentity&) const = default;
};

/// The desktop images every blur material of the process shares, each as large as the desktop or
/// none. They are made and read on the user-interface thread only.
struct FXWallpaperImages {
    std::unique_ptr<Platform::TBitmap> Wallpaper;
    std::unique_ptr<Platform::TBitmap> WallpaperBlurred;
    std::unique_ptr<Platform::TBitmap> Screenshot;
    /// The wallpaper the two wallpaper images show; none before the first rebuild.
    std::optional<FXWallpaperIdentity> WallpaperIdentity;
    /// When the screen was last captured; none before the first capture.
    std::optional<std::chrono::steady_clock::time_point> LastCapture;
    /// Set while an image is being rebuilt: materials then show their plain background.
    bool Busy = false;
};
FXWallpaperImages& WallpaperImages();

/// The blur material. The wallpaper versions show the desktop's wallpaper picture scaled over the
/// whole desktop (a screenshot of it where the desktop publishes no wallpaper); they are remade when
/// the wallpaper file changes. The screenshot version is remade at most once a second. With
/// EnableTinting the picture is veiled by the background at the theme's tint opacity (0..255).
/// Where no image can be had, the material shows its background.
class FXBlurMaterial : public FXWindowsControl {
public:
    explicit FXBlurMaterial(TComponent* AOwner);
    ~FXBlurMaterial() override;

    QString ClassName() const override { return QStringLiteral("FXBlurMaterial"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    TColor Background() const override { return FDrawColors->BackGround(); }

    FXGlassRefreshMode RefreshMode() const { return FRefreshMode; }
    /// Timer looks at the desktop every tick; Automatic when the form moves; Manual only when asked.
    void SetRefreshMode(FXGlassRefreshMode Value);
    FXBlurVersion Version() const { return FVersion; }
    void SetVersion(FXBlurVersion Value);
    bool EnableTinting() const { return FEnableTinting; }
    void SetEnableTinting(bool Value);
    int DarkTintOpacity() const { return FDarkTintOpacity; }
    void SetDarkTintOpacity(int Value);
    int WhiteTintOpacity() const { return FWhiteTintOpacity; }
    void SetWhiteTintOpacity(int Value);
    FXColorSets& CustomColors() { return *FCustomColors; }
    /// Copies the set into the material's own, then recolours.
    void SetCustomColors(const FXColorSets& Value);
    const FXColorSet& DrawColors() const { return *FDrawColors; }

    /// Remakes the shared image of this version when it is out of date, then redraws.
    void SyncroniseImage();
    /// Remakes the shared image of this version now.
    void RebuildImage();

    void WndProc(Platform::TMessage& Message) override;

protected:
    void PaintBuffer() override;
    void UpdateColors() override;
    void HandleCreated() override;
    void InteractionStateChanged(FXControlState) override {}

private:
    /// The shared image this version shows; none when it has none yet or is Version None.
    const Platform::TBitmap* VersionImage() const;
    void PaintDesktopPart(const Platform::TBitmap& Image);
    void SetTintOpacity(int& Field, int Value);

    FXGlassRefreshMode FRefreshMode = FXGlassRefreshMode::Automatic;
    std::unique_ptr<Platform::TTimer> FTick;
    FXBlurVersion FVersion = FXBlurVersion::WallpaperBlurred;
    int FDarkTintOpacity = 75;
    int FWhiteTintOpacity = 200;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    bool FEnableTinting = true;
};

} // namespace Vantrel
