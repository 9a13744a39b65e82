// The stage analysis of each circuit's worked example: the bias point, the
// half-power points of the model and of the exact network, and their largest
// difference, as a stage report asks for them once per run; and one solution of the
// exact network at a single frequency, of which the analysis needs several hundred.
#include <benchmark/benchmark.h>

#include "analysis/exact_network.h"
#include "analysis/stage_analysis.h"
#include "analysis/worked_examples.h"

namespace {

template <class Inputs, class Results>
void BM_Analyse(benchmark::State& state, const Inputs& in, Results (*calculate)(const Inputs&),
                analysis::StageAnalysis (*analyse)(const Inputs&, const Results&, const analysis::AnalysisOptions&)) {
  const Results out = calculate(in);
  for (auto _ : state) benchmark::DoNotOptimize(analyse(in, out, {}));
}
BENCHMARK_CAPTURE(BM_Analyse, Fet, analysis::kFetExample, circuits::CalculateFet,
                  analysis::AnalyseFet)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyse, Bjt, analysis::kBjtExample, circuits::CalculateBjt,
                  analysis::AnalyseBjt)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyse, EmitterFollower, analysis::kFollowerExample,
                  circuits::CalculateEmitterFollower, analysis::AnalyseEmitterFollower)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyse, Valve, analysis::kValveExample, circuits::CalculateValve,
                  analysis::AnalyseValve)
    ->Unit(benchmark::kMicrosecond);

void BM_FollowerNetworkAtOneFrequency(benchmark::State& state) {
  const analysis::NetworkSolver solver(analysis::EmitterFollowerNetwork(
      analysis::kFollowerExample, circuits::CalculateEmitterFollower(analysis::kFollowerExample)));
  for (auto _ : state) benchmark::DoNotOptimize(solver.at(1000));
}
BENCHMARK(BM_FollowerNetworkAtOneFrequency);

}  // namespace

BENCHMARK_MAIN();
