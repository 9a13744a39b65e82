// A design with all its checks, as `zorvane design` makes it once per run: the
// circuit's procedure, the rounding with its trims and repairs, the capacitors
// stepped up, and the stage analysis of the ideal and the rounded stage. A few
// milliseconds at most, so that the command stays one quick process.
#include <benchmark/benchmark.h>

#include <string>

#include "circuit_list/circuit_list.h"
#include "design/design.h"

namespace {

circuits::DesignRequest Request(std::initializer_list<std::pair<const std::string, double>> values) {
  circuits::DesignRequest r;
  r.values = values;
  return r;
}

void BM_Design(benchmark::State& state, const char* circuit, const circuits::DesignRequest& request) {
  const circuits::Circuit& c = *circuit_list::FindCircuit(circuit);
  for (auto _ : state) benchmark::DoNotOptimize(design::DesignStage(c, request, design::Series::kE24));
}
BENCHMARK_CAPTURE(BM_Design, Bjt, "bjt",
                  Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10}}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, Fet, "fet",
                  Request({{"Vdd", 20}, {"Vp", -4}, {"IDss", 10e-3}, {"Rso", 600}, {"RL", 10e3}, {"CL", 1e-9},
                           {"Avs", -5}}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, EmitterFollower, "follower",
                  Request({{"Vcc", 12}, {"BETA", 100}, {"RS", 600}, {"RL", 10e3}, {"CL", 1e-9}}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, Valve, "valve",
                  Request({{"u", 100}, {"Rpl", 62.5e3}, {"Rs", 600}, {"Rl", 1e6}, {"Cl", 100e-12}, {"Avs", -30}}))
    ->Unit(benchmark::kMillisecond);
// A target the rounding cannot meet: the repair tries every resistor's neighbours.
BENCHMARK_CAPTURE(BM_Design, BjtWithAMiss, "bjt",
                  Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 10e-9}, {"Avs", -10},
                           {"f_high", 20e3}}))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
