// From the table to what the terminal receives: the frequency-response graph drawn
// by the real plot routines into the display list, rasterised at 640 x 480 and
// encoded for each kind of terminal (sixel, a kitty PNG, braille characters), each
// step alone and then the whole way through the graphics screen on the terminal.
// The bytes are compared with the best encoder at hand for the same picture:
// libsixel for sixel, libpng and zlib tried with every filter and strategy for
// PNG, and for characters the same cells with every blank run skipped over by the
// shortest cursor move.
#include <benchmark/benchmark.h>

#include <png.h>
#include <sixel.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_terminal.h"
#include "graphs/graph.h"
#include "platform/graphics/display_list.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/kitty.h"
#include "platform/graphics/sixel.h"
#include "platform/graphics/terminal_graphics.h"
#include "platform/graphics/text_plot.h"
#include "response/response_model.h"
#include "response/sweep.h"

namespace {

using platform::graphics::CharacterStyle;
using platform::graphics::DisplayList;
using platform::graphics::Framebuffer;

constexpr double kF1 = 100, kF2 = 10, kFh = 100000, kAvs = -20;

// The state after a table of `rows` rows (19: the default sweep, three a decade
// from 10 Hz; 300: thirty a decade from 1 Hz) with the graph settings the graph
// module takes from it.
core::AppState TableState(int rows) {
  core::AppState app;
  const double perDecade = rows == 19 ? 3 : 30;
  const response::SweepRange range = rows == 19
      ? response::SweepRange{10, 1.1e7, response::StepFactor(10, perDecade), false}
      : response::SweepRange{1, 9.9e9, response::StepFactor(10, perDecade), false};
  const response::SweepPlan plan = response::PlanSweep(range);
  if (plan.points.size() != static_cast<std::size_t>(rows))
    throw std::logic_error("the sweep does not have the rows it is meant to have");
  for (const response::SweepPoint& p : plan.points) {
    const response::Response r = response::ResponseAt(kF1, kF2, kFh, kAvs, p.evaluateAt);
    ++app.table.rowCount;
    app.table.row(app.table.rowCount) = {p.frequency, r.gainDb, r.phaseDeg};
  }
  app.sweep = {app.table.row(1).frequency, app.table.row(rows).frequency, 10, perDecade};
  app.graph.valuesBetweenMarks = perDecade;
  app.graph.minGainDb = app.graph.maxGainDb = app.table.row(1).gainDb;
  for (int i = 2; i <= rows; ++i) {
    app.graph.minGainDb = std::min(app.graph.minGainDb, app.table.row(i).gainDb);
    app.graph.maxGainDb = std::max(app.graph.maxGainDb, app.table.row(i).gainDb);
  }
  app.tableInMemory = true;
  app.dataValid = true;
  return app;
}

graphs::GraphKind KindFor(bool phase) { return phase ? graphs::GraphKind::kPhase : graphs::GraphKind::kGain; }

// The graph drawn into a display list of the mode with these maximum coordinates.
DisplayList DrawGraph(int rows, int maxY, bool phase = false) {
  const core::AppState app = TableState(rows);
  platform::graphics::DisplayListGraphics graphics(639, maxY);
  graphs::DrawGraph(app, graphics, KindFor(phase));
  return graphics.list();
}

// ---- The best encodings at hand, for comparison ----

int CountBytes(char* /*data*/, int size, void* priv) {
  *static_cast<std::size_t*>(priv) += static_cast<std::size_t>(size);
  return 0;
}

// libsixel with a two-colour palette (black, white) on the same pixels, under the
// given encoding policy. The bytes written.
std::size_t LibsixelBytes(const Framebuffer& fb, int policy) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(fb.width()) * fb.height());
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x)
      pixels[static_cast<std::size_t>(y) * fb.width() + x] = fb.at(x, y) ? 1 : 0;
  unsigned char palette[6] = {0, 0, 0, 255, 255, 255};
  std::size_t bytes = 0;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, CountBytes, &bytes, nullptr)) ||
      SIXEL_FAILED(sixel_dither_new(&dither, 2, nullptr)))
    throw std::runtime_error("libsixel could not be set up");
  sixel_output_set_encode_policy(output, policy);
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  const SIXELSTATUS status = sixel_encode(pixels.data(), fb.width(), fb.height(), 1, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) throw std::runtime_error("libsixel could not encode the graph");
  return bytes;
}

void AppendPng(png_structp png, png_bytep, png_size_t length) {
  *static_cast<std::size_t*>(png_get_io_ptr(png)) += length;
}
void NoFlush(png_structp) {}

struct PngTrial {
  int filter;
  int strategy;
  int memLevel;
};

// A one-bit greyscale PNG at a compression level with one filter choice and one
// zlib strategy, the whole image data in one IDAT chunk. The bytes written.
std::size_t PngBytes(const Framebuffer& fb, const PngTrial& trial, int level = Z_BEST_COMPRESSION) {
  std::size_t bytes = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the comparison image");
  }
  png_set_write_fn(png, &bytes, AppendPng, NoFlush);
  png_set_compression_level(png, level);
  png_set_compression_strategy(png, trial.strategy);
  png_set_compression_mem_level(png, trial.memLevel);
  png_set_compression_buffer_size(png, 1 << 20);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, trial.filter);
  png_set_IHDR(png, info, static_cast<png_uint_32>(fb.width()), static_cast<png_uint_32>(fb.height()),
               1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < fb.height(); ++y) png_write_row(png, fb.row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// The smallest of every filter (each alone and all adaptively) with every zlib
// strategy and memory level 8 and 9.
std::size_t BestPngBytes(const Framebuffer& fb) {
  std::size_t best = std::numeric_limits<std::size_t>::max();
  for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                     PNG_FILTER_PAETH, PNG_ALL_FILTERS})
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
      for (int memLevel : {8, 9}) best = std::min(best, PngBytes(fb, {filter, strategy, memLevel}));
  return best;
}

// The cells of one rendered row, as UTF-8 characters.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    cells.push_back(line.substr(i, n));
    i += n;
  }
  return cells;
}

// The same cells on a screen cleared black: each row's non-blank cells, reached by
// an absolute move to the row's first and, across blank runs, by whichever is
// shorter of writing the blanks and a cursor-forward move.
std::size_t SmallestCharacterBytes(const std::vector<std::string>& lines) {
  std::size_t bytes = std::string_view("\x1b[0;37;40m\x1b[H\x1b[2J").size();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const std::vector<std::string> cells = Cells(lines[row]);
    std::size_t gap = 0;
    bool placed = false;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (cells[column] == " ") {
        ++gap;
        continue;
      }
      if (!placed) {
        bytes += ("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H").size();
        placed = true;
      } else if (gap > 0) {
        bytes += std::min(gap, ("\x1b[" + std::to_string(gap) + "C").size());
      }
      gap = 0;
      bytes += cells[column].size();
    }
  }
  return bytes;
}

// ---- Each step alone ----

void BM_PlotIntoDisplayList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const core::AppState app = TableState(rows);
  platform::graphics::DisplayListGraphics graphics(639, 479);
  for (auto _ : state) {
    graphs::DrawGraph(app, graphics, KindFor(state.range(1) != 0));
    benchmark::DoNotOptimize(graphics.list().items().data());
  }
  state.counters["items"] = static_cast<double>(graphics.list().items().size());
}
BENCHMARK(BM_PlotIntoDisplayList)->ArgNames({"rows", "phase"})->Args({19, 0})->Args({19, 1})->Args({300, 0});

void BM_Rasterise640x480(benchmark::State& state) {
  const DisplayList list = DrawGraph(static_cast<int>(state.range(0)), 479);
  for (auto _ : state) benchmark::DoNotOptimize(platform::graphics::Rasterise(list));
}
BENCHMARK(BM_Rasterise640x480)->ArgName("rows")->Arg(19)->Arg(300);

void BM_Sixel640x480(benchmark::State& state) {
  const Framebuffer fb = platform::graphics::Rasterise(DrawGraph(static_cast<int>(state.range(0)), 479));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = platform::graphics::EncodeSixel(fb);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const std::size_t fast = LibsixelBytes(fb, SIXEL_ENCODEPOLICY_AUTO);
  const std::size_t small = LibsixelBytes(fb, SIXEL_ENCODEPOLICY_SIZE);
  const std::size_t best = std::min(fast, small);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["libsixel_bytes"] = static_cast<double>(best);
  state.counters["vs_best"] = static_cast<double>(bytes) / static_cast<double>(best);
}
BENCHMARK(BM_Sixel640x480)->ArgName("rows")->Arg(19)->Arg(300);

// libsixel's own time for the same picture, for comparison.
void BM_LibsixelEncode640x480(benchmark::State& state) {
  const Framebuffer fb = platform::graphics::Rasterise(DrawGraph(static_cast<int>(state.range(0)), 479));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = LibsixelBytes(fb, SIXEL_ENCODEPOLICY_AUTO);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibsixelEncode640x480)->ArgName("rows")->Arg(19)->Arg(300);

// The PNG and its kitty chunks; the PNG's size against the smallest PNG found.
void BM_KittyPng640x480(benchmark::State& state) {
  const Framebuffer fb = platform::graphics::Rasterise(DrawGraph(static_cast<int>(state.range(0)), 479));
  std::size_t png = 0;
  std::size_t wire = 0;
  for (auto _ : state) {
    const std::string image = platform::graphics::EncodePng(fb);
    const std::vector<std::string> chunks = platform::graphics::KittyImageChunks(image);
    png = image.size();
    wire = 0;
    for (const std::string& c : chunks) wire += c.size();
    benchmark::DoNotOptimize(chunks.data());
  }
  const std::size_t best = BestPngBytes(fb);
  state.counters["png_bytes"] = static_cast<double>(png);
  state.counters["wire_bytes"] = static_cast<double>(wire);
  state.counters["best_png_bytes"] = static_cast<double>(best);
  state.counters["vs_best"] = static_cast<double>(png) / static_cast<double>(best);
}
BENCHMARK(BM_KittyPng640x480)->ArgName("rows")->Arg(19)->Arg(300);

// Other ways of making the same PNG, for what they would cost and give: zlib's
// strategies at their levels, without filters and with the Up filter; at 640 x 480
// and zoomed to 1280 x 960, where every row is there twice.
void BM_PngVariant(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(3));
  const Framebuffer fb = platform::graphics::Zoom(platform::graphics::Rasterise(DrawGraph(19, 479)), zoom);
  const PngTrial trial{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 8};
  const int level = static_cast<int>(state.range(2));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = PngBytes(fb, trial, level);
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngVariant)
    ->ArgNames({"filter", "strategy", "level", "zoom"})
    ->ArgsProduct({{PNG_FILTER_NONE}, {Z_DEFAULT_STRATEGY}, {1, 3, 6, 9}, {1, 2}})
    ->ArgsProduct({{PNG_FILTER_NONE | PNG_FILTER_UP}, {Z_DEFAULT_STRATEGY, Z_RLE}, {1, 3, 6}, {1, 2}})
    ->ArgsProduct({{PNG_FILTER_NONE, PNG_FILTER_UP}, {Z_RLE}, {6, 9}, {1, 2}})
    ->ArgsProduct({{PNG_FILTER_UP}, {Z_DEFAULT_STRATEGY}, {9}, {1, 2}})
    ->ArgsProduct({{PNG_FILTER_NONE}, {Z_FILTERED}, {9}, {1, 2}});

// The character rendering at 80 x 25 cells, from the display list of the mode the
// program draws characters in (640 x 350); bytes as the program writes them, every
// row whole.
void BM_Characters80x25(benchmark::State& state) {
  const DisplayList list = DrawGraph(static_cast<int>(state.range(0)), 349);
  const auto style = static_cast<CharacterStyle>(state.range(1));
  std::vector<std::string> lines;
  for (auto _ : state) {
    lines = platform::graphics::RenderCharacters(list, 80, 25, style);
    benchmark::DoNotOptimize(lines.data());
  }
  std::size_t cells = 0;
  for (const std::string& line : lines)
    for (const std::string& cell : Cells(line))
      if (cell != " ") ++cells;
  state.counters["marked_cells"] = static_cast<double>(cells);
  state.counters["smallest_bytes"] = static_cast<double>(SmallestCharacterBytes(lines));
}
BENCHMARK(BM_Characters80x25)
    ->ArgNames({"rows", "style"})
    ->Args({19, static_cast<int>(CharacterStyle::kBraille)})
    ->Args({300, static_cast<int>(CharacterStyle::kBraille)})
    ->Args({19, static_cast<int>(CharacterStyle::kBlocks)})
    ->Args({19, static_cast<int>(CharacterStyle::kAscii)});

// ---- The whole way: the graph on the terminal ----

// Plot, present and leave, through the graphics screen on a terminal that answers
// the detection as a sixel, kitty or character terminal (10 x 20 pixel cells, so
// the images are 640 x 480; with 20 x 40 pixel cells they are zoomed to 1280 x
// 960). Detection happens once, before the timing, as it does once per run in the
// program. Bytes: what the terminal receives for one graph.
void BM_GraphOnTerminal(benchmark::State& state) {
  const auto kind = static_cast<bench::TerminalKind>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const core::AppState app = TableState(rows);
  bench::BenchTerminal terminal(kind);
  platform::graphics::TerminalGraphics graphics(terminal);
  for (std::string_view driver : {"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"})
    graphics.registerDriver(driver);
  graphs::DrawGraph(app, graphics, graphs::GraphKind::kGain);
  graphics.leaveGraphicsMode();
  const platform::graphics::DisplayChoice& choice = graphics.choice();
  const bool image = kind != bench::TerminalKind::kCharacters;
  const bool large = kind == bench::TerminalKind::kSixelLarge || kind == bench::TerminalKind::kKittyLarge;
  const int zoom = large ? 2 : 1;
  if (image && (choice.zoom != zoom || choice.imageWidth != 640 * zoom || choice.imageHeight != 480 * zoom)) {
    state.SkipWithError("the image is not the 640 x 480 picture at the zoom the cells give");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = terminal.graphicsBytes();
    graphs::DrawGraph(app, graphics, KindFor(state.range(2) != 0));
    graphics.present();
    graphics.leaveGraphicsMode();
    bytes = terminal.graphicsBytes() - before;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["width"] = image ? choice.imageWidth : 80;
  state.counters["height"] = image ? choice.imageHeight : 25;
}
BENCHMARK(BM_GraphOnTerminal)
    ->ArgNames({"kind", "rows", "phase"})
    ->Args({static_cast<int>(bench::TerminalKind::kSixel), 19, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kKitty), 19, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kCharacters), 19, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kSixel), 19, 1})
    ->Args({static_cast<int>(bench::TerminalKind::kKitty), 19, 1})
    ->Args({static_cast<int>(bench::TerminalKind::kCharacters), 19, 1})
    ->Args({static_cast<int>(bench::TerminalKind::kSixel), 300, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kKitty), 300, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kCharacters), 300, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kSixelLarge), 19, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kKittyLarge), 19, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kSixelLarge), 300, 0})
    ->Args({static_cast<int>(bench::TerminalKind::kKittyLarge), 300, 0});

}  // namespace

BENCHMARK_MAIN();
