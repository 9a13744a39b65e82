// The frequency response: the response model across a sweep of the table's whole
// capacity, and the default table of 19 rows with every row formatted for the
// screen and for the file, as the table command writes them; then the table command
// itself in-process, its screens shown through the diff renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/bench_terminal.h"
#include "core/app_state.h"
#include "files/file_layout.h"
#include "platform/graphics/display_list.h"
#include "response/response_model.h"
#include "response/sweep.h"
#include "response/table_command.h"

namespace {

// The stage of the FET amplifier in the examples: F_low1 100 Hz, F_low2 10 Hz,
// F_high 100 kHz, Avs -20.
constexpr double kF1 = 100, kF2 = 10, kFh = 100000, kAvs = -20;

// 300 points: 30 a decade from 1 Hz, ten decades less one step.
response::SweepRange FullSweep() {
  return {1.0, 9.9e9, response::StepFactor(10, 30), false};
}

response::SweepRange DefaultSweep() {
  const core::SweepSettings& d = response::kDefaultSweep;
  return {d.lowerLimit, d.upperLimit, response::StepFactor(d.scaleMultiplier, d.valuesPerDecade),
          false};
}

response::SweepPlan Plan(const response::SweepRange& range, std::size_t rows) {
  response::SweepPlan plan = response::PlanSweep(range);
  if (plan.points.size() != rows || plan.end != response::SweepEnd::kComplete)
    throw std::logic_error("the sweep does not have the rows it is meant to have");
  return plan;
}

// The response model alone at every point of a planned 300-row sweep.
void BM_ResponseAt300(benchmark::State& state) {
  const response::SweepPlan plan = Plan(FullSweep(), 300);
  for (auto _ : state) {
    for (const response::SweepPoint& p : plan.points)
      benchmark::DoNotOptimize(response::ResponseAt(kF1, kF2, kFh, kAvs, p.evaluateAt));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plan.points.size()));
}
BENCHMARK(BM_ResponseAt300);

// Planning the sweep, the model at each point and the rows stored in a table.
void BM_Sweep300IntoTable(benchmark::State& state) {
  Plan(FullSweep(), 300);
  core::ResponseTable table;
  for (auto _ : state) {
    const response::SweepPlan plan = response::PlanSweep(FullSweep());
    table.rowCount = 0;
    for (const response::SweepPoint& p : plan.points) {
      const response::Response r = response::ResponseAt(kF1, kF2, kFh, kAvs, p.evaluateAt);
      ++table.rowCount;
      table.row(table.rowCount) = {p.frequency, r.gainDb, r.phaseDeg};
    }
    benchmark::DoNotOptimize(table.rows.data());
  }
  state.SetItemsProcessed(state.iterations() * table.rowCount);
}
BENCHMARK(BM_Sweep300IntoTable);

// A sweep with every row formatted for the screen and for the file, as the table
// command does it for a table going to a file.
void SweepAndFormat(benchmark::State& state, const response::SweepRange& range, std::size_t rows) {
  Plan(range, rows);
  std::size_t screenBytes = 0;
  std::size_t fileBytes = 0;
  for (auto _ : state) {
    const response::SweepPlan plan = response::PlanSweep(range);
    screenBytes = 0;
    fileBytes = 0;
    for (const response::SweepPoint& p : plan.points) {
      const response::Response r = response::ResponseAt(kF1, kF2, kFh, kAvs, p.evaluateAt);
      const core::ResponseRow row{p.frequency, r.gainDb, r.phaseDeg};
      screenBytes += response::ScreenRowText(row).size();
      fileBytes += files::FileRowText(row, false).size();
    }
    benchmark::DoNotOptimize(screenBytes);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
  state.counters["screen_bytes"] = static_cast<double>(screenBytes);
  state.counters["file_bytes"] = static_cast<double>(fileBytes);
}

void BM_DefaultTable19Formatted(benchmark::State& state) { SweepAndFormat(state, DefaultSweep(), 19); }
BENCHMARK(BM_DefaultTable19Formatted);

void BM_Sweep300Formatted(benchmark::State& state) { SweepAndFormat(state, FullSweep(), 300); }
BENCHMARK(BM_Sweep300Formatted);

// The row formats alone, per row.
void BM_ScreenRowText(benchmark::State& state) {
  const core::ResponseRow row{2154.43469003188, 26.0134, 181.6934};
  for (auto _ : state) benchmark::DoNotOptimize(response::ScreenRowText(row));
}
BENCHMARK(BM_ScreenRowText);

void BM_FileRowText(benchmark::State& state) {
  const core::ResponseRow row{2154.43469003188, 26.0134, 181.6934};
  for (auto _ : state) benchmark::DoNotOptimize(files::FileRowText(row, false));
}
BENCHMARK(BM_FileRowText);

// The whole table command on the screen, in-process: destination S, default
// limits, the 19 rows, the closing key; every screen rendered against the last.
// The largest CPU time from a key to its screen written is a counter.
void BM_TableCommandOnScreen(benchmark::State& state) {
  double largestKey = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bench::BenchTerminal terminal;
    platform::graphics::DisplayListGraphics graphics(639, 479);
    bench::NullPrinter printer;
    core::AppState app;
    app.dataSet = {kF1, kF2, kFh, kAvs, "FET AMPLIFIER"};
    app.dataValid = true;
    core::Context ctx{app, terminal, graphics, printer};
    terminal.type("sn ");
    response::DrawResponseTable(ctx, kF1, kF2, kFh, kAvs);
    terminal.present();
    if (app.table.rowCount != 19) {
      state.SkipWithError("the table command did not make the default table");
      break;
    }
    const auto& times = terminal.keyCpuTimes();
    for (std::size_t i = 1; i < times.size(); ++i)
      largestKey = std::max(largestKey, std::chrono::duration<double, std::micro>(times[i]).count());
    bytes = terminal.screenBytes();
  }
  state.counters["screen_bytes"] = static_cast<double>(bytes);
  state.counters["key_cpu_max_us"] = largestKey;
}
BENCHMARK(BM_TableCommandOnScreen);

}  // namespace

BENCHMARK_MAIN();
