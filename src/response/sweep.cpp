#include "response/sweep.h"

#include <cmath>

namespace response {

double StepFactor(double scaleMultiplier, double valuesPerDecade) {
  return std::exp(std::log(scaleMultiplier) * (1 / valuesPerDecade));
}

double GraphSweepEnd(const core::SweepSettings& sweep) {
  return sweep.upperLimit + sweep.upperLimit / sweep.valuesPerDecade / sweep.scaleMultiplier;
}

bool SweepEndValid(double end) { return end >= kLowestFrequency && end <= kHighestSweepEnd; }

SweepPlan PlanTableSweep(const core::SweepSettings& sweep, double start, double end, bool forFile) {
  const bool nudge = forFile && sweep.upperLimit >= kScientificUpperLimit;
  return PlanSweep({start, end, StepFactor(sweep.scaleMultiplier, sweep.valuesPerDecade), nudge});
}

SweepPlan PlanExactSweep(const core::SweepSettings& sweep, double start, double end, int capacity) {
  SweepPlan plan;
  for (int k = 0;; ++k) {
    const double f = start * std::pow(sweep.scaleMultiplier, k / sweep.valuesPerDecade);
    if (k > 0 && f > end) return plan;
    if (!(f >= kLowestFrequency)) {
      plan.end = SweepEnd::kBelowLowest;
      return plan;
    }
    if (static_cast<int>(plan.points.size()) >= capacity) {
      plan.end = SweepEnd::kTooManyRows;
      return plan;
    }
    plan.points.push_back({f, f});
  }
}

SweepPlan PlanSweep(const SweepRange& range, int capacity) {
  SweepPlan plan;
  double f = range.start;
  for (;;) {
    // Written so that a frequency that is not a number also stops the sweep.
    if (!(f >= kLowestFrequency)) {
      plan.end = SweepEnd::kBelowLowest;
      return plan;
    }
    if (static_cast<int>(plan.points.size()) >= capacity) {
      plan.end = SweepEnd::kTooManyRows;
      return plan;
    }
    SweepPoint point{f, f};
    if (range.nudgeHighFrequencies && f >= kNudgeFrom) point.frequency = f * kFrequencyNudge;
    plan.points.push_back(point);
    f = point.frequency * range.step;
    if (f > range.end) {
      plan.end = SweepEnd::kComplete;
      return plan;
    }
  }
}

}  // namespace response
