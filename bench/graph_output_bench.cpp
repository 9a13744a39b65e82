// From the table to what the terminal receives: the frequency-response graph of a
// 19-row table drawn into the display list, rasterised and encoded for each kind of
// terminal. A graph appears as soon as the key is pressed when these stay well
// under a millisecond or so.
#include <benchmark/benchmark.h>

#include <cmath>

#include "graphs/graph_layout.h"
#include "graphs/plots.h"
#include "platform/display_list.h"
#include "platform/framebuffer.h"
#include "platform/kitty.h"
#include "platform/scripted_console.h"
#include "platform/sixel.h"
#include "platform/text_plot.h"

namespace {

class NoPrinter : public platform::Printer {
 public:
  bool ready() override { return true; }
  bool print(std::string_view, std::string&) override { return true; }
};

// The default table of an inverting stage, drawn at 640 x 480.
platform::DisplayList DrawGraph(int maxY) {
  shell::AppState app;
  app.table.rowCount = 19;
  for (int i = 1; i <= 19; ++i) {
    const double f = 10 * std::pow(10.0, (i - 1) / 3.0);
    app.table.row(i) = {f, 34 - 20 * std::abs(std::log10(f) - 3.5), 180 - 10.0 * i};
  }
  app.sweep = {10, 1e7, 10, 3};
  app.graph = {3, -6, 34};
  platform::ScriptedConsole console;
  platform::DisplayListGraphics graphics(639, maxY);
  NoPrinter printer;
  shell::Context ctx{app, console, graphics, printer};
  graphs::GraphLayout layout;
  layout.markStep = 3;
  layout.gainStep = 4;
  graphs::PlotFrequencyResponse(ctx, layout);
  return graphics.list();
}

void BM_PlotIntoDisplayList(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DrawGraph(479));
}
BENCHMARK(BM_PlotIntoDisplayList);

void BM_Rasterise640x480(benchmark::State& state) {
  const platform::DisplayList list = DrawGraph(479);
  for (auto _ : state) benchmark::DoNotOptimize(platform::Rasterise(list));
}
BENCHMARK(BM_Rasterise640x480);

void BM_Sixel640x480(benchmark::State& state) {
  const platform::Framebuffer fb = platform::Rasterise(DrawGraph(479));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = platform::EncodeSixel(fb);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Sixel640x480);

void BM_KittyPng640x480(benchmark::State& state) {
  const platform::Framebuffer fb = platform::Rasterise(DrawGraph(479));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = platform::EncodePng(fb);
    bytes = png.size();
    benchmark::DoNotOptimize(platform::KittyImageChunks(png));
  }
  state.counters["png bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KittyPng640x480);

void BM_Braille80x25(benchmark::State& state) {
  const platform::DisplayList list = DrawGraph(349);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        platform::RenderCharacters(list, 80, 25, platform::CharacterStyle::kBraille));
}
BENCHMARK(BM_Braille80x25);

}  // namespace

BENCHMARK_MAIN();
