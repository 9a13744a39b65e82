#include "platform/console/screen.h"

#include <gtest/gtest.h>

namespace platform::console {
namespace {

TEST(Screen, StartsBlankLightGreyOnBlackWithTheWholeScreenCurrent) {
  Screen s;
  EXPECT_EQ(s.window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(s.cell(80, 25), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cursorColumn(), 1);
  EXPECT_EQ(s.cursorRow(), 1);
}

TEST(Screen, IgnoresWindowsThatAreEmptyOrReachOutsideTheScreen) {
  struct Case {
    int l, t, r, b;
  };
  const Case bad[] = {{0, 1, 10, 10}, {1, 0, 10, 10}, {1, 1, 81, 10}, {1, 1, 10, 26},
                      {10, 1, 9, 10}, {1, 10, 10, 9}};
  for (const Case& c : bad) {
    Screen s;
    s.setWindow(5, 5, 20, 10);
    s.write("ab");
    s.setWindow(c.l, c.t, c.r, c.b);
    EXPECT_EQ(s.window(), (Rect{5, 5, 20, 10})) << c.l << "," << c.t << "," << c.r << "," << c.b;
    EXPECT_EQ(s.cursorColumn(), 7) << "the cursor stays where it was";
  }
}

TEST(Screen, MakingAWindowCurrentMovesTheCursorAndChangesNothingElse) {
  Screen s;
  s.write("hello");
  const Screen before = s;
  s.setWindow(1, 1, 1, 1);
  EXPECT_EQ(s, before);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, BackgroundKeepsOnlyItsLowThreeBits) {
  Screen s;
  s.setBackground(11);
  EXPECT_EQ(s.background(), 3);
  s.setBackground(15);
  EXPECT_EQ(s.background(), 7);
  s.setTextColor(14);
  EXPECT_EQ(s.textColor(), 14);
}

TEST(Screen, ClearFillsOnlyTheWindowInTheCurrentBackground) {
  Screen s;
  s.setWindow(3, 2, 5, 4);
  s.setBackground(4);
  s.setTextColor(14);
  s.clearWindow();
  EXPECT_EQ(s.cell(3, 2), (Cell{' ', 14, 4}));
  EXPECT_EQ(s.cell(5, 4), (Cell{' ', 14, 4}));
  EXPECT_EQ(s.cell(2, 2), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cell(6, 4), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cell(3, 5), (Cell{' ', 7, 0}));
}

TEST(Screen, TheCursorMovesOnAsSoonAsARowIsFull) {
  Screen s;
  s.setWindow(10, 5, 14, 8);
  s.write("abcde");
  EXPECT_EQ(s.cursorColumn(), 10);
  EXPECT_EQ(s.cursorRow(), 6);
  s.write("f");
  EXPECT_EQ(s.text(10, 5, 5), "abcde");
  EXPECT_EQ(s.cell(10, 6).ch, 'f');
}

TEST(Screen, FillingTheLastRowScrollsAtOnce) {
  Screen s;
  s.setWindow(1, 1, 3, 2);
  s.write("abcdef");
  // The last character filled the window's last row: the window has scrolled.
  EXPECT_EQ(s.text(1, 1, 3), "def");
  EXPECT_EQ(s.text(1, 2, 3), "   ");
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, LineEndOnTheLastRowScrollsOnlyTheWindow) {
  Screen s;
  s.write(std::string(80, 'x'));  // row 1, outside the window below
  s.setWindow(5, 2, 8, 3);
  s.setBackground(2);
  s.clearWindow();
  s.write("top");
  s.lineEnd();
  s.write("bot");
  s.setBackground(5);
  s.lineEnd();
  EXPECT_EQ(s.text(5, 2, 4), "bot ");
  EXPECT_EQ(s.text(5, 3, 4), "    ");
  EXPECT_EQ(s.cell(5, 3).bg, 5) << "the new bottom row takes the current background";
  EXPECT_EQ(s.cell(5, 2).bg, 2);
  EXPECT_EQ(s.rowText(1), std::string(80, 'x'));
  EXPECT_EQ(s.cell(4, 2), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cell(9, 2), (Cell{' ', 7, 0}));
}

TEST(Screen, WrittenCellsTakeTheCurrentColours) {
  Screen s;
  s.setTextColor(10);
  s.setBackground(1);
  s.write("A");
  EXPECT_EQ(s.cell(1, 1), (Cell{'A', 10, 1}));
}

TEST(Screen, ControlCharactersMoveTheCursorAsOnThePc) {
  Screen s;
  s.setWindow(2, 2, 20, 5);
  s.write("abc\rX");
  EXPECT_EQ(s.text(2, 2, 3), "Xbc");
  s.write("\nY");
  EXPECT_EQ(s.cell(3, 3).ch, 'Y') << "LF moves down without returning";
  s.write("\b\bZ\a");
  EXPECT_EQ(s.cell(2, 3).ch, 'Z');
}

TEST(Screen, GotoXYIsWindowRelativeAndIgnoresPositionsOutside) {
  Screen s;
  s.setWindow(10, 10, 19, 14);
  s.gotoXY(3, 2);
  EXPECT_EQ(s.cursorColumn(), 12);
  EXPECT_EQ(s.cursorRow(), 11);
  s.gotoXY(11, 1);
  EXPECT_EQ(s.cursorColumn(), 12);
}

}  // namespace
}  // namespace platform::console
