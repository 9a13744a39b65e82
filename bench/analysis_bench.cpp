// The stage analysis of each circuit's worked example: the bias point, the
// half-power points of the model and of the exact network, and their largest
// difference, as a stage report asks for them once per run; and one solution of the
// exact network at a single frequency, of which the analysis needs several hundred.
#include <benchmark/benchmark.h>

#include "analysis/stage_analysis.h"
#include "analysis/worked_examples_test_data.h"
#include "network/network.h"

namespace {

// The analysis of what the formulas gave, the exact network already built.
template <class Inputs>
void BM_Analyse(benchmark::State& state, const Inputs& in,
                circuits::Evaluation (*evaluate)(const Inputs&, const network::Capacitors&)) {
  const circuits::Evaluation evaluation = evaluate(in, {});
  for (auto _ : state) benchmark::DoNotOptimize(analysis::AnalyseStage(evaluation));
}
BENCHMARK_CAPTURE(BM_Analyse, Fet, analysis::kFetExample, circuits::fet::EvaluateFet)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyse, Bjt, analysis::kBjtExample, circuits::bjt::EvaluateBjt)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyse, EmitterFollower, analysis::kFollowerExample,
                  circuits::follower::EvaluateEmitterFollower)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyse, Valve, analysis::kValveExample, circuits::valve::EvaluateValve)
    ->Unit(benchmark::kMicrosecond);

void BM_FollowerNetworkAtOneFrequency(benchmark::State& state) {
  const network::NetworkSolver solver(circuits::follower::EmitterFollowerNetwork(
      analysis::kFollowerExample, circuits::follower::CalculateEmitterFollower(analysis::kFollowerExample)));
  for (auto _ : state) benchmark::DoNotOptimize(solver.at(1000));
}
BENCHMARK(BM_FollowerNetworkAtOneFrequency);

}  // namespace

BENCHMARK_MAIN();
