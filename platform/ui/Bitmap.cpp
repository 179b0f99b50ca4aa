/*
 * Keeps a picture in one QImage that the pixel methods and the canvas both change. The canvas may
 * hold an open painter on that image, so methods that read, write or replace pixels call Release
 * first. SetImage converts what Assign and LoadFromFile bring in to StorageFormat, and DrawnImage
 * relies on that 32-bit layout. Draw paints DrawnImage's copy, with alpha and transparent colour
 * applied, while ToImage and SaveToFile use the stored pixels.
 */
#include "Bitmap.h"

#include "Exception.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace Platform {

namespace {

constexpr QImage::Format StorageFormat = QImage::Format_ARGB32_Premultiplied;
constexpr int OpaqueAlpha = 255;

} // namespace

TBitmap::TBitmap()
    : FCanvas(std::make_unique<TCanvas>())
{
    FCanvas->SetImage(&FImage);
}

TBitmap::TBitmap(int width, int height)
    : TBitmap()
{
    SetSize(width, height);
}

// FCanvas is declared after FImage and so destroyed first, which ends its painter while the image
// still exists.
TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TPersistent& Source)
{
    if (const auto* other = dynamic_cast<const TBitmap*>(&Source)) {
        // The settings are copied raw, FTransparentColor rather than the colour TransparentColor()
        // resolves to, and before SetImage, so that its Changed announces a finished copy.
        FPixelFormat = other->FPixelFormat;
        FAlphaFormat = other->FAlphaFormat;
        FTransparentColor = other->FTransparentColor;
        FTransparentMode = other->FTransparentMode;
        TGraphic::SetTransparent(other->Transparent());
        SetImage(other->Image());
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(&Source)) {
        SetImage(graphic->ToImage());
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    FCanvas->Release();
    QImage resized(width, height, StorageFormat);
    resized.fill(Qt::black);
    if (!FImage.isNull() && width > 0 && height > 0) {
        QPainter painter(&resized);
        // Source mode copies the old pixels with their alpha instead of blending them onto the
        // black. Growing 100 x 50 to 120 x 50 leaves 20 black columns on the right.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, FImage);
    }
    FImage = resized;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    if (value == FPixelFormat)
        return;
    FPixelFormat = value;
    Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat value)
{
    if (value == FAlphaFormat)
        return;
    FAlphaFormat = value;
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    if (Width() == 0 || Height() == 0)
        return clDefault;
    return Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor value)
{
    if (value == FTransparentColor)
        return;
    FTransparentColor = value;
    // clDefault hands the choice back to the bottom-left pixel.
    FTransparentMode = value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    if (value == FTransparentMode)
        return;
    FTransparentMode = value;
    Changed();
}

TColor TBitmap::Pixel(int x, int y) const
{
    const QImage& image = Image();
    if (!image.valid(x, y))
        return clNone;
    return FromQColor(image.pixelColor(x, y));
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    FCanvas->Release();
    if (!FImage.valid(x, y))
        return;
    FImage.setPixelColor(x, y, ToQColor(color));
}

const QImage& TBitmap::Image() const
{
    FCanvas->Release();
    return FImage;
}

void TBitmap::SetImage(const QImage& image)
{
    FCanvas->Release();
    FImage = image.convertToFormat(StorageFormat);
    Changed();
}

QImage TBitmap::ToImage() const
{
    return Image();
}

QImage TBitmap::DrawnImage() const
{
    QImage drawn = Image();
    const bool usesAlpha = FPixelFormat == TPixelFormat::pf32bit && FAlphaFormat != TAlphaFormat::afIgnored;
    if (!usesAlpha) {
        drawn = drawn.convertToFormat(QImage::Format_RGB32).convertToFormat(StorageFormat);
    }
    if (Transparent()) {
        // Only opaque pixels are compared with the key, because premultiplied channels are scaled
        // down at any lower alpha. With the key FF00FF, the pixel FFFF00FF is cleared and the
        // half-transparent 80800080 stays.
        const QRgb key = ToQColor(TransparentColor()).rgb();
        for (int y = 0; y < drawn.height(); ++y) {
            // The non-const scanLine detaches the copy, so FImage keeps its pixels even if both
            // shared them until here.
            auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(line[x]) == OpaqueAlpha && (line[x] & RGB_MASK) == (key & RGB_MASK))
                    line[x] = 0;
        }
    }
    return drawn;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) const
{
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setOpacity(opacity / 255.0);
    // Smoothing only when the size changes keeps a 1:1 drawing sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, rect.Width() != Width() || rect.Height() != Height());
    painter.drawImage(rect.ToQRect(), DrawnImage());
    painter.restore();
}

void TBitmap::LoadFromFile(const QString& fileName)
{
    QImageReader reader(fileName);
    const QImage image = reader.read();
    // Throwing before SetImage leaves the present picture as it was.
    if (image.isNull())
        throw Exception(QStringLiteral("Cannot load the picture %1: %2").arg(fileName, reader.errorString()));
    SetImage(image);
}

void TBitmap::SaveToFile(const QString& fileName) const
{
    QImageWriter writer(fileName);
    // QImageWriter takes the format from the suffix; "photo" has none, so it is written as PNG
    // under that very name.
    if (QFileInfo(fileName).suffix().isEmpty())
        writer.setFormat("png");
    if (!writer.write(Image()))
        throw Exception(QStringLiteral("Cannot save the picture %1: %2").arg(fileName, writer.errorString()));
}

} // namespace Platform
