#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Graphic.h"

#include <memory>

namespace Platform {

enum class TPixelFormat : std::uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
/// How the alpha channel of a 32-bit bitmap is used when it is drawn.
enum class TAlphaFormat : std::uint8_t { afIgnored, afDefined, afPremultiplied };
enum class TTransparentMode : std::uint8_t { tmAuto, tmFixed };

/// A picture of pixels with a canvas to draw on, over a premultiplied ARGB image.
/// New pixels are opaque black; drawing uses the alpha channel only for 32-bit pixels whose
/// alpha format is defined; a transparent bitmap leaves out the pixels of its transparent colour.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    QString ClassName() const override { return QStringLiteral("TBitmap"); }
    void Assign(const TPersistent& Source) override;

    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    /// Resizes the bitmap, keeping the pixels that stay inside it; negative sizes count as 0.
    void SetSize(int width, int height);

    TCanvas& Canvas() { return *FCanvas; }

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat value);
    TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
    void SetAlphaFormat(TAlphaFormat value);
    /// The colour left out when Transparent: the bottom-left pixel in tmAuto mode.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode value);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    void Draw(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) const override;
    QImage ToImage() const override;
    /// The pixels as stored; ends any drawing on the canvas first.
    const QImage& Image() const;
    void SetImage(const QImage& image);

    /// Reads any picture format Qt reads; writes PNG unless the file name says otherwise.
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) const override;

private:
    QImage DrawnImage() const;

    QImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
    TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
    TAlphaFormat FAlphaFormat = TAlphaFormat::afIgnored;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
};

} // namespace Platform
