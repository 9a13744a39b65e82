#include "spread/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spread/statistics.h"

namespace spread {
namespace {

const std::vector<Input> kInputs = {
    {"Rc", InputKind::kResistor, 4700},
    {"RL", InputKind::kResistor, 10000},
    {"C1", InputKind::kCapacitor, 1e-6},
    {"Beta", InputKind::kDeviceParameter, 100},
    {"Vp", InputKind::kDeviceParameter, -4},
};

struct BoundsCase {
  const char* what;
  std::vector<Tolerance> tolerances;
  std::vector<Range> ranges;
  std::vector<Bounds> expected;
};

TEST(ResolveBounds, KindNameAndRangeInTheirOrderOfPrecedence) {
  const std::vector<BoundsCase> cases = {
      {"nothing varies", {}, {}, {{4700, 4700, 4700}, {1e4, 1e4, 1e4}, {1e-6, 1e-6, 1e-6}, {100, 100, 100}, {-4, -4, -4}}},
      {"every resistor",
       {{"R", 0.01}},
       {},
       {{4653, 4700, 4747}, {9900, 1e4, 10100}, {1e-6, 1e-6, 1e-6}, {100, 100, 100}, {-4, -4, -4}}},
      {"one input over its kind, in any case",
       {{"r", 0.01}, {"rc", 0.1}},
       {},
       {{4230, 4700, 5170}, {9900, 1e4, 10100}, {1e-6, 1e-6, 1e-6}, {100, 100, 100}, {-4, -4, -4}}},
      {"a negative nominal keeps low below high, a later tolerance wins",
       {{"Vp", 0.5}, {"Vp", 0.25}, {"C", 0.1}},
       {},
       {{4700, 4700, 4700}, {1e4, 1e4, 1e4}, {0.9e-6, 1e-6, 1.1e-6}, {100, 100, 100}, {-5, -4, -3}}},
      {"a range over a tolerance, the nominal kept",
       {{"Beta", 0.1}},
       {{"BETA", 100, 300}},
       {{4700, 4700, 4700}, {1e4, 1e4, 1e4}, {1e-6, 1e-6, 1e-6}, {100, 100, 300}, {-4, -4, -4}}},
  };
  for (const BoundsCase& c : cases) {
    const BoundsOrError got = ResolveBounds(kInputs, c.tolerances, c.ranges);
    ASSERT_EQ(got.error, "") << c.what;
    ASSERT_EQ(got.bounds.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(got.bounds[i].low, c.expected[i].low, 1e-12 * std::fabs(c.expected[i].low)) << c.what << " " << i;
      EXPECT_EQ(got.bounds[i].nominal, c.expected[i].nominal) << c.what << " " << i;
      EXPECT_NEAR(got.bounds[i].high, c.expected[i].high, 1e-12 * std::fabs(c.expected[i].high)) << c.what << " " << i;
    }
  }
}

TEST(ResolveBounds, RefusesWhatTheStageCannotTake) {
  struct ErrorCase {
    std::vector<Tolerance> tolerances;
    std::vector<Range> ranges;
    const char* expected;
  };
  const std::vector<ErrorCase> cases = {
      {{{"Rb9", 0.05}}, {}, "--tol: there is no input 'Rb9'"},
      {{{"Rc", -0.01}}, {}, "--tol Rc: a tolerance is from 0 % to 100 %"},
      {{{"C", 1.01}}, {}, "--tol C: a tolerance is from 0 % to 100 %"},
      {{{"C", NAN}}, {}, "--tol C: a tolerance is from 0 % to 100 %"},
      {{}, {{"hfe", 100, 300}}, "--range: there is no input 'hfe'"},
      {{}, {{"Beta", 300, 100}}, "--range Beta: the low value is above the high value"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(ResolveBounds(kInputs, c.tolerances, c.ranges).error, c.expected);
  EXPECT_EQ(ResolveBounds(kInputs, {{{"R", 1.0}}}, {}).error, "") << "100 % is the most, and allowed";
}

// Many draws of one input: their mean and standard deviation against the
// distribution's own, and every draw inside the bounds.
void ExpectDraws(Distribution distribution, const Bounds& bounds, double expectedStd) {
  Moments m;
  for (std::uint64_t run = 0; run < 200000; ++run) {
    const double x = Sample(bounds, distribution, 7, run, 3);
    ASSERT_GE(x, bounds.low);
    ASSERT_LE(x, bounds.high);
    m.add(x);
  }
  const double middle = (bounds.low + bounds.high) / 2;
  EXPECT_NEAR(m.mean(), middle, 0.01 * expectedStd);
  EXPECT_NEAR(m.std(), expectedStd, 0.01 * expectedStd);
  EXPECT_GT(m.min(), bounds.low);
}

TEST(Sample, UniformOverTheBounds) { ExpectDraws(Distribution::kUniform, {90, 100, 110}, 20 / std::sqrt(12.0)); }

TEST(Sample, NormalWithTheBoundsAtThreeSigmaCutThere) {
  // A standard normal cut at +-3 has the variance 1 - 6 phi(3) / (2 Phi(3) - 1).
  const double phi3 = std::exp(-4.5) / std::sqrt(2 * M_PI);
  const double cutStd = std::sqrt(1 - 6 * phi3 / std::erf(3 / std::sqrt(2.0)));
  ExpectDraws(Distribution::kNormal, {90, 100, 110}, 20.0 / 6 * cutStd);
}

TEST(Sample, DependsOnlyOnSeedRunAndInput) {
  const Bounds b{1, 2, 3};
  EXPECT_EQ(Sample(b, Distribution::kNormal, 5, 17, 2), Sample(b, Distribution::kNormal, 5, 17, 2));
  EXPECT_NE(Sample(b, Distribution::kUniform, 5, 17, 2), Sample(b, Distribution::kUniform, 6, 17, 2));
  EXPECT_NE(Sample(b, Distribution::kUniform, 5, 17, 2), Sample(b, Distribution::kUniform, 5, 18, 2));
  EXPECT_NE(Sample(b, Distribution::kUniform, 5, 17, 2), Sample(b, Distribution::kUniform, 5, 17, 3));
  EXPECT_EQ(Sample({2, 2, 2}, Distribution::kUniform, 5, 17, 2), 2) << "a fixed input keeps its value";
}

}  // namespace
}  // namespace spread
