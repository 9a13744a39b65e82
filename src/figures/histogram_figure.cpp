#include "figures/histogram_figure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace figures {

double LinearAxis::x(double value) const { return left + (value - low) / (high - low) * (right - left); }

double RoundStep(double span, int parts) {
  if (!(span > 0) || !std::isfinite(span) || parts < 1) return 1;
  const double least = span / parts;
  double decade = std::pow(10.0, std::floor(std::log10(least)));
  for (;;) {
    for (const double m : {1.0, 2.0, 5.0}) {
      // A hair of slack, so that a span of exactly five steps of 2 takes 2.
      if (m * decade >= least * (1 - 1e-9)) return m * decade;
    }
    decade *= 10;
  }
}

HistogramAxes HistogramAxesFor(const HistogramFigure& figure, int width, int height) {
  HistogramAxes a;
  a.fontPx = std::clamp(std::min(width, height) / 32.0, 9.0, 24.0);
  a.lineWidth = std::max(1.0, a.fontPx / 8);
  const double f = a.fontPx;
  a.title = {f, f * 0.5, width - 2 * f, f * 2};
  const double left = f * 5;
  const double top = a.title.bottom() + f;
  const double bottom = height - f * 4;
  a.plot = {left, top, std::max(1.0, width - left - f * 2), std::max(1.0, bottom - top)};
  a.valueLabelsTop = a.plot.bottom() + f * 0.4;
  a.axisTitleTop = a.valueLabelsTop + f * 1.5;

  const double low = figure.low;
  const double high = figure.high > figure.low ? figure.high : figure.low + 1;
  a.value = {low, high, a.plot.left, a.plot.right()};
  const double step = RoundStep(high - low, 6);
  for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step) {
    a.valueTicks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    if (a.valueTicks.size() > static_cast<std::size_t>(kMostTicks)) break;
  }

  std::uint64_t tallest = 1;
  for (const std::uint64_t c : figure.counts) tallest = std::max(tallest, c);
  const double countStep = std::max(1.0, RoundStep(static_cast<double>(tallest), 5));
  a.count = {0, std::ceil(static_cast<double>(tallest) / countStep) * countStep, countStep, a.plot.top,
             a.plot.bottom()};

  // The first mark (the nominal value) solid in a colour of its own, the others
  // dashed, dotted and dashed in the next. The first mark's label on the first
  // row, the third's on the second and the others' on the third: the nominal
  // value and the median often lie close.
  const std::array<LineStyle, 4> styles = {LineStyle::kSolid, LineStyle::kDashed, LineStyle::kDotted,
                                           LineStyle::kDashed};
  for (std::size_t m = 0; m < figure.marks.size(); ++m) {
    a.marks.push_back({styles[m % styles.size()], m == 0 ? 1 : 2, m == 0 ? 0 : (m == 2 ? 1 : 2)});
  }
  return a;
}

}  // namespace figures
