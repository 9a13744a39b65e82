// Each circuit's calculation on its worked example, plainly (as the screens, the
// stage report and every run of a spread take it) and with its working (the
// stage command's --explain). The plain calculation is the same code over plain
// doubles: it must stay about a tenth of a microsecond and allocate nothing, which the
// counter "allocations" (per calculation) shows.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/worked_examples_test_data.h"
#include "support/counted_allocations.h"

namespace {

using support_testing::allocations;

template <class Calculate>
void Measure(benchmark::State& state, Calculate calculate) {
  const long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(calculate());
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                     benchmark::Counter::kAvgIterations);
}

template <class Inputs, class Results>
void BM_Plain(benchmark::State& state, const Inputs& in, Results (*calculate)(const Inputs&)) {
  Measure(state, [&] { return calculate(in); });
}

template <class Inputs>
void BM_Working(benchmark::State& state, const Inputs& in,
                std::vector<circuits::WorkingLine> (*working)(const Inputs&)) {
  Measure(state, [&] { return working(in); });
}

BENCHMARK_CAPTURE(BM_Plain, Fet, analysis::kFetExample, circuits::fet::CalculateFet);
BENCHMARK_CAPTURE(BM_Plain, Bjt, analysis::kBjtExample, circuits::bjt::CalculateBjt);
BENCHMARK_CAPTURE(BM_Plain, EmitterFollower, analysis::kFollowerExample, circuits::follower::CalculateEmitterFollower);
BENCHMARK_CAPTURE(BM_Plain, Valve, analysis::kValveExample, circuits::valve::CalculateValve);
BENCHMARK_CAPTURE(BM_Working, Fet, analysis::kFetExample, circuits::fet::FetWorking)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Working, Bjt, analysis::kBjtExample, circuits::bjt::BjtWorking)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Working, EmitterFollower, analysis::kFollowerExample, circuits::follower::EmitterFollowerWorking)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Working, Valve, analysis::kValveExample, circuits::valve::ValveWorking)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
