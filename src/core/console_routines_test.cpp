#include "core/console_routines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_context.h"

namespace core {
namespace {

using platform::console::Cell;
using support_testing::TestContext;

TEST(OpenWindow, MonochromeConsoleGetsALightGreyFrameAndWhiteOnBlackInside) {
  TestContext t(platform::console::kMonoTextMode);
  OpenWindow(t.ctx, 5, 17, 70, 7, 11, 0);
  t.console.write("x");
  const platform::console::Screen& s = t.screen();
  for (int col : {5, 40, 75}) {
    EXPECT_EQ(s.cell(col, 17).bg, 7) << col;
    EXPECT_EQ(s.cell(col, 24).bg, 7) << col;
  }
  for (int row : {17, 20, 24}) {
    EXPECT_EQ(s.cell(5, row).bg, 7) << row;
    EXPECT_EQ(s.cell(75, row).bg, 7) << row;
  }
  EXPECT_EQ(s.cell(6, 18), (Cell{'x', 15, 0}));
  EXPECT_EQ(s.cell(74, 23), (Cell{' ', 15, 0}));
  EXPECT_EQ(s.window(), (platform::console::Rect{6, 18, 74, 23}));
  EXPECT_EQ(s.cell(4, 20), (Cell{' ', 7, 0})) << "nothing outside the window changes";
  EXPECT_EQ(s.cell(76, 20), (Cell{' ', 7, 0}));
}

TEST(OpenWindow, ColourConsoleUsesTheColoursAskedForWithoutAFrame) {
  TestContext t;
  OpenWindow(t.ctx, 5, 17, 70, 7, 11, 0);
  t.console.write("x");
  const platform::console::Screen& s = t.screen();
  EXPECT_EQ(s.window(), (platform::console::Rect{5, 17, 75, 24}));
  EXPECT_EQ(s.cell(5, 17), (Cell{'x', 0, 3}));
  EXPECT_EQ(s.cell(75, 24), (Cell{' ', 0, 3}));
  EXPECT_EQ(s.cell(4, 17), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cell(5, 25), (Cell{' ', 7, 0}));
}

TEST(SaveStartupScreen, RecordsTheTextModeAndTheWholeScreensSize) {
  TestContext t(platform::console::kMonoTextMode);
  t.app.startupTextMode = 0;
  SaveStartupScreen(t.ctx);
  EXPECT_EQ(t.app.startupTextMode, platform::console::kMonoTextMode);
  EXPECT_EQ(t.app.screenColumns, 80);
  EXPECT_EQ(t.app.screenRows, 25);
}

TEST(StatusLine, PromptStandsOnRow24AndRow25StaysBlank) {
  TestContext t;
  t.console.type("k");
  WaitAnyKey(t.ctx);
  const platform::console::Screen& atWait = t.console.waits().back();
  EXPECT_EQ(atWait.rowText(24), std::string(27, ' ') + "**** Press Any Key ****" + std::string(30, ' '));
  EXPECT_EQ(atWait.rowText(25), std::string(80, ' '));
  EXPECT_EQ(atWait.cell(1, 24), (Cell{' ', 0, 7})) << "light scheme while waiting";
  // Afterwards the status line is blank, dark and current.
  EXPECT_EQ(t.screen().rowText(24), std::string(80, ' '));
  EXPECT_EQ(t.screen().cell(1, 24), (Cell{' ', 15, 0}));
  EXPECT_EQ(t.screen().window(), (platform::console::Rect{1, 24, 80, 25}));
}

TEST(StatusLine, HasNoFrameOnAMonochromeConsole) {
  TestContext t(platform::console::kMonoTextMode);
  ShowStatusLine(t.ctx);
  EXPECT_EQ(t.screen().window(), (platform::console::Rect{1, 24, 80, 25}));
  EXPECT_EQ(t.screen().cell(1, 24), (Cell{' ', 0, 7}));
}

TEST(WaitPageKey, ReturnsTheKeyAndLeavesTheLightStatusLine) {
  TestContext t;
  t.console.extended(platform::console::scan::kDown);
  EXPECT_EQ(WaitPageKey(t.ctx), 0) << "an extended key gives its code 0 first";
  EXPECT_EQ(t.row(24), "           **** Press Any Key for more *OR* ESC to return to MENU ****");
  EXPECT_EQ(t.screen().cell(1, 24).bg, 7);
  EXPECT_EQ(t.console.readKey(), platform::console::scan::kDown) << "its scan code answers the next read";
}

TEST(ShowDataSetInvalid, WritesTheWarningInTheCurrentWindow) {
  TestContext t;
  OpenWindow(t.ctx, 2, 2, 77, 10, 1, 6);
  ShowDataSetInvalid(t.ctx);
  EXPECT_TEXT_AT(t.screen(), 2, 3, "     Data set is INVALID");
  EXPECT_TEXT_AT(t.screen(), 2, 4, "     Check the Data set for possible entry errors");
  EXPECT_EQ(t.screen().cursorRow(), 5);
}

struct NumberEntryCase {
  const char* typed;  // key characters, Enter as \r
  double expected;
  int entryErrors;
};

class ReadNumberTest : public ::testing::TestWithParam<NumberEntryCase> {};

TEST_P(ReadNumberTest, FollowsTheTypedNumberRule) {
  const NumberEntryCase& c = GetParam();
  TestContext t;
  OpenWindow(t.ctx, 1, 1, 79, 23, 1, 7);
  t.console.write("   value >");
  t.console.type(c.typed);
  EXPECT_EQ(ReadNumber(t.ctx), c.expected) << c.typed;
  int errors = 0;
  for (int row = 1; row <= 25; ++row) {
    if (t.screen().rowText(row).starts_with("   **** ENTRY ERROR ****")) ++errors;
  }
  EXPECT_EQ(errors, c.entryErrors) << c.typed;
  EXPECT_EQ(t.console.pendingKeys(), 0u) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReadNumberTest,
    ::testing::Values(NumberEntryCase{"  12  \r", 12, 0}, NumberEntryCase{"12 34\r", 12, 0},
                      NumberEntryCase{"1.5e3\r", 1500, 0}, NumberEntryCase{"-.5\r", -0.5, 0},
                      NumberEntryCase{".\r", 0, 0}, NumberEntryCase{"1E-40\r", 0, 0},
                      NumberEntryCase{"\r\r7\r", 7, 0}, NumberEntryCase{"\t8\r", 8, 0},
                      NumberEntryCase{"x 5\r", 5, 1}, NumberEntryCase{"12abc\r3\r", 3, 1},
                      NumberEntryCase{"1,5\r1.2.3\r-\rE5\r1E\r1E64\r2\r", 2, 6}));

TEST(ReadNumber, RetriesOnTheRowsBelowWithoutRepeatingThePrompt) {
  TestContext t;
  OpenWindow(t.ctx, 1, 1, 79, 23, 1, 7);
  t.console.write("  Gain >");
  t.console.type("abc\r42\r");
  EXPECT_EQ(ReadNumber(t.ctx), 42);
  EXPECT_EQ(t.row(1), "  Gain >abc");
  EXPECT_EQ(t.row(2), "   **** ENTRY ERROR ****");
  EXPECT_EQ(t.row(3), "   Try Again  >42");
  EXPECT_EQ(t.screen().cursorRow(), 4);
  EXPECT_EQ(t.screen().cursorColumn(), 1);
}

TEST(ReadNumber, ACandidateCountsOnlyItsFirst64Characters) {
  TestContext t;
  // 64 characters that make a number, then one that would spoil it.
  t.console.typeLine("0." + std::string(62, '1') + "x");
  EXPECT_DOUBLE_EQ(ReadNumber(t.ctx), 0.11111111111111111);
}

TEST(ReadNumber, EmptyLinesOnlyMoveTheCursorDown) {
  TestContext t;
  t.console.type("\r\r");
  EXPECT_THROW(ReadNumber(t.ctx), support_testing::ScriptEnded);
  EXPECT_EQ(t.screen().cursorRow(), 3);
  EXPECT_EQ(t.row(1), "");
  EXPECT_EQ(t.row(2), "");
}

}  // namespace
}  // namespace core
