#include "figures/bode_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace figures {

namespace {

// Bounds that lie on a whole step, within what the sums of a few steps leave over.
constexpr double kStepSlack = 1e-9;

double RoundedToDigits(double value, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return std::strtod(text, nullptr);
}

// The bounds on whole steps around lowest and highest, with a quarter step at
// least between a bound and the curve, so that no curve runs along the frame.
ValueAxis AxisOnSteps(double lowest, double highest, double step, double top, double bottom) {
  ValueAxis axis;
  axis.step = step;
  axis.low = std::floor(lowest / step + kStepSlack) * step;
  axis.high = std::ceil(highest / step - kStepSlack) * step;
  if (lowest - axis.low < step / 4) axis.low -= step;
  if (axis.high - highest < step / 4) axis.high += step;
  axis.top = top;
  axis.bottom = bottom;
  return axis;
}

}  // namespace

std::string SiText(double value, const std::string& unit, int digits, bool prefixed) {
  static constexpr std::array<const char*, 8> kPrefixes = {"p", "n", "\xC2\xB5", "m", "", "k", "M", "G"};
  constexpr int kNoPrefix = 4;
  const double rounded = RoundedToDigits(value, digits);
  int prefix = kNoPrefix;
  if (prefixed && rounded != 0 && std::isfinite(rounded)) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded)) + kStepSlack));
    const int thousands = exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
    prefix = std::clamp(kNoPrefix + thousands, 0, static_cast<int>(kPrefixes.size()) - 1);
  }
  const double scaled = rounded / std::pow(1000.0, prefix - kNoPrefix);
  char number[40];
  std::snprintf(number, sizeof number, "%.*g", digits, scaled == 0 ? 0.0 : scaled);
  std::string text = number;
  const std::string suffix = std::string(kPrefixes[static_cast<std::size_t>(prefix)]) + unit;
  if (!suffix.empty()) text += " " + suffix;
  return text;
}

double FrequencyAxis::x(double f) const {
  return left + (right - left) * std::log10(f / from) / std::log10(to / from);
}

double FrequencyAxis::hz(double position) const {
  return from * std::pow(to / from, (position - left) / (right - left));
}

std::vector<double> DecadeTicks(double from, double to) {
  std::vector<double> ticks;
  const int first = static_cast<int>(std::ceil(std::log10(from) - kStepSlack));
  const int last = static_cast<int>(std::floor(std::log10(to) + kStepSlack));
  for (int e = first; e <= last; ++e) ticks.push_back(std::pow(10.0, e));
  return ticks;
}

std::vector<double> MinorTicks(double from, double to) {
  std::vector<double> ticks;
  const int first = static_cast<int>(std::floor(std::log10(from) + kStepSlack));
  const int last = static_cast<int>(std::floor(std::log10(to) + kStepSlack));
  for (int e = first; e <= last; ++e) {
    for (int m = 2; m <= 9; ++m) {
      const double f = m * std::pow(10.0, e);
      if (f >= from * (1 - kStepSlack) && f <= to * (1 + kStepSlack)) ticks.push_back(f);
    }
  }
  return ticks;
}

DecadeRange DecadesAround(double low, double high) {
  return {std::pow(10.0, std::floor(std::log10(low) + kStepSlack)),
          std::pow(10.0, std::ceil(std::log10(high) - kStepSlack))};
}

double ValueAxis::y(double v) const { return bottom + (top - bottom) * (v - low) / (high - low); }

double ValueAxis::value(double position) const {
  return low + (high - low) * (position - bottom) / (top - bottom);
}

std::vector<double> ValueAxis::ticks() const {
  std::vector<double> ticks;
  const double count = std::round((high - low) / step);
  if (!(count >= 0 && count <= kMostTicks)) return ticks;
  for (int i = 0; i <= static_cast<int>(count); ++i) ticks.push_back(low + i * step);
  return ticks;
}

double GainStep(double span) {
  for (const double step : {1.0, 2.0, 5.0}) {
    if (span / step <= 10 + kStepSlack) return step;
  }
  return 10;
}

double PhaseStep(double span) { return span / 45 <= 8 + kStepSlack ? 45 : 90; }

ValueAxis GainAxis(double lowest, double highest, double top, double bottom) {
  return AxisOnSteps(lowest, highest, GainStep(highest - lowest), top, bottom);
}

ValueAxis PhaseAxis(double lowest, double highest, double top, double bottom) {
  return AxisOnSteps(lowest, highest, PhaseStep(highest - lowest), top, bottom);
}

BodeGeometry BodeGeometryFor(int width, int height) {
  BodeGeometry g;
  const double w = width;
  const double h = height;
  g.fontPx = std::clamp(std::min(w * 0.75, h) / 40, 6.0, 40.0);
  g.lineWidth = std::max(1.0, g.fontPx / 8);
  const double f = g.fontPx;
  const double margin = f * 0.8;
  const double left = f * 5.2;
  const double right = w - f * 2.4;
  g.title = {margin, margin, w - 2 * margin, f * 1.7};
  g.legend = {left, g.title.bottom(), std::max(1.0, right - left), f * 1.6};
  const double panelsTop = g.legend.bottom() + f * 0.4;
  const double labelsHeight = f * 1.8;
  const double gap = f * 1.2;
  const double panels = std::max(2.0, h - panelsTop - gap - labelsHeight - margin);
  g.gain = {left, panelsTop, std::max(1.0, right - left), std::max(1.0, panels * 0.55)};
  g.phase = {left, g.gain.bottom() + gap, g.gain.width, std::max(1.0, panels * 0.45)};
  g.frequencyLabelsTop = g.phase.bottom() + f * 0.4;
  return g;
}

}  // namespace figures
