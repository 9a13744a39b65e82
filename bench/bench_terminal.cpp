/*
 * Plays the terminal for a scripted run: queued keys are handed out one at a time, and screens are
 * rendered against the last one flushed, with only their byte count kept. The clocks run from one
 * key's delivery to the next request, so each interval holds the program's work on that key.
 * Detection queries get a canned reply chosen by terminal kind.
 */
#include "bench/bench_terminal.h"

#include <time.h>

namespace bench {

void BenchTerminal::type(std::string_view keys) {
  for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
}

void BenchTerminal::typeLine(std::string_view line) {
  type(line);
  keys_.push_back(platform::console::kEnter);
}

// As the terminal console does it: nothing while an image is shown, otherwise the
// difference from what the terminal shows.
void BenchTerminal::present() {
  if (graphicsShown_) return;
  // The previous screen is null before the first flush and again after an image has been taken
  // down.
  const std::string bytes = platform::console::RenderScreen(screen(), flushed_ ? &*flushed_ : nullptr, caps_);
  screenBytes_ += bytes.size();
  flushed_ = screen();
}

std::uint8_t BenchTerminal::nextKey() {
  // Recorded before the empty check, so the last key's work counts too: six keys and a seventh
  // wait give seven entries.
  keyCpu_.push_back(ThreadCpuTime() - cpuAtKey_);
  keyWall_.push_back(std::chrono::steady_clock::now() - wallAtKey_);
  if (keys_.empty()) throw ScriptDone{};
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  // Restarted last, to keep the queue handling out of the next interval.
  wallAtKey_ = std::chrono::steady_clock::now();
  cpuAtKey_ = ThreadCpuTime();
  return key;
}

std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

std::string BenchTerminal::receive(Clock::time_point, const std::function<bool(std::string_view)>&) {
  return DetectionAnswers(kind_);
}

void BenchTerminal::setGraphicsShown(bool shown) {
  graphicsShown_ = shown;
  // The image overwrote the text, so the old screen is no basis for a difference.
  if (!shown) flushed_.reset();
}

std::string DetectionAnswers(TerminalKind kind) {
  // Height comes before width: 20 high, 10 wide.
  constexpr std::string_view kCellSize = "\x1b[6;20;10t";
  constexpr std::string_view kLargeCellSize = "\x1b[6;40;20t";
  constexpr std::string_view kKittyAnswer = "\x1b_Gi=31;OK\x1b\\";
  constexpr std::string_view kKittyAttributes = "\x1b[?62;c";
  // The 4 in this list announces sixel; the character terminal's list lacks it.
  constexpr std::string_view kSixelAttributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
  switch (kind) {
    case TerminalKind::kKitty:
      return std::string(kKittyAnswer) + std::string(kCellSize) + std::string(kKittyAttributes);
    case TerminalKind::kKittyLarge:
      return std::string(kKittyAnswer) + std::string(kLargeCellSize) + std::string(kKittyAttributes);
    case TerminalKind::kSixel:
      return std::string(kCellSize) + std::string(kSixelAttributes);
    case TerminalKind::kSixelLarge:
      return std::string(kLargeCellSize) + std::string(kSixelAttributes);
    case TerminalKind::kCharacters:
      break;
  }
  return "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
}

}  // namespace bench
