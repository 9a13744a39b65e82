// Whole command-line processes, from the start to the exit: the stage report and
// a graph written as a PNG, beside gnuplot drawing the same table to a PNG and the
// least a C++ program costs to start. Wall time of each process, standard output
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

extern char** environ;

namespace {

const std::vector<std::string> kBjt = {"bjt",    "Vcc=12",   "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100",
                                       "Rc=4k7", "RL=10k",   "Beta=100", "Vbe=0.7", "C1=1u", "C2=1u",  "CL=1n"};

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

std::vector<std::string> Zorvane(std::string_view command, std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {ZORVANE_BINARY, std::string(command)};
  arguments.insert(arguments.end(), kBjt.begin(), kBjt.end());
  arguments.insert(arguments.end(), extra.begin(), extra.end());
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

void BM_FloorProgram(benchmark::State& state) { Measure(state, {ZORVANE_FLOOR_PROGRAM}); }

}  // namespace

BENCHMARK(BM_StageReport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageReportJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlotPngInMemoryFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GnuplotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
