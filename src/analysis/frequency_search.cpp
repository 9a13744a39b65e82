#include "analysis/frequency_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

// Fine enough that no half-power point of these stages, whose responses bend at
// most a few dB per octave between grid points, hides between two of them.
constexpr double kPointsPerDecade = 40;
constexpr double kGridReach = 1e6;
constexpr double kHalfPower = 0.7071067811865476;

std::vector<double> LogGrid(double from, double to, double perDecade) {
  const double decades = std::log10(to / from);
  const int steps = std::max(1, static_cast<int>(std::ceil(decades * perDecade)));
  std::vector<double> grid;
  grid.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) grid.push_back(from * std::pow(to / from, static_cast<double>(i) / steps));
  return grid;
}

// The frequency between `inside` (magnitude at or above the level) and `outside`
// (below it) where the magnitude crosses the level, to the last bits of a double.
double Crossing(const std::function<double(double)>& magnitude, double level, double inside, double outside) {
  double a = std::log(inside);
  double b = std::log(outside);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (a + b);
    if (mid == a || mid == b) break;
    (magnitude(std::exp(mid)) >= level ? a : b) = mid;
  }
  return std::exp(0.5 * (a + b));
}

// Golden-section search for the largest value of f on the logarithm of the
// frequency between lo and hi, starting from the best point of a grid.
double Refine(const std::function<double(double)>& f, double lo, double hi) {
  constexpr double kGolden = 0.6180339887498949;
  double a = std::log(lo);
  double b = std::log(hi);
  double x1 = b - kGolden * (b - a);
  double x2 = a + kGolden * (b - a);
  double f1 = f(std::exp(x1));
  double f2 = f(std::exp(x2));
  for (int i = 0; i < 100 && b - a > 1e-12; ++i) {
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
  return std::max(f1, f2);
}

double Largest(const std::function<double(double)>& f, const std::vector<double>& grid) {
  std::size_t best = 0;
  std::vector<double> values(grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    values[i] = f(grid[i]);
    if (values[i] > values[best]) best = i;
  }
  if (grid.size() < 3) return values[best];
  const std::size_t lo = best == 0 ? 0 : best - 1;
  const std::size_t hi = std::min(best + 1, grid.size() - 1);
  return std::max(values[best], Refine(f, grid[lo], grid[hi]));
}

}  // namespace

Band HalfPowerBand(const std::function<double(double)>& magnitude, double reference, double lowestCorner,
                   double highestCorner) {
  const double level = std::fabs(reference) * kHalfPower;
  if (!(level > 0) || !(lowestCorner > 0) || !(highestCorner >= lowestCorner)) return {};
  const std::vector<double> grid = LogGrid(lowestCorner / kGridReach, highestCorner * kGridReach, kPointsPerDecade);
  std::vector<double> values(grid.size());
  std::size_t peak = 0;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    values[i] = magnitude(grid[i]);
    if (values[i] > values[peak]) peak = i;
  }
  Band band;
  if (!(values[peak] >= level)) return band;
  for (std::size_t i = peak; i-- > 0;) {
    if (values[i] < level) {
      band.lower = Crossing(magnitude, level, grid[i + 1], grid[i]);
      break;
    }
  }
  for (std::size_t i = peak + 1; i < grid.size(); ++i) {
    if (values[i] < level) {
      band.upper = Crossing(magnitude, level, grid[i - 1], grid[i]);
      break;
    }
  }
  return band;
}

double WrappedDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

Difference LargestDifference(const std::function<GainPhase(double)>& a, const std::function<GainPhase(double)>& b,
                             double from, double to) {
  if (!(from > 0) || !(to > from)) return {};
  const std::vector<double> grid = LogGrid(from, to, 100);
  const auto gain = [&](double f) { return std::fabs(a(f).gainDb - b(f).gainDb); };
  const auto phase = [&](double f) { return std::fabs(WrappedDegrees(a(f).phaseDeg - b(f).phaseDeg)); };
  return {Largest(gain, grid), Largest(phase, grid)};
}

}  // namespace analysis
