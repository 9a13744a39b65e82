// How long the terminal backend takes to turn the screen into bytes, and how many
// bytes: the program's own screens (taken from a scripted run of the main program
// at its key waits) drawn afresh, over one another and unchanged; a busy screen of
// random cells; one typed character; and the key decoder.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_terminal.h"
#include "core/app_state.h"
#include "dataset/data_set_screens.h"
#include "platform/console/key_decoder.h"
#include "platform/console/renderer.h"
#include "platform/graphics/display_list.h"
#include "shell/main_menu.h"
#include "support/scripted_console.h"

namespace {

using platform::console::ColourDepth;
using platform::console::RenderScreen;
using platform::console::Screen;
using platform::console::TerminalCapabilities;

struct Scenes {
  Screen startMenu;        // the banner and the main menu, as first shown
  Screen entryDone;        // the direct entry with its comment typed
  Screen summaryAndMenu;   // after Enter: the summary and the main menu over the entry
  Screen exitQuestion;     // after ESC: "ARE YOU SURE?" over the menu
  Screen summaryAlone;     // the summary on a clear screen
  Screen menuOverSummary;  // the main menu drawn over it
};

bool Shows(const Screen& screen, int row, std::string_view text) {
  return screen.rowText(row).find(text) != std::string::npos;
}

// The script must have reached the screens it names, or the figures mean nothing.
void CheckScenes(const Scenes& s) {
  const bool ok = Shows(s.startMenu, 2, "Select One of the following:") &&
                  Shows(s.startMenu, 15, "ZORVANE") &&
                  Shows(s.entryDone, 10, "Comments:    >FET AMPLIFIER") &&
                  Shows(s.summaryAndMenu, 2, "Select One of the following:") &&
                  Shows(s.summaryAndMenu, 17, "FET AMPLIFIER") &&
                  Shows(s.exitQuestion, 2, "ARE YOU SURE?") &&
                  Shows(s.menuOverSummary, 2, "Select One of the following:") &&
                  Shows(s.summaryAlone, 17, "FET AMPLIFIER");
  if (!ok) throw std::logic_error("the scripted run did not reach the screens to measure");
}

// The screens at the key waits of: start, "2", four numbers and a comment, ESC.
Scenes TakeScenes() {
  Scenes s;
  {
    support_testing::ScriptedConsole console;
    platform::graphics::DisplayListGraphics graphics(639, 479);
    bench::NullPrinter printer;
    core::AppState app;
    core::Context ctx{app, console, graphics, printer};
    console.type("2").typeLine("100").typeLine("10").typeLine("100000").typeLine("-20");
    console.typeLine("FET AMPLIFIER").type("\x1b");
    try {
      shell::MainProgram(ctx);
    } catch (const support_testing::ScriptEnded&) {
    }
    const std::vector<Screen>& w = console.waits();
    // Waits: menu, 3+3+6+3 number keys, 14 comment keys, menu, exit question.
    s.startMenu = w.front();
    s.exitQuestion = w.back();
    s.summaryAndMenu = w[w.size() - 2];
    s.entryDone = w[w.size() - 3];
  }
  {
    support_testing::ScriptedConsole console;
    platform::graphics::DisplayListGraphics graphics(639, 479);
    bench::NullPrinter printer;
    core::AppState app;
    core::Context ctx{app, console, graphics, printer};
    app.dataSet = {100, 10, 100000, -20, "FET AMPLIFIER"};
    console.screen().clearWindow();
    dataset::ShowDataSetSummary(ctx, 100, 10, 100000, -20);
    s.summaryAlone = console.screen();
    console.type("x");
    shell::ShowMainMenu(ctx);
    s.menuOverSummary = console.waits().back();
  }
  CheckScenes(s);
  return s;
}

const Scenes& TheScenes() {
  static const Scenes scenes = TakeScenes();
  return scenes;
}

int ChangedCells(const Screen& now, const Screen* before) {
  int n = 0;
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int column = 1; column <= Screen::kColumns; ++column)
      if (!before || !(now.cell(column, row) == before->cell(column, row))) ++n;
  return n;
}

TerminalCapabilities Caps(ColourDepth depth, bool utf8) {
  TerminalCapabilities caps;
  caps.colours = depth;
  caps.utf8 = utf8;
  return caps;
}

// Renders `now` over `before` (nullptr: contents unknown) and reports the bytes
// per frame and the cells that changed.
void RenderFrame(benchmark::State& state, const Screen& now, const Screen* before,
                 const TerminalCapabilities& caps) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = RenderScreen(now, before, caps);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["changed_cells"] = ChangedCells(now, before);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_FullRedraw(benchmark::State& state) {
  const auto depth = static_cast<ColourDepth>(state.range(0));
  RenderFrame(state, TheScenes().summaryAndMenu, nullptr, Caps(depth, state.range(1) != 0));
}
BENCHMARK(BM_FullRedraw)
    ->ArgNames({"colours", "utf8"})
    ->Args({static_cast<int>(ColourDepth::kSixteen), 1})
    ->Args({static_cast<int>(ColourDepth::kEight), 1})
    ->Args({static_cast<int>(ColourDepth::kNone), 0});

void BM_FullRedrawStartMenu(benchmark::State& state) {
  RenderFrame(state, TheScenes().startMenu, nullptr, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_FullRedrawStartMenu);

// Must write nothing at all.
void BM_UnchangedRedraw(benchmark::State& state) {
  const Screen& s = TheScenes().summaryAndMenu;
  RenderFrame(state, s, &s, Caps(ColourDepth::kSixteen, true));
  if (state.counters["bytes"] != 0) state.SkipWithError("an unchanged screen wrote bytes");
}
BENCHMARK(BM_UnchangedRedraw);

void BM_MenuOverSummary(benchmark::State& state) {
  const Scenes& s = TheScenes();
  RenderFrame(state, s.menuOverSummary, &s.summaryAlone, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_MenuOverSummary);

// Enter after the comment: the entry window gives way to the summary and the menu.
void BM_SummaryAndMenuOverEntry(benchmark::State& state) {
  const Scenes& s = TheScenes();
  RenderFrame(state, s.summaryAndMenu, &s.entryDone, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_SummaryAndMenuOverEntry);

// ESC at the menu: the exit question over the first rows of the menu.
void BM_ExitQuestionOverMenu(benchmark::State& state) {
  const Scenes& s = TheScenes();
  RenderFrame(state, s.exitQuestion, &s.summaryAndMenu, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_ExitQuestionOverMenu);

// Every cell a different character and colour: the worst a whole screen costs.
Screen Busy() {
  Screen s;
  std::mt19937 random(7);
  for (int row = 1; row <= 24; ++row) {
    s.setTextColor(static_cast<int>(random() % 16));
    s.setBackground(static_cast<int>(random() % 8));
    for (int column = 1; column <= 80; ++column) s.put(static_cast<std::uint8_t>(32 + random() % 200));
  }
  return s;
}

void BM_FullRedrawBusyScreen(benchmark::State& state) {
  const Screen s = Busy();
  RenderFrame(state, s, nullptr, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_FullRedrawBusyScreen);

void BM_MenuWindowOverBusyScreen(benchmark::State& state) {
  const Screen before = Busy();
  Screen after = before;
  after.setWindow(5, 1, 75, 11);
  after.setBackground(6);
  after.setTextColor(0);
  after.clearWindow();
  after.write("\r\n                  Select One of the following:");
  RenderFrame(state, after, &before, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_MenuWindowOverBusyScreen);

void BM_OneTypedCharacter(benchmark::State& state) {
  const Screen before = Busy();
  Screen after = before;
  after.gotoXY(40, 12);
  after.put('7');
  RenderFrame(state, after, &before, Caps(ColourDepth::kSixteen, true));
}
BENCHMARK(BM_OneTypedCharacter);

void BM_UnchangedBusyScreen(benchmark::State& state) {
  const Screen s = Busy();
  RenderFrame(state, s, &s, Caps(ColourDepth::kSixteen, true));
  if (state.counters["bytes"] != 0) state.SkipWithError("an unchanged screen wrote bytes");
}
BENCHMARK(BM_UnchangedBusyScreen);

void BM_DecodeKeys(benchmark::State& state) {
  const std::string typed = "100\r\x1b[A\x1bOP\x1b[15;5~\xc2\xb0x";
  for (auto _ : state) {
    platform::console::KeyDecoder d;
    d.feed(typed, platform::console::KeyDecoder::Millis{0});
    while (d.hasKey()) benchmark::DoNotOptimize(d.takeKey());
  }
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

BENCHMARK_MAIN();
