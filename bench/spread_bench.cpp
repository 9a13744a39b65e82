// The spread's speed: Monte Carlo runs of the whole stage analysis (with the exact
// network's -3 dB points) on one core for each circuit, 100,000 runs of the BJT
// example on every core, and beside them ngspice doing the same runs of the BJT's
// small-signal network, one .ac with its .meas per run in one batch job.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "circuit_list/circuit_list.h"
#include "network/network.h"
#include "cli/spread_stage.h"
#include "cli/stage.h"
#include "spread/monte_carlo.h"
#include "support/ngspice.h"
#include "support/stage_examples.h"

namespace {

using support_testing::StageExample;
using support_testing::StageExamples;

// A circuit's example as the spread sees it, with 5 % resistors and 10 %
// capacitors, and its plan.
struct Prepared {
  cli::SpreadStage stage;
  spread::MonteCarloPlan plan;
};

Prepared Prepare(const StageExample& example, std::uint64_t runs, unsigned threads) {
  const cli::Circuit& circuit = *cli::FindCircuit(example.circuit);
  const cli::Assignments assignments = cli::ReadAssignments(circuit, example.inputs);
  Prepared p{cli::SpreadStageOf(circuit, assignments.inputs.values), {}};
  const std::vector<spread::Tolerance> tolerances = {{"R", 0.05}, {"C", 0.10}};
  p.plan.bounds = spread::ResolveBounds(p.stage.model.inputs, tolerances, {}).bounds;
  p.plan.runs = runs;
  p.plan.threads = threads;
  return p;
}

void BM_RunsOnOneCore(benchmark::State& state, std::size_t example) {
  const Prepared p = Prepare(StageExamples()[example], 2000, 1);
  for (auto _ : state) benchmark::DoNotOptimize(spread::RunMonteCarlo(p.stage.model, p.plan));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.plan.runs));
}
BENCHMARK_CAPTURE(BM_RunsOnOneCore, Fet, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunsOnOneCore, Bjt, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunsOnOneCore, Follower, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunsOnOneCore, Valve, 3)->Unit(benchmark::kMillisecond);

void BM_BjtHundredThousandRunsOnEveryCore(benchmark::State& state) {
  const Prepared p = Prepare(StageExamples()[1], 100000, std::max(1U, std::thread::hardware_concurrency()));
  for (auto _ : state) benchmark::DoNotOptimize(spread::RunMonteCarlo(p.stage.model, p.plan));
  state.counters["threads"] = p.plan.threads;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.plan.runs));
}
BENCHMARK(BM_BjtHundredThousandRunsOnEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The BJT's network for one run's inputs, as its description builds it.
network::Network BjtNetworkOf(std::span<const double> in) {
  return circuit_list::FindCircuit("bjt")->evaluate(in, {}).network;
}

// One batch job: the first run's network, then for each run its element values
// altered, an AC sweep of 20 points a decade, and its -3 dB points measured.
std::string NgspiceDeck(const std::vector<network::Network>& networks) {
  const network::Network& first = networks.front();
  const std::string out = first.nodeNames.at(static_cast<std::size_t>(first.output));
  std::string deck = "* spread runs\n" + network::NetlistElements(first) + ".control\nset noaskquit\n";
  for (const network::Network& network : networks) {
    for (const network::Element& e : network.elements) {
      switch (e.kind) {
        case network::ElementKind::kResistor:
        case network::ElementKind::kCapacitor:
          deck += "alter " + e.name + " = " + Number(e.value) + "\n";
          break;
        case network::ElementKind::kTransconductance:
        case network::ElementKind::kVoltageGain:
          deck += "alter " + e.name + " gain = " + Number(e.value) + "\n";
          break;
        case network::ElementKind::kVoltageSource:
          break;
      }
    }
    deck += "ac dec 20 0.1 1e8\nmeas ac vmax max vm(" + out + ")\nlet lvl = vmax / sqrt(2)\n";
    deck += "meas ac flo when vm(" + out + ")=lvl rise=1\nmeas ac fhi when vm(" + out + ")=lvl fall=1\n";
  }
  return deck + ".endc\n.end\n";
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The same runs in ngspice and in the spread on one core, in one benchmark run,
// and their ratio; ngspice's time is also scaled to 100,000 runs.
void BM_NgspiceAgainstSpread(benchmark::State& state) {
  constexpr std::uint64_t kRuns = 1000;
  if (!support_testing::Installed("ngspice")) {
    state.SkipWithError("ngspice is not installed");
    return;
  }
  const Prepared p = Prepare(StageExamples()[1], kRuns, 1);
  std::vector<network::Network> networks;
  spread::RunMonteCarlo(p.stage.model, p.plan,
                        [&](std::uint64_t, std::span<const double> in, std::span<const double>, std::uint64_t) {
                          networks.push_back(BjtNetworkOf(in));
                        });
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zorvane-spread-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "runs.cir") << NgspiceDeck(networks);
  std::ofstream(folder / "one.cir") << NgspiceDeck({networks.front()});
  const std::string run = "cd '" + folder.string() + "' && ngspice -b ";
  double ngspice = 0;
  double zorvane = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system((run + "one.cir >one.log 2>&1").c_str()) < 0) state.SkipWithError("ngspice did not start");
    const double startup = Seconds(std::chrono::steady_clock::now() - start);
    start = std::chrono::steady_clock::now();
    if (std::system((run + "runs.cir >runs.log 2>&1").c_str()) < 0) state.SkipWithError("ngspice did not start");
    ngspice = Seconds(std::chrono::steady_clock::now() - start) - startup;
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(spread::RunMonteCarlo(p.stage.model, p.plan));
    zorvane = Seconds(std::chrono::steady_clock::now() - start);
  }
  std::ifstream log(folder / "runs.log");
  std::string line;
  int measured = 0;
  // Its progress lines on standard error may come in the middle of a line.
  while (std::getline(log, line)) measured += line.find("fhi   ") != std::string::npos;
  if (std::getenv("ZORVANE_KEEP_DECK") == nullptr) std::filesystem::remove_all(folder);
  if (measured != static_cast<int>(kRuns)) state.SkipWithError("ngspice measured fewer runs than it was given");
  // The job of one run, taken off, holds ngspice's start and the circuit's reading.
  const double ngspicePerRun = ngspice / (kRuns - 1);
  const double spreadPerRun = zorvane / kRuns;
  state.counters["ngspice_us_per_run"] = ngspicePerRun * 1e6;
  state.counters["spread_us_per_run"] = spreadPerRun * 1e6;
  state.counters["ngspice_s_per_100k"] = ngspicePerRun * 1e5;
  state.counters["ngspice_over_spread"] = ngspicePerRun / spreadPerRun;
}
BENCHMARK(BM_NgspiceAgainstSpread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
