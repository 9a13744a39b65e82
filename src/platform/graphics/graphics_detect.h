// What the terminal can show, found by asking it at the first graph and again after
// each resize (the cell size and the image limit change with the window and the
// font): the kitty graphics query,
// the sixel geometry query, the window and cell size queries, and the primary
// device attributes last, whose answer every terminal gives and so ends the wait.
// The parsing and the choice are pure; Probe talks to the terminal.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/terminal_link.h"
#include "platform/graphics/text_plot.h"

namespace platform::graphics {

struct TerminalReplies {
  bool kitty = false;             // the kitty graphics query was answered OK
  int attributeReplies = 0;       // primary device attribute answers seen
  std::vector<int> attributes;    // the parameters of the last of them
  bool sixel = false;             // one of them lists sixel graphics (exactly 4)
  int sixelWidth = 0;             // sixel geometry, 0 when not answered
  int sixelHeight = 0;
  int windowWidth = 0;            // text area in pixels, 0 when not answered
  int windowHeight = 0;
  int cellWidth = 0;              // one character cell in pixels
  int cellHeight = 0;
  std::string keys;               // bytes the user typed meanwhile
};

// The queries, in order; inside tmux each is wrapped for its passthrough, and an
// unwrapped device attributes request follows, which tmux answers itself.
std::string DetectionQueries(bool insideTmux);
// True once every device attributes answer the queries ask for has arrived.
bool DetectionComplete(std::string_view received, bool insideTmux);
// Reads the answers; anything that is not an answer is kept as typed keys.
TerminalReplies ParseReplies(std::string_view received);

// "ESC P tmux ; ... ESC \" with every inner ESC doubled.
std::string WrapForTmux(std::string_view sequence);

enum class DisplayKind { kKitty, kSixel, kCharacters };

// The widest and highest image sent, in pixels, and the most cells a character
// picture takes: larger than any screen, small enough that no answer of the
// terminal nor any window size can make the picture take gigabytes.
inline constexpr int kLargestImageSide = 8192;
inline constexpr int kLargestPictureColumns = 1000;
inline constexpr int kLargestPictureRows = 500;

struct DisplayChoice {
  DisplayKind kind = DisplayKind::kCharacters;
  CharacterStyle style = CharacterStyle::kBraille;  // for kCharacters
  int maxX = 639;                                   // the mode the graphs are drawn in
  int maxY = 349;
  // Pixels sent, for kKitty and kSixel: the mode's own picture zoomed (each pixel
  // a zoom x zoom block), or, where the window is too small for the mode, the
  // picture drawn smaller at zoom 1.
  int imageWidth = 640;
  int imageHeight = 350;
  int zoom = 1;
  int columns = 80;                                 // cells, for kCharacters
  int rows = 25;
};
// A graphics mode as a display driver offers it.
struct GraphicsMode {
  int maxX;
  int maxY;
};

// Chooses how to show graphs and in which of the offered modes (tallest first):
// an image where the terminal takes one, sized to fit the window below its last
// row and the terminal's own image limit (zoomed by the largest whole factor that
// fits), otherwise characters, in as many cells as the window has (at most
// kLargestPictureColumns x kLargestPictureRows).
DisplayChoice ChooseDisplay(const TerminalReplies& replies, const TerminalLink::Size& size,
                            bool utf8, bool linuxConsole, const std::vector<GraphicsMode>& modes);

// Sends the queries and reads the answers until they are complete or the timeout
// passes; keys typed meanwhile go back to the key reads.
TerminalReplies Probe(TerminalLink& link, std::chrono::milliseconds timeout);

}  // namespace platform::graphics
