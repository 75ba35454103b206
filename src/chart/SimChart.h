#pragma once
#include "ChartFile.h"
#include "SimChartData.h"

#include <string>

// The chart of a run, drawn with Qt: the one part of lotto-sim that uses it.
// Its callers see plain data and a plain function, never Qt.

// Draws the chart into `file`, opened at the start for `path`: an SVG or a
// PNG by its ending; the reason it failed, or empty. Starts Qt's GUI layer
// for the fonts, on the offscreen platform unless QT_QPA_PLATFORM names
// another.
std::string writeChart(const ChartData& chart, ChartFile& file, const std::string& path);

// The money chart, drawn and written the same way.
std::string writeMoneyChart(const MoneyChartData& chart, ChartFile& file, const std::string& path);

// The size of the chart in pixels.
constexpr int ChartWidth = 1200, ChartHeight = 750;

// The colour of class k's lines, as "#rrggbb".
const char* chartColor(int k);
