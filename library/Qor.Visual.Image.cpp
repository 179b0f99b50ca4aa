/*
 * Shows a picture in a control, placed by a draw mode, mirrored, faded or inflated, and plays
 * animated GIFs. Changes to the picture arrive in PictureChanged, which fits the size, decides
 * whether the control is opaque, asks for a repaint and sets the GIF timer again. A timer tick
 * moves the GIF to its next frame, which is again a picture change, and so the animation keeps
 * itself going. Paint draws the placed rectangles on the screen and, with the draw cache on, a
 * second time into a bitmap of the control's size.
 */
#include "Qor.Visual.Image.h"

#include "Exception.h"
#include "Qor.GDI.h"

#include <QPainter>

#include <algorithm>

namespace Qor {

namespace {

using Platform::TRect;

constexpr int DefaultWidth = 150;
constexpr int DefaultHeight = 100;
/// GIF frames that ask for no delay at all show this long, as browsers do.
constexpr int ZeroDelayFallback = 100;

/// A painter transform that mirrors whatever is drawn into rect within rect.
QTransform MirrorIn(const TRect& rect, bool flipX, bool flipY)
{
    QTransform mirror;
    // A point is scaled first and then moved, so x becomes Left + Right - x. In a rectangle from
    // 10 to 110, 10 goes to 110 and 110 to 10, and the picture stays in its place.
    mirror.translate(flipX ? rect.Left + rect.Right : 0, flipY ? rect.Top + rect.Bottom : 0);
    mirror.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    return mirror;
}

/// The graphic as a bitmap the image drawer takes: a bitmap as it is, a PNG with its alpha
/// premultiplied, anything else by assignment, keeping its alpha when it has one.
const Platform::TBitmap& AsBitmap(const Platform::TGraphic& graphic, Platform::TBitmap& converted)
{
    // A bitmap is returned itself, without a copy. Otherwise the result refers to converted, which
    // must live as long as the result is used.
    if (const auto* bitmap = dynamic_cast<const Platform::TBitmap*>(&graphic))
        return *bitmap;
    if (const auto* png = dynamic_cast<const Platform::TPngImage*>(&graphic))
        PngToBitmap(converted, *png, true);
    else {
        converted.Assign(graphic);
        if (converted.Image().hasAlphaChannel()) {
            converted.SetPixelFormat(Platform::TPixelFormat::pf32bit);
            converted.SetAlphaFormat(Platform::TAlphaFormat::afPremultiplied);
        }
    }
    return converted;
}

} // namespace

CImageGif::CImageGif(Platform::TPersistent* AOwner)
    : TMPersistent(AOwner)
{
}

const Platform::TPropertyList& CImageGif::PublishedProperties() const
{
    using Platform::PublishProperty;
    using Platform::TPropertyKind;
    static const Platform::TPropertyList list(TMPersistent::PublishedProperties(), {
        PublishProperty<CImageGif, bool>(QStringLiteral("Enable"), TPropertyKind::Boolean, &CImageGif::Enable, &CImageGif::SetEnable),
        PublishProperty<CImageGif, int>(QStringLiteral("AnimationSpeed"), TPropertyKind::Integer, &CImageGif::AnimationSpeed, &CImageGif::SetAnimationSpeed),
    });
    return list;
}

CImage* CImageGif::OwnerImage() const
{
    // Null when there is no owner or the owner isn't a CImage; the setters then just store their
    // value.
    return dynamic_cast<CImage*>(Owner());
}

void CImageGif::SetEnable(bool value)
{
    FEnable = value;
    if (CImage* image = OwnerImage(); image && image->HoldsGif())
        image->ApplyGifSettings();
}

void CImageGif::SetAnimationSpeed(int value)
{
    // Stored before the checks, so a speed set while the GIF is off, or before one is loaded,
    // counts later. A speed of 0 or less stops the animation on its current frame.
    FSpeed = value;
    CImage* image = OwnerImage();
    if (!image || !image->HoldsGif() || !FEnable)
        return;
    // Stopping first makes the running frame start over at the new pace.
    FEnable = false;
    image->ApplyGifSettings();
    FEnable = true;
    image->ApplyGifSettings();
}

// The settings object gets this image as its owner, which is how its setters find their way back.
// The timer is owned by the unique_ptr alone.
CImage::CImage(Platform::TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<Platform::TPicture>()),
      FGifSettings(std::make_unique<CImageGif>(this)), FGifTimer(std::make_unique<Platform::TTimer>(nullptr))
{
    SetBounds(Left(), Top(), DefaultWidth, DefaultHeight);
    FGifTimer->SetEnabled(false);
    FGifTimer->OnTimer = [this](Platform::TComponent*) { NextGifFrame(); };
    // Connected last, when the members PictureChanged relies on exist.
    FPicture->OnChange = [this] { PictureChanged(); };
}

CImage::~CImage()
{
    // Both callbacks point at this image, so they are cut off before the members are destroyed.
    FGifTimer->SetEnabled(false);
    FPicture->OnChange = nullptr;
}

const Platform::TPropertyList& CImage::PublishedProperties() const
{
    using Platform::PublishEnumProperty;
    using Platform::PublishProperty;
    using Platform::TPropertyKind;
    // Built once, at the first call, on top of the inherited list.
    static const Platform::TPropertyList list(TGraphicControl::PublishedProperties(), {
        PublishProperty<CImage, bool>(QStringLiteral("AutoSize"), TPropertyKind::Boolean, &CImage::AutoSize, &CImage::SetAutoSize),
        PublishProperty<CImage, bool>(QStringLiteral("FlipX"), TPropertyKind::Boolean, &CImage::FlipX, &CImage::SetFlipX),
        PublishProperty<CImage, bool>(QStringLiteral("FlipY"), TPropertyKind::Boolean, &CImage::FlipY, &CImage::SetFlipY),
        PublishProperty<CImage, bool>(QStringLiteral("DrawCache"), TPropertyKind::Boolean, &CImage::DrawCache, &CImage::SetDrawCache),
        PublishProperty<CImage, bool>(QStringLiteral("TransparentGraphic"), TPropertyKind::Boolean, &CImage::TransparentGraphic, &CImage::SetTransparentGraphic),
        PublishProperty<CImage, bool>(QStringLiteral("Smooth"), TPropertyKind::Boolean, &CImage::Smooth, &CImage::SetSmooth),
        PublishProperty<CImage, std::uint8_t>(QStringLiteral("Opacity"), TPropertyKind::Integer, &CImage::Opacity, &CImage::SetOpacity),
        PublishProperty<CImage, int>(QStringLiteral("RotationAngle"), TPropertyKind::Integer, &CImage::RotationAngle, &CImage::SetRotationAngle),
        PublishProperty<CImage, int>(QStringLiteral("InflationValue"), TPropertyKind::Integer, &CImage::InflationValue, &CImage::SetInflationValue),
        {QStringLiteral("GifSettings"), TPropertyKind::Object,
         [](const Platform::TPersistent& o) {
             // The accessor isn't const, hence the cast. Without a setter the object itself can't
             // be replaced, but its own properties can be changed.
             return QVariant::fromValue(static_cast<Platform::TPersistent*>(&const_cast<CImage&>(static_cast<const CImage&>(o)).GifSettings()));
         },
         nullptr},
        PublishEnumProperty<CImage, TDrawMode>(QStringLiteral("DrawMode"), &CImage::DrawMode, &CImage::SetDrawMode),
        PublishProperty<CImage, bool>(QStringLiteral("IncrementalDisplay"), TPropertyKind::Boolean, &CImage::IncrementalDisplay, &CImage::SetIncrementalDisplay),
        {QStringLiteral("Picture"), TPropertyKind::Object,
         [](const Platform::TPersistent& o) {
             return QVariant::fromValue(static_cast<Platform::TPersistent*>(&const_cast<CImage&>(static_cast<const CImage&>(o)).Picture()));
         },
         nullptr},
        PublishProperty<CImage, bool>(QStringLiteral("Transparent"), TPropertyKind::Boolean, &CImage::Transparent, &CImage::SetTransparent),
    });
    return list;
}

void CImage::SetPicture(const Platform::TPicture& picture)
{
    // Assigning into the existing TPicture keeps its OnChange connected; a new object in its place
    // would have no handler.
    FPicture->Assign(picture);
}

void CImage::SetDrawMode(TDrawMode value)
{
    FDrawMode = value;
    Repaint();
}

void CImage::SetOpacity(std::uint8_t value)
{
    FOpacity = value;
    Repaint();
}

void CImage::SetSmooth(bool value)
{
    FSmoothPicture = value;
    Invalidate();
}

void CImage::SetFlipX(bool value)
{
    FFlipX = value;
    Invalidate();
}

void CImage::SetFlipY(bool value)
{
    FFlipY = value;
    Invalidate();
}

void CImage::SetInflationValue(int value)
{
    FInflationValue = value;
    Repaint();
}

void CImage::SetRotationAngle(int value)
{
    FRotationValue = value;
    Repaint();
}

void CImage::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    PictureChanged();
}

// PictureChanged hands the flag to the graphic and then works out anew whether the control is
// opaque.
void CImage::SetTransparentGraphic(bool value)
{
    FTransparentGraphic = value;
    PictureChanged();
}

void CImage::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    // Switching it on fits the control to the picture at once; switching it off leaves the size as
    // it is.
    PictureChanged();
}

void CImage::SetDrawCache(bool value)
{
    if (value == FDrawCache)
        return;
    FDrawCache = value;
    // Creates or frees the bitmap. A new one gets its content at the next Paint.
    UpdateCache();
}

void CImage::SetGifSettings(const CImageGif& value)
{
    FGifSettings->Assign(value);
    // The assigned values need this call to reach the running timer.
    ApplyGifSettings();
}

Platform::TGifImage* CImage::Gif() const
{
    return dynamic_cast<Platform::TGifImage*>(FPicture->Graphic());
}

bool CImage::HoldsGif() const
{
    return Gif() != nullptr;
}

// The time the current frame stays, or 0 while nothing is playing. ApplyGifSettings starts the
// timer only for a speed above 0, so the division has a valid divisor.
int CImage::GifFrameInterval() const
{
    const Platform::TGifImage* gif = Gif();
    if (!gif || !FGifTimer->Enabled())
        return 0;
    const int delay = gif->FrameDelay(gif->CurrentFrame());
    // Multiplied first, so the integer division loses little. A delay of 80 at twice the normal
    // speed gives 40, and a delay of 0 counts as 100. The result is at least 1.
    return std::max(1, (delay > 0 ? delay : ZeroDelayFallback) * CImageGif::NormalSpeed / FGifSettings->AnimationSpeed());
}

void CImage::ApplyGifSettings()
{
    const Platform::TGifImage* gif = Gif();
    const bool animate = gif && FGifSettings->Enable() && FGifSettings->AnimationSpeed() > 0 && gif->FrameCount() > 1;
    // Switched off even when the animation goes on, so that the wait starts over for the current
    // frame.
    FGifTimer->SetEnabled(false);
    if (!animate)
        return;
    // Must come before the interval is set: GifFrameInterval returns 0 while the timer is off.
    FGifTimer->SetEnabled(true);
    FGifTimer->SetInterval(static_cast<unsigned>(GifFrameInterval()));
}

void CImage::NextGifFrame()
{
    // Moving the frame changes the picture, whose handling schedules the frame after it: the
    // animation loops for as long as it is enabled.
    if (Platform::TGifImage* gif = Gif())
        gif->SetCurrentFrame((gif->CurrentFrame() + 1) % gif->FrameCount());
}

// Gives access to the picture's own pixels, not to the screen. An empty picture first gets a blank
// bitmap of the control's present size; a graphic of another kind raises an exception.
Platform::TCanvas& CImage::Canvas()
{
    if (!FPicture->Graphic()) {
        const Platform::TBitmap blank(Width(), Height());
        FPicture->SetGraphic(&blank);
    }
    // Asked for again, since the picture may have received its graphic just above.
    auto* bitmap = dynamic_cast<Platform::TBitmap*>(FPicture->Graphic());
    if (!bitmap)
        throw Platform::Exception(QStringLiteral("Can only modify an image if it contains a bitmap"));
    return bitmap->Canvas();
}

Platform::TCanvas& CImage::CachedCanvas()
{
    // Without a cache this falls back to the picture's bitmap, with the same exception for other
    // kinds of graphic.
    return FCached ? FCached->Canvas() : Canvas();
}

void CImage::InvalidateControl()
{
    Invalidate();
    Repaint();
}

void CImage::Inflate(int up, int right, int down, int lft)
{
    // Moves each edge outwards by its own amount. A control at (10, 10) of 100 by 50 with
    // Inflate(1, 2, 3, 4) ends at (6, 9) with 106 by 54. Negative amounts move the edges inwards.
    SetBounds(Left() - lft, Top() - up, Width() + right + lft, Height() + up + down);
}

// The result holds at least one rectangle, which PictureChanged relies on when it takes the first.
// Without a usable graphic, or when the draw mode gives nothing, it is the whole control.
std::vector<TRect> CImage::PlacementRects() const
{
    const TRect whole = Platform::Bounds(0, 0, Width(), Height());
    const Platform::TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty() || graphic->Width() < 1 || graphic->Height() < 1)
        return {whole};
    std::vector<TRect> placed = DrawModeRects(whole, *graphic, FDrawMode);
    if (placed.empty())
        return {whole};
    return placed;
}

// Both sizes come in as the present ones and change only where the alignment leaves them free.
// With alTop the height follows the picture and the width stays; with alClient neither changes,
// and the result is still true.
bool CImage::CanAutoSize(int& newWidth, int& newHeight) const
{
    using Platform::TAlign;
    const bool designing = ComponentState().Contains(Platform::TComponentStateFlag::csDesigning);
    // In the designer an empty picture must not shrink the control to nothing.
    if (designing && (FPicture->Width() <= 0 || FPicture->Height() <= 0))
        return false;
    const TAlign align = Align();
    if (align == TAlign::alNone || align == TAlign::alLeft || align == TAlign::alRight)
        newWidth = FPicture->Width();
    if (align == TAlign::alNone || align == TAlign::alTop || align == TAlign::alBottom)
        newHeight = FPicture->Height();
    return true;
}

void CImage::PictureChanged()
{
    // Done first, because the test for opacity below compares the placement with the control's
    // final size.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0) {
        int w = Width();
        int h = Height();
        if (CanAutoSize(w, h))
            SetBounds(Left(), Top(), w, h);
    }
    Platform::TControlStyle style = ControlStyle();
    style.Exclude(Platform::TControlStyleFlag::csOpaque);
    if (Platform::TGraphic* graphic = FPicture->Graphic()) {
        graphic->SetTransparent(FTransparentGraphic);
        const TRect first = PlacementRects().front();
        // An opaque control promises to fill its whole area, so that nothing behind it needs
        // painting. A picture that leaves an edge free must not claim this, or the gap would keep
        // old pixels.
        const bool coversControl = first.Left <= 0 && first.Top <= 0 && first.Right >= Width() && first.Bottom >= Height();
        if (!graphic->Transparent() && coversControl)
            style.Include(Platform::TControlStyleFlag::csOpaque);
    }
    SetControlStyle(style);
    // During Paint a change of the graphic must not ask for another paint, or painting would keep
    // causing itself.
    if (!FDrawing)
        Invalidate();
    ApplyGifSettings();
}

void CImage::UpdateCache()
{
    if (!FDrawCache) {
        FCached.reset();
        return;
    }
    if (!FCached)
        FCached = std::make_unique<Platform::TBitmap>();
    // Kept at the control's size, because DrawPicture uses the same rectangles for the cache as
    // for the screen.
    FCached->SetSize(Width(), Height());
}

void CImage::Resize()
{
    TGraphicControl::Resize();
    if (FDrawCache)
        UpdateCache();
}

void CImage::Paint()
{
    // The inherited canvas is the screen. The class's own Canvas() would draw into the picture.
    Platform::TCanvas& canvas = TGraphicControl::Canvas();
    if (ComponentState().Contains(Platform::TComponentStateFlag::csDesigning)) {
        QPainter& painter = canvas.Painter();
        painter.save();
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the given width and height, so 149 fills a
        // control 150 wide.
        painter.drawRect(0, 0, Width() - 1, Height() - 1);
        painter.restore();
    }
    // Saved rather than simply cleared at the end, so a nested paint doesn't end the state of the
    // outer one.
    const bool wasDrawing = FDrawing;
    FDrawing = true;
    DrawPicture(canvas, FGifSettings->Enable());
    // The cache takes the bitmap route even for a GIF.
    if (FDrawCache && FCached)
        DrawPicture(FCached->Canvas(), false);
    FDrawing = wasDrawing;
}

void CImage::DrawPicture(Platform::TCanvas& canvas, bool animated)
{
    const Platform::TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty())
        return;
    // A draw mode may give several rectangles, and each is inflated about its own centre. A value
    // of 5 turns (0, 0, 150, 100) into (-5, -5, 155, 105); a negative value shrinks it.
    for (const TRect& placed : PlacementRects())
        DrawPlaced(canvas, placed.Inflate(FInflationValue, FInflationValue), animated);
}

void CImage::DrawPlaced(Platform::TCanvas& canvas, const TRect& rect, bool animated) const
{
    // DrawPicture has already made sure that there is a graphic.
    const Platform::TGraphic& graphic = *FPicture->Graphic();
    QPainter& painter = canvas.Painter();
    painter.save();
    // The true combines the mirror with the transform already on the painter instead of replacing
    // it. The restore at the end removes it, so mirrors don't add up from one rectangle to the
    // next.
    painter.setTransform(MirrorIn(rect, FFlipX, FFlipY), true);
    if (animated && HoldsGif()) {
        // A playing GIF draws itself and takes the opacity, but not the Smooth setting.
        graphic.Draw(canvas, rect, FOpacity);
    } else {
        // Declared here because the bitmap handed to the drawer may be this one and has to outlive
        // the call.
        Platform::TBitmap converted;
        DrawBitmapGdi(canvas, rect, AsBitmap(graphic, converted), false, FSmoothPicture, FOpacity);
    }
    painter.restore();
}

} // namespace Qor
