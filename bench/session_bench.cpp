// A whole session in-process, key by key: start, direct entry, the table to a file,
// the frequency-response graph, exit. Every key wait renders the screen through the
// diff renderer as the terminal console does, and the graph goes through the
// graphics screen to a terminal that answers as a sixel, kitty or character
// terminal. What the process start and the terminal device cost is left out (see
// program_bench): this is the program's own work for each key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/bench_terminal.h"
#include "core/app_state.h"
#include "platform/graphics/terminal_graphics.h"
#include "shell/main_menu.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The keys of the session, as the key reads deliver them.
constexpr std::string_view kSession =
    "2" "100\r" "10\r" "100000\r" "-20\r" "FET AMPLIFIER\r"  // direct entry
    "3" "f" "n" "tab\r" "y" " "                              // the table into tab.dta
    "4" "f" "\r" " " "q"                                     // the frequency-response graph
    "\x1by";                                                 // exit

double Microseconds(std::chrono::nanoseconds t) {
  return std::chrono::duration<double, std::micro>(t).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The time of every key wait, one list per key wait of the session, over all runs.
using KeyTimes = std::vector<std::vector<double>>;

void Add(KeyTimes& all, const std::vector<std::chrono::nanoseconds>& run) {
  all.resize(std::max(all.size(), run.size()));
  for (std::size_t i = 0; i < run.size(); ++i) all[i].push_back(Microseconds(run[i]));
}

// Of the keys (every wait after the first), the one whose median is largest.
struct Slowest {
  std::size_t key = 0;
  double median = 0;
};
Slowest SlowestKey(const KeyTimes& all) {
  Slowest s;
  for (std::size_t i = 1; i < all.size(); ++i) {
    const double m = Median(all[i]);
    if (m > s.median) s = {i, m};
  }
  return s;
}

// Counters: the start-up's CPU time up to the first key wait; for the keys, the
// median CPU time of the slowest key (and which key of the session it is, counted
// from 1) and the mean over all keys; the slowest key's median wall time; the bytes
// the terminal received for the text screens and for the graph.
void BM_Session(benchmark::State& state) {
  const auto kind = static_cast<bench::TerminalKind>(state.range(0));
  const support_testing::TempFolder folder;  // the table file's working folder
  KeyTimes cpu;
  KeyTimes wall;
  std::size_t screenBytes = 0;
  std::size_t graphicsBytes = 0;
  for (auto _ : state) {
    bench::BenchTerminal terminal(kind);
    platform::graphics::TerminalGraphics graphics(terminal);
    bench::NullPrinter printer;
    core::AppState app;
    core::Context ctx{app, terminal, graphics, printer};
    terminal.type(kSession);
    int code = -1;
    try {
      code = shell::MainProgram(ctx);
    } catch (const bench::ScriptDone&) {
    }
    if (code != 0 || !fs::exists("tab.dta") || app.table.rowCount != 19) {
      state.SkipWithError("the session did not run to its exit");
      break;
    }
    Add(cpu, terminal.keyCpuTimes());
    Add(wall, terminal.keyWallTimes());
    screenBytes = terminal.screenBytes();
    graphicsBytes = terminal.graphicsBytes();
  }
  if (cpu.empty()) return;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 1; i < cpu.size(); ++i)
    for (double t : cpu[i]) {
      sum += t;
      ++n;
    }
  const Slowest slowest = SlowestKey(cpu);
  const Slowest slowestWall = SlowestKey(wall);
  state.counters["keys"] = static_cast<double>(cpu.size() - 1);
  state.counters["start_cpu_us"] = Median(cpu.front());
  state.counters["key_cpu_max_us"] = slowest.median;
  state.counters["slowest_key"] = static_cast<double>(slowest.key);
  state.counters["key_cpu_mean_us"] = n > 0 ? sum / static_cast<double>(n) : 0;
  state.counters["key_wall_max_us"] = slowestWall.median;
  state.counters["slowest_wall_key"] = static_cast<double>(slowestWall.key);
  state.counters["screen_bytes"] = static_cast<double>(screenBytes);
  state.counters["graphics_bytes"] = static_cast<double>(graphicsBytes);
}
BENCHMARK(BM_Session)
    ->ArgName("kind")
    ->Arg(static_cast<int>(bench::TerminalKind::kCharacters))
    ->Arg(static_cast<int>(bench::TerminalKind::kSixel))
    ->Arg(static_cast<int>(bench::TerminalKind::kKitty));

}  // namespace

BENCHMARK_MAIN();
