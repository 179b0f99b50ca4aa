#pragma once

#include "Bitmap.h"
#include "GifImage.h"
#include "GraphicControl.h"
#include "Picture.h"
#include "Qor.Components.h"
#include "Qor.Graphics.h"
#include "Timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Qor {

class CImage;

/// Whether and how fast a picture control animates a GIF picture.
class CImageGif : public TMPersistent {
public:
    /// The platform GIF image's normal animation speed, in per cent.
    static constexpr int NormalSpeed = 100;

    explicit CImageGif(Platform::TPersistent* AOwner);

    QString ClassName() const override { return QStringLiteral("CImageGif"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    bool Enable() const { return FEnable; }
    /// Starts or stops the owner's GIF picture at once.
    void SetEnable(bool value);
    /// Per cent of the GIF's own frame timing; 0 or less holds the animation still.
    int AnimationSpeed() const { return FSpeed; }
    /// A running animation restarts at the new speed.
    void SetAnimationSpeed(int value);

private:
    CImage* OwnerImage() const;

    bool FEnable = false;
    int FSpeed = NormalSpeed;
};

/// A windowless picture control: shows its picture placed by a draw mode, with opacity, smoothing,
/// mirroring and an inflation margin, optionally drawn a second time into a cache bitmap, and
/// animates GIF pictures when its GIF settings ask for it.
class CImage : public Platform::TGraphicControl {
public:
    explicit CImage(Platform::TComponent* AOwner);
    ~CImage() override;

    QString ClassName() const override { return QStringLiteral("CImage"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    Platform::TPicture& Picture() { return *FPicture; }
    const Platform::TPicture& Picture() const { return *FPicture; }
    /// Copies picture into the control's own picture.
    void SetPicture(const Platform::TPicture& picture);

    TDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDrawMode value);
    std::uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(std::uint8_t value);
    /// High-quality scaling when on, bilinear otherwise.
    bool Smooth() const { return FSmoothPicture; }
    void SetSmooth(bool value);
    bool FlipX() const { return FFlipX; }
    void SetFlipX(bool value);
    bool FlipY() const { return FFlipY; }
    void SetFlipY(bool value);
    /// Pixels every placement rectangle grows by on each side (negative shrinks).
    int InflationValue() const { return FInflationValue; }
    void SetInflationValue(int value);
    /// Kept for the form files; the picture is never rotated.
    int RotationAngle() const { return FRotationValue; }
    void SetRotationAngle(int value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    /// Handed to the graphic's own transparency.
    bool TransparentGraphic() const { return FTransparentGraphic; }
    void SetTransparentGraphic(bool value);
    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }
    /// Sizes the control to the picture along the sides its alignment leaves free.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    /// Also draws every paint into a cache bitmap of the control's size.
    bool DrawCache() const { return FDrawCache; }
    void SetDrawCache(bool value);
    /// The cache bitmap while DrawCache is on, otherwise none.
    const Platform::TBitmap* Cached() const { return FCached.get(); }

    CImageGif& GifSettings() { return *FGifSettings; }
    const CImageGif& GifSettings() const { return *FGifSettings; }
    void SetGifSettings(const CImageGif& value);
    /// Milliseconds the shown GIF frame stays at the current speed; 0 while nothing animates.
    int GifFrameInterval() const;

    /// The picture's bitmap canvas, for drawing on the picture itself. An empty picture first gets
    /// a bitmap of the control's size; raises Platform::Exception when it holds another graphic.
    Platform::TCanvas& Canvas();
    /// The cache bitmap's canvas while there is a cache, otherwise Canvas().
    Platform::TCanvas& CachedCanvas();
    /// Invalidates and paints at once.
    void InvalidateControl();
    /// Grows the control by the given pixels on each side, keeping the far sides in place.
    void Inflate(int up, int right, int down, int lft);

    /// Where the picture goes inside the control, before inflation and mirroring: the draw-mode
    /// placement, or the whole control when the picture has no area.
    std::vector<Platform::TRect> PlacementRects() const;

    /// The new size auto-sizing gives: the picture's width unless the control is aligned to the
    /// top or bottom, its height unless aligned to the left or right.
    bool CanAutoSize(int& newWidth, int& newHeight) const;

    /// Applies the GIF settings to a GIF picture: starts or stops its animation, looping forever.
    void ApplyGifSettings();
    /// The picture holds a GIF image.
    bool HoldsGif() const;

protected:
    void Paint() override;
    void Resize() override;

private:
    void PictureChanged();
    void UpdateCache();
    void DrawPicture(Platform::TCanvas& canvas, bool animated);
    void DrawPlaced(Platform::TCanvas& canvas, const Platform::TRect& rect, bool animated) const;
    void NextGifFrame();
    Platform::TGifImage* Gif() const;

    std::unique_ptr<Platform::TPicture> FPicture;
    bool FIncrementalDisplay = false;
    bool FTransparent = true;
    bool FDrawing = false;
    TDrawMode FDrawMode = TDrawMode::CenterFit;
    std::unique_ptr<CImageGif> FGifSettings;
    std::uint8_t FOpacity = 0xFF;
    bool FSmoothPicture = true;
    bool FTransparentGraphic = false;
    int FInflationValue = 0;
    int FRotationValue = 0;
    bool FDrawCache = false;
    std::unique_ptr<Platform::TBitmap> FCached;
    bool FFlipX = false;
    bool FFlipY = false;
    bool FAutoSize = false;
    std::unique_ptr<Platform::TTimer> FGifTimer;
};

} // namespace Qor
