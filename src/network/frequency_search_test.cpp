#include "network/frequency_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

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
