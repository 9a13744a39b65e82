// Whole command-line processes, from the start to the exit: the stage report and
// a graph written as a PNG, beside gnuplot drawing the same table to a PNG and the
// least a C++ program costs to start; and a Bode figure in each format beside
// gnuplot's cairo terminals drawing the same figure from the same curves. Wall time of each process, standard output
// to /dev/null, in a fresh folder under the temporary directory.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figures/bode_curves.h"
#include "figures/bode_curves_test_data.h"
#include "support/stage_examples.h"

extern char** environ;

namespace {

// The run's own folder, removed with what is in it when the run ends.
class RunFolder {
 public:
  RunFolder() : path_(std::filesystem::temp_directory_path() / ("zorvane-cli-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path Folder() {
  static const RunFolder folder;
  return folder.path();
}

// Runs the program to its end with standard output and error to /dev/null; its
// exit code, or -1 when it could not be started.
int RunProcess(const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments) {
  for (auto _ : state) {
    if (RunProcess(arguments) != 0) {
      state.SkipWithError(("failed: " + arguments[0]).c_str());
      return;
    }
  }
}

// The program's command on the BJT's worked example, then `extra`.
std::vector<std::string> Zorvane(const std::string& command, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> arguments = support_testing::CommandOn(command, support_testing::StageExamples()[1], extra);
  arguments.insert(arguments.begin(), ZORVANE_BINARY);
  return arguments;
}

void BM_StageReport(benchmark::State& state) { Measure(state, Zorvane("stage")); }
void BM_StageReportJson(benchmark::State& state) { Measure(state, Zorvane("stage", {"--json"})); }
void BM_PlotPng(benchmark::State& state) { Measure(state, Zorvane("plot", {"-o", Folder() / "zorvane.png"})); }
// The same into a folder in memory, where flushing the new file to the disk before
// it replaces the old one costs nothing: the program's own work.
void BM_PlotPngInMemoryFolder(benchmark::State& state) {
  if (!std::filesystem::is_directory("/dev/shm")) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  const std::string png = "/dev/shm/zorvane-cli-bench-" + std::to_string(::getpid()) + ".png";
  Measure(state, Zorvane("plot", {"-o", png}));
  std::filesystem::remove(png);
}
void BM_TableCsv(benchmark::State& state) { Measure(state, Zorvane("table")); }

// gnuplot draws the default table (19 rows, written once by the table command) as
// a 640 x 480 PNG with a logarithmic frequency axis.
void BM_GnuplotPng(benchmark::State& state) {
  const std::filesystem::path csv = Folder() / "table.csv";
  if (RunProcess(Zorvane("table", {"-o", csv})) != 0) {
    state.SkipWithError("no table");
    return;
  }
  const std::filesystem::path script = Folder() / "gain.gp";
  std::ofstream(script) << "set terminal png size 640,480\n"
                           "set output '" << (Folder() / "gnuplot.png").string() << "'\n"
                           "set datafile separator ','\n"
                           "set logscale x\n"
                           "plot '" << csv.string() << "' using 1:2 every ::1 with lines title 'Gain in dB'\n";
  Measure(state, {"gnuplot", script});
}

// The Bode figure of the BJT example at 1200 x 900, into a folder on the disk.
void BM_Bode(benchmark::State& state, const char* ending) {
  Measure(state, Zorvane("bode", {"-o", Folder() / (std::string("zorvane-bode.") + ending)}));
}

// The curves the bode command draws (exact network and model in gain and phase,
// 200 points a decade from 1 Hz to 10 MHz), written once for gnuplot.
std::filesystem::path BodeCurves() {
  const std::filesystem::path csv = Folder() / "bode.csv";
  if (std::filesystem::exists(csv)) return csv;
  const figures_testing::BjtExample bjt;
  const figures::BodeFigure figure = figures::StageBode(bjt.response, 1, 1e7, "");
  std::ofstream out(csv);
  out.precision(17);
  for (std::size_t i = 0; i < figure.gain[0].points.size(); ++i) {
    out << figure.gain[0].points[i].hz << ',' << figure.gain[0].points[i].value << ',' << figure.gain[1].points[i].value
        << ',' << figure.phase[0].points[i].value << ',' << figure.phase[1].points[i].value << '\n';
  }
  return csv;
}

// gnuplot's cairo terminal drawing the same figure: two panels over a logarithmic
// frequency axis with minor ticks and a grid, the exact curve solid and the model
// dashed, the -3 dB points marked and labelled, a legend and a title.
void BM_GnuplotBode(benchmark::State& state, const char* terminal, const char* ending) {
  const std::filesystem::path csv = BodeCurves();
  const std::filesystem::path script = Folder() / (std::string("bode-") + ending + ".gp");
  std::ofstream(script)
      << "set terminal " << terminal << " size 1200,900 font 'DejaVu Sans,11'\n"
      << "set output '" << (Folder() / (std::string("gnuplot-bode.") + ending)).string() << "'\n"
      << "set datafile separator ','\n"
         "set logscale x\n"
         "set xrange [1:1e7]\n"
         "set format x '%.0s %cHz'\n"
         "set mxtics 10\n"
         "set grid xtics mxtics ytics\n"
         "set arrow 1 from 32.0593,graph 0 to 32.0593,graph 1 nohead dt 2\n"
         "set arrow 2 from 49755.2,graph 0 to 49755.2,graph 1 nohead dt 2\n"
         "set multiplot layout 2,1 title 'BJT amplifier: Avs -22.78 (27.15 dB), -3 dB at 32.06 Hz and 49.76 kHz'\n"
         "set label 1 '32.06 Hz' at 36,graph 0.05\n"
         "set label 2 '49.76 kHz' at 44000,graph 0.05 right\n"
         "set label 3 'mid-band 27.15 dB' at 1260,24 center\n"
         "set ytics 5\n"
         "set format y '%g dB'\n"
         "plot '" << csv.string() << "' using 1:2 with lines lw 2 title 'exact network',"
         " '' using 1:3 with lines lw 2 dt 2 title 'three-corner model'\n"
         "unset label\n"
         "set ytics 45\n"
         "set format y '%g°'\n"
         "plot '" << csv.string() << "' using 1:4 with lines lw 2 notitle, '' using 1:5 with lines lw 2 dt 2 notitle\n"
         "unset multiplot\n";
  Measure(state, {"gnuplot", script});
}

void BM_FloorProgram(benchmark::State& state) { Measure(state, {ZORVANE_FLOOR_PROGRAM}); }

}  // namespace

BENCHMARK(BM_StageReport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageReportJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlotPngInMemoryFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GnuplotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bode, Png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bode, Svg, "svg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bode, Pdf, "pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GnuplotBode, Png, "pngcairo", "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GnuplotBode, Svg, "svg", "svg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GnuplotBode, Pdf, "pdfcairo", "pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
