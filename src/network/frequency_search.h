// Searches along the frequency axis of a stage's response: the half-power points
// around the pass band, and the largest difference between two responses over a
// band. Pure.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace network {

// The overall -3 dB points (relative to the mid-band gain |Avs|), in Hz. A point
// that does not exist (no gain, or the response never falls 3 dB) is 0; both are 0
// when the response never comes within 3 dB of |Avs| (corners that overlap).
struct Band {
  double lower = 0;
  double upper = 0;
};

// The smallest and the largest magnitude among some frequencies (a stage's
// corners, its -3 dB points), leaving out those that are 0, below or not finite;
// both 0 when none is left.
struct FrequencySpan {
  double lowest = 0;
  double highest = 0;
};
FrequencySpan SpanOf(std::initializer_list<double> frequencies);

// The frequencies nearest the response's peak, below and above it, at which the
// magnitude falls to `reference` / sqrt(2) (-3.0103 dB), found by bracketing on a
// logarithmic grid from a thousandth of `lowestCorner` to a thousand times
// `highestCorner`, then narrowing the bracket on the logarithms of frequency and
// magnitude to the last bits of a double. A point whose side never falls that far
// within the grid, or a response whose peak does not reach it, is 0.
Band HalfPowerBand(const std::function<double(double)>& magnitude, double reference,
                   double lowestCorner, double highestCorner);

// That grid: empty where the corners give none.
std::vector<double> BandGrid(double lowestCorner, double highestCorner);

// The same search with the magnitude already sampled at each point of the grid
// (`values`): one sampling can serve the comparison with another response too.
Band HalfPowerBand(const std::function<double(double)>& magnitude, double reference,
                   std::span<const double> grid, std::span<const double> values);

// A response at one frequency: gain in dB and phase in degrees (any range).
struct GainPhase {
  double gainDb = 0;
  double phaseDeg = 0;
};

struct Difference {
  double gainDb = 0;    // largest |a - b| of the gains
  double phaseDeg = 0;  // largest |a - b| of the phases, taken modulo 360 (0 to 180)
};

// The points at which the largest differences between two responses are sought
// over the band from `from` to `to`: the two ends and, between them, the points of
// `grid` (a band's grid), continued at its spacing where the band reaches beyond
// it. Empty when there is no band.
std::vector<double> ComparisonPoints(std::span<const double> grid, double from, double to);

// The largest differences between the responses a and b, sampled at those points
// (`aValues`, `bValues`), each refined around the best point; without
// `withPhases` the phase difference is left at 0, and its search (a tenth of the
// work) undone.
Difference LargestDifference(const std::function<GainPhase(double)>& a,
                             const std::function<GainPhase(double)>& b, std::span<const double> points,
                             std::span<const GainPhase> aValues, std::span<const GainPhase> bValues,
                             bool withPhases = true);

// The phase difference brought to -180 < d <= 180 degrees.
double WrappedDegrees(double degrees);

// A phase turned by whole turns to lie within half a turn of `near` (a model's
// phase, whose range says whether the stage inverts).
double DegreesNear(double degrees, double near);

}  // namespace network
