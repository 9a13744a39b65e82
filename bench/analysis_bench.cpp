// The stage analysis of each circuit's worked example: the bias point, the
// half-power points of the model and of the exact network, and their largest
// difference, as a stage report asks for them once per run; and one solution of the
// exact network at a single frequency, of which the analysis needs about a thousand.
#include <benchmark/benchmark.h>

#include "analysis/exact_network.h"
#include "analysis/stage_analysis.h"

namespace {

constexpr circuits::FetInputs kFet{1000000, 100000, 600, 1000, 4700, 10000, 1e-6, 1e-6, 1e-9, 20, -4, 0.01};
constexpr circuits::BjtInputs kBjt{12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7, 1e-6, 1e-6, 1e-9};
constexpr circuits::EmitterFollowerInputs kFollower{47000, 47000, 1000, 47, 600,  1000, 10000,
                                                    1e-6,  1e-6,  1e-9, 12, 100, 0.7,  0};
constexpr circuits::ValveInputs kValve{250, 1000000, 1500, 100000, 62500, 100, 1e-7, 1e-7, 1e-10, 600, 1000000};

void BM_AnalyseFet(benchmark::State& state) {
  const circuits::FetResults out = circuits::CalculateFet(kFet);
  for (auto _ : state) benchmark::DoNotOptimize(analysis::AnalyseFet(kFet, out));
}
BENCHMARK(BM_AnalyseFet)->Unit(benchmark::kMicrosecond);

void BM_AnalyseBjt(benchmark::State& state) {
  const circuits::BjtResults out = circuits::CalculateBjt(kBjt);
  for (auto _ : state) benchmark::DoNotOptimize(analysis::AnalyseBjt(kBjt, out));
}
BENCHMARK(BM_AnalyseBjt)->Unit(benchmark::kMicrosecond);

void BM_AnalyseEmitterFollower(benchmark::State& state) {
  const circuits::EmitterFollowerResults out = circuits::CalculateEmitterFollower(kFollower);
  for (auto _ : state) benchmark::DoNotOptimize(analysis::AnalyseEmitterFollower(kFollower, out));
}
BENCHMARK(BM_AnalyseEmitterFollower)->Unit(benchmark::kMicrosecond);

void BM_AnalyseValve(benchmark::State& state) {
  const circuits::ValveResults out = circuits::CalculateValve(kValve);
  for (auto _ : state) benchmark::DoNotOptimize(analysis::AnalyseValve(kValve, out));
}
BENCHMARK(BM_AnalyseValve)->Unit(benchmark::kMicrosecond);

void BM_FollowerNetworkAtOneFrequency(benchmark::State& state) {
  const analysis::NetworkSolver solver(
      analysis::EmitterFollowerNetwork(kFollower, circuits::CalculateEmitterFollower(kFollower)));
  for (auto _ : state) benchmark::DoNotOptimize(solver.at(1000));
}
BENCHMARK(BM_FollowerNetworkAtOneFrequency);

}  // namespace

BENCHMARK_MAIN();
