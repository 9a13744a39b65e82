// Loading a table file of 300 rows, the most a table holds: the file is written
// once in a temporary folder with the program's own layout, then read back by the
// loader's reader, and by the whole load command with its screens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "bench/bench_terminal.h"
#include "files/data_file_load.h"
#include "files/file_layout.h"
#include "platform/files/text_file.h"
#include "platform/graphics/display_list.h"
#include "response/response_model.h"
#include "response/sweep.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr double kF1 = 100, kF2 = 10, kFh = 100000, kAvs = -20;
constexpr const char* kFileName = "t300.dta";

// The text of a graph-marked table file of 300 rows: 30 a decade from 1 Hz, the
// frequencies in scientific form as the table command writes them past 1e8 Hz.
std::string TableFileText() {
  files::TableHeader header;
  header.dataSet = {kF1, kF2, kFh, kAvs, "FET AMPLIFIER"};
  header.sweep = {1.0, 9.9e9, 10, 30};
  header.graphMode = true;
  header.graph = {30, -60, 30};
  std::string text = files::TableHeaderText(header) + files::TableBlockTitle();
  const response::SweepPlan plan =
      response::PlanSweep({1.0, 9.9e9, response::StepFactor(10, 30), true});
  for (const response::SweepPoint& p : plan.points) {
    const response::Response r = response::ResponseAt(kF1, kF2, kFh, kAvs, p.evaluateAt);
    text += files::FileRowText({p.frequency, r.gainDb, r.phaseDeg}, true);
  }
  return text;
}

// A temporary folder holding the file, removed at the end of the program.
class TableFolder {
 public:
  TableFolder() : text_(TableFileText()) { folder_.write(kFileName, text_); }
  const std::string& path() const { return folder_.path(); }
  std::string file() const { return folder_ / kFileName; }
  std::size_t bytes() const { return text_.size(); }

 private:
  support_testing::TempFolder folder_{support_testing::TempFolder::Enter::kNo};
  std::string text_;
};

const TableFolder& Folder() {
  static const TableFolder folder;
  return folder;
}

// Open, read to the end, close: what the load command does with the file.
void BM_ReadDataFile300(benchmark::State& state) {
  const std::string name = Folder().file();
  int rows = 0;
  for (auto _ : state) {
    platform::files::TextReader in;
    if (!in.open(name)) {
      state.SkipWithError("the table file cannot be opened");
      break;
    }
    const files::LoadedFile file = files::ReadDataFile(in);
    in.close();
    rows = file.table.rowCount;
    benchmark::DoNotOptimize(file.table.rows.data());
  }
  if (rows != 300) state.SkipWithError("the table file did not give 300 rows");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Folder().bytes()));
  state.counters["file_bytes"] = static_cast<double>(Folder().bytes());
}
BENCHMARK(BM_ReadDataFile300);

// The row parse alone, per line.
void BM_RowFromLine(benchmark::State& state) {
  const std::string line =
      files::FileRowText({2154.43469003188, 26.0134, 181.6934}, false);
  for (auto _ : state) benchmark::DoNotOptimize(files::RowFromLine(line));
}
BENCHMARK(BM_RowFromLine);

// The load command in-process: the name typed, confirmed, the file read and taken
// over; its screens rendered through the diff renderer.
void BM_LoadDataFileCommand300(benchmark::State& state) {
  const fs::path before = fs::current_path();
  fs::current_path(Folder().path());
  int rows = 0;
  for (auto _ : state) {
    bench::BenchTerminal terminal;
    platform::graphics::DisplayListGraphics graphics(639, 479);
    bench::NullPrinter printer;
    core::AppState app;
    core::Context ctx{app, terminal, graphics, printer};
    terminal.typeLine("t300");
    terminal.type("y");
    double f1 = 0, f2 = 0, fh = 0, avs = 0;
    files::LoadDataFile(ctx, f1, f2, fh, avs);
    terminal.present();
    rows = app.table.rowCount;
  }
  fs::current_path(before);
  if (rows != 300) state.SkipWithError("the load command did not take 300 rows");
}
BENCHMARK(BM_LoadDataFileCommand300);

}  // namespace

BENCHMARK_MAIN();
