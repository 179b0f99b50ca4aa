/*
 * Blurs 24-bit bitmaps with a Gaussian, either at full size or through a reduced copy that is
 * cheaper to blur. GaussianBlur builds one kernel for the radius and runs it over the rows and
 * then over the columns of the result, which gives the same picture as a square kernel, apart from
 * rounding, for far less work. DownscaledBlur shrinks the bitmap, hands the small copy to
 * GaussianBlur and stretches the outcome back over the original. No state outlives a call.
 */
#include "Vantrel.BlurFunctions.h"

#include "Exception.h"
#include "Vantrel.GDI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace Vantrel {

namespace {

using Platform::TBitmap;

constexpr int MaxTap = 50;
/// Tails lighter than this share of the weight are dropped from the kernel.
constexpr double NegligibleTail = 1.0 / 510;
/// Keeps a one-colour line at its colour when the weights' rounding sums to just under 1.
constexpr double CentreBoost = 0.000001;
constexpr int MinReducedSize = 4;

/// Weights for the offsets -Size..Size; Weight(k) is the weight of offset k.
class TGaussianKernel {
public:
    explicit TGaussianKernel(double radius)
    {
        for (int k = -MaxTap; k <= MaxTap; ++k)
            FWeights[Index(k)] = std::exp(-std::pow(k / radius, 2) / 2);
        Normalise();
        double tail = 0;
        // Outer pairs go one by one until their total reaches the limit, the pair that reaches it
        // included; at least one tap stays on each side. The shorter kernel no longer sums to 1,
        // hence the second Normalise.
        while (tail < NegligibleTail && FSize > 1) {
            tail += 2 * Weight(FSize);
            --FSize;
        }
        Normalise();
        FWeights[Index(0)] += CentreBoost;
    }

    int Size() const { return FSize; }
    double Weight(int k) const { return FWeights[Index(k)]; }

private:
    static std::size_t Index(int k) { return static_cast<std::size_t>(k + MaxTap); }

    void Normalise()
    {
        const auto first = FWeights.begin() + static_cast<std::ptrdiff_t>(Index(-FSize));
        const auto last = FWeights.begin() + static_cast<std::ptrdiff_t>(Index(FSize)) + 1;
        const double sum = std::accumulate(first, last, 0.0);
        std::for_each(first, last, [sum](double& w) { w /= sum; });
    }

    std::array<double, 2 * MaxTap + 1> FWeights{};
    int FSize = MaxTap;
};

int Channel(double value)
{
    // Truncation turns 254.9999 into 254, which is why the kernel's centre gets its small boost.
    return std::clamp(static_cast<int>(std::trunc(value)), 0, 0xFF);
}

/// Blurs one line of opaque pixels; pixels beyond either end repeat the end pixel.
void BlurLine(const std::vector<QRgb>& line, std::vector<QRgb>& blurred, const TGaussianKernel& kernel)
{
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i) {
        double red = 0;
        double green = 0;
        double blue = 0;
        for (int k = -kernel.Size(); k <= kernel.Size(); ++k) {
            // With 3 pixels, i = 0 and k = 2 give index -2, which is clamped to 0, the first
            // pixel.
            const QRgb pixel = line[static_cast<std::size_t>(std::clamp(i - k, 0, n - 1))];
            const double w = kernel.Weight(k);
            red += w * qRed(pixel);
            green += w * qGreen(pixel);
            blue += w * qBlue(pixel);
        }
        blurred[static_cast<std::size_t>(i)] = qRgb(Channel(red), Channel(green), Channel(blue));
    }
}

} // namespace

void GaussianBlur(TBitmap& bitmap, double radius)
{
    if (bitmap.PixelFormat() != Platform::TPixelFormat::pf24bit)
        throw Platform::Exception(QStringLiteral("GaussianBlur only works for 24-bit bitmaps"));
    // A zero radius would divide by zero in the kernel. The format is tested first, so a wrong
    // format raises even when there is nothing to blur.
    if (radius <= 0 || bitmap.Empty())
        return;
    const TGaussianKernel kernel(radius);
    // Four bytes per pixel, so that a scan line can be read and written as an array of QRgb.
    QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();

    std::vector<QRgb> line(static_cast<std::size_t>(width));
    std::vector<QRgb> blurred(line.size());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + width, line.begin());
        BlurLine(line, blurred, kernel);
        std::copy(blurred.begin(), blurred.end(), row);
    }

    line.resize(static_cast<std::size_t>(height));
    blurred.resize(line.size());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[static_cast<std::size_t>(y)] = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        BlurLine(line, blurred, kernel);
        for (int y = 0; y < height; ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = blurred[static_cast<std::size_t>(y)];
    }
    bitmap.SetImage(image);
}

void DownscaledBlur(TBitmap& bitmap, int factor, bool useGdi, double radius)
{
    factor = std::max(factor, 1);
    // With factor 10 a bitmap of 1920 x 30 is reduced to 192 x 4: 30 / 10 gives 3, which is raised
    // to the minimum.
    TBitmap reduced(std::max(bitmap.Width() / factor, MinReducedSize), std::max(bitmap.Height() / factor, MinReducedSize));
    reduced.SetPixelFormat(Platform::TPixelFormat::pf24bit);
    const TRect reducedRect = Platform::Bounds(0, 0, reduced.Width(), reduced.Height());
    if (useGdi)
        DrawBitmapGdi(reduced.Canvas(), reducedRect, bitmap, true, false);
    else
        reduced.Canvas().StretchDraw(reducedRect, bitmap);
    // The radius counts reduced pixels: 8 at factor 10 spreads like about 80 in the full bitmap.
    GaussianBlur(reduced, radius);
    DrawBitmapGdi(bitmap.Canvas(), Platform::Bounds(0, 0, bitmap.Width(), bitmap.Height()), reduced, true, false);
}

} // namespace Vantrel
