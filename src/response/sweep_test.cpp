#include "response/sweep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace response {
namespace {

SweepRange Range(double start, double end, double scale, double perDecade, bool nudge = false) {
  return {start, end, StepFactor(scale, perDecade), nudge};
}

TEST(PlanSweep, DefaultsGiveNineteenRowsFromTenHertzToTenMegahertz) {
  const SweepPlan plan = PlanSweep(Range(10, 11000000, 10, 3));
  EXPECT_EQ(plan.end, SweepEnd::kComplete);
  ASSERT_EQ(plan.points.size(), 19u);
  for (int k = 0; k < 19; ++k) {
    EXPECT_NEAR(plan.points[k].frequency / (10 * std::pow(10.0, k / 3.0)), 1, 1e-12)
        << "row " << k + 1;
    EXPECT_EQ(plan.points[k].evaluateAt, plan.points[k].frequency);
  }
}

TEST(PlanSweep, OneValuePerOctaveDoublesEachRow) {
  const SweepPlan plan = PlanSweep(Range(20, 20480 * 1.1, 2, 1));
  ASSERT_EQ(plan.points.size(), 11u);
  double expected = 20;
  for (const SweepPoint& p : plan.points) {
    EXPECT_NEAR(p.frequency, expected, expected * 1e-12);
    expected *= 2;
  }
}

TEST(PlanSweep, GraphModeWidensTheEndByOneStepShare) {
  const core::SweepSettings stored{10, 1e7, 10, 3};
  EXPECT_DOUBLE_EQ(GraphSweepEnd(stored), 1e7 * (1 + 1.0 / 30));
  const SweepPlan plan = PlanSweep(Range(10, GraphSweepEnd(stored), 10, 3));
  ASSERT_EQ(plan.points.size(), 19u);
  EXPECT_NEAR(plan.points.back().frequency, 1e7, 1e-3);
}

TEST(PlanSweep, ADescendingSweepStopsBelowTheLowestFrequency) {
  const double step = StepFactor(10, -3);
  const SweepPlan plan = PlanSweep({10, 11000000, step, false});
  EXPECT_EQ(plan.end, SweepEnd::kBelowLowest);
  ASSERT_GE(plan.points.size(), 24u);
  EXPECT_EQ(plan.points.front().frequency, 10);
  for (std::size_t i = 1; i < plan.points.size(); ++i) {
    EXPECT_LT(plan.points[i].frequency, plan.points[i - 1].frequency);
  }
  EXPECT_GE(plan.points.back().frequency, kLowestFrequency);
  EXPECT_LT(plan.points.back().frequency * step, kLowestFrequency);
}

TEST(PlanSweep, AStartBelowTheLowestFrequencyGivesNoRow) {
  const SweepPlan plan = PlanSweep(Range(1e-8, 100, 10, 3));
  EXPECT_EQ(plan.end, SweepEnd::kBelowLowest);
  EXPECT_TRUE(plan.points.empty());
}

TEST(PlanSweep, NeverPlansMoreRowsThanTheTableHolds) {
  // 50 values per decade over six decades: 301 frequencies.
  const SweepPlan tooMany = PlanSweep(Range(10, 11000000, 10, 50));
  EXPECT_EQ(tooMany.end, SweepEnd::kTooManyRows);
  EXPECT_EQ(tooMany.points.size(), 300u);
  // A step that rounds to exactly 1 would never pass the end.
  const SweepPlan standing = PlanSweep(Range(10, 100, 10, 1e300));
  EXPECT_EQ(standing.end, SweepEnd::kTooManyRows);
  EXPECT_EQ(standing.points.size(), 300u);
  // Exactly as many rows as there is room for is a complete sweep.
  EXPECT_EQ(PlanSweep(Range(10, 11000000, 10, 3), 19).end, SweepEnd::kComplete);
  EXPECT_EQ(PlanSweep(Range(10, 11000000, 10, 3), 18).end, SweepEnd::kTooManyRows);
}

TEST(PlanSweep, HighFrequenciesAreNudgedOnlyWhenAsked) {
  const double step = StepFactor(10, 1);
  const SweepPlan plain = PlanSweep({1e5, 1.1e9, step, false});
  const SweepPlan nudged = PlanSweep({1e5, 1.1e9, step, true});
  ASSERT_EQ(plain.points.size(), 5u);
  ASSERT_EQ(nudged.points.size(), 5u);
  EXPECT_EQ(nudged.points[0].frequency, 1e5);  // below 1e6: as it is
  for (std::size_t i = 1; i < nudged.points.size(); ++i) {
    const SweepPoint& p = nudged.points[i];
    // The response is computed at the product, the nudged value is the one
    // written and stepped on.
    EXPECT_EQ(p.evaluateAt, nudged.points[i - 1].frequency * step) << "row " << i + 1;
    EXPECT_EQ(p.frequency, p.evaluateAt * kFrequencyNudge) << "row " << i + 1;
  }
  for (const SweepPoint& p : plain.points) EXPECT_EQ(p.frequency, p.evaluateAt);
}

TEST(SweepEndValid, FromTheLowestFrequencyToOnePointNineE20) {
  EXPECT_TRUE(SweepEndValid(1e-7));
  EXPECT_TRUE(SweepEndValid(1.9e20));
  EXPECT_FALSE(SweepEndValid(9.9e-8));
  EXPECT_FALSE(SweepEndValid(2e20));
  EXPECT_FALSE(SweepEndValid(std::nan("")));
}

}  // namespace
}  // namespace response
