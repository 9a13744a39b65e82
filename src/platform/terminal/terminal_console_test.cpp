#include "platform/terminal/terminal_console.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

TEST(TerminalKind, ColourMonochromeAndEightColourTerminals) {
  struct Case {
    const char* term;
    const char* noColor;
    std::uint16_t mode;
    console::ColourDepth colours;
  };
  for (const Case& c : {
           Case{"xterm-256color", nullptr, console::kColourTextMode, console::ColourDepth::kSixteen},
           {"xterm", "", console::kColourTextMode, console::ColourDepth::kSixteen},  // NO_COLOR empty: ignored
           {"tmux-256color", nullptr, console::kColourTextMode, console::ColourDepth::kSixteen},
           {"xterm-256color", "1", console::kMonoTextMode, console::ColourDepth::kNone},
           {"dumb", nullptr, console::kMonoTextMode, console::ColourDepth::kNone},
           {"", nullptr, console::kMonoTextMode, console::ColourDepth::kNone},
           {nullptr, nullptr, console::kMonoTextMode, console::ColourDepth::kNone},
           {"vt100", nullptr, console::kMonoTextMode, console::ColourDepth::kNone},
           {"vt220", nullptr, console::kMonoTextMode, console::ColourDepth::kNone},
           {"linux", nullptr, console::kColourTextMode, console::ColourDepth::kEight},
           {"ansi", nullptr, console::kColourTextMode, console::ColourDepth::kEight},
           {"xterm-8color", nullptr, console::kColourTextMode, console::ColourDepth::kEight},
       }) {
    const TerminalKind kind = KindOfTerminal(c.term, c.noColor);
    EXPECT_EQ(kind.textMode, c.mode) << (c.term ? c.term : "(unset)");
    EXPECT_EQ(kind.colours, c.colours) << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
}  // namespace platform::terminal
