// The Monte Carlo runs of a stage: every input drawn within its bounds, the whole
// analysis run, and each output's statistics gathered, on several threads. The
// same seed gives the same numbers at any thread count.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "spread/model.h"
#include "spread/statistics.h"
#include "spread/tolerance.h"

namespace spread {

struct MonteCarloPlan {
  std::vector<Bounds> bounds;  // one for each input of the model
  Distribution distribution = Distribution::kUniform;
  std::uint64_t runs = 10000;
  std::uint64_t seed = 1;
  unsigned threads = 1;
};

struct OutputSummary {
  std::uint64_t count = 0;  // the runs that have this output
  double mean = 0;
  double std = 0;
  double min = 0;
  double p1 = 0;
  double p50 = 0;
  double p99 = 0;
  double max = 0;
  Histogram histogram;  // of every run's value, for a figure
};

struct MonteCarloResult {
  std::vector<OutputSummary> outputs;           // in the model's order
  std::vector<std::uint64_t> warningCounts;     // runs with each warning bit, kWarningBits of them
  bool exactPercentiles = false;                // from every value, not the histogram
};

// Told of every run in the order of the runs, from one thread at a time: its
// inputs, its outputs and its warnings.
using RunObserver = std::function<void(std::uint64_t run, std::span<const double> inputs,
                                       std::span<const double> outputs, std::uint64_t warnings)>;
// Told how many runs are done, now and then.
using ProgressObserver = std::function<void(std::uint64_t done)>;

// The runs are taken in rounds of this many. Up to one round, the percentiles come
// from every value; beyond it, from a histogram of kHistogramBins bins over the
// first round's range widened by that range on each side.
inline constexpr std::uint64_t kRoundRuns = 16384;
inline constexpr std::size_t kHistogramBins = 65536;

MonteCarloResult RunMonteCarlo(const Model& model, const MonteCarloPlan& plan, const RunObserver& onRun = {},
                               const ProgressObserver& onProgress = {});

}  // namespace spread
