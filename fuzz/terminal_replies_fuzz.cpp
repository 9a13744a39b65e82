// Any bytes as the terminal's answers to the graphics queries, in a window of any
// size: the answers are read without a fault, what is no answer is kept as typed
// keys (never more bytes than arrived), and the graph is drawn in one of the modes
// offered, as an image of at least one pixel and never larger than a terminal can
// take (so that no answer can make the program ask for gigabytes).
//
// Input: bytes 0-7 are the window's columns, rows and pixel width and height (16
// bits each), byte 8 the flags (UTF-8, Linux console, inside tmux); the rest is
// what the terminal answered.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics_detect.h"

namespace {
int Word(const std::uint8_t* data) { return data[0] | (data[1] << 8); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  platform::graphics::TerminalLink::Size window;
  window.columns = Word(data);
  window.rows = Word(data + 2);
  window.pixelWidth = Word(data + 4);
  window.pixelHeight = Word(data + 6);
  const bool utf8 = (data[8] & 1) != 0;
  const bool linuxConsole = (data[8] & 2) != 0;
  const bool insideTmux = (data[8] & 4) != 0;
  const std::string_view received(reinterpret_cast<const char*>(data + 9), size - 9);

  platform::graphics::DetectionComplete(received, insideTmux);
  const platform::graphics::TerminalReplies replies = platform::graphics::ParseReplies(received);
  if (replies.keys.size() > received.size()) std::abort();

  const std::vector<platform::graphics::GraphicsMode> modes = {{639, 479}, {639, 349}, {639, 199}};
  const platform::graphics::DisplayChoice choice = platform::graphics::ChooseDisplay(replies, window, utf8, linuxConsole, modes);
  bool offered = false;
  for (const platform::graphics::GraphicsMode& m : modes) offered = offered || (m.maxX == choice.maxX && m.maxY == choice.maxY);
  if (!offered) std::abort();
  if (choice.kind != platform::graphics::DisplayKind::kCharacters) {
    if (choice.imageWidth < 1 || choice.imageHeight < 1) std::abort();
    if (choice.imageWidth > platform::graphics::kLargestImageSide || choice.imageHeight > platform::graphics::kLargestImageSide) {
      std::abort();
    }
  }
  return 0;
}
