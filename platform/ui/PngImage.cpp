/*
 * Sets up a bitmap with 32-bit pixels and premultiplied alpha, and writes it through Qt's PNG
 * writer, turning a failed write into an exception.
 */
#include "PngImage.h"

#include "Exception.h"

#include <QImageWriter>

namespace Platform {

TPngImage::TPngImage()
{
    SetPixelFormat(TPixelFormat::pf32bit);
    SetAlphaFormat(TAlphaFormat::afPremultiplied);
}

void TPngImage::SaveToFile(const QString& fileName) const
{
    QImageWriter writer(fileName, "png");
    if (!writer.write(Image()))
        throw Exception(QStringLiteral("Cannot save the picture %1: %2").arg(fileName, writer.errorString()));
}

} // namespace Platform
