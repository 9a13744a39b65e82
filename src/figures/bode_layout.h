// The arithmetic of a Bode plot's axes: a logarithmic frequency axis with a tick
// at every decade and minor ticks at 2 to 9, gain and phase axes in round steps,
// the texts of their labels, and where each frequency, gain and phase falls on
// the picture. Pure: no drawing, no fonts.
#pragma once

#include <string>
#include <vector>

namespace figures {

// A rectangle of the picture in pixels, y downwards.
struct Box {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// A value with an SI prefix from pico to giga and the unit, at most `digits`
// significant digits and no trailing zeros: "10 Hz", "1 kHz", "49.76 kHz",
// "-3 dB" (no prefix for a unit that takes none, given as `prefixed` false).
std::string SiText(double value, const std::string& unit, int digits = 4, bool prefixed = true);

// The frequency axis: `from` to `to` (Hz, both > 0) across the pixels `left` to
// `right`, evenly in the logarithm of frequency.
struct FrequencyAxis {
  double from = 10;
  double to = 1e7;
  double left = 0;
  double right = 1;

  double x(double hz) const;
  double hz(double x) const;
};

// The powers of ten from `from` to `to` inclusive (a bound that is itself one
// counts), lowest first.
std::vector<double> DecadeTicks(double from, double to);
// 2 to 9 times each power of ten that lie from `from` to `to`, lowest first.
std::vector<double> MinorTicks(double from, double to);

// The whole decades around a band: from the power of ten at or below `low` to the
// one at or above `high`.
struct DecadeRange {
  double from = 10;
  double to = 1e7;
};
DecadeRange DecadesAround(double low, double high);

// A linear axis from `low` at the pixel `bottom` to `high` at the pixel `top`,
// with a grid line every `step` from `low` (both bounds are multiples of it).
struct ValueAxis {
  double low = 0;
  double high = 1;
  double step = 1;
  double top = 0;
  double bottom = 1;

  double y(double value) const;
  double value(double y) const;
  // The grid's values from `low` to `high`; none for an axis of more than
  // kMostTicks steps, which only numbers far beyond any stage's give.
  std::vector<double> ticks() const;
};
inline constexpr int kMostTicks = 1000;

// The gain step: the least of 1, 2, 5 and 10 dB that divides `span` into at most
// ten parts (10 dB for any wider span).
double GainStep(double span);
// The phase step: 45 degrees while that divides `span` into at most eight parts,
// otherwise 90.
double PhaseStep(double span);

// The axis that holds `lowest` to `highest` with its bounds on whole steps. A
// span of (nearly) nothing gets one step on either side.
ValueAxis GainAxis(double lowest, double highest, double top, double bottom);
ValueAxis PhaseAxis(double lowest, double highest, double top, double bottom);

// The lowest gain a Bode plot shows below the peak: deep roll-offs far from the
// band would otherwise squeeze the pass band into a few pixels.
inline constexpr double kGainDepthDb = 50;

// Where everything of the figure goes for a picture of width x height pixels:
// the title's line, the legend's line, the two panels one above the other and the
// frequency labels under the lower one. `fontPx` is the size of the ordinary
// text, in pixels, which the margins are reckoned in.
struct BodeGeometry {
  double fontPx = 12;
  Box title;
  Box legend;
  Box gain;
  Box phase;
  double frequencyLabelsTop = 0;  // the top of the frequency labels' line
  double lineWidth = 1.5;         // the curves' line width
};
BodeGeometry BodeGeometryFor(int width, int height);

}  // namespace figures
