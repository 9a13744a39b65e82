#include "spread/monte_carlo.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

namespace spread {

namespace {

// Runs a thread takes at a time from its round: enough to make the shared counter
// cheap, few enough that the threads end a round together.
constexpr std::uint64_t kChunkRuns = 64;

// A first exception from any thread, to be thrown again on the caller's thread.
class FirstFailure {
 public:
  void keep(std::exception_ptr failure) {
    const std::scoped_lock lock(mutex_);
    if (!failure_) failure_ = failure;
    failed_ = true;
  }
  bool failed() const { return failed_; }
  void rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr failure_;
  std::atomic<bool> failed_ = false;
};

// The grid a histogram of the remaining rounds uses: the first round's values and
// as much again on each side.
Histogram GridAround(const Moments& first) {
  if (first.count() == 0) return Histogram(0, 1, kHistogramBins);
  double span = first.max() - first.min();
  if (!(span > 0)) span = std::fabs(first.min()) > 0 ? std::fabs(first.min()) * 1e-6 : 1;
  return Histogram(first.min() - span, first.max() + span, kHistogramBins);
}

}  // namespace

void ForEachIndex(std::uint64_t count, unsigned threads, const std::function<void(std::uint64_t)>& work) {
  std::atomic<std::uint64_t> next = 0;
  FirstFailure failure;
  const auto worker = [&] {
    for (std::uint64_t i = next++; i < count && !failure.failed(); i = next++) {
      try {
        work(i);
      } catch (...) {
        failure.keep(std::current_exception());
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < std::max(threads, 1U); ++t) pool.emplace_back(worker);
    worker();
  }
  failure.rethrow();
}

MonteCarloResult RunMonteCarlo(const Model& model, const MonteCarloPlan& plan, const RunObserver& onRun,
                               const ProgressObserver& onProgress) {
  const std::size_t inputCount = model.inputs.size();
  const std::size_t outputCount = model.outputs.size();
  const std::uint64_t roundRuns = std::min(plan.runs, kRoundRuns);

  // Everything the loop writes is here before it starts: one round's inputs,
  // outputs and warnings, the statistics and the histograms.
  std::vector<double> inputs(roundRuns * inputCount);
  std::vector<double> outputs(roundRuns * outputCount);
  std::vector<std::uint64_t> warnings(roundRuns);
  std::vector<Moments> moments(outputCount);
  MonteCarloResult result;
  result.outputs.resize(outputCount);
  result.warningCounts.assign(kWarningBits, 0);
  result.exactPercentiles = plan.runs <= kRoundRuns;

  std::atomic<std::uint64_t> nextInRound = 0;
  std::uint64_t roundStart = 0;
  std::uint64_t roundSize = roundRuns;
  FirstFailure failure;

  // Between rounds, on one thread, in the order of the runs: so the sums come out
  // the same whichever threads computed the runs.
  const auto foldRound = [&]() noexcept {
    try {
      for (std::uint64_t r = 0; r < roundSize && !failure.failed(); ++r) {
        const std::span<const double> in(inputs.data() + r * inputCount, inputCount);
        const std::span<const double> out(outputs.data() + r * outputCount, outputCount);
        for (std::size_t o = 0; o < outputCount; ++o) moments[o].add(out[o]);
        for (std::uint64_t bits = warnings[r]; bits != 0; bits &= bits - 1) {
          ++result.warningCounts[static_cast<std::size_t>(std::countr_zero(bits))];
        }
        if (onRun) onRun(roundStart + r, in, out, warnings[r]);
      }
      for (std::size_t o = 0; o < outputCount; ++o) {
        Histogram& histogram = result.outputs[o].histogram;
        if (roundStart == 0) histogram = GridAround(moments[o]);
        for (std::uint64_t r = 0; r < roundSize; ++r) histogram.add(outputs[r * outputCount + o]);
      }
    } catch (...) {
      failure.keep(std::current_exception());
    }
    roundStart += roundSize;
    if (failure.failed()) roundStart = plan.runs;
    roundSize = std::min(roundRuns, plan.runs - roundStart);
    nextInRound = 0;
    if (onProgress && !failure.failed()) onProgress(roundStart);
  };

  const unsigned threads = std::max(plan.threads, 1U);
  std::barrier roundEnd(threads, foldRound);
  const auto worker = [&] {
    while (roundStart < plan.runs) {
      for (std::uint64_t first = nextInRound.fetch_add(kChunkRuns); first < roundSize;
           first = nextInRound.fetch_add(kChunkRuns)) {
        const std::uint64_t last = std::min(first + kChunkRuns, roundSize);
        for (std::uint64_t r = first; r < last && !failure.failed(); ++r) {
          const std::span<double> in(inputs.data() + r * inputCount, inputCount);
          const std::span<double> out(outputs.data() + r * outputCount, outputCount);
          for (std::size_t i = 0; i < inputCount; ++i) {
            in[i] = Sample(plan.bounds[i], plan.distribution, plan.seed, roundStart + r, i);
          }
          try {
            warnings[r] = model.analyse(in, out);
          } catch (...) {
            failure.keep(std::current_exception());
          }
        }
      }
      roundEnd.arrive_and_wait();
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
  }
  failure.rethrow();

  for (std::size_t o = 0; o < outputCount; ++o) {
    OutputSummary& summary = result.outputs[o];
    summary.count = moments[o].count();
    summary.mean = moments[o].mean();
    summary.std = moments[o].std();
    summary.min = moments[o].min();
    summary.max = moments[o].max();
    if (result.exactPercentiles) {
      std::vector<double> values;
      values.reserve(plan.runs);
      for (std::uint64_t r = 0; r < plan.runs; ++r) {
        const double x = outputs[r * outputCount + o];
        if (std::isfinite(x)) values.push_back(x);
      }
      std::sort(values.begin(), values.end());
      summary.p1 = SortedQuantile(values, 0.01);
      summary.p50 = SortedQuantile(values, 0.50);
      summary.p99 = SortedQuantile(values, 0.99);
    } else {
      summary.p1 = summary.histogram.quantile(0.01);
      summary.p50 = summary.histogram.quantile(0.50);
      summary.p99 = summary.histogram.quantile(0.99);
    }
  }
  return result;
}

}  // namespace spread
