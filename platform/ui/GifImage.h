#pragma once

#include "Graphic.h"

#include <vector>

namespace Platform {

/// An animated picture: its frames with their delays, read through Qt's image readers.
/// It shows the current frame; whoever animates it moves CurrentFrame on after FrameDelay.
class TGifImage : public TGraphic {
public:
    QString ClassName() const override { return QStringLiteral("TGifImage"); }
    void Assign(const TPersistent& Source) override;

    int Width() const override;
    int Height() const override;
    int FrameCount() const { return static_cast<int>(FFrames.size()); }
    const QImage& Frame(int index) const { return FFrames.at(static_cast<std::size_t>(index)).Image; }
    /// Milliseconds the frame stays before the next one.
    int FrameDelay(int index) const { return FFrames.at(static_cast<std::size_t>(index)).Delay; }
    int CurrentFrame() const { return FCurrentFrame; }
    void SetCurrentFrame(int value);
    /// How often the animation repeats: -1 forever, 0 once.
    int LoopCount() const { return FLoopCount; }

    void Draw(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) const override;
    QImage ToImage() const override;

    void LoadFromFile(const QString& fileName) override;
    /// Writes the current frame as a still picture (the format follows the file name, PNG by default).
    void SaveToFile(const QString& fileName) const override;

private:
    struct TFrame {
        QImage Image;
        int Delay = 0;
    };
    std::vector<TFrame> FFrames;
    int FCurrentFrame = 0;
    int FLoopCount = 0;
};

} // namespace Platform
