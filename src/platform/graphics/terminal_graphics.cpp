#include "platform/graphics/terminal_graphics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/console/renderer.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/kitty.h"
#include "platform/graphics/sixel.h"
#include "platform/graphics/text_plot.h"

namespace platform::graphics {

namespace {

constexpr std::string_view kNotInitialised =
    "Graphics error: graphics not initialised (no display driver registered)";
// The graphics screen: no cursor, light grey on black, cleared. The text screen's
// next drawing shows the cursor and sets its own colours again.
constexpr std::string_view kClearScreen = "\x1b[?25l\x1b[0;37;40m\x1b[H\x1b[2J";

// Cells of a line of UTF-8 text.
int CellCount(std::string_view line) {
  int cells = 0;
  for (const char c : line) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

// The display drivers built into the program, and the graphics modes each offers
// on a terminal. The others are known by name; a terminal never reports them.
struct Driver {
  std::string_view name;
  std::vector<GraphicsMode> modes;
};

const std::array<Driver, kDisplayDrivers.size()>& BuiltInDrivers() {
  static const std::array<Driver, kDisplayDrivers.size()> drivers = {{
      {kDisplayDrivers[0], {{639, 199}}},
      {kDisplayDrivers[1], {{639, 479}, {639, 349}}},
      {kDisplayDrivers[2], {}},
      {kDisplayDrivers[3], {}},
      {kDisplayDrivers[4], {}},
  }};
  return drivers;
}

}  // namespace

TerminalGraphics::TerminalGraphics(TerminalLink& link, FailureHandler onFailure)
    : link_(link), onFailure_(std::move(onFailure)) {
  if (!onFailure_) {
    onFailure_ = [this](std::string_view message) {
      link_.setGraphicsShown(false);
      std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
      std::exit(1);
    };
  }
}

std::string TerminalGraphics::registerDriver(std::string_view name) {
  const auto& drivers = BuiltInDrivers();
  const bool known = std::any_of(drivers.begin(), drivers.end(),
                                 [name](const Driver& d) { return d.name == name; });
  if (!known) return "no such display driver is built in";
  if (std::find(drivers_.begin(), drivers_.end(), name) == drivers_.end())
    drivers_.emplace_back(name);
  return {};
}

std::vector<GraphicsMode> TerminalGraphics::offeredModes() const {
  std::vector<GraphicsMode> modes;
  for (const Driver& driver : BuiltInDrivers())
    if (std::find(drivers_.begin(), drivers_.end(), driver.name) != drivers_.end())
      modes.insert(modes.end(), driver.modes.begin(), driver.modes.end());
  std::sort(modes.begin(), modes.end(),
            [](const GraphicsMode& a, const GraphicsMode& b) { return a.maxY > b.maxY; });
  return modes;
}

void TerminalGraphics::enterGraphicsMode() {
  const std::vector<GraphicsMode> modes = offeredModes();
  if (modes.empty()) {
    inGraphics_ = false;
    return;
  }
  askIfStale();
  // The window may have changed size since the last graph: the mode is chosen anew.
  choice_ = ChooseDisplay(replies_, link_.size(), link_.utf8(), link_.linuxConsole(), modes);
  list_.reset(choice_.maxX, choice_.maxY);
  inGraphics_ = true;
  link_.setGraphicsShown(true);
  // A resize or a return from Ctrl-Z while the graph is up draws it again, at the
  // zoom or in the cells that the terminal's new size gives.
  link_.setGraphicsRedraw([this] { redraw(); });
  shown_ = true;
  link_.send(kClearScreen);
}

void TerminalGraphics::askIfStale() {
  // The cell size and the sixel limit change with the window and the font; between
  // resizes they stand, so that a graph key waits for no terminal.
  const int resizes = link_.resizes();
  if (detected_ && resizes == answersAtResize_) return;
  replies_ = Probe(link_, kDetectionTimeout);
  detected_ = true;
  answersAtResize_ = resizes;
}

void TerminalGraphics::redraw() {
  if (!inGraphics_) return;
  askIfStale();
  // The graph stays in the mode it was drawn in; only the way it is shown changes.
  const std::vector<GraphicsMode> drawnIn = {{list_.maxX(), list_.maxY()}};
  choice_ = ChooseDisplay(replies_, link_.size(), link_.utf8(), link_.linuxConsole(), drawnIn);
  link_.send(picture(true));
}

void TerminalGraphics::requireGraphics() const {
  if (!inGraphics_) onFailure_(kNotInitialised);
}

int TerminalGraphics::maxX() const {
  requireGraphics();
  return list_.maxX();
}

int TerminalGraphics::maxY() const {
  requireGraphics();
  return list_.maxY();
}

void TerminalGraphics::line(int x1, int y1, int x2, int y2) {
  requireGraphics();
  list_.addLine(x1, y1, x2, y2);
}

void TerminalGraphics::outTextXY(int x, int y, std::string_view text) {
  requireGraphics();
  list_.addText(x, y, text);
}

const Framebuffer& TerminalGraphics::image() {
  if (choice_.zoom <= 1) {
    RasteriseInto(frame_, list_, choice_.imageWidth, choice_.imageHeight);
    return frame_;
  }
  // Every coordinate as the graph drew it, then each pixel made a block: lines and
  // letters grow as a whole, as on a screen of larger pixels.
  RasteriseInto(modeFrame_, list_, list_.maxX() + 1, list_.maxY() + 1);
  frame_.assignZoomed(modeFrame_, choice_.zoom);
  return frame_;
}

std::string TerminalGraphics::picture(bool replacing) {
  const bool tmux = link_.insideTmux();
  // One synchronised frame, as the text screen is drawn: a terminal that knows the
  // brackets shows the graph whole, never half drawn.
  std::string out(console::kBeginFrame);
  out += kClearScreen;
  // A kitty image stays until it is deleted: the one drawn before a resize, at
  // another zoom, would show around the new one.
  if (replacing && choice_.kind == DisplayKind::kKitty) {
    const std::string erase = KittyDeleteImages();
    out += tmux ? WrapForTmux(erase) : erase;
  }
  switch (choice_.kind) {
    case DisplayKind::kSixel: {
      const std::string sixel = EncodeSixel(image());
      out += tmux ? WrapForTmux(sixel) : sixel;
      break;
    }
    case DisplayKind::kKitty: {
      const std::string_view png = png_.encode(image(), choice_.zoom);
      for (const std::string& chunk : KittyImageChunks(png)) out += tmux ? WrapForTmux(chunk) : chunk;
      break;
    }
    case DisplayKind::kCharacters: {
      const std::vector<std::string> lines =
          RenderCharacters(list_, choice_.columns, choice_.rows, choice_.style);
      // Every row written out whole, so that the black background also shows on a
      // terminal that clears in its own default colours.
      for (std::size_t row = 0; row < lines.size(); ++row) {
        const bool last = row + 1 == lines.size();
        const int width = choice_.columns - (last ? 1 : 0);
        out += "\x1b[" + std::to_string(row + 1) + ";1H" + lines[row];
        out.append(static_cast<std::size_t>(std::max(0, width - CellCount(lines[row]))), ' ');
      }
      break;
    }
  }
  out += console::kEndFrame;
  return out;
}

void TerminalGraphics::present() {
  if (!inGraphics_) return;
  link_.send(picture(false));
}

void TerminalGraphics::leaveGraphicsMode() {
  if (shown_ && choice_.kind == DisplayKind::kKitty) {
    const std::string erase = KittyDeleteImages();
    link_.send(link_.insideTmux() ? WrapForTmux(erase) : erase);
  }
  inGraphics_ = false;
  if (shown_) link_.setGraphicsShown(false);
  shown_ = false;
}

}  // namespace platform::graphics
