#include "platform/console/renderer.h"

#include <gtest/gtest.h>

namespace platform::console {
namespace {

const TerminalCapabilities k16{true, ColourDepth::kSixteen};
const TerminalCapabilities k8{true, ColourDepth::kEight};
const TerminalCapabilities kMono{true, ColourDepth::kNone};

// A screen with one character at a cell, in the given colours.
Screen WithCell(Screen s, int column, int row, char ch, int fg, int bg) {
  s.setWindow(column, row, std::min(column + 1, 80), std::min(row + 1, 25));
  s.setTextColor(fg);
  s.setBackground(bg);
  s.put(static_cast<std::uint8_t>(ch));
  s.setWindow(1, 1, 80, 25);
  return s;
}

TEST(Renderer, PcColoursBecomeAnsiColoursWithRedAndBlueSwapped) {
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // black blue green cyan red magenta brown grey
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc & 7]) << pc;
}

TEST(Renderer, ColoursOfOneChangedCell) {
  struct Case {
    int fg, bg;
    TerminalCapabilities caps;
    std::string_view sgr;
  };
  const Screen blank;
  for (const Case& c : {Case{1, 0, k16, "\x1b[0;34;40m"}, {4, 3, k16, "\x1b[0;31;46m"}, {6, 1, k16, "\x1b[0;33;44m"},
                        {9, 0, k16, "\x1b[0;94;40m"}, {14, 6, k16, "\x1b[0;93;43m"}, {15, 7, k16, "\x1b[0;97;47m"},
                        {9, 0, k8, "\x1b[0;1;34;40m"}, {1, 0, k8, "\x1b[0;34;40m"},
                        {0, 7, kMono, "\x1b[0;7m"}, {15, 0, kMono, "\x1b[0;1m"}}) {
    const Screen next = WithCell(blank, 10, 5, 'x', c.fg, c.bg);
    const std::string out = RenderScreen(next, &blank, c.caps);
    EXPECT_NE(out.find(std::string(c.sgr) + "x"), std::string::npos)
        << "fg " << c.fg << " bg " << c.bg << ": " << testing::PrintToString(out);
  }
}

TEST(Renderer, UnchangedScreenWritesNothing) {
  Screen s = WithCell(Screen{}, 3, 3, 'a', 14, 1);
  s.gotoXY(7, 9);
  EXPECT_EQ(RenderScreen(s, &s, k16), "");
}

TEST(Renderer, OneChangedCellTakesFewBytes) {
  Screen before;
  before.gotoXY(1, 1);
  const Screen after = WithCell(before, 40, 12, 'Q', 7, 0);
  // Hide cursor, move, colours, the character, move back, show cursor.
  const std::string out = RenderScreen(after, &before, k16);
  EXPECT_EQ(out, "\x1b[?2026h\x1b[?25l\x1b[12;40H\x1b[0;37;40mQ\x1b[H\x1b[?25h\x1b[?2026l");
}

// A cell that keeps its character and changes only a colour is drawn again.
TEST(Renderer, AChangeOfColourAloneRedrawsTheCell) {
  struct Case {
    char ch;
    int fg, bg;
    std::string_view drawn;
  };
  const Screen before = WithCell(Screen{}, 10, 5, 'a', 7, 0);
  for (const Case& c : {Case{'a', 14, 0, "\x1b[0;93;40ma"}, {'a', 7, 1, "\x1b[0;37;44ma"}}) {
    const Screen after = WithCell(before, 10, 5, c.ch, c.fg, c.bg);
    EXPECT_EQ(RenderScreen(after, &before, k16),
              "\x1b[?2026h\x1b[?25l\x1b[5;10H" + std::string(c.drawn) + "\x1b[H\x1b[?25h\x1b[?2026l")
        << "fg " << c.fg << " bg " << c.bg;
  }
  // A blank whose background changes is a change too.
  const Screen blank;
  const Screen coloured = WithCell(blank, 10, 5, ' ', 7, 3);
  EXPECT_EQ(RenderScreen(coloured, &blank, k16),
            "\x1b[?2026h\x1b[?25l\x1b[5;10H\x1b[0;37;46m \x1b[H\x1b[?25h\x1b[?2026l");
}

TEST(Renderer, CursorMoveAloneIsJustTheMove) {
  Screen before;
  Screen after;
  after.gotoXY(5, 3);
  EXPECT_EQ(RenderScreen(after, &before, k16), "\x1b[3;5H");
}

TEST(Renderer, NeighbouringChangesShareColoursAndCursorMoves) {
  Screen before;
  Screen after = before;
  after.setWindow(10, 5, 30, 6);
  after.setTextColor(0);
  after.setBackground(6);
  after.write("abc");
  after.setWindow(1, 1, 80, 25);
  const std::string out = RenderScreen(after, &before, k16);
  EXPECT_EQ(out, "\x1b[?2026h\x1b[?25l\x1b[5;10H\x1b[0;30;43mabc\x1b[H\x1b[?25h\x1b[?2026l");
}

TEST(Renderer, ShortGapOfSameColourIsRewrittenInsteadOfMovedOver) {
  Screen before;
  before.write("ab cd");
  Screen after;
  after.write("Xb cY");
  after.gotoXY(6, 1);
  // Before: cursor at column 6 after "ab cd". Rewriting "b c" (3 bytes) beats a move.
  before.gotoXY(6, 1);
  const std::string out = RenderScreen(after, &before, k16);
  EXPECT_EQ(out, "\x1b[?2026h\x1b[?25l\r\x1b[0;37;40mXb cY\x1b[?25h\x1b[?2026l");
}

TEST(Renderer, OnlyTheChangedColourIsSent) {
  Screen before;
  Screen after = WithCell(before, 1, 1, 'a', 7, 1);
  after = WithCell(after, 2, 1, 'b', 7, 2);  // same text colour, new background
  after = WithCell(after, 3, 1, 'c', 12, 2);  // new text colour only
  const std::string out = RenderScreen(after, &before, k16);
  EXPECT_NE(out.find("\x1b[0;37;44ma\x1b[42mb\x1b[91mc"), std::string::npos) << testing::PrintToString(out);
}

TEST(Renderer, BoldIsTakenBackOnEightColourTerminals) {
  Screen before;
  Screen after = WithCell(before, 1, 1, 'a', 15, 0);
  after = WithCell(after, 2, 1, 'b', 7, 0);
  const std::string out = RenderScreen(after, &before, k8);
  EXPECT_NE(out.find("\x1b[0;1;37;40ma\x1b[22mb"), std::string::npos) << testing::PrintToString(out);
}

TEST(Renderer, FullRedrawClearsAndDrawsEveryRowFromTheTopLeftCorner) {
  Screen s;
  s.write("hello");
  const std::string out = RenderScreen(s, nullptr, k16);
  EXPECT_EQ(out.rfind("\x1b[?2026h\x1b[?25l\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40mhello", 0), 0u)
      << testing::PrintToString(out);
  for (int row = 2; row <= 25; ++row) {
    EXPECT_NE(out.find("\x1b[" + std::to_string(row) + "H"), std::string::npos) << row;
  }
  EXPECT_EQ(out.substr(out.size() - 20), "\x1b[1;6H\x1b[?25h\x1b[?2026l");
}

TEST(Renderer, CodePage437BecomesUtf8OrAsciiStandIns) {
  Screen before;
  Screen after = WithCell(before, 1, 1, static_cast<char>(248), 7, 0);
  EXPECT_NE(RenderScreen(after, &before, k16).find("m\xc2\xb0"), std::string::npos);
  EXPECT_NE(RenderScreen(after, &before, TerminalCapabilities{false, ColourDepth::kSixteen}).find("m?"),
            std::string::npos);
}

}  // namespace
}  // namespace platform::console
