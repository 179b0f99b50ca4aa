/*
 * Draws the dashboard's heat map and growth graph on a canvas and puts the same data into
 * sentences. PaintGrowthGraph finds the highest bucket total, derives one vertical scale from it
 * and passes that scale to the bars and the maximum line, so both measure alike. The painting
 * steps share the canvas's pen, brush and font, and later steps rely on settings left by earlier
 * ones, so their order matters. The descriptions read the chat data directly and need no canvas.
 */
#include "DashboardGraphs.h"

#include "Qor.Visual.Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Parlix {

namespace {

using Platform::RGB;
using Platform::TColor;
using Platform::TTextFormat;
using Platform::TTextFormats;

constexpr TColor HeatCold = RGB(107, 88, 82);
constexpr TColor HeatHot = RGB(255, 175, 9);
// Both the divisor in BlendColors and the factor in PaintHeatMap, so that a cell value of 1 gives
// exactly HeatHot.
constexpr int BlendSteps = 255;

constexpr int GraphBackgroundShift = 10;
constexpr TColor TotalBarColor = RGB(98, 231, 226); ///< the colour of "Them"
constexpr TColor MeBarColor = RGB(9, 131, 254);     ///< the colour of "You"
constexpr TColor GuideColor = RGB(211, 211, 211);
constexpr int LabelStripHeight = 20;
constexpr int BucketCount = 150;
constexpr int BarCorner = 3;
constexpr int ScaleStep = 100;
constexpr int MaximumFontSize = 8;
constexpr int MaximumLabelGap = 3;
constexpr int MaximumLabelHeight = 10;
constexpr int MonthFontSize = 9;
constexpr int MaxMonthLabels = 15;
constexpr int MonthLabelWidth = 100;
constexpr double DaysPerMonth = 30.4375;

const QString NoDataText = QStringLiteral("There isn't any data to display here. Please load a chat first");

/// The bar's rectangle of bucket index, height pixels high, standing on the line y = baseline.
Platform::TRect BarRect(int index, int width, int barWidth, int baseline, std::int64_t height)
{
    // Multiplying before dividing spreads the rounding over the whole width: at 400 pixels bar 1
    // starts at 2, bar 75 at 200 and bar 149 at 397. Dividing first would pack the bars to the
    // left.
    const int left = index * width / BucketCount;
    return Platform::Rect(left, baseline - static_cast<int>(height), left + barWidth, baseline);
}

std::int64_t ScaledHeight(std::int64_t points, std::int64_t scale, int plotHeight)
{
    // 250 points on a scale of 300 in a plot 180 pixels high give 150. The scale comes from
    // GrowthScale and is at least 100, so the division is defined.
    return Platform::Round(static_cast<double>(points) / static_cast<double>(scale) * plotHeight);
}

void PaintBars(Platform::TCanvas& canvas, int width, int plotHeight, std::int64_t scale,
               const std::vector<TGrowthInterval>& buckets)
{
    const int barWidth = width / BucketCount;
    canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    // The second bound keeps a list shorter than BucketCount from being read past its end.
    for (int i = 0; i < BucketCount && i < static_cast<int>(buckets.size()); ++i) {
        const TGrowthInterval& bucket = buckets[static_cast<std::size_t>(i)];
        // The total goes down first and the part of "You" over it from the same baseline, so what
        // stays visible on top is the part of "Them". With 60 of 200 points, a scale of 200 and a
        // plot of 180 pixels, a bar of 54 covers the foot of one of 180. Swapping the two would
        // hide the smaller bar.
        canvas.Brush().SetColor(TotalBarColor);
        canvas.RoundRect(BarRect(i, width, barWidth, plotHeight, ScaledHeight(bucket.TotalPoints(), scale, plotHeight)),
                         BarCorner, BarCorner);
        canvas.Brush().SetColor(MeBarColor);
        canvas.RoundRect(BarRect(i, width, barWidth, plotHeight, ScaledHeight(bucket.PointsMe, scale, plotHeight)),
                         BarCorner, BarCorner);
    }
}

void PaintMaximum(Platform::TCanvas& canvas, int width, int plotHeight, std::int64_t maxPoints, std::int64_t scale)
{
    canvas.Font().SetColor(GuideColor);
    canvas.Font().SetSize(MaximumFontSize);
    // PaintBars leaves the pen clear, so the line needs its style set again.
    canvas.Pen().SetStyle(Platform::TPenStyle::psDot);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(GuideColor);
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    // The same scaling as for the bars puts the line level with the top of the highest one.
    const int y = plotHeight - static_cast<int>(ScaledHeight(maxPoints, scale, plotHeight));
    canvas.MoveTo(0, y);
    canvas.LineTo(width, y);

    const int textHeight = canvas.TextHeight(QStringLiteral("A"));
    // The label sits above the line where it fits and below it otherwise. With text 14 pixels
    // high, y = 18 puts the label's top at 1, while y = 17 moves it down to 20.
    const int labelTop = textHeight + MaximumLabelGap < y ? y - textHeight - MaximumLabelGap : y + MaximumLabelGap;
    // As high as the text, so that no font clips it.
    Platform::TRect rect = Platform::Rect(0, labelTop, width, labelTop + std::max(MaximumLabelHeight, textHeight));
    canvas.TextRect(rect, QStringLiteral("Maximum of %1 pts").arg(maxPoints),
                    TTextFormat{TTextFormats::tfRight, TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter});
}

void PaintMonthLabels(Platform::TCanvas& canvas, int width, int plotHeight, const TChatState& state)
{
    canvas.Font().SetSize(MonthFontSize);
    const std::int64_t months = WholeMonthsBetween(state.FirstDate, state.LastDate);
    // One label more than there are whole months, up to 15: a chat shorter than a month gets 1,
    // five months get 6. The count is never zero, so the step below can divide by it.
    const int count = months < MaxMonthLabels ? static_cast<int>(months) + 1 : MaxMonthLabels;
    const int step = static_cast<int>(Platform::Round(static_cast<double>(width) / count));
    // Needs at least one bucket; PaintGrowthGraph returns before this call when there are none.
    const int lastBucket = static_cast<int>(state.GrowthIntervals.size()) - 1;
    for (int label = 0; label < count; ++label) {
        // Spreads the labels evenly from the first bucket to the last: with 6 labels and 150
        // buckets, label 1 takes bucket 30 (29.8 rounded) and label 5 bucket 149. A single label
        // is set apart because count - 1 would be zero.
        const int bucket = count == 1 ? 0 : static_cast<int>(Platform::Round(static_cast<double>(label) / (count - 1) * lastBucket));
        const TGrowthInterval& interval = state.GrowthIntervals[static_cast<std::size_t>(bucket)];
        const Platform::TDateTime middle = interval.StartDate + (interval.EndDate - interval.StartDate) / 2;
        Platform::TRect rect = Platform::Bounds(step * label, plotHeight, MonthLabelWidth, LabelStripHeight);
        canvas.TextRect(rect, MonthLabel(middle),
                        TTextFormat{TTextFormats::tfCenter, TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter});
    }
}

std::int64_t MaxPoints(const std::vector<TGrowthInterval>& buckets)
{
    std::int64_t maxPoints = 0;
    for (const TGrowthInterval& bucket : buckets)
        maxPoints = std::max(maxPoints, bucket.TotalPoints());
    return maxPoints;
}

} // namespace

TColor BlendColors(TColor a, TColor b, int k)
{
    // Integer division drops the fraction toward zero in both directions: at k = 128, 107 to 255
    // gives 107 + 74 = 181, and 82 to 9 gives 82 - 36 = 46. k is not clamped, so callers keep it
    // within 0 to 255.
    const auto blend = [k](int from, int to) { return from + (to - from) * k / BlendSteps; };
    return RGB(blend(Platform::GetRValue(a), Platform::GetRValue(b)), blend(Platform::GetGValue(a), Platform::GetGValue(b)),
               blend(Platform::GetBValue(a), Platform::GetBValue(b)));
}

void PaintHeatMap(Platform::TCanvas& canvas, const THeatMap& heatMap, const THeatMapGrid& grid)
{
    canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    for (int day = 0; day < HeatMapDays; ++day)
        for (int slot = 0; slot < HeatMapSlots; ++slot) {
            const double value = heatMap[static_cast<std::size_t>(day)][static_cast<std::size_t>(slot)];
            canvas.Brush().SetColor(BlendColors(HeatCold, HeatHot, static_cast<int>(Platform::Round(value * BlendSteps))));
            // Days run across and slots down. The offset of 1 centres the cell in its step: with
            // the default grid, day 2 and slot 3 start at (77, 76), leaving one pixel free on each
            // side.
            canvas.FillRect(Platform::Bounds(day * grid.StepX + 1, slot * grid.StepY + 1, grid.CellWidth, grid.CellHeight));
        }
}

std::int64_t GrowthScale(std::int64_t maxPoints)
{
    // Starting at one step rather than zero gives ScaledHeight a divisor even for a chat without
    // points. 250 and 300 both give 300, 301 gives 400.
    std::int64_t scale = ScaleStep;
    while (maxPoints > scale)
        scale += ScaleStep;
    return scale;
}

std::int64_t WholeMonthsBetween(Platform::TDateTime a, Platform::TDateTime b)
{
    // The absolute difference lets the two instants come in either order. The division below drops
    // a begun month: 365 days make 11 months, 366 make 12.
    const std::int64_t difference = std::llabs(Platform::ToMilliseconds(a) - Platform::ToMilliseconds(b));
    return difference / Platform::Round(DaysPerMonth * Platform::MSecsPerDay);
}

QString MonthLabel(Platform::TDateTime date, const QLocale& locale)
{
    const Platform::TDateParts parts = Platform::DecodeDateTime(date);
    return QStringLiteral("%1 %2").arg(locale.monthName(parts.Month, QLocale::ShortFormat)).arg(parts.Year, 4, 10, QLatin1Char('0'));
}

void PaintGrowthGraph(Platform::TCanvas& canvas, int width, int height, const TChatState& state, TColor windowColor)
{
    const std::int64_t maxPoints = MaxPoints(state.GrowthIntervals);
    const std::int64_t scale = GrowthScale(maxPoints);
    const int plotHeight = height - LabelStripHeight;

    canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Qor::ShiftColor(Platform::ColorToRGB(windowColor), GraphBackgroundShift));
    canvas.FillRect(Platform::Rect(0, 0, width, height));

    // The background is already painted, so the note stands on it. Returning here also keeps
    // PaintMonthLabels from indexing an empty list.
    if (state.GrowthIntervals.empty()) {
        canvas.Font().SetColor(Platform::clWhite);
        canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
        Platform::TRect rect = Platform::Rect(0, 0, width, height);
        canvas.TextRect(rect, NoDataText,
                        TTextFormat{TTextFormats::tfCenter, TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter});
        return;
    }
    // The line is drawn after the bars so that it stays visible across them. The month labels come
    // last because they set only the font size and take the guide colour and the clear brush from
    // PaintMaximum.
    PaintBars(canvas, width, plotHeight, scale, state.GrowthIntervals);
    PaintMaximum(canvas, width, plotHeight, maxPoints, scale);
    PaintMonthLabels(canvas, width, plotHeight, state);
}

QString HeatMapDescription(const THeatMap& heatMap, const QLocale& locale)
{
    // Indexed by the heat map's slot, so the order must follow its columns.
    static const char* const slotNames[HeatMapSlots] = {"early morning", "morning", "afternoon", "evening", "late night"};
    // Both searches start at the first cell and move only on a strict improvement, so among equal
    // cells the earliest day, then the earliest slot, is named.
    int busiestDay = 0, busiestSlot = 0, quietestDay = 0, quietestSlot = 0;
    for (int day = 0; day < HeatMapDays; ++day) {
        for (int slot = 0; slot < HeatMapSlots; ++slot) {
            const float value = heatMap[static_cast<std::size_t>(day)][static_cast<std::size_t>(slot)];
            if (value > heatMap[static_cast<std::size_t>(busiestDay)][static_cast<std::size_t>(busiestSlot)])
                busiestDay = day, busiestSlot = slot;
            if (value < heatMap[static_cast<std::size_t>(quietestDay)][static_cast<std::size_t>(quietestSlot)])
                quietestDay = day, quietestSlot = slot;
        }
    }
    // If even the largest cell is not above zero, there is no busiest time to name.
    if (heatMap[static_cast<std::size_t>(busiestDay)][static_cast<std::size_t>(busiestSlot)] <= 0)
        return QStringLiteral("No messages to show");
    // QLocale numbers the weekdays from Monday = 1, as the map's rows run.
    return QStringLiteral("Most messages on %1 %2, fewest on %3 %4")
        .arg(locale.dayName(busiestDay + 1), QString::fromLatin1(slotNames[busiestSlot]),
             locale.dayName(quietestDay + 1), QString::fromLatin1(slotNames[quietestSlot]));
}

QString GrowthGraphDescription(const TChatState& state, const QLocale& locale)
{
    if (state.GrowthIntervals.empty())
        return NoDataText;
    return QStringLiteral("Points from %1 to %2, maximum of %3 pts")
        .arg(MonthLabel(state.GrowthIntervals.front().StartDate, locale),
             MonthLabel(state.GrowthIntervals.back().EndDate, locale))
        .arg(MaxPoints(state.GrowthIntervals));
}

} // namespace Parlix
