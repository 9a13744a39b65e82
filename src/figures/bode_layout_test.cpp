#include "figures/bode_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace figures {
namespace {

struct SiCase {
  double value;
  const char* unit;
  bool prefixed;
  const char* expected;
};

TEST(SiText, WritesDecadesAndPointsWithPrefixes) {
  const SiCase cases[] = {
      {10, "Hz", true, "10 Hz"},
      {100, "Hz", true, "100 Hz"},
      {1000, "Hz", true, "1 kHz"},
      {1e7, "Hz", true, "10 MHz"},
      {1e9, "Hz", true, "1 GHz"},
      {0.1, "Hz", true, "100 mHz"},
      {1e-4, "Hz", true, "100 \xC2\xB5Hz"},
      {32.05934, "Hz", true, "32.06 Hz"},
      {49755.19, "Hz", true, "49.76 kHz"},
      // Rounding to four digits carries into the next prefix.
      {999.96, "Hz", true, "1 kHz"},
      {0, "Hz", true, "0 Hz"},
      {27.15093, "dB", false, "27.15 dB"},
      {-3, "dB", false, "-3 dB"},
      {-22.77963, "", false, "-22.78"},
  };
  for (const SiCase& c : cases) {
    EXPECT_EQ(SiText(c.value, c.unit, 4, c.prefixed), c.expected) << c.value << " " << c.unit;
  }
}

TEST(FrequencyAxis, IsEvenInTheLogarithmAndGoesBothWays) {
  const FrequencyAxis axis{10, 1e7, 100, 700};  // six decades over 600 pixels
  EXPECT_DOUBLE_EQ(axis.x(10), 100);
  EXPECT_DOUBLE_EQ(axis.x(1e7), 700);
  EXPECT_NEAR(axis.x(1000), 300, 1e-9);
  EXPECT_NEAR(axis.x(std::sqrt(10.0) * 100), 250, 1e-9);
  for (const double f : {10.0, 32.06, 49755.0, 1e7}) EXPECT_NEAR(axis.hz(axis.x(f)), f, f * 1e-12);
}

TEST(FrequencyTicks, ADecadeEachAndTwoToNineBetween) {
  EXPECT_EQ(DecadeTicks(10, 1e7), (std::vector<double>{10, 100, 1e3, 1e4, 1e5, 1e6, 1e7}));
  EXPECT_EQ(DecadeTicks(15, 2000), (std::vector<double>{100, 1000}));
  EXPECT_EQ(DecadeTicks(0.1, 1), (std::vector<double>{0.1, 1}));
  EXPECT_EQ(MinorTicks(10, 100), (std::vector<double>{20, 30, 40, 50, 60, 70, 80, 90}));
  const std::vector<double> partial = MinorTicks(35, 250);
  EXPECT_EQ(partial, (std::vector<double>{40, 50, 60, 70, 80, 90, 200}));
  EXPECT_EQ(MinorTicks(1, 1e6).size(), 6u * 8u);
}

TEST(FrequencyTicks, WholeDecadesAroundABand) {
  const DecadeRange r = DecadesAround(3.2, 4.9e5);
  EXPECT_DOUBLE_EQ(r.from, 1);
  EXPECT_DOUBLE_EQ(r.to, 1e6);
  const DecadeRange exact = DecadesAround(10, 1e7);
  EXPECT_DOUBLE_EQ(exact.from, 10);
  EXPECT_DOUBLE_EQ(exact.to, 1e7);
}

TEST(ValueSteps, GainInOneTwoFiveOrTenDecibels) {
  const std::pair<double, double> cases[] = {{3, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 5},
                                             {50, 5}, {51, 10}, {200, 10}};
  for (const auto& [span, step] : cases) EXPECT_EQ(GainStep(span), step) << span;
}

TEST(ValueSteps, PhaseIn45Or90Degrees) {
  const std::pair<double, double> cases[] = {{10, 45}, {180, 45}, {360, 45}, {361, 90}, {720, 90}};
  for (const auto& [span, step] : cases) EXPECT_EQ(PhaseStep(span), step) << span;
}

TEST(ValueAxis, BoundsOnWholeStepsWithRoomAboveAndBelow) {
  // The BJT example: 27.15 dB mid-band, 50 dB below it at the deepest.
  const ValueAxis gain = GainAxis(-22.85, 27.15, 100, 400);
  EXPECT_EQ(gain.step, 5);
  EXPECT_DOUBLE_EQ(gain.low, -25);
  EXPECT_DOUBLE_EQ(gain.high, 30);
  // A peak right on a step gets one step more, so that the curve leaves the frame.
  const ValueAxis onStep = GainAxis(0, 20, 0, 100);
  EXPECT_DOUBLE_EQ(onStep.high, 22);
  EXPECT_DOUBLE_EQ(onStep.low, -2);
  const ValueAxis phase = PhaseAxis(90.5, 359, 0, 100);
  EXPECT_EQ(phase.step, 45);
  EXPECT_DOUBLE_EQ(phase.low, 45);
  EXPECT_DOUBLE_EQ(phase.high, 405);
  EXPECT_EQ(phase.ticks(), (std::vector<double>{45, 90, 135, 180, 225, 270, 315, 360, 405}));
  // Numbers far beyond any stage's get an axis without a grid, not a billion lines.
  EXPECT_TRUE(PhaseAxis(-1e300, 1e300, 0, 100).ticks().empty());
  // A flat response still gets an axis.
  const ValueAxis flat = GainAxis(6, 6, 0, 100);
  EXPECT_LT(flat.low, 6);
  EXPECT_GT(flat.high, 6);
}

TEST(ValueAxis, MapsUpwardsAndBack) {
  const ValueAxis axis{-25, 30, 5, 100, 430};
  EXPECT_DOUBLE_EQ(axis.y(30), 100);
  EXPECT_DOUBLE_EQ(axis.y(-25), 430);
  EXPECT_NEAR(axis.y(2.5), 265, 1e-9);
  EXPECT_NEAR(axis.value(axis.y(-3.01)), -3.01, 1e-12);
}

TEST(BodeGeometry, PanelsStackInsideThePictureAtAnySize) {
  for (const auto& [w, h] : {std::pair{640, 480}, {1200, 900}, {4000, 1000}, {300, 2000}, {10000, 10000}, {1, 1}}) {
    const BodeGeometry g = BodeGeometryFor(w, h);
    EXPECT_GE(g.gain.width, 1) << w << "x" << h;
    EXPECT_GE(g.phase.height, 1) << w << "x" << h;
    EXPECT_LT(g.gain.bottom(), g.phase.top) << w << "x" << h;
    EXPECT_DOUBLE_EQ(g.gain.left, g.phase.left);
    EXPECT_DOUBLE_EQ(g.gain.width, g.phase.width);
    if (w >= 300 && h >= 300) {
      EXPECT_GT(g.gain.left, 0) << w << "x" << h;
      EXPECT_LE(g.gain.right(), w) << w << "x" << h;
      EXPECT_GE(g.legend.top, g.title.bottom() - 1e-9) << w << "x" << h;
      EXPECT_GE(g.gain.top, g.legend.bottom()) << w << "x" << h;
      EXPECT_LE(g.frequencyLabelsTop + g.fontPx * 1.4, h) << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace figures
