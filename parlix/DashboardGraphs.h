#pragma once

#include "ChatModel.h"
#include "Canvas.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <vector>

namespace Parlix {

/// The size of one heat-map caption and the step between two (the caption with its margins).
struct THeatMapGrid {
    int CellWidth = 36;
    int CellHeight = 23;
    int StepX = 38;
    int StepY = 25;
};

/// Per channel a + (b - a) x k div 255.
Platform::TColor BlendColors(Platform::TColor a, Platform::TColor b, int k);

/// Paints the 7 x 5 heat map: one cell per weekday and time slot, lined up with the captions;
/// the space between the cells stays untouched.
void PaintHeatMap(Platform::TCanvas& canvas, const THeatMap& heatMap, const THeatMapGrid& grid = {});

/// The growth graph's vertical scale: the smallest multiple of 100 not below maxPoints, at least 100.
std::int64_t GrowthScale(std::int64_t maxPoints);
/// Whole months of 30.4375 days between two instants.
std::int64_t WholeMonthsBetween(Platform::TDateTime a, Platform::TDateTime b);
/// A month as "MMM YYYY" with the locale's short month name.
QString MonthLabel(Platform::TDateTime date, const QLocale& locale = QLocale::system());

/// Paints the growth graph into width x height: the stacked bars of the growth buckets, the dotted
/// line of the maximum with its label, the month labels of the chat's period; without buckets a
/// note. The canvas's font is the window's; the background is the window colour lightened by 10.
void PaintGrowthGraph(Platform::TCanvas& canvas, int width, int height, const TChatState& state,
                      Platform::TColor windowColor);

/// What the heat map shows, in a sentence for assistive technology: its busiest and quietest
/// weekday and time of day.
QString HeatMapDescription(const THeatMap& heatMap, const QLocale& locale = QLocale::system());
/// What the growth graph shows, in a sentence for assistive technology: its period and maximum.
QString GrowthGraphDescription(const TChatState& state, const QLocale& locale = QLocale::system());

} // namespace Parlix
