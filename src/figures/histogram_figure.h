// What a histogram of a spread shows, before anything is drawn: equal bars of
// the runs' values, the nominal value and the 1 %, 50 % and 99 % points marked,
// and the axes under them. Pure: no drawing, no fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "figures/bode_figure.h"
#include "figures/bode_layout.h"

namespace figures {

// A value marked across the bars: `id` names its element in an SVG ("p99").
struct HistogramMark {
  std::string id;
  double value = 0;
  std::string label;
};

struct HistogramFigure {
  std::string title;
  std::string axisTitle;  // under the value axis
  std::string unit;       // of the values, for the axis labels
  bool prefixed = true;   // whether the unit takes an SI prefix
  double low = 0;         // the bars span `low` to `high` in equal widths
  double high = 1;
  std::vector<std::uint64_t> counts;  // the runs in each bar, lowest first
  std::vector<HistogramMark> marks;
  bool dark = false;
};

// A linear axis from `low` at the pixel `left` to `high` at the pixel `right`.
struct LinearAxis {
  double low = 0;
  double high = 1;
  double left = 0;
  double right = 1;
  double x(double value) const;
};

// How a mark is drawn: its line's style, its colour among the palette's curve
// colours, and the row its label stands on from the plot's top down.
struct HistogramMarkLook {
  LineStyle style = LineStyle::kSolid;
  int colour = 1;
  int row = 0;
};

// Where everything goes on a picture of width x height pixels: the title's line,
// the plot with the bars, the value labels and the axis title under it, and how
// each of the figure's marks is drawn.
struct HistogramAxes {
  double fontPx = 12;
  double lineWidth = 1.5;
  Box title;
  Box plot;
  double valueLabelsTop = 0;
  double axisTitleTop = 0;
  LinearAxis value;
  ValueAxis count;  // runs per bar, from 0 upwards
  std::vector<double> valueTicks;
  std::vector<HistogramMarkLook> marks;  // one for each of the figure's, in their order
};

// The least of 1, 2 and 5 times a power of ten that divides `span` into at most
// `parts` steps; 1 for a span of nothing or one not finite.
double RoundStep(double span, int parts);

HistogramAxes HistogramAxesFor(const HistogramFigure& figure, int width, int height);

}  // namespace figures
