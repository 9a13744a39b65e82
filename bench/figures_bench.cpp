// A Bode figure in-process, the BJT worked example at 1200 x 900 pixels: the
// curves sampled from the exact network and the model, and the drawing into each
// format (fonts already loaded: the first figure of a process also pays for
// fontconfig, which cli_bench's whole processes include).
#include <benchmark/benchmark.h>

#include "figures/bode_curves.h"
#include "figures/bode_curves_test_data.h"
#include "figures/figure_render.h"

namespace {

const figures_testing::BjtExample& Bjt() {
  static const figures_testing::BjtExample example;
  return example;
}

figures::BodeFigure Figure() {
  const figures::DecadeRange range = figures::DefaultRange(Bjt().response);
  return figures::StageBode(Bjt().response, range.from, range.to, "BJT amplifier");
}

void BM_BodeCurves(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Figure());
}
BENCHMARK(BM_BodeCurves)->Unit(benchmark::kMillisecond);

void BM_RenderBode(benchmark::State& state, figures::FigureFormat format) {
  const figures::BodeFigure figure = Figure();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const figures::RenderedFigure r = figures::RenderBode(figure, 1200, 900, format);
    if (!r.error.empty()) state.SkipWithError(r.error.c_str());
    bytes = r.bytes.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_RenderBode, Svg, figures::FigureFormat::kSvg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderBode, Png, figures::FigureFormat::kPng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderBode, Pdf, figures::FigureFormat::kPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
