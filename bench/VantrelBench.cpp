// Blur cost of the blur material: the Gaussian blur of a reduced copy and the whole downscaled blur
// of a full-screen picture, at the factors and radii the material uses.
//
// Besides time, each benchmark reports megapixels per second of the full-size picture and a ratio
// against a baseline measured in the same run (x_baseline: time over the time to copy the
// full-size picture once, the least any blur of it costs).

#include "Vantrel.BlurFunctions.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
constexpr double MegaPixels = ScreenWidth * ScreenHeight / 1e6;
constexpr int BaselineRounds = 20;

/// A full-screen 24-bit picture with edges in every direction, so the blur has work to show.
void Paint(Platform::TBitmap& bitmap)
{
    bitmap.SetSize(ScreenWidth, ScreenHeight);
    bitmap.SetPixelFormat(Platform::TPixelFormat::pf24bit);
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < ScreenHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < ScreenWidth; ++x)
            line[x] = qRgb((x * 7) & 0xFF, (y * 3) & 0xFF, ((x ^ y) * 5) & 0xFF);
    }
    bitmap.SetImage(image);
}

/// Seconds to copy the full-size picture once.
double BaselineSeconds()
{
    static const double seconds = [] {
        Platform::TBitmap bitmap;
        Paint(bitmap);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < BaselineRounds; ++i) {
            QImage copy = bitmap.Image().copy();
            benchmark::DoNotOptimize(copy.bits());
        }
        return timer.nsecsElapsed() / 1e9 / BaselineRounds;
    }();
    return seconds;
}

void Report(benchmark::State& state)
{
    state.counters["Mpx_per_s"] =
        benchmark::Counter(MegaPixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_baseline"] = benchmark::Counter(BaselineSeconds() * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GaussianBlurOfReducedCopy(benchmark::State& state)
{
    const int factor = static_cast<int>(state.range(0));
    const double radius = static_cast<double>(state.range(1));
    Platform::TBitmap reduced(ScreenWidth / factor, ScreenHeight / factor);
    reduced.SetPixelFormat(Platform::TPixelFormat::pf24bit);
    for (auto _ : state)
        Vantrel::GaussianBlur(reduced, radius);
    Report(state);
}

void BM_DownscaledBlur(benchmark::State& state)
{
    const int factor = static_cast<int>(state.range(0));
    const double radius = static_cast<double>(state.range(1));
    Platform::TBitmap bitmap;
    Paint(bitmap);
    for (auto _ : state)
        Vantrel::DownscaledBlur(bitmap, factor, false, radius);
    Report(state);
}

// Wallpaper: factor 10, radius 8; screenshot: factor 8, radius 3.
BENCHMARK(BM_GaussianBlurOfReducedCopy)->Args({10, 8})->Args({8, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownscaledBlur)->Args({10, 8})->Args({8, 3})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
