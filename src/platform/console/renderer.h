// The diff renderer: the bytes that bring a terminal from showing the last
// flushed screen to showing the screen model now. Pure: no I/O.
//
// The screen is drawn at the terminal's top-left corner with autowrap off. PC
// colours become ANSI colours by swapping the red and blue bits (PC 1 blue is
// ANSI 4); text colours 8-15 are SGR 90-97, or bold with 30-37 where the terminal
// has only eight colours; backgrounds are 40-47. Without colours, a light
// background shows as reverse video and bright text as bold. Only the cells that
// changed are written, with the shortest cursor moves and colour changes, and the
// cursor ends at the model's cursor, shown. An unchanged screen gives no bytes.
// A frame that draws cells is wrapped in the synchronized-output brackets, so that
// terminals that know them show it at once (others ignore them), and hides the
// cursor while it draws.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/screen.h"

namespace platform::console {

// Synchronized output: the terminal holds the screen still between these.
inline constexpr std::string_view kBeginFrame = "\x1b[?2026h";
inline constexpr std::string_view kEndFrame = "\x1b[?2026l";

enum class ColourDepth { kNone, kEight, kSixteen };

struct TerminalCapabilities {
  bool utf8 = true;  // code page 437 as UTF-8; otherwise ASCII stand-ins
  ColourDepth colours = ColourDepth::kSixteen;
};

// The ANSI colour index (0-7) of a PC colour's low three bits.
int AnsiColour(int pcColour);

// The fewest rows a terminal needs to show every screen: the screen's last row
// only ever holds the status line's closing prompt, on a status line whose first
// row is then blank, so one row less shows everything.
inline constexpr int kFewestRows = Screen::kRows - 1;

// `last`: what the terminal shows, as flushed last time, with the terminal's
// cursor at its cursor; nullptr when the terminal's contents are unknown, which
// clears the terminal and draws every cell. `rows`: the terminal's rows; a larger
// terminal than the screen shows the screen's rows, a smaller one none below its
// own, and a cursor there stands in the terminal's last row. On a terminal of
// fewer rows than the screen its last row shows the screen's last row where that
// holds text and the row above it none (the status line's prompt standing on the
// second of its rows).
std::string RenderScreen(const Screen& model, const Screen* last, const TerminalCapabilities& caps,
                         int rows = Screen::kRows);

}  // namespace platform::console
