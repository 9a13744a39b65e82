#include "response/response_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace response {
namespace {

constexpr double pi = std::numbers::pi;

struct PolarCase {
  double re, im, magnitude, angle;
};

TEST(RectToPolar, GivesMagnitudeAndTheAngleInEveryQuadrant) {
  const PolarCase cases[] = {
      {0, 1, 1, pi / 2},
      {0, -2, 2, -pi / 2},
      {0, 0, 0, 0},
      {-1, 0, 1, pi},
      {3, 0, 3, 0},
      {-1, -1, std::sqrt(2.0), -3 * pi / 4},
      {-1, 1, std::sqrt(2.0), 3 * pi / 4},
      {1, 1, std::sqrt(2.0), pi / 4},
      {1, -1, std::sqrt(2.0), -pi / 4},
  };
  for (const PolarCase& c : cases) {
    double magnitude = -1, angle = -1;
    RectToPolar(c.re, c.im, magnitude, angle);
    EXPECT_DOUBLE_EQ(magnitude, c.magnitude) << c.re << " + j" << c.im;
    EXPECT_DOUBLE_EQ(angle, c.angle) << c.re << " + j" << c.im;
  }
}

TEST(ResponseHelpers, DegreesAndDecimalLogarithm) {
  EXPECT_DOUBLE_EQ(RadToDeg(pi), 180);
  EXPECT_DOUBLE_EQ(RadToDeg(-pi / 2), -90);
  EXPECT_DOUBLE_EQ(Log10(1000), 3);
  EXPECT_DOUBLE_EQ(Log10(1), 0);
}

struct ModelCase {
  double F_low1, F_low2, F_high, Avs, f;
  double gainDb, phaseDeg;
};

// Gain to 0.01 dB and phase to 0.01 degrees: within half a unit of the printed
// last digit.
void ExpectResponse(const ModelCase& c) {
  const Response r = ResponseAt(c.F_low1, c.F_low2, c.F_high, c.Avs, c.f);
  const auto where = testing::Message()
                     << "F_low1=" << c.F_low1 << " F_low2=" << c.F_low2 << " F_high=" << c.F_high
                     << " Avs=" << c.Avs << " f=" << c.f;
  EXPECT_NEAR(r.gainDb, c.gainDb, 0.005) << where;
  EXPECT_NEAR(r.phaseDeg, c.phaseDeg, 0.005) << where;
}

TEST(ResponseAt, InvertingAndNonInvertingStages) {
  const ModelCase cases[] = {
      {0, 0, 10000, -1, 10000, -3.01, 135.00},       {0, 0, 10000, 1, 10000, -3.01, -45.00},
      {100, 0, 1000000, -10, 100, 16.99, 224.99},    {100, 0, 1000000, 10, 100, 16.99, 44.99},
      // The same corner as F_low2 alone rolls off just as F_low1 does.
      {0, 100, 1000000, -10, 100, 16.99, 224.99},    {0, 100, 1000000, 10, 100, 16.99, 44.99},
      {100, 10, 100000, -20, 1000, 25.98, 185.71},   {100, 10, 100000, 20, 1000, 25.98, 5.71},
      {100, 10, 100000, -20, 100000, 23.01, 135.06},
  };
  for (const ModelCase& c : cases) ExpectResponse(c);
  // The gain alone is the same number, to the last bit.
  for (const ModelCase& c : cases) {
    EXPECT_EQ(GainDbAt(c.F_low1, c.F_low2, c.F_high, c.Avs, c.f),
              ResponseAt(c.F_low1, c.F_low2, c.F_high, c.Avs, c.f).gainDb);
  }
}

TEST(ResponseAt, PhaseIsNeverFoldedIntoAFixedRange) {
  // Far below both lower corners an inverting stage turns by almost two quarter
  // turns more: close to 360 degrees, not wrapped to 0.
  const Response low = ResponseAt(1000, 1000, 1e6, -5, 0.01);
  EXPECT_GT(low.phaseDeg, 359.9);
  EXPECT_LT(low.phaseDeg, 360.0);
  // Far above the upper corner a non-inverting stage goes to -90, not 270.
  const Response high = ResponseAt(0, 0, 1000, 5, 1e9);
  EXPECT_NEAR(high.phaseDeg, -90, 0.001);
}

TEST(ResponseAt, ACornerOfZeroMeansNoRollOff) {
  const Response r = ResponseAt(0, 0, 1e12, -10, 1);
  EXPECT_NEAR(r.gainDb, 20, 1e-9);
  EXPECT_NEAR(r.phaseDeg, 180, 1e-6);
}

TEST(HasResponse, ZeroGainOrZeroUpperCornerHaveNone) {
  EXPECT_TRUE(HasResponse(1e5, -20));
  EXPECT_TRUE(HasResponse(-1e5, 0.5));
  EXPECT_FALSE(HasResponse(0, -20));
  EXPECT_FALSE(HasResponse(1e5, 0));
}

}  // namespace
}  // namespace response
