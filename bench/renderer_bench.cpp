// How long the terminal backend takes to turn the screen into bytes: a whole
// screen drawn afresh (start-up, resize, resume), a menu window drawn over the
// screen, one typed character, and an unchanged screen at a key wait.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/key_decoder.h"
#include "platform/renderer.h"

namespace {

using platform::Screen;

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

const platform::TerminalCapabilities kCaps{};

void BM_FullScreen(benchmark::State& state) {
  const Screen s = Busy();
  for (auto _ : state) benchmark::DoNotOptimize(platform::RenderScreen(s, nullptr, kCaps));
}
BENCHMARK(BM_FullScreen);

void BM_MenuWindowOverTheScreen(benchmark::State& state) {
  const Screen before = Busy();
  Screen after = before;
  after.setWindow(5, 1, 75, 11);
  after.setBackground(6);
  after.setTextColor(0);
  after.clearWindow();
  after.write("\r\n                  Select One of the following:");
  for (auto _ : state) benchmark::DoNotOptimize(platform::RenderScreen(after, &before, kCaps));
}
BENCHMARK(BM_MenuWindowOverTheScreen);

void BM_OneTypedCharacter(benchmark::State& state) {
  const Screen before = Busy();
  Screen after = before;
  after.gotoXY(40, 12);
  after.put('7');
  for (auto _ : state) benchmark::DoNotOptimize(platform::RenderScreen(after, &before, kCaps));
}
BENCHMARK(BM_OneTypedCharacter);

void BM_UnchangedScreen(benchmark::State& state) {
  const Screen s = Busy();
  for (auto _ : state) benchmark::DoNotOptimize(platform::RenderScreen(s, &s, kCaps));
}
BENCHMARK(BM_UnchangedScreen);

void BM_DecodeKeys(benchmark::State& state) {
  const std::string typed = "100\r\x1b[A\x1bOP\x1b[15;5~\xc2\xb0x";
  for (auto _ : state) {
    platform::KeyDecoder d;
    d.feed(typed, platform::KeyDecoder::Millis{0});
    while (d.hasKey()) benchmark::DoNotOptimize(d.takeKey());
  }
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

BENCHMARK_MAIN();
