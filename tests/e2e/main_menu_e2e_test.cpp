// The program as a user meets it in a terminal: start-up, the main menu, the exit.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/harness.h"
#include "e2e/scenarios.h"

namespace {

using e2e::Session;

// Takes one look at the screen and does not wait, so a caller first waits for text that is drawn
// along with what it checks. The length in bytes serves as the number of columns, which holds for
// ASCII text only. Leading blanks in the text are compared too.
void ExpectTextAt(const Session& s, int column, int row, std::string_view text) {
  EXPECT_EQ(s.text(column, row, static_cast<int>(text.size())), text) << "row " << row << "\n" << s.dump();
}

// With its 18 blanks the title starts at column 23 when the row is read from column 5.
constexpr std::string_view kMenuTitle = "                  Select One of the following:";

TEST(MainMenuE2e, BannerAndMenuStandAtTheirRowsInTheirColours) {
  Session s;
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  ExpectTextAt(s, 5, 2, kMenuTitle);
  ExpectTextAt(s, 5, 4, "       1     Circuit Menu            5     Load Data from disk");
  ExpectTextAt(s, 5, 7, "       4     Draw Graph              ESC   QUIT");
  // Nine blanks and the 14 characters of the prompt fill columns 5 to 27, which is why the cursor
  // is expected at column 28 below.
  ExpectTextAt(s, 5, 10, "         Your Choice? >");
  ExpectTextAt(s, 5, 15, "                  ZORVANE");
  ExpectTextAt(s, 5, 20, "             Press [PF1], [H] or [D] for more information");
  // The menu: black on brown over columns 5 to 75, rows 1 to 11.
  for (auto [c, r] : {std::pair{5, 1}, {75, 11}, {40, 6}}) {
    // Two opposite corners and one inner cell stand for the whole block. Colours are PC numbers,
    // in which blue is 1 and red is 4, the reverse of the ANSI order.
    EXPECT_EQ(s.cell(c, r).bg, 6) << c << "," << r;
    EXPECT_EQ(s.cell(c, r).fg, 0) << c << "," << r;
  }
  // The first columns outside the menu stay black, which pins its left and right edges exactly.
  EXPECT_EQ(s.cell(4, 1).bg, 0);
  EXPECT_EQ(s.cell(76, 11).bg, 0);
  // The banner: light grey on blue, rows 14 to 23 (row 12-13 untouched).
  for (auto [c, r] : {std::pair{5, 14}, {75, 23}, {23, 15}}) {
    // Column 23 of row 15 holds the first letter of the name, so text and blank cells are both
    // covered.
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
  // The same cell is brown (6) under the menu; green (2) shows that the question has its own
  // window there.
  EXPECT_EQ(s.cell(5, 1).bg, 2);
  s.send("Y");
  // The exit must come first: the checks of the settings and modes below read the state once,
  // without waiting.
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_EQ(s.termiosDifference(), "");
  EXPECT_FALSE(s.terminal().altScreen());
  EXPECT_TRUE(s.terminal().cursorVisible());
  // The alternate screen has been left by now, so this is row 1 of the normal screen.
  EXPECT_TRUE(s.waitForText(1, "Program terminated")) << s.dump();
}

}  // namespace

namespace {


TEST(MainMenuE2e, TableBeforeAnyDataSetAsksForData) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("3");
  ASSERT_TRUE(s.waitForText(5, "                 **** YOU NEED DATA TO DO THIS ****")) << s.dump();
  // These two cells lie one column and one row inside the menu's corners at 5,1 and 75,11.
  EXPECT_EQ(s.cell(6, 2).bg, 5);
  EXPECT_EQ(s.cell(74, 10).bg, 5);
  ASSERT_TRUE(s.waitForText(24, "**** Press Any Key ****")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("YOU NEED DATA")) << s.dump();
  EXPECT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

TEST(MainMenuE2e, DirectEntryWithAnEntryErrorShowsTheSummaryInBlackOnCyan) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("2");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
  // The x makes the entry no number. The program asks again for the same value, so the 100 that
  // follows still answers F_low1.
  s.send("1x0\r");
  ASSERT_TRUE(s.waitForText("   **** ENTRY ERROR ****")) << s.dump();
  ASSERT_TRUE(s.waitForText("   Try Again  >")) << s.dump();
  s.send("100\r");
  ASSERT_TRUE(s.waitForText("(F_low2)?  >")) << s.dump();
  s.send("10\r");
  ASSERT_TRUE(s.waitForText("(F_high)?  >")) << s.dump();
  s.send("100000\r");
  ASSERT_TRUE(s.waitForText("(Avs)?     >")) << s.dump();
  s.send("-20\r");
  ASSERT_TRUE(s.waitForText("Comments:    >")) << s.dump();
  s.send("first stage\r");
  // Waiting for one line of the summary lets the checks below read the other rows at once.
  ASSERT_TRUE(s.waitForText(18, "    Critical Frequency due to C1 =  1.0000000000E+02Hz")) << s.dump();
  ExpectTextAt(s, 5, 17, "    first stage");
  ExpectTextAt(s, 5, 18, "    Critical Frequency due to C1 =  1.0000000000E+02Hz");
  ExpectTextAt(s, 5, 19, "    Critical Frequency due to C2 =  1.0000000000E+01Hz");
  ExpectTextAt(s, 5, 20, "    Critical Frequency due to CL =  1.0000000000E+05Hz");
  // A minus sign takes the place of the second blank after the equals sign, so the digits stay
  // aligned with positive values.
  ExpectTextAt(s, 5, 21, "               Signal Gain = -2.0000000000E+01");
  // The text of row 18 ends at column 58: columns 20 and 56 lie within it, 5 and 75 on blanks, and
  // the colours must be the same on all four.
  for (int column : {5, 20, 56, 75}) {
    EXPECT_EQ(s.cell(column, 18).bg, 3) << column;
    EXPECT_EQ(s.cell(column, 18).fg, 0) << column;
  }
}

TEST(MainMenuE2e, CharactersTypedOutsideAsciiAreKeptAsTheirCodePage437Character) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("2");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
  s.send("1\r1\r1\r1\r");  // typed ahead: the terminal keeps the keys
  ASSERT_TRUE(s.waitForText("Comments:    >")) << s.dump();
  // The degree sign and an e acute are code page 437 characters; the euro sign is not.
  s.send("25\xc2\xb0" "C caf\xc3\xa9 \xe2\x82\xac" "5\r");
  // The euro sign is dropped without leaving a gap or a substitute. The literals are split before
  // the C because a hex escape takes in every hex digit that follows it.
  ASSERT_TRUE(s.waitForText(17, "    25\xc2\xb0" "C caf\xc3\xa9 5")) << s.dump();
  // Four blanks from column 5 and the digits 2 and 5 put the degree sign at column 11; its code is
  // 248.
  EXPECT_EQ(s.cell(11, 17).cp437, 248);
}

TEST(MainMenuE2e, WrongKeyHintThenTheNextKeyIsDropped) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("8");
  ASSERT_TRUE(s.waitForText(14, "                       Press the Key ")) << s.dump();
  EXPECT_TRUE(s.waitForText(15, "        Corresponding to the Desired type of Circuit")) << s.dump();
  // The hint covers the banner's first row, where the same cell was blue (1).
  EXPECT_EQ(s.cell(5, 14).bg, 5);
  // The "2" after the hint only decides about leaving: it is dropped...
  s.send("2");
  // ...and the menu is drawn again; a second "2" opens the direct entry.
  s.send("2");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
}

TEST(MainMenuE2e, CursorKeysDoNothingAndF1OpensTheDocumentation) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  // A key taken as a wrong choice would bring up the hint, and the hint would swallow the 3 sent
  // next.
  for (auto k : {e2e::key::kUp, e2e::key::kDown, e2e::key::kLeft, e2e::key::kRight, e2e::key::kPgDn}) s.send(k);
  s.send("3");  // still at the menu: the table command asks for data
  ASSERT_TRUE(s.waitForText("YOU NEED DATA TO DO THIS")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("YOU NEED DATA")) << s.dump();
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  s.send(e2e::key::kF1);
  // The documentation's page in light grey, with the paging prompt.
  ASSERT_TRUE(s.waitForText(24, "**** Press Any Key for more *OR* ESC to return to MENU ****")) << s.dump();
  EXPECT_EQ(s.cell(2, 2).bg, 7);
  EXPECT_EQ(s.cell(79, 23).bg, 7);
  // Here ESC only closes the documentation; at the main menu the same key asks about leaving.
  s.send(e2e::key::kEsc);
  EXPECT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

TEST(MainMenuE2e, F1InEveryFormATerminalSendsOpensTheDocumentation) {
  // In order: the usual form, the older numbered one, the Linux console's, and F1 with Shift held.
  // Each gets a new session, so that a page opened by one form cannot satisfy the wait for the
  // next.
  for (std::string_view f1 : {"\x1bOP", "\x1b[11~", "\x1b[[A", "\x1b[1;2P"}) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
    s.send(f1);
    EXPECT_TRUE(s.waitForText(24, "Press Any Key for more")) << testing::PrintToString(std::string(f1)) << s.dump();
  }
}

TEST(MainMenuE2e, EscThenAnotherKeyReturnsToTheMenu) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send(e2e::key::kEsc);
  ASSERT_TRUE(s.waitForText(2, "ARE YOU SURE? (Y/N)")) << s.dump();
  s.send("N");
  // The title returns to the row where the question stood, so finding it shows that the menu was
  // drawn again.
  ASSERT_TRUE(s.waitForText(2, "Select One of the following:")) << s.dump();
  EXPECT_TRUE(s.running());
  s.send(e2e::key::kEsc);
  ASSERT_TRUE(s.waitForText(2, "ARE YOU SURE? (Y/N)")) << s.dump();
  // Lower case is accepted as well; the exit test above sends a capital Y.
  s.send("y");
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
