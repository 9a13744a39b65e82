// Any bytes as the terminal's answers to the graphics queries, in a window of any
// size: the answers are read without a fault, what is no answer is kept as typed
// keys (never more bytes than arrived), and the graph is drawn in one of the modes
// offered, as an image of at least one pixel and never larger than a terminal can
// take, or as characters in no more cells than a screen has (so that no answer and
// no window can make the program ask for gigabytes). The graph is then drawn and
// sent for real, as the program shows it in such a window (images up to 1280 x
// 960 pixels, characters in windows up to 200 x 80).
//
// Input: bytes 0-7 are the window's columns, rows and pixel width and height (16
// bits each), byte 8 the flags (UTF-8, Linux console, inside tmux); the rest is
// what the terminal answered.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics_detect.h"
#include "platform/graphics/terminal_graphics.h"

namespace {

using platform::graphics::DisplayChoice;
using platform::graphics::DisplayKind;
using platform::graphics::TerminalLink;

constexpr long long kDrawnPixels = 1280LL * 960;
constexpr long long kDrawnCells = 200LL * 80;

int Word(const std::uint8_t* data) { return data[0] | (data[1] << 8); }

// A terminal that gives the fuzzed answers and window and counts what it is sent.
class FuzzedLink : public TerminalLink {
 public:
  FuzzedLink(std::string_view replies, Size size, bool utf8, bool linuxConsole, bool tmux)
      : replies_(replies), size_(size), utf8_(utf8), linuxConsole_(linuxConsole), tmux_(tmux) {}
  Size size() const override { return size_; }
  bool utf8() const override { return utf8_; }
  bool linuxConsole() const override { return linuxConsole_; }
  bool insideTmux() const override { return tmux_; }
  void send(std::string_view bytes) override { sent += bytes.size(); }
  std::string receive(Clock::time_point, const std::function<bool(std::string_view)>&) override {
    return std::string(replies_);
  }
  void keepAsKeys(std::string_view) override {}
  void setGraphicsShown(bool) override {}

  std::size_t sent = 0;

 private:
  std::string_view replies_;
  Size size_;
  bool utf8_, linuxConsole_, tmux_;
};

void CheckChoice(const DisplayChoice& choice, const std::vector<platform::graphics::GraphicsMode>& modes) {
  bool offered = false;
  for (const platform::graphics::GraphicsMode& m : modes) offered = offered || (m.maxX == choice.maxX && m.maxY == choice.maxY);
  if (!offered) std::abort();
  if (choice.kind == DisplayKind::kCharacters) {
    if (choice.columns < 1 || choice.rows < 1) std::abort();
    if (choice.columns > platform::graphics::kLargestPictureColumns || choice.rows > platform::graphics::kLargestPictureRows) {
      std::abort();
    }
    return;
  }
  if (choice.imageWidth < 1 || choice.imageHeight < 1 || choice.zoom < 1) std::abort();
  if (choice.imageWidth > platform::graphics::kLargestImageSide || choice.imageHeight > platform::graphics::kLargestImageSide) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  TerminalLink::Size window;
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
  CheckChoice(platform::graphics::ChooseDisplay(replies, window, utf8, linuxConsole, modes), modes);

  FuzzedLink link(received, window, utf8, linuxConsole, insideTmux);
  platform::graphics::TerminalGraphics graphics(link, [](std::string_view) { std::abort(); });
  for (const std::string_view driver : {"CGA", "EGA/VGA"}) graphics.registerDriver(driver);
  graphics.enterGraphicsMode();
  CheckChoice(graphics.choice(), modes);
  // Pictures beyond a graph zoomed twice (1280 x 960 pixels) and a window of 200 x
  // 80 characters are the same drawing at more pixels or cells, their size checked
  // above; drawing each would slow the fuzzing to a few inputs a second.
  const DisplayChoice& shown = graphics.choice();
  const bool largeImage = shown.kind != DisplayKind::kCharacters &&
                          static_cast<long long>(shown.imageWidth) * shown.imageHeight > kDrawnPixels;
  const bool largeWindow =
      shown.kind == DisplayKind::kCharacters && static_cast<long long>(shown.columns) * shown.rows > kDrawnCells;
  if (largeImage || largeWindow) {
    graphics.leaveGraphicsMode();
    return 0;
  }
  graphics.line(53, graphics.maxY() / 7, graphics.maxX() - 53, graphics.maxY() - graphics.maxY() / 7);
  graphics.outTextXY(213, 22, "  FREQUENCY RESPONSE");
  graphics.present();
  graphics.leaveGraphicsMode();
  if (link.sent == 0) std::abort();
  return 0;
}
