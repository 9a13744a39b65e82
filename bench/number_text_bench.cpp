// How fast the number forms go: screens and files format many numbers at once.
#include "core/number_text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The values mix signs, magnitudes and a plain zero, so one pass does not time just one kind of
// number.
const std::vector<double> kValues = {1234.5, -0.125, 0.0, 1e23, 9.9999999999999, 3.3e-7,
                                     -47.123456789, 1.1e7, 0.1, 2.5e-12};

void BM_ScientificText17(benchmark::State& state) {
  for (auto _ : state) {
    // Without DoNotOptimize the compiler could drop a text that nobody reads, and the loop would
    // time less work.
    for (double v : kValues) benchmark::DoNotOptimize(core::ScientificText(v, 17));
  }
  // One iteration formats the whole list, so the ten values count as ten items and the rate is per
  // number.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kValues.size()));
}
BENCHMARK(BM_ScientificText17);

void BM_FixedText(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : kValues) benchmark::DoNotOptimize(core::FixedText(v, 10, 2));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kValues.size()));
}
BENCHMARK(BM_FixedText);

void BM_NumberFromText(benchmark::State& state) {
  // The forms differ on purpose: a leading blank, signed exponents, a bare integer, no digit
  // before the point.
  const std::vector<std::string> texts = {" 1.2345000000E+03", "-1.2500000000E-01", "12",
                                          "1.5e3", "-.5", "0.000001234567"};
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(core::NumberFromText(t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_NumberFromText);

}  // namespace

BENCHMARK_MAIN();
