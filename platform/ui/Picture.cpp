/*
 * Owns one graphic whose class follows its source, and reports each replacement or change of it
 * through OnChange. Loading and copying both build the new graphic completely before one common
 * step swaps it in, so a failure on the way leaves the old picture in place.
 */
#include "Picture.h"

#include "Exception.h"
#include "GifImage.h"
#include "PngImage.h"

#include <QImageReader>

namespace Platform {

// Anything that is neither GIF nor PNG becomes a bitmap, so a new graphic class needs its own test
// here and in LoadFromFile.
std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic& graphic)
{
    if (dynamic_cast<const TGifImage*>(&graphic))
        return std::make_unique<TGifImage>();
    if (dynamic_cast<const TPngImage*>(&graphic))
        return std::make_unique<TPngImage>();
    return std::make_unique<TBitmap>();
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(const TPersistent& Source)
{
    if (const auto* other = dynamic_cast<const TPicture*>(&Source)) {
        SetGraphic(other->Graphic());
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(&Source)) {
        SetGraphic(graphic);
        return;
    }
    // Sources of other kinds are left to the base class.
    TPersistent::Assign(Source);
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    if (!graphic) {
        Adopt(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = NewGraphicLike(*graphic);
    // The copy is made before the old graphic is released, so a picture can be assigned to itself.
    copy->Assign(*graphic);
    copy->SetTransparent(graphic->Transparent());
    Adopt(std::move(copy));
}

void TPicture::LoadFromFile(const QString& fileName)
{
    // Qt tells the format from the file's content, not just its name. An unknown format falls to
    // the bitmap, whose loading then deals with the file.
    const QByteArray format = QImageReader::imageFormat(fileName);
    std::unique_ptr<TGraphic> graphic;
    if (format == "gif")
        graphic = std::make_unique<TGifImage>();
    else if (format == "png")
        graphic = std::make_unique<TPngImage>();
    else
        graphic = std::make_unique<TBitmap>();
    graphic->LoadFromFile(fileName);
    Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const QString& fileName) const
{
    if (!FGraphic)
        throw Exception(QStringLiteral("Cannot save an empty picture to %1").arg(fileName));
    FGraphic->SaveToFile(fileName);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    // Hooked up only now, so changes made while loading or copying aren't reported; the call below
    // reports them once. It also runs when the picture is emptied.
    if (FGraphic)
        FGraphic->OnChange = [this] { Changed(); };
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace Platform
