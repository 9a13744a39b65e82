// The whole program in a pseudo-terminal: from its start to the drawn main menu, and
// a scripted session key by key, with the CPU time each key cost the program and its
// peak memory. A trivial C++ program started the same way gives the floor that any
// process start costs on this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pty_program.h"

namespace {

using bench::PtyProgram;
using bench::TerminalKind;

constexpr std::string_view kMenuPrompt = "Your Choice? >";

// One key of a scripted session and what shows once the program has answered it:
// a text on the screen, or (for images, which the in-memory terminal does not
// draw) bytes in the output. The last key of a session ends the program.
struct Step {
  std::string key;
  std::string screenText;
  std::string outputBytes;
  bool ends = false;
};

// Each character of `line` a key, then Enter; `after` shows once Enter is answered.
void AddLine(std::vector<Step>& steps, std::string_view line, std::string_view after) {
  for (char c : line) steps.push_back({std::string(1, c), {}, {}});
  steps.push_back({"\r", std::string(after), {}});
}

std::vector<Step> DirectEntry() {
  std::vector<Step> s;
  s.push_back({"2", "(F_low1)?  >", {}});
  AddLine(s, "100", "(F_low2)?  >");
  AddLine(s, "10", "(F_high)?  >");
  AddLine(s, "100000", "(Avs)?     >");
  AddLine(s, "-20", "Comments:    >");
  AddLine(s, "FET AMPLIFIER", "Critical Frequency due to C1");
  return s;
}

// The table with the default limits into the file tab.dta.
std::vector<Step> TableToFile() {
  std::vector<Step> s;
  s.push_back({"3", "Send it to [S]creen, [P]rinter, or text[F]ile ?", {}});
  s.push_back({"f", "Press [Y] to change limits", {}});
  s.push_back({"n", "FILENAME?       >", {}});
  AddLine(s, "tab", "Is tab.dta the correct filename? (Y/N)  >");
  s.push_back({"y", "Press a Key to return to menu", {}});
  s.push_back({" ", std::string(kMenuPrompt), {}});
  return s;
}

// The frequency-response graph of that table, shown, and back to the main menu.
// An image shows in the output (the in-memory terminal does not draw it);
// characters show on the screen.
std::vector<Step> Graph(TerminalKind kind) {
  std::vector<Step> s;
  s.push_back({"4", "[F]requency response graph", {}});
  s.push_back({"f", "[RET] to use these values", {}});
  switch (kind) {
    case TerminalKind::kSixel:
    case TerminalKind::kSixelLarge:
      s.push_back({"\r", {}, "#1;2;100;100;100"});
      break;
    case TerminalKind::kKitty:
    case TerminalKind::kKittyLarge:
      s.push_back({"\r", {}, "m=0;"});
      break;
    case TerminalKind::kCharacters:
      s.push_back({"\r", "FREQUENCY RESPONSE", {}});
      break;
  }
  s.push_back({" ", "[F]requency response graph", {}});
  s.push_back({"q", std::string(kMenuPrompt), {}});
  return s;
}

std::vector<Step> Exit() {
  return {{"\x1b", "ARE YOU SURE? (Y/N)", {}}, {"y", "Program terminated", {}, true}};
}

struct Costs {
  std::vector<double> keyCpuMicroseconds;
  bench::PtyProgram::Exit exit;
};

// Runs the steps after the main menu; false, with the reason in `error`, when
// the program did not answer as expected.
bool RunSteps(PtyProgram& p, const std::vector<Step>& steps, Costs& costs, std::string& error) {
  for (const Step& step : steps) {
    const std::int64_t before = p.cpuNanoseconds();
    p.send(step.key);
    const bool shown = !step.screenText.empty()     ? p.waitForText(step.screenText)
                       : !step.outputBytes.empty() ? p.waitForOutput(step.outputBytes)
                                                   : true;
    if (!shown) {
      error = "no answer to key [" + step.key + "]\n" + p.dump();
      return false;
    }
    if (step.ends) break;
    if (!p.waitIdle()) {
      error = "the program did not come back to its key wait after [" + step.key + "]";
      return false;
    }
    costs.keyCpuMicroseconds.push_back(static_cast<double>(p.cpuNanoseconds() - before) / 1e3);
  }
  const auto exit = p.waitForExit();
  if (!exit || exit->code != 0) {
    error = "the program did not end with exit code 0";
    return false;
  }
  costs.exit = *exit;
  return true;
}

// Start-up only: the time from the start of the process to the main menu standing
// on the screen and the program waiting for a key. Its CPU time up to then, and
// the peak memory of the whole run (start, ESC, y).
void BM_StartToMainMenu(benchmark::State& state) {
  double cpuMicroseconds = 0;
  long peak = 0;
  for (auto _ : state) {
    PtyProgram p(ZORVANE_BINARY, TerminalKind::kCharacters);
    if (!p.started() || !p.waitForText(kMenuPrompt)) {
      state.SkipWithError("the main menu did not show");
      break;
    }
    const auto drawn = bench::Clock::now();
    if (!p.waitIdle()) {
      state.SkipWithError("the program did not wait for a key at the main menu");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(drawn - p.startTime()).count());
    cpuMicroseconds += static_cast<double>(p.cpuNanoseconds()) / 1e3;
    Costs costs;
    std::string error;
    if (!RunSteps(p, Exit(), costs, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    peak = std::max(peak, costs.exit.peakKilobytes);
  }
  state.counters["cpu_us"] = benchmark::Counter(cpuMicroseconds, benchmark::Counter::kAvgIterations);
  state.counters["peak_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// With ZORVANE_BENCH_KEYS set: every key's median CPU time on standard error.
void PrintKeys(const std::vector<Step>& steps, const std::vector<std::vector<double>>& perKey) {
  std::fprintf(stderr, "median CPU time per key, microseconds:\n");
  for (std::size_t i = 0; i < perKey.size() && i < steps.size(); ++i) {
    std::string key;
    for (char c : steps[i].key) key += c == '\x1b' ? std::string("ESC") : c == '\r' ? std::string("Enter") : std::string(1, c);
    std::fprintf(stderr, "  %2zu %-6s %8.1f\n", i + 1, key.c_str(), Median(perKey[i]));
  }
}

// A session after the main menu; the benchmark's time is the wall time of the whole
// run. Counters: the keys of the session; the median CPU time of its slowest key (and
// which key it is, counted from 1) and the mean over all keys; the program's whole
// CPU time; its peak memory over all runs.
void RunSession(benchmark::State& state, const std::vector<Step>& steps, TerminalKind kind,
                std::string_view fileMade = {}) {
  std::vector<std::vector<double>> perKey;
  double cpuSeconds = 0;
  long peak = 0;
  for (auto _ : state) {
    PtyProgram p(ZORVANE_BINARY, kind);
    if (!p.started() || !p.waitForText(kMenuPrompt) || !p.waitIdle()) {
      state.SkipWithError("the main menu did not show");
      break;
    }
    Costs costs;
    std::string error;
    if (!RunSteps(p, steps, costs, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    if (!fileMade.empty() && !std::filesystem::exists(std::filesystem::path(p.workingDirectory()) / fileMade)) {
      state.SkipWithError("the session did not write its file");
      break;
    }
    perKey.resize(std::max(perKey.size(), costs.keyCpuMicroseconds.size()));
    for (std::size_t i = 0; i < costs.keyCpuMicroseconds.size(); ++i)
      perKey[i].push_back(costs.keyCpuMicroseconds[i]);
    cpuSeconds += costs.exit.cpuSeconds;
    peak = std::max(peak, costs.exit.peakKilobytes);
  }
  if (std::getenv("ZORVANE_BENCH_KEYS") != nullptr) PrintKeys(steps, perKey);
  double slowest = 0;
  std::size_t slowestKey = 0;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < perKey.size(); ++i) {
    const double m = Median(perKey[i]);
    if (m > slowest) {
      slowest = m;
      slowestKey = i + 1;
    }
    for (double t : perKey[i]) {
      sum += t;
      ++n;
    }
  }
  state.counters["keys"] = static_cast<double>(perKey.size());
  state.counters["key_cpu_max_us"] = slowest;
  state.counters["slowest_key"] = static_cast<double>(slowestKey);
  state.counters["key_cpu_mean_us"] = n > 0 ? sum / static_cast<double>(n) : 0;
  state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["peak_kB"] = static_cast<double>(peak);
}

std::vector<Step> Concatenated(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void BM_SessionEntryExit(benchmark::State& state) {
  RunSession(state, Concatenated({DirectEntry(), Exit()}), TerminalKind::kCharacters);
}
BENCHMARK(BM_SessionEntryExit)->UseRealTime()->Unit(benchmark::kMillisecond);

// Direct entry, the table to a file, the graph, exit; on a terminal that shows
// characters, sixel or kitty images (those also with cells large enough for the
// graph at twice its size).
void BM_SessionTableAndGraph(benchmark::State& state) {
  const auto kind = static_cast<TerminalKind>(state.range(0));
  RunSession(state, Concatenated({DirectEntry(), TableToFile(), Graph(kind), Exit()}), kind, "tab.dta");
}
BENCHMARK(BM_SessionTableAndGraph)
    ->ArgName("kind")
    ->Arg(static_cast<int>(TerminalKind::kCharacters))
    ->Arg(static_cast<int>(TerminalKind::kSixel))
    ->Arg(static_cast<int>(TerminalKind::kKitty))
    ->Arg(static_cast<int>(TerminalKind::kSixelLarge))
    ->Arg(static_cast<int>(TerminalKind::kKittyLarge))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A paste of 1 MB without a blank into the first number prompt of the direct
// entry, then Enter: the CPU time from the paste to the entry error standing on
// the screen and the program waiting again. The line holds 126 characters; the
// rest of the paste is typed into a full line and dropped.
void BM_PasteIntoNumberPrompt(benchmark::State& state) {
  const std::string paste = std::string(std::size_t{1} << 20, 'x') + "\r";
  constexpr auto kPatience = std::chrono::seconds(60);
  double cpuMilliseconds = 0;
  for (auto _ : state) {
    PtyProgram p(ZORVANE_BINARY, TerminalKind::kCharacters);
    if (!p.started() || !p.waitForText(kMenuPrompt) || !p.waitIdle()) {
      state.SkipWithError("the main menu did not show");
      break;
    }
    p.send("2");
    if (!p.waitForText("(F_low1)?  >") || !p.waitIdle()) {
      state.SkipWithError("the direct entry did not ask for F_low1");
      break;
    }
    const std::int64_t before = p.cpuNanoseconds();
    p.send(paste);
    if (!p.waitForText("Try Again  >", kPatience) || !p.waitIdle(kPatience)) {
      state.SkipWithError(("no entry error after the paste\n" + p.dump()).c_str());
      break;
    }
    cpuMilliseconds += static_cast<double>(p.cpuNanoseconds() - before) / 1e6;
  }
  state.counters["paste_cpu_ms"] = benchmark::Counter(cpuMilliseconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PasteIntoNumberPrompt)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: a C++ program that writes one line, started and ended the same way.
void BM_ProcessFloor(benchmark::State& state) {
  long peak = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    PtyProgram p(ZORVANE_FLOOR_PROGRAM, TerminalKind::kCharacters);
    const auto exit = p.started() ? p.waitForExit() : std::nullopt;
    if (!exit || exit->code != 0) {
      state.SkipWithError("the floor program did not run");
      break;
    }
    peak = std::max(peak, exit->peakKilobytes);
    cpuSeconds += exit->cpuSeconds;
  }
  state.counters["cpu_us"] = benchmark::Counter(cpuSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["peak_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_ProcessFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
