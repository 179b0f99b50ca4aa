/*
 * Draws a picture into a rectangle worked out from the control's size and the stretch, proportion
 * and centre flags. Changes in the picture come back through its OnChange to one handler, which
 * carries the transparency over to a new graphic, resizes the control under AutoSize and asks for
 * a repaint. The rectangle is computed afresh at each paint, so the setters need only invalidate.
 */
#include "Image.h"

namespace Platform {

namespace {

constexpr int DefaultImageSize = 105;

} // namespace

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, DefaultImageSize, DefaultImageSize);
    FPicture->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage()
{
    // The picture member outlives this body, so the callback into the object is cut before the
    // rest is torn down.
    FPicture->OnChange = nullptr;
}

const TPropertyList& TImage::PublishedProperties() const
{
    // Built once, on the first call, from the parent class's list and the properties added here.
    static const TPropertyList list(TGraphicControl::PublishedProperties(), {
        PublishProperty<TImage, bool>(QStringLiteral("Stretch"), TPropertyKind::Boolean, &TImage::Stretch, &TImage::SetStretch),
        PublishProperty<TImage, bool>(QStringLiteral("Proportional"), TPropertyKind::Boolean, &TImage::Proportional, &TImage::SetProportional),
        PublishProperty<TImage, bool>(QStringLiteral("Center"), TPropertyKind::Boolean, &TImage::Center, &TImage::SetCenter),
        PublishProperty<TImage, bool>(QStringLiteral("Transparent"), TPropertyKind::Boolean, &TImage::Transparent, &TImage::SetTransparent),
        PublishProperty<TImage, bool>(QStringLiteral("AutoSize"), TPropertyKind::Boolean, &TImage::AutoSize, &TImage::SetAutoSize),
    });
    return list;
}

void TImage::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    Invalidate();
}

void TImage::SetProportional(bool value)
{
    if (value == FProportional)
        return;
    FProportional = value;
    Invalidate();
}

void TImage::SetCenter(bool value)
{
    if (value == FCenter)
        return;
    FCenter = value;
    Invalidate();
}

void TImage::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    if (TGraphic* graphic = FPicture->Graphic())
        graphic->SetTransparent(value);
    Invalidate();
}

void TImage::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    // Turning AutoSize on fits the control to the current picture at once; turning it off leaves
    // the bounds as they are.
    PictureChanged();
}

void TImage::PictureChanged()
{
    // Only a missing transparency is set, so a change raised by this call finds nothing left to do
    // when it comes back here. A graphic that is already transparent stays so while FTransparent
    // is false.
    if (TGraphic* graphic = FPicture->Graphic(); graphic && FTransparent && !graphic->Transparent())
        graphic->SetTransparent(true);
    // An empty picture measures 0 by 0 and leaves the control's size alone, so it doesn't
    // collapse.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

TRect TImage::DestRect() const
{
    int w = FPicture->Width();
    int h = FPicture->Height();
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    // Without Stretch, Proportional acts only on a picture too large for the control; a smaller
    // one keeps its own size.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            const double aspect = static_cast<double>(w) / h;
            // The longer side is fitted first, and the other side takes over if the result is
            // still too large. A 200 by 100 picture in a 105 by 40 control first gives 105 by 52,
            // then 80 by 40.
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect result = Bounds(0, 0, w, h);
    // The offset is negative when the picture is larger than the control, which crops both sides
    // alike: 200 wide in 100 starts at -50.
    if (FCenter)
        result = result.Offset((cw - w) / 2, (ch - h) / 2);
    return result;
}

void TImage::Paint()
{
    if (const TGraphic* graphic = FPicture->Graphic(); graphic && !graphic->Empty())
        Canvas().StretchDraw(DestRect(), *graphic);
}

} // namespace Platform
