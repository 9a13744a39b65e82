// The frequencies of a sweep: equal logarithmic steps from the sweep start until
// the product passes the sweep end. Pure.
#pragma once

#include <vector>

#include "core/response_records.h"

namespace response {

// No frequency of a sweep lies below this, and no sweep end above the highest.
inline constexpr double kLowestFrequency = 1e-7;
inline constexpr double kHighestSweepEnd = 1.9e20;
// From this upper limit on, file and printer rows show the frequency in
// scientific form, and frequencies of 1e6 Hz or more are nudged up by 5 * 2^-39 so
// that the decades print as round numbers.
inline constexpr double kScientificUpperLimit = 1e8;
inline constexpr double kNudgeFrom = 1e6;
inline constexpr double kFrequencyNudge = 1.000000000009095;

// The ordinary table command's settings, set again on every ordinary call.
inline constexpr core::SweepSettings kDefaultSweep{10, 11000000, 10, 3};

// exp(ln(scaleMultiplier) * (1 / valuesPerDecade)).
double StepFactor(double scaleMultiplier, double valuesPerDecade);

// The graph mode's sweep end: upperLimit widened by 1 + 1 / (valuesPerDecade *
// scaleMultiplier), as upperLimit + upperLimit / valuesPerDecade / scaleMultiplier.
double GraphSweepEnd(const core::SweepSettings& sweep);

// A sweep end from 1e-7 to 1.9e20; a not-a-number end is no valid end either.
bool SweepEndValid(double end);

struct SweepRange {
  double start = 0;
  double end = 0;
  double step = 1;
  bool nudgeHighFrequencies = false;  // the rows go to a file or the printer, upperLimit >= 1e8
};

struct SweepPoint {
  double evaluateAt = 0;  // the frequency the response is computed at
  double frequency = 0;   // the frequency written, shown, stored and stepped on
};

enum class SweepEnd {
  kComplete,     // the next product passed the sweep end
  kBelowLowest,  // a frequency fell below 1e-7 (a descending sweep): no row for it
  kTooManyRows,  // the table would need more rows than it holds
};

struct SweepPlan {
  std::vector<SweepPoint> points;
  SweepEnd end = SweepEnd::kComplete;
};

// The points of the sweep in order. A sweep that would need more than `capacity`
// rows is cut there and says so.
SweepPlan PlanSweep(const SweepRange& range, int capacity = core::ResponseTable::kCapacity);

// The table's sweep from `start` to `end` in the steps of the stored settings.
// Rows for a file or the printer (`forFile`) are nudged when the stored upper
// limit calls for the scientific form.
SweepPlan PlanTableSweep(const core::SweepSettings& sweep, double start, double end, bool forFile);

// The same sweep for scripts: the k-th frequency is start * step^(k / per) for the
// stored scale number and values per decade, each computed on its own instead of
// from the one before, so that the decades and octaves come out exactly (100, not
// 100.00000000000001). It ends where that frequency passes the sweep end; never
// nudged.
SweepPlan PlanExactSweep(const core::SweepSettings& sweep, double start, double end,
                         int capacity = core::ResponseTable::kCapacity);

}  // namespace response
