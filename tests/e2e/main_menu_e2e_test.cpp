// The program as a user meets it in a terminal: start-up, the main menu, the exit.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/harness.h"

namespace {

using e2e::Session;

constexpr std::string_view kMenuTitle = "                  Select One of the following:";

void ExpectTextAt(const Session& s, int column, int row, std::string_view text) {
  EXPECT_EQ(s.text(column, row, static_cast<int>(text.size())), text) << "row " << row << "\n" << s.dump();
}

TEST(MainMenuE2e, BannerAndMenuStandAtTheirRowsInTheirColours) {
  Session s;
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  ExpectTextAt(s, 5, 2, kMenuTitle);
  ExpectTextAt(s, 5, 4, "       1     Circuit Menu            5     Load Data from disk");
  ExpectTextAt(s, 5, 7, "       4     Draw Graph              ESC   QUIT");
  ExpectTextAt(s, 5, 10, "         Your Choice? >");
  ExpectTextAt(s, 5, 15, "                  ZORVANE");
  ExpectTextAt(s, 5, 20, "             Press [PF1], [H] or [D] for more information");
  // The menu: black on brown over columns 5 to 75, rows 1 to 11.
  for (auto [c, r] : {std::pair{5, 1}, {75, 11}, {40, 6}}) {
    EXPECT_EQ(s.cell(c, r).bg, 6) << c << "," << r;
    EXPECT_EQ(s.cell(c, r).fg, 0) << c << "," << r;
  }
  EXPECT_EQ(s.cell(4, 1).bg, 0);
  EXPECT_EQ(s.cell(76, 11).bg, 0);
  // The banner: light grey on blue, rows 14 to 23 (row 12-13 untouched).
  for (auto [c, r] : {std::pair{5, 14}, {75, 23}, {23, 15}}) {
    EXPECT_EQ(s.cell(c, r).bg, 1) << c << "," << r;
    EXPECT_EQ(s.cell(c, r).fg, 7) << c << "," << r;
  }
  EXPECT_EQ(s.cell(5, 24).bg, 0);
  // The cursor waits after the prompt.
  EXPECT_EQ(s.terminal().cursorColumn(), 28);
  EXPECT_EQ(s.terminal().cursorRow(), 10);
  EXPECT_TRUE(s.terminal().cursorVisible());
}

TEST(MainMenuE2e, EscThenYEndsWithProgramTerminatedAndTheTerminalAsBefore) {
  Session s;
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  s.send(e2e::key::kEsc);
  ASSERT_TRUE(s.waitForText(2, "ARE YOU SURE? (Y/N)")) << s.dump();
  EXPECT_EQ(s.cell(5, 1).bg, 2);
  s.send("Y");
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_EQ(s.termiosDifference(), "");
  EXPECT_FALSE(s.terminal().altScreen());
  EXPECT_TRUE(s.terminal().cursorVisible());
  EXPECT_TRUE(s.waitForText(1, "Program terminated")) << s.dump();
}

}  // namespace
