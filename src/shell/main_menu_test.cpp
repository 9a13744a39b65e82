#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"
#include "support/test_context.h"

namespace shell {
namespace {

using platform::console::Cell;
using platform::console::Screen;
using support_testing::TestContext;

constexpr const char* kEsc = "\x1b";

// Runs the whole program on the scripted keys; the script must end the program.
int RunProgram(TestContext& t) { return MainProgram(t.ctx); }

// The screen at the first key wait whose screen shows `text` somewhere.
const Screen* WaitShowing(const TestContext& t, std::string_view text) {
  for (const Screen& s : t.console.waits()) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (s.rowText(row).find(text) != std::string::npos) return &s;
    }
  }
  return nullptr;
}

TEST(MainProgram, ShowsTheBannerAndTheMainMenuAtTheirRowsAndColours) {
  TestContext t;
  t.console.type(kEsc).type("y");
  ASSERT_EQ(RunProgram(t), 0);
  const Screen& menu = t.console.waits().front();
  EXPECT_TEXT_AT(menu, 5, 15, std::string(18, ' ') + "ZORVANE");
  EXPECT_TEXT_AT(menu, 5, 18, "                  pressing the number of that option");
  EXPECT_TEXT_AT(menu, 5, 20, "             Press [PF1], [H] or [D] for more information");
  EXPECT_EQ(menu.cell(23, 15), (Cell{'Z', 7, 1}));
  EXPECT_EQ(menu.cell(75, 23), (Cell{' ', 7, 1}));
  EXPECT_TEXT_AT(menu, 5, 2, "                  Select One of the following:");
  EXPECT_TEXT_AT(menu, 5, 4, "       1     Circuit Menu            5     Load Data from disk");
  EXPECT_TEXT_AT(menu, 5, 5, "       2     Enter Data Set          6     Save Data to disk");
  EXPECT_TEXT_AT(menu, 5, 6, "       3     Draw Table");
  EXPECT_TEXT_AT(menu, 5, 7, "       4     Draw Graph              ESC   QUIT");
  EXPECT_TEXT_AT(menu, 5, 10, "         Your Choice? >");
  EXPECT_EQ(menu.cell(5, 1), (Cell{' ', 0, 6}));
  EXPECT_EQ(menu.cell(75, 11), (Cell{' ', 0, 6}));
  EXPECT_EQ(menu.cursorColumn(), 28);
  EXPECT_EQ(menu.cursorRow(), 10);
  EXPECT_EQ(t.graphics.registered, (std::vector<std::string>{"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"}));
}

TEST(MainProgram, ConfirmedExitRestoresTheTextModeAndSaysProgramTerminated) {
  TestContext t(platform::console::kMonoTextMode);
  t.console.type(kEsc).type("Y");
  EXPECT_EQ(RunProgram(t), 0);
  EXPECT_EQ(t.console.modesSet(), std::vector<std::uint16_t>{platform::console::kMonoTextMode});
  EXPECT_EQ(t.row(1), "Program terminated");
  EXPECT_EQ(t.row(2), "");
  EXPECT_EQ(t.screen().cell(1, 1), (Cell{'P', 7, 0}));
  const Screen& question = t.console.waits().back();
  EXPECT_TEXT_AT(question, 6, 2, "                      ARE YOU SURE? (Y/N)")
      << "inside the monochrome frame";
}

TEST(MainProgram, AnyOtherAnswerToTheExitQuestionReturnsToTheMenu) {
  TestContext t;
  t.console.type(kEsc).type("n").type(kEsc).type("\r").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  ASSERT_EQ(t.console.waits().size(), 6u);
  EXPECT_TEXT_AT(t.console.waits()[2], 5, 10, "         Your Choice? >");
  EXPECT_TEXT_AT(t.console.waits()[1], 5, 2, "                      ARE YOU SURE? (Y/N)");
  EXPECT_EQ(t.console.waits()[1].cell(5, 2).bg, 2);
}

TEST(MainProgram, TableChoiceWithoutADataSetAsksForDataInAnyCase) {
  for (const char* key : {"3", "T", "t"}) {
    TestContext t;
    t.console.type(key).type(" ").type(kEsc).type("y");
    EXPECT_EQ(RunProgram(t), 0);
    const Screen* need = WaitShowing(t, "**** YOU NEED DATA TO DO THIS ****");
    ASSERT_NE(need, nullptr) << key;
    EXPECT_TEXT_AT(*need, 6, 5, "                 **** YOU NEED DATA TO DO THIS ****");
    EXPECT_EQ(need->cell(6, 5), (Cell{' ', 7, 5}));
    EXPECT_TEXT_AT(*need, 28, 24, "**** Press Any Key ****");
  }
}

TEST(MainProgram, DirectEntryStoresTheDataSetAndShowsItsSummary) {
  TestContext t;
  t.console.type("2").typeLine("100").typeLine("10").typeLine("100000").typeLine("-20");
  t.console.typeLine("my stage").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  EXPECT_EQ(t.app.dataSet.F_low1, 100);
  EXPECT_EQ(t.app.dataSet.F_high, 100000);
  EXPECT_EQ(t.app.dataSet.Avs, -20);
  EXPECT_EQ(t.app.dataSet.comments, "my stage");
  EXPECT_TRUE(t.app.dataValid);
  // The main menu drawn over the entry, at the key wait before ESC.
  const Screen& after = t.console.waits()[t.console.waits().size() - 2];
  EXPECT_TEXT_AT(after, 5, 17, "    my stage");
  EXPECT_TEXT_AT(after, 5, 18, "    Critical Frequency due to C1 =  1.0000000000E+02Hz");
  EXPECT_TEXT_AT(after, 5, 19, "    Critical Frequency due to C2 =  1.0000000000E+01Hz");
  EXPECT_TEXT_AT(after, 5, 20, "    Critical Frequency due to CL =  1.0000000000E+05Hz");
  EXPECT_TEXT_AT(after, 5, 21, "               Signal Gain = -2.0000000000E+01");
  EXPECT_EQ(after.cell(5, 18), (Cell{' ', 0, 3}));
}

TEST(MainProgram, DirectEntryOfZeroFrequenciesIsPresentButShowsNoSummary) {
  TestContext t;
  t.console.type("2").typeLine("0").typeLine("0").typeLine("0").typeLine("5").typeLine("");
  // The table command: the screen, the default limits, its closing key.
  t.console.type("3").type("s").type("n").type(" ").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  EXPECT_TRUE(t.app.dataValid);
  EXPECT_EQ(WaitShowing(t, "Critical Frequency"), nullptr);
  EXPECT_EQ(WaitShowing(t, "YOU NEED DATA"), nullptr) << "the table command runs";
}

TEST(MainProgram, WrongKeyHintThenTheNextKeyOnlyDecidesAboutLeaving) {
  TestContext t;
  t.console.type("8").type("2").type("2").typeLine("1").typeLine("2").typeLine("3").typeLine("4");
  t.console.typeLine("").type("9").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  const Screen& hint = t.console.waits()[1];
  EXPECT_TEXT_AT(hint, 5, 14, "                       Press the Key ");
  EXPECT_TEXT_AT(hint, 5, 15, "        Corresponding to the Desired type of Circuit");
  EXPECT_EQ(hint.cell(5, 14), (Cell{' ', 0, 5}));
  EXPECT_EQ(hint.cell(5, 17), (Cell{' ', 0, 5}));
  EXPECT_TEXT_AT(hint, 5, 10, "         Your Choice? >") << "the menu is drawn over the hint";
  // The first "2" after the hint was dropped, the second opened the entry.
  EXPECT_EQ(t.app.dataSet.F_low1, 1);
  EXPECT_EQ(t.app.dataSet.Avs, 4);
  // "9" then ESC goes straight to the exit question.
  EXPECT_TEXT_AT(t.console.waits().back(), 5, 2, "                      ARE YOU SURE? (Y/N)");
}

TEST(MainProgram, KeysWithoutACharacterOtherThanF1DoNothing) {
  TestContext t;
  t.console.extended(platform::console::scan::kUp).extended(platform::console::scan::kF10).type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  // Each extended key costs one menu wait and its scan code is read and dropped.
  EXPECT_EQ(t.console.waits().size(), 6u);
  EXPECT_EQ(WaitShowing(t, "DOCUMENTATION"), nullptr);
}

TEST(MainProgram, F1HAndDOpenTheGeneralHelpFromTheCurrentFolder) {
  const support_testing::TempFolder folder;
  folder.write("Zorvane.doc", "HELP PAGE ONE\r\n");
  for (const char* key : {"F1", "H", "h", "D", "d"}) {
    TestContext t;
    if (std::string_view(key) == "F1") {
      t.console.extended(platform::console::scan::kF1);
    } else {
      t.console.type(key);
    }
    t.console.type(kEsc).type(kEsc).type("y");  // ESC ends the page, then the exit
    EXPECT_EQ(RunProgram(t), 0) << key;
    const Screen* page = WaitShowing(t, "HELP PAGE ONE");
    ASSERT_NE(page, nullptr) << key;
    EXPECT_TEXT_AT(*page, 2, 3, "HELP PAGE ONE") << key;
    EXPECT_EQ(page->cell(2, 3).bg, 7) << key;
    EXPECT_EQ(page->cell(2, 3).fg, 1) << key;
  }
}

TEST(MainProgram, LeavingTheCircuitMenuAtOnceStillDecidesWhetherDataIsPresent) {
  TestContext t;
  t.console.type("2").typeLine("0").typeLine("0").typeLine("0").typeLine("5").typeLine("");
  t.console.type("1").type(kEsc);  // the circuit menu, left at once
  t.console.type("3").type(" ").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  EXPECT_FALSE(t.app.dataValid);
  EXPECT_NE(WaitShowing(t, "**** YOU NEED DATA TO DO THIS ****"), nullptr);
}

TEST(MainProgram, ACircuitWhoseFrequenciesAreBelowTheSmallestRealLeavesNoData) {
  TestContext t;
  t.console.type("1").type("4");  // the valve
  // Vht, Rg, Rk, Rp, Rpl, u, C1, C2, Cl, Rs, Rl
  for (const char* value :
       {"250", "1E10", "1E10", "1E10", "1E10", "100", "1E30", "1E30", "1E30", "1E10", "1E10"}) {
    t.console.typeLine(value);
  }
  t.console.type(" ").type(kEsc);
  t.console.type("3").type(" ").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  EXPECT_EQ(t.app.dataSet.F_low1, 0);
  EXPECT_EQ(t.app.dataSet.F_low2, 0);
  EXPECT_EQ(t.app.dataSet.F_high, 0);
  EXPECT_FALSE(t.app.dataValid);
  EXPECT_NE(WaitShowing(t, "**** YOU NEED DATA TO DO THIS ****"), nullptr);
}

TEST(MainProgram, SavingRightAfterStartUpWritesThreeZeroFrequencies) {
  const support_testing::TempFolder folder;
  TestContext t;
  t.console.type("6").typeLine("start").type("y").type("n").type(kEsc).type("y");
  EXPECT_EQ(RunProgram(t), 0);
  std::ifstream in(std::filesystem::path(folder.path()) / "start.dta", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string zero = " 0.0000000000E+00";
  EXPECT_EQ(bytes, std::string(15, ' ') + "\r\n\r\n" +
                       "               Lower cutoff Frequency 1 = " + zero + "\r\n" +
                       "               Lower cutoff Frequency 2 = " + zero + "\r\n" +
                       "               Higher cutoff Frequency  = " + zero + "\r\n" +
                       "               Gain                     = " + zero + "\r\n\r\n");
}

TEST(MainProgram, AFailedDriverRegistrationEndsWithItsNameAndExitCode1) {
  TestContext t;
  t.graphics.failDriver = "Herc";
  EXPECT_EQ(RunProgram(t), 1);
  EXPECT_EQ(t.row(1), "Herc: Graphics hardware not detected");
  EXPECT_EQ(t.graphics.registered, (std::vector<std::string>{"CGA", "EGA/VGA"}));
  EXPECT_TRUE(t.console.waits().empty()) << "no banner, no menu";
  EXPECT_EQ(t.screen().cell(23, 15).ch, ' ');
}

}  // namespace
}  // namespace shell
