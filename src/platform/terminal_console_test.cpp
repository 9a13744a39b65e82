#include "platform/terminal_console.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalKind, ColourMonochromeAndEightColourTerminals) {
  struct Case {
    const char* term;
    const char* noColor;
    std::uint16_t mode;
    ColourDepth colours;
  };
  for (const Case& c : {
           Case{"xterm-256color", nullptr, kColourTextMode, ColourDepth::kSixteen},
           {"xterm", "", kColourTextMode, ColourDepth::kSixteen},  // NO_COLOR empty: ignored
           {"tmux-256color", nullptr, kColourTextMode, ColourDepth::kSixteen},
           {"xterm-256color", "1", kMonoTextMode, ColourDepth::kNone},
           {"dumb", nullptr, kMonoTextMode, ColourDepth::kNone},
           {"", nullptr, kMonoTextMode, ColourDepth::kNone},
           {nullptr, nullptr, kMonoTextMode, ColourDepth::kNone},
           {"vt100", nullptr, kMonoTextMode, ColourDepth::kNone},
           {"vt220", nullptr, kMonoTextMode, ColourDepth::kNone},
           {"linux", nullptr, kColourTextMode, ColourDepth::kEight},
           {"ansi", nullptr, kColourTextMode, ColourDepth::kEight},
           {"xterm-8color", nullptr, kColourTextMode, ColourDepth::kEight},
       }) {
    const TerminalKind kind = KindOfTerminal(c.term, c.noColor);
    EXPECT_EQ(kind.textMode, c.mode) << (c.term ? c.term : "(unset)");
    EXPECT_EQ(kind.colours, c.colours) << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
}  // namespace platform
