#include "network/frequency_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace network {
namespace {

// One first-order high-pass or low-pass factor's magnitude at f for corner F.
double HighPass(double f, double F) { return (f / F) / std::sqrt(1 + (f / F) * (f / F)); }
double LowPass(double f, double F) { return 1 / std::sqrt(1 + (f / F) * (f / F)); }

TEST(HalfPowerBand, FindsThePointsOfResponsesWithKnownCorners) {
  struct Case {
    std::string name;
    std::function<double(double)> magnitude;
    double reference;
    double lowestCorner;
    double highestCorner;
    Band expected;
  };
  // Two equal corners F: (f/F)^2 / (1 + (f/F)^2) = 1/sqrt(2) at f = F sqrt(sqrt(2) + 1),
  // and 1 / (1 + (f/F)^2) = 1/sqrt(2) at f = F sqrt(sqrt(2) - 1).
  const Case cases[] = {
      {"one high-pass", [](double f) { return 3 * HighPass(f, 20); }, 3, 20, 20, {20, 0}},
      {"one low-pass", [](double f) { return LowPass(f, 5e4); }, 1, 5e4, 5e4, {0, 5e4}},
      {"an inverting stage's gain", [](double f) { return 22 * HighPass(f, 7); }, -22, 7, 7,
       {7, 0}},
      {"two equal high-pass corners", [](double f) { return HighPass(f, 100) * HighPass(f, 100); },
       1, 100, 100, {155.37739740300374, 0}},
      {"two equal low-pass corners", [](double f) { return 2 * LowPass(f, 1e3) * LowPass(f, 1e3); },
       2, 1000, 1000, {0, 643.5942529055827}},
      {"a peak below the half-power level",
       [](double f) { return 0.5 * HighPass(f, 10) * LowPass(f, 20); }, 1, 10, 20, {0, 0}},
      {"no gain", [](double) { return 0.0; }, 0, 10, 20, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Band band = HalfPowerBand(c.magnitude, c.reference, c.lowestCorner, c.highestCorner);
    EXPECT_NEAR(band.lower, c.expected.lower, 1e-12 * c.expected.lower);
    EXPECT_NEAR(band.upper, c.expected.upper, 1e-12 * c.expected.upper);
  }
}

TEST(HalfPowerBand, TakesThePointsNearestThePeak) {
  // A band from 1 to 1000 Hz, and a second hump from 1 to 10 MHz that rises above
  // the half-power level again: the band ends where it first falls, near 1 kHz.
  const auto magnitude = [](double f) {
    return HighPass(f, 1) * LowPass(f, 1000) + 0.9 * HighPass(f, 1e6) * LowPass(f, 1e7);
  };
  const Band band = HalfPowerBand(magnitude, 1, 1, 1e7);
  EXPECT_NEAR(band.upper, 1000, 5);
  EXPECT_NEAR(band.lower, 1, 0.01);
}

TEST(HalfPowerBand, FindsTheNarrowBandOfAResonance) {
  // A band-pass of Q 50 at 1 kHz, narrower than the grid's spacing: its
  // half-power points are f0 (sqrt(1 + 1/(4 Q^2)) -+ 1/(2 Q)), around a peak that
  // lies between two grid points.
  constexpr double f0 = 1000;
  constexpr double Q = 50;
  const auto magnitude = [](double f) {
    const double detuning = Q * (f / f0 - f0 / f);
    return 1 / std::sqrt(1 + detuning * detuning);
  };
  const double half = std::sqrt(1 + 1 / (4 * Q * Q));
  const Band band = HalfPowerBand(magnitude, 1, f0, f0);
  EXPECT_NEAR(band.lower, f0 * (half - 1 / (2 * Q)), 1e-9);
  EXPECT_NEAR(band.upper, f0 * (half + 1 / (2 * Q)), 1e-9);
}

TEST(HalfPowerBand, TakesTheMagnitudesSampledOnItsGrid) {
  const auto magnitude = [](double f) { return 5 * HighPass(f, 30) * LowPass(f, 2e4); };
  const std::vector<double> grid = BandGrid(30, 2e4);
  ASSERT_FALSE(grid.empty());
  EXPECT_DOUBLE_EQ(grid.front(), 0.03);
  EXPECT_DOUBLE_EQ(grid.back(), 2e7);
  std::vector<double> values;
  for (const double f : grid) values.push_back(magnitude(f));
  const Band sampled = HalfPowerBand(magnitude, 5, grid, values);
  const Band searched = HalfPowerBand(magnitude, 5, 30, 2e4);
  EXPECT_EQ(sampled.lower, searched.lower);
  EXPECT_EQ(sampled.upper, searched.upper);
  EXPECT_TRUE(BandGrid(0, 10).empty());
  EXPECT_TRUE(BandGrid(10, 5).empty());
}

TEST(ComparisonPoints, AreBothEndsAndTheGridBetweenThemAtItsSpacing) {
  const std::vector<double> grid = BandGrid(10, 1e4);  // 0.01 Hz to 10 MHz
  const double step = grid[1] / grid[0];
  const struct {
    const char* name;
    double from;
    double to;
  } cases[] = {
      {"inside the grid", 3.3, 4.4e4},
      {"below the grid's start", 1e-4, 100},
      {"beyond its end", 1e6, 1e9},
      {"over all of it and more", 1e-5, 1e9},
      {"between two grid points", 20.01, 20.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> points = ComparisonPoints(grid, c.from, c.to);
    ASSERT_GE(points.size(), 2U);
    EXPECT_EQ(points.front(), c.from);
    EXPECT_EQ(points.back(), c.to);
    for (std::size_t i = 1; i < points.size(); ++i) {
      EXPECT_GT(points[i], points[i - 1]);
      EXPECT_LE(points[i] / points[i - 1], step * (1 + 1e-12));
    }
    // The grid's own points are taken as they are.
    for (const double f : grid) {
      if (f > c.from && f < c.to) {
        EXPECT_NE(std::find(points.begin(), points.end(), f), points.end()) << f;
      }
    }
  }
  EXPECT_TRUE(ComparisonPoints(grid, 0, 10).empty());
  EXPECT_TRUE(ComparisonPoints(grid, 10, 10).empty());
}

// The largest differences from `from` to `to`, both responses sampled at the
// comparison's points of no band grid.
Difference LargestDifference(const std::function<GainPhase(double)>& a, const std::function<GainPhase(double)>& b,
                             double from, double to) {
  const std::vector<double> points = ComparisonPoints({}, from, to);
  std::vector<GainPhase> as;
  std::vector<GainPhase> bs;
  for (const double f : points) {
    as.push_back(a(f));
    bs.push_back(b(f));
  }
  return network::LargestDifference(a, b, points, as, bs);
}

TEST(LargestDifference, FindsTheLargestGainAndPhaseDifference) {
  const auto flat = [](double) { return GainPhase{0, 0}; };
  // One pole at 1 kHz: at 10 kHz the gain is -10 log10(101) dB and the phase
  // -atan(10) = -84.28940686250036 degrees.
  const auto pole = [](double f) {
    const double x = f / 1000;
    return GainPhase{-10 * std::log10(1 + x * x), -std::atan(x) * 180 / std::numbers::pi};
  };
  const Difference d = LargestDifference(flat, pole, 100, 10000);
  EXPECT_NEAR(d.gainDb, 20.043213737826427, 1e-9);
  EXPECT_NEAR(d.phaseDeg, 84.28940686250036, 1e-9);
}

TEST(LargestDifference, RefinesAMaximumBetweenGridPoints) {
  // The gain difference peaks at 1 dB at 1234 Hz, between two grid points.
  const auto bump = [](double f) {
    const double x = std::log(f / 1234);
    return GainPhase{std::exp(-x * x), 0};
  };
  const auto flat = [](double) { return GainPhase{0, 0}; };
  EXPECT_NEAR(LargestDifference(bump, flat, 10, 1e5).gainDb, 1, 1e-9);
}

TEST(LargestDifference, ComparesPhasesModulo360) {
  const auto model = [](double) { return GainPhase{0, 359}; };
  const auto exact = [](double) { return GainPhase{0, -1}; };
  EXPECT_NEAR(LargestDifference(model, exact, 10, 100).phaseDeg, 0, 1e-12);
}

TEST(WrappedDegrees, BringsAnyDifferenceToAHalfTurnEachWay) {
  const struct {
    double degrees;
    double expected;
  } cases[] = {{0, 0},      {10, 10}, {-10, -10}, {190, -170}, {-190, 170}, {180, 180},
               {-180, 180}, {360, 0}, {540, 180}, {730, 10},   {-350, 10}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(WrappedDegrees(c.degrees), c.expected) << c.degrees;
}

}  // namespace
}  // namespace network
