#include "DashboardGraphs.h"

#include "Bitmap.h"
#include "DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Parlix {
namespace {

using Platform::RGB;
using Platform::TColor;

constexpr TColor WindowColor = RGB(41, 26, 43);
constexpr TColor GraphBackground = RGB(51, 36, 53);
constexpr TColor You = RGB(9, 131, 254);
constexpr TColor Them = RGB(98, 231, 226);
constexpr TColor Guide = RGB(211, 211, 211);
constexpr int GraphWidth = 1190;
constexpr int GraphHeight = 76;
constexpr int PlotHeight = GraphHeight - 20;

/// Fills a bitmap with the window colour, as the paint box's parent shows through.
void FillWithWindowColor(Platform::TBitmap& bitmap)
{
    bitmap.Canvas().Brush().SetColor(WindowColor);
    bitmap.Canvas().FillRect(Platform::Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

Platform::TDateTime Date(int year, int month, int day)
{
    Platform::TDateTime result = 0;
    EXPECT_TRUE(Platform::TryEncodeDate(year, month, day, result));
    return result;
}

/// 150 growth buckets over the months from first to last, with points only in the first one.
TChatState GrowthState(std::int64_t me, std::int64_t them, int months)
{
    TChatState state;
    state.FirstDate = Date(2024, 1, 1);
    state.LastDate = state.FirstDate + months * 30.4375 + 1;
    const double width = (state.LastDate - state.FirstDate) / 150;
    for (int i = 0; i < 150; ++i)
        state.GrowthIntervals.push_back({i == 0 ? me : 0, i == 0 ? them : 0, state.FirstDate + i * width, state.FirstDate + (i + 1) * width});
    return state;
}

QImage PaintGraph(const TChatState& state)
{
    Platform::TBitmap bitmap(GraphWidth, GraphHeight);
    FillWithWindowColor(bitmap);
    PaintGrowthGraph(bitmap.Canvas(), GraphWidth, GraphHeight, state, WindowColor);
    return bitmap.Image();
}

TColor PixelAt(const QImage& image, int x, int y) { return Platform::FromQColor(image.pixelColor(x, y)); }

/// The number of pixels of a colour in a rectangle of the image.
int CountColor(const QImage& image, const Platform::TRect& rect, TColor color)
{
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            count += PixelAt(image, x, y) == color ? 1 : 0;
    return count;
}

/// The number of pixels of light text (smoothed, so not of one exact colour) in a rectangle.
int CountLight(const QImage& image, const Platform::TRect& rect)
{
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < std::min(rect.Right, image.width()); ++x) {
            const QColor color = image.pixelColor(x, y);
            count += std::min({color.red(), color.green(), color.blue()}) > 150 ? 1 : 0;
        }
    return count;
}

TEST(HeatMap, CellColoursBlendFromBrownToAmber)
{
    struct Case {
        float value;
        TColor color;
    };
    const Case cases[] = {
        {0.0f, RGB(107, 88, 82)},
        {0.5f, RGB(181, 131, 46)}, // k = Round(127.5) = 128
        {1.0f, RGB(255, 175, 9)},
    };
    for (const Case& c : cases) {
        THeatMap map{};
        map[1][2] = c.value; // Tuesday afternoon
        Platform::TBitmap bitmap(273, 133);
        FillWithWindowColor(bitmap);
        PaintHeatMap(bitmap.Canvas(), map);
        const QImage image = bitmap.Image();
        EXPECT_EQ(PixelAt(image, 38 + 1, 50 + 1), c.color) << c.value;
        EXPECT_EQ(PixelAt(image, 38 + 36, 50 + 23), c.color) << c.value;
        EXPECT_EQ(PixelAt(image, 38 + 37, 50 + 23), WindowColor) << "the gap shows the window";
        EXPECT_EQ(PixelAt(image, 1, 1), RGB(107, 88, 82)) << "Monday early morning is 0";
        EXPECT_EQ(PixelAt(image, 0, 0), WindowColor);
    }
}

TEST(GrowthGraph, WithoutDataOnlyTheNoteShows)
{
    const QImage image = PaintGraph(TChatState{});
    EXPECT_EQ(PixelAt(image, 0, 0), GraphBackground);
    EXPECT_EQ(PixelAt(image, GraphWidth - 1, GraphHeight - 1), GraphBackground);
    EXPECT_GT(CountLight(image, Platform::Rect(300, 20, 900, 56)), 50) << "the note in white";
    EXPECT_EQ(CountColor(image, Platform::Rect(0, 0, GraphWidth, GraphHeight), You), 0);
}

TEST(GrowthGraph, StackedBarsAndTheDottedMaximum)
{
    // 250 points on a scale of 300 over 56 pixels: a bar of 47, of which 19 are Me's 100 points.
    const QImage image = PaintGraph(GrowthState(100, 150, 5));
    const int x = 3;
    EXPECT_EQ(PixelAt(image, x, PlotHeight - 1), You);
    EXPECT_EQ(PixelAt(image, x, PlotHeight - 19), You);
    EXPECT_EQ(PixelAt(image, x, PlotHeight - 20), Them);
    EXPECT_EQ(PixelAt(image, x, PlotHeight - 46), Them);
    EXPECT_EQ(PixelAt(image, x, PlotHeight - 48), GraphBackground);
    EXPECT_EQ(PixelAt(image, 20, PlotHeight - 1), GraphBackground) << "bucket 2 has no points";

    const Platform::TRect line = Platform::Rect(100, PlotHeight - 47, 900, PlotHeight - 46);
    const int dots = CountColor(image, line, Guide);
    EXPECT_GT(dots, 200) << "a dotted line at y = PlotH - 47";
    EXPECT_LT(dots, 800) << "with gaps";
}

/// The rows of a rectangle that hold light text, its smoothed edges included: the height of the
/// text's ink there.
int LightRows(const QImage& image, const Platform::TRect& rect)
{
    int rows = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        bool ink = false;
        for (int x = rect.Left; x < rect.Right && !ink; ++x) {
            const QColor color = image.pixelColor(x, y);
            ink = std::min({color.red(), color.green(), color.blue()}) > 100;
        }
        rows += ink ? 1 : 0;
    }
    return rows;
}

TEST(GrowthGraph, TheMaximumLabelIsNotClipped)
{
    struct Case {
        std::int64_t points;
        int lineY; // where the dotted line lies
    };
    const Case cases[] = {
        {250, PlotHeight - 47}, // near the top: the label below the line
        {40, PlotHeight - 22},  // low: the label above it
    };
    // The label's text drawn where nothing can cut it, for its whole height.
    Platform::TBitmap reference(300, 60);
    FillWithWindowColor(reference);
    reference.Canvas().Font().SetColor(Guide);
    reference.Canvas().Font().SetSize(8);
    for (const Case& c : cases) {
        const QString label = QStringLiteral("Maximum of %1 pts").arg(c.points);
        FillWithWindowColor(reference);
        reference.Canvas().TextOut(10, 10, label);
        const int whole = LightRows(reference.Image(), Platform::Rect(0, 0, 300, 60));
        // The right end of the graph holds the label and the dotted line only.
        const QImage image = PaintGraph(GrowthState(c.points, 0, 5));
        const int above = LightRows(image, Platform::Rect(GraphWidth - 150, 0, GraphWidth, c.lineY));
        const int below = LightRows(image, Platform::Rect(GraphWidth - 150, c.lineY + 1, GraphWidth, PlotHeight));
        EXPECT_EQ(std::max(above, below), whole) << label.toStdString();
    }
}

TEST(GrowthGraph, MonthLabelsSpreadOverTheWidth)
{
    struct Case {
        int months;
        int labels;
    };
    const Case cases[] = {{0, 1}, {5, 6}, {40, 15}};
    for (const Case& c : cases) {
        const QImage image = PaintGraph(GrowthState(1, 1, c.months));
        const int step = static_cast<int>(Platform::Round(static_cast<double>(GraphWidth) / c.labels));
        for (int label = 0; label < c.labels; ++label) {
            const int left = step * label;
            EXPECT_GT(CountLight(image, Platform::Rect(left, PlotHeight, left + 100, GraphHeight)), 10)
                << c.months << " months, label " << label;
            if (step > 100 && left + step <= GraphWidth) {
                EXPECT_EQ(CountLight(image, Platform::Rect(left + 100, PlotHeight, left + step, GraphHeight)), 0)
                    << c.months << " months, after label " << label;
            }
        }
    }
}

TEST(GrowthGraph, ScaleIsTheNextHundred)
{
    struct Case {
        std::int64_t max, scale;
    };
    const Case cases[] = {{0, 100}, {100, 100}, {250, 300}, {300, 300}, {301, 400}};
    for (const Case& c : cases)
        EXPECT_EQ(GrowthScale(c.max), c.scale) << c.max;
}

TEST(GrowthGraph, MonthLabelAndWholeMonths)
{
    const QLocale english(QLocale::English);
    EXPECT_EQ(MonthLabel(Date(2024, 2, 15), english), QStringLiteral("Feb 2024"));
    const Platform::TDateTime start = Date(2024, 1, 1);
    EXPECT_EQ(WholeMonthsBetween(start, start + 30.4375 * 5), 5);
    EXPECT_EQ(WholeMonthsBetween(start + 30.4375 * 5 - 0.001, start), 4);
}

// What a screen reader says about the two graphs.
TEST(GraphDescriptions, HeatMapNamesItsBusiestAndQuietestTimes)
{
    const QLocale english(QLocale::English);
    THeatMap empty{};
    EXPECT_EQ(HeatMapDescription(empty, english), QStringLiteral("No messages to show"));

    THeatMap heatMap{};
    for (auto& day : heatMap)
        day.fill(0.5f);
    heatMap[6][3] = 1.0f; // Sunday evening
    heatMap[2][0] = 0.0f; // Wednesday early morning
    EXPECT_EQ(HeatMapDescription(heatMap, english),
              QStringLiteral("Most messages on Sunday evening, fewest on Wednesday early morning"));
}

TEST(GraphDescriptions, GrowthGraphNamesItsPeriodAndMaximum)
{
    const QLocale english(QLocale::English);
    EXPECT_EQ(GrowthGraphDescription(TChatState{}, english),
              QStringLiteral("There isn't any data to display here. Please load a chat first"));
    // The maximum counts both sides of a bucket, as the graph's dotted line does.
    EXPECT_EQ(GrowthGraphDescription(GrowthState(150, 100, 5), english),
              QStringLiteral("Points from Jan 2024 to Jun 2024, maximum of 250 pts"));
}

} // namespace
} // namespace Parlix
