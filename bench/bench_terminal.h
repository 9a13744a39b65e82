// The program's screens and graphs in-process, as the real terminal console shows
// them, without the terminal device: every key wait renders the screen through the
// diff renderer against what was flushed last, and every byte the terminal would
// receive is counted instead of written. Keys come from a script; the graphics
// detection is answered at once as a chosen kind of terminal would answer it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/renderer.h"
#include "platform/graphics/terminal_link.h"
#include "platform/printer/printer.h"

namespace bench {

// A printer with a destination that takes every job and keeps nothing.
class NullPrinter : public platform::printer::Printer {
 public:
  bool ready() override { return true; }
  bool print(std::string_view) override { return true; }
};

// What the simulated terminal answers to the graphics detection.
enum class TerminalKind {
  kCharacters,  // answers only the device attributes, without sixel
  kSixel,       // device attributes with sixel, 10 x 20 pixel cells
  kKitty,       // the kitty graphics answer, 10 x 20 pixel cells
  // The same with 20 x 40 pixel cells (a large font or a high-resolution screen):
  // room for the 640 x 480 picture at twice its size.
  kSixelLarge,
  kKittyLarge,
};

// Thrown when the program waits for a key the script does not have.
struct ScriptDone {};

// The CPU time this thread has used.
std::chrono::nanoseconds ThreadCpuTime();

class BenchTerminal : public platform::console::Console, public platform::graphics::TerminalLink {
 public:
  explicit BenchTerminal(TerminalKind kind = TerminalKind::kCharacters) : kind_(kind) {}

  void type(std::string_view keys);
  void typeLine(std::string_view line);

  // Bytes the terminal would have received: text screens and graphics.
  std::size_t screenBytes() const { return screenBytes_; }
  std::size_t graphicsBytes() const { return graphicsBytes_; }
  // From taking each key to the next key wait, the screen written: the CPU time
  // the program spent on that key, and the wall time (which includes waiting for
  // the disk, e.g. when a file is made safe before it replaces the old one). The
  // first entry is the start-up up to the first key wait.
  const std::vector<std::chrono::nanoseconds>& keyCpuTimes() const { return keyCpu_; }
  const std::vector<std::chrono::nanoseconds>& keyWallTimes() const { return keyWall_; }

  void present() override;

  // TerminalLink
  Size size() const override { return {80, 25, 800, 500}; }
  bool utf8() const override { return true; }
  bool linuxConsole() const override { return false; }
  bool insideTmux() const override { return false; }
  void send(std::string_view bytes) override { graphicsBytes_ += bytes.size(); }
  std::string receive(Clock::time_point deadline,
                      const std::function<bool(std::string_view)>& complete) override;
  void keepAsKeys(std::string_view) override {}
  void setGraphicsShown(bool shown) override;

 protected:
  std::uint8_t nextKey() override;

 private:
  TerminalKind kind_;
  platform::console::TerminalCapabilities caps_;
  std::optional<platform::console::Screen> flushed_;
  bool graphicsShown_ = false;
  std::deque<std::uint8_t> keys_;
  std::size_t screenBytes_ = 0;
  std::size_t graphicsBytes_ = 0;
  std::vector<std::chrono::nanoseconds> keyCpu_;
  std::vector<std::chrono::nanoseconds> keyWall_;
  std::chrono::nanoseconds cpuAtKey_ = ThreadCpuTime();
  std::chrono::steady_clock::time_point wallAtKey_ = std::chrono::steady_clock::now();
};

// The answers a terminal of that kind gives to the detection queries.
std::string DetectionAnswers(TerminalKind kind);

}  // namespace bench
