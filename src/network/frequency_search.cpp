#include "network/frequency_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace network {

namespace {

// A stage's response bends by at most 12 dB a decade per capacitor: on this grid
// each side of the pass band crosses the half-power level once between two
// points, and the peak itself is refined between its neighbours. The band lies
// between the outermost corners, so three decades beyond them is reach enough.
constexpr double kBandPointsPerDecade = 20;
constexpr double kGridReach = 1e3;
// The difference between two responses is sampled at the band grid's spacing, and
// at this many points a decade where there is no grid.
constexpr double kDifferencePointsPerDecade = 20;
constexpr double kHalfPower = 0.7071067811865476;

std::vector<double> LogGrid(double from, double to, double perDecade) {
  const double decades = std::log10(to / from);
  const int steps = std::max(1, static_cast<int>(std::ceil(decades * perDecade)));
  std::vector<double> grid;
  grid.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i)
    grid.push_back(from * std::pow(to / from, static_cast<double>(i) / steps));
  return grid;
}

// The frequency between `inside` (magnitude at or above the level) and `outside`
// (below it) where the magnitude crosses the level, to the last bits of a double:
// the Illinois form of false position on the logarithms of frequency and
// magnitude, which are nearly proportional near a corner, with bisection where a
// step would leave the bracket.
double Crossing(const std::function<double(double)>& magnitude, double level, double inside,
                double outside) {
  const auto g = [&](double x) { return std::log(magnitude(std::exp(x)) / level); };
  double a = std::log(inside);
  double b = std::log(outside);
  double ga = g(a);
  double gb = g(b);
  int kept = 0;  // the end the last step kept: +1 inside, -1 outside
  for (int i = 0; i < 200 && std::fabs(b - a) > 1e-15 * std::max(1.0, std::fabs(a)); ++i) {
    double x = (a * gb - b * ga) / (gb - ga);
    if (!(x > std::min(a, b) && x < std::max(a, b))) x = 0.5 * (a + b);
    if (x == a || x == b) break;
    const double gx = g(x);
    if (gx >= 0) {
      a = x;
      ga = gx;
      if (kept == -1) gb *= 0.5;
      kept = -1;
    } else {
      b = x;
      gb = gx;
      if (kept == 1) ga *= 0.5;
      kept = 1;
    }
  }
  return std::exp(std::fabs(ga) <= std::fabs(gb) ? a : b);
}

// The largest value of a function of frequency and where it lies.
struct Peak {
  double frequency = 0;
  double value = 0;
};

// Golden-section search on the logarithm of the frequency between lo and hi,
// which bracket the best point of a grid.
Peak Refine(const std::function<double(double)>& f, double lo, double hi) {
  constexpr double kGolden = 0.6180339887498949;
  double a = std::log(lo);
  double b = std::log(hi);
  double x1 = b - kGolden * (b - a);
  double x2 = a + kGolden * (b - a);
  double f1 = f(std::exp(x1));
  double f2 = f(std::exp(x2));
  for (int i = 0; i < 100 && b - a > 1e-6; ++i) {
    if (f1 >= f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kGolden * (b - a);
      f1 = f(std::exp(x1));
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kGolden * (b - a);
      f2 = f(std::exp(x2));
    }
  }
  return f1 >= f2 ? Peak{std::exp(x1), f1} : Peak{std::exp(x2), f2};
}

// The largest of `values` on `grid`, refined between the grid points either side.
Peak Largest(const std::function<double(double)>& f, std::span<const double> grid,
             std::span<const double> values) {
  const std::size_t best =
      static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
  const Peak onGrid{grid[best], values[best]};
  if (grid.size() < 3) return onGrid;
  const Peak refined =
      Refine(f, grid[best == 0 ? 0 : best - 1], grid[std::min(best + 1, grid.size() - 1)]);
  return refined.value > onGrid.value ? refined : onGrid;
}

}  // namespace

FrequencySpan SpanOf(std::initializer_list<double> frequencies) {
  FrequencySpan span;
  for (const double frequency : frequencies) {
    const double f = std::fabs(frequency);
    if (!(f > 0) || !std::isfinite(f)) continue;
    span.lowest = span.lowest == 0 ? f : std::min(span.lowest, f);
    span.highest = std::max(span.highest, f);
  }
  return span;
}

std::vector<double> BandGrid(double lowestCorner, double highestCorner) {
  if (!(lowestCorner > 0) || !(highestCorner >= lowestCorner)) return {};
  return LogGrid(lowestCorner / kGridReach, highestCorner * kGridReach, kBandPointsPerDecade);
}

Band HalfPowerBand(const std::function<double(double)>& magnitude, double reference,
                   double lowestCorner, double highestCorner) {
  if (!(std::fabs(reference) * kHalfPower > 0)) return {};
  const std::vector<double> grid = BandGrid(lowestCorner, highestCorner);
  std::vector<double> values(grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) values[i] = magnitude(grid[i]);
  return HalfPowerBand(magnitude, reference, grid, values);
}

Band HalfPowerBand(const std::function<double(double)>& magnitude, double reference,
                   std::span<const double> grid, std::span<const double> values) {
  const double level = std::fabs(reference) * kHalfPower;
  if (!(level > 0) || grid.empty()) return {};
  // The first grid points below the level outwards from `from`, on each side
  // (the size of the grid where there is none).
  const auto below = [&](std::size_t from) {
    std::size_t lower = grid.size();
    for (std::size_t i = from; i-- > 0;) {
      if (values[i] < level) {
        lower = i;
        break;
      }
    }
    std::size_t upper = grid.size();
    for (std::size_t i = from; i < grid.size(); ++i) {
      if (values[i] < level) {
        upper = i;
        break;
      }
    }
    return std::pair{lower, upper};
  };
  // Where the grid's best point reaches the level and each side falls below it
  // two points or more away, the peak between the grid points changes nothing:
  // the brackets are the grid's own. Its search is then left out.
  const auto best = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
  if (values[best] >= level) {
    const auto [lower, upper] = below(best);
    const bool lowerFar = lower == grid.size() || lower + 2 <= best;
    const bool upperFar = upper == grid.size() || upper >= best + 2;
    if (lowerFar && upperFar) {
      Band band;
      if (lower != grid.size()) band.lower = Crossing(magnitude, level, grid[lower + 1], grid[lower]);
      if (upper != grid.size()) band.upper = Crossing(magnitude, level, grid[upper - 1], grid[upper]);
      return band;
    }
  }
  // A peak that only just reaches the level may lie between two grid points.
  const Peak peak = Largest(magnitude, grid, values);
  Band band;
  if (!(peak.value >= level)) return band;
  // Outwards from the peak to the first grid point below the level on each side;
  // the point before it, or the peak itself, is still at or above the level.
  const auto first = static_cast<std::size_t>(
      std::upper_bound(grid.begin(), grid.end(), peak.frequency) - grid.begin());
  const auto [lower, upper] = below(first);
  if (lower != grid.size())
    band.lower = Crossing(magnitude, level, lower + 1 < first ? grid[lower + 1] : peak.frequency, grid[lower]);
  if (upper != grid.size())
    band.upper = Crossing(magnitude, level, upper > first ? grid[upper - 1] : peak.frequency, grid[upper]);
  return band;
}

double WrappedDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

std::vector<double> ComparisonPoints(std::span<const double> grid, double from, double to) {
  if (!(from > 0) || !(to > from)) return {};
  std::vector<double> points{from};
  // Beyond the grid, points at its spacing: steps of the same ratio.
  const double step = grid.size() >= 2 ? grid[1] / grid[0] : std::pow(10.0, 1 / kDifferencePointsPerDecade);
  const double low = grid.empty() ? to : grid.front();
  const double high = grid.empty() ? to : grid.back();
  for (double f = from * step; f < std::min(low, to); f *= step) points.push_back(f);
  for (const double f : grid) {
    if (f > from && f < to) points.push_back(f);
  }
  for (double f = std::max(high, from) * step; f < to; f *= step) points.push_back(f);
  points.push_back(to);
  return points;
}

double DegreesNear(double degrees, double near) { return near + WrappedDegrees(degrees - near); }

Difference LargestDifference(const std::function<GainPhase(double)>& a,
                             const std::function<GainPhase(double)>& b, std::span<const double> points,
                             std::span<const GainPhase> aValues, std::span<const GainPhase> bValues,
                             bool withPhases) {
  if (points.empty()) return {};
  std::vector<double> gains(points.size());
  std::vector<double> phaseDifferences(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    gains[i] = std::fabs(aValues[i].gainDb - bValues[i].gainDb);
    phaseDifferences[i] = std::fabs(WrappedDegrees(aValues[i].phaseDeg - bValues[i].phaseDeg));
  }
  const auto gain = [&](double f) { return std::fabs(a(f).gainDb - b(f).gainDb); };
  const auto phase = [&](double f) {
    return std::fabs(WrappedDegrees(a(f).phaseDeg - b(f).phaseDeg));
  };
  if (!withPhases) return {Largest(gain, points, gains).value, 0};
  return {Largest(gain, points, gains).value, Largest(phase, points, phaseDifferences).value};
}

}  // namespace network
