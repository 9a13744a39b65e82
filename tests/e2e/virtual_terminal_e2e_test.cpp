// The in-memory terminal on its own: what it shows for bytes as a pseudo-terminal
// hands them over, cut into reads wherever the kernel cut them.
#include "e2e/virtual_terminal.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {
namespace {

// A graph's axis label and line: " -6.02⠺⠒" (U+283A and U+2812, three bytes
// each), then "x", "é" (two bytes), "z", "𝄞" (four bytes) and "!".
constexpr std::string_view kRow = " -6.02\xe2\xa0\xba\xe2\xa0\x92x\xc3\xa9z\xf0\x9d\x84\x9e!";

// A character cut between two reads shows whole, and the rest of the row
// stays in its columns, wherever the cut falls.
TEST(VirtualTerminal, ACharacterCutBetweenTwoReadsShowsWhole) {
  for (std::size_t cut = 1; cut < kRow.size(); ++cut) {
    VirtualTerminal t(20, 2);
    t.feed(kRow.substr(0, cut));
    t.feed(kRow.substr(cut));
    EXPECT_EQ(t.rowText(1).substr(0, kRow.size()), kRow) << "cut after byte " << cut;
    EXPECT_EQ(t.cursorColumn(), 14) << "cut after byte " << cut;
  }
}

TEST(VirtualTerminal, AByteThatCannotStartOrContinueACharacterIsNotHeldBack) {
  VirtualTerminal t(20, 2);
  t.feed("a\xff");
  t.feed("b");
  EXPECT_EQ(t.cell(1, 1).text, "a");
  EXPECT_EQ(t.cell(3, 1).text, "b");
}

}  // namespace
}  // namespace e2e
