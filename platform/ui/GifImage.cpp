/*
 * Decodes a picture file into a list of frames and shows one of them at a time. Loading, assigning
 * and moving to another frame change the state first and call Changed last, so a listener already
 * sees the new picture. Drawing and saving both take their pixels from ToImage, which picks the
 * current frame or returns a null image when nothing is loaded.
 */
#include "GifImage.h"

#include "Canvas.h"
#include "Exception.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace Platform {

void TGifImage::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TGifImage*>(&Source);
    if (!other) {
        TGraphic::Assign(Source);
        return;
    }
    FFrames = other->FFrames;
    FCurrentFrame = other->FCurrentFrame;
    FLoopCount = other->FLoopCount;
    Changed();
}

int TGifImage::Width() const
{
    // The first frame's size stands for the whole picture; without frames it is 0, which makes
    // Empty() true.
    return FFrames.empty() ? 0 : FFrames.front().Image.width();
}

int TGifImage::Height() const
{
    return FFrames.empty() ? 0 : FFrames.front().Image.height();
}

void TGifImage::SetCurrentFrame(int value)
{
    // An index out of range is ignored, not clamped: with 3 frames, both 3 and -1 leave the frame
    // as it is. ToImage relies on this, as it indexes without a check.
    if (value == FCurrentFrame || value < 0 || value >= FrameCount())
        return;
    FCurrentFrame = value;
    Changed();
}

QImage TGifImage::ToImage() const
{
    return FFrames.empty() ? QImage() : FFrames[static_cast<std::size_t>(FCurrentFrame)].Image;
}

void TGifImage::Draw(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) const
{
    if (FFrames.empty())
        return;
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setOpacity(opacity / 255.0);
    // Smoothing is switched on only when the picture is really scaled; at its own size the pixels
    // are copied as they are.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, rect.Width() != Width() || rect.Height() != Height());
    painter.drawImage(rect.ToQRect(), ToImage());
    painter.restore();
}

void TGifImage::LoadFromFile(const QString& fileName)
{
    QImageReader reader(fileName);
    std::vector<TFrame> frames;
    // Each read returns the next frame; the delay read after it belongs to that frame.
    while (reader.canRead()) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        frames.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), reader.nextImageDelay()});
    }
    // Thrown before any member is touched, so a failed load keeps the previous picture. A file
    // that breaks off after some readable frames still loads with those.
    if (frames.empty())
        throw Exception(QStringLiteral("Cannot load the picture %1: %2").arg(fileName, reader.errorString()));
    FFrames = std::move(frames);
    FLoopCount = reader.loopCount();
    FCurrentFrame = 0;
    Changed();
}

void TGifImage::SaveToFile(const QString& fileName) const
{
    QImageWriter writer(fileName);
    // The writer takes the format from the suffix, so a name without one needs it set here.
    if (QFileInfo(fileName).suffix().isEmpty())
        writer.setFormat("png");
    if (!writer.write(ToImage()))
        throw Exception(QStringLiteral("Cannot save the picture %1: %2").arg(fileName, writer.errorString()));
}

} // namespace Platform
