#include "shell/circuit_menu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/test_context.h"

namespace shell {
namespace {

using support_testing::NumberedLines;
using support_testing::TempFolder;
using support_testing::TestContext;

std::string Text(const platform::console::Screen& screen, int row, int left, int right) {
  std::string text = screen.text(left, row, right - left + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

const std::vector<std::string> kMenuRows = {
    "",
    "                Select One of the following:",
    "",
    "        1       Field Effect Transistor Circuit",
    "        2       Bipolar Junction Transistor Circuit",
    "        3       Emitter Follower Circuit",
    "        4       Valve Circuit",
    "        5       Look at Circuits",
    "        ESC     QUIT this Menu",
};

bool ShowsCircuitMenu(const platform::console::Screen& screen) {
  for (std::size_t i = 0; i < kMenuRows.size(); ++i) {
    if (Text(screen, 1 + static_cast<int>(i), 7, 73) != kMenuRows[i]) return false;
  }
  return screen.cell(7, 1).bg == 6 && screen.cell(73, 11).bg == 6 && screen.cell(7, 1).fg == 0;
}

bool ShowsPause(const platform::console::Screen& screen) {
  return Text(screen, 2, 5, 75) == "                   Press Any Key to Continue" && screen.cell(5, 1).bg == 1 &&
         screen.cell(75, 3).bg == 1 && screen.cell(24, 2).fg == 6;
}

bool ShowsViewerMenu(const platform::console::Screen& screen) {
  return Text(screen, 2, 8, 72) == "           Which circuit do you want to see ?";
}

// What the circuit menu leaves at each key wait.
std::vector<platform::console::Screen> RunMenu(TestContext& tc) {
  RunCircuitMenu(tc.ctx);
  return tc.console.waits();
}

TEST(CircuitMenu, ShowsAtOnceAndLeavesWithEsc) {
  TestContext tc;
  tc.console.type("\x1b");
  const auto waits = RunMenu(tc);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(ShowsCircuitMenu(waits[0]));
  EXPECT_EQ(waits[0].cell(6, 1).bg, 0);
  EXPECT_EQ(waits[0].cell(7, 12).bg, 0);
}

struct CircuitRun {
  const char* key;
  std::vector<std::string> values;
  std::vector<std::string> summary;  // rows 17 to 21, columns 5 to 75
};

TEST(CircuitMenu, EachCalculationEndsInItsSummaryThenThePause) {
  const CircuitRun runs[] = {
      {"1",
       {"1000000", "100000", "600", "1000", "4700", "10000", "0.000001", "0.000001", "0.000000001", "20", "-4",
        "0.01"},
       {"    FET AMPLIFIER", "    Critical Frequency due to C1 =  1.7392254858E+00Hz",
        "    Critical Frequency due to C2 =  1.0826866877E+01Hz",
        "    Critical Frequency due to CL =  4.9778248159E+04Hz", "               Signal Gain = -2.1282746831E+00"}},
      {"2",
       {"12", "10000", "47000", "600", "1000", "100", "4700", "10000", "100", "0.7", "0.000001", "0.000001",
        "0.000000001"},
       {"    BJT AMPLIFIER", "    Critical Frequency due to C1 =  2.8562681525E+01Hz",
        "    Critical Frequency due to C2 =  1.0826866877E+01Hz",
        "    Critical Frequency due to CL =  4.9778248159E+04Hz", "               Signal Gain = -2.2779633913E+01"}},
      {"3",
       {"47000", "47000", "1000", "47", "600", "1000", "10000", "0.000001", "0.000001", "0.000000001", "12", "100",
        "0.7", "5"},
       {"    EMITTER FOLLOWER", "    Critical Frequency due to C1 =  8.1653216651E+00Hz",
        "    Critical Frequency due to C2 =  1.5825763504E+01Hz",
        "    Critical Frequency due to CL =  2.8229208409E+06Hz", "               Signal Gain =  9.1463025788E-01"}},
      {"4",
       {"250", "1000000", "1500", "100000", "62500", "100", "0.0000001", "0.0000001", "0.0000000001", "600",
        "1000000"},
       {"    VALVE AMPLIFIER", "    Critical Frequency due to C1 =  1.5905950739E+00Hz",
        "    Critical Frequency due to C2 =  1.5326031557E+00Hz",
        "    Critical Frequency due to CL =  4.2971834635E+04Hz", "               Signal Gain = -5.9223725024E+01"}},
  };
  for (const CircuitRun& run : runs) {
    TestContext tc;
    tc.console.type(run.key);
    for (const std::string& value : run.values) tc.console.typeLine(value);
    // The key at the pause is dropped: this "1" starts no calculation.
    tc.console.type("1\x1b");
    const auto waits = RunMenu(tc);
    ASSERT_GE(waits.size(), 3u) << run.key;
    const platform::console::Screen& pause = waits[waits.size() - 2];
    EXPECT_TRUE(ShowsPause(pause)) << run.key;
    for (std::size_t i = 0; i < run.summary.size(); ++i) {
      EXPECT_EQ(Text(pause, 17 + static_cast<int>(i), 5, 75), run.summary[i]) << run.key << " row " << 17 + i;
    }
    EXPECT_EQ(pause.cell(5, 17).bg, 3);
    EXPECT_TRUE(ShowsCircuitMenu(waits.back())) << run.key;
    EXPECT_EQ(tc.console.pendingKeys(), 0u) << run.key;
  }
}

TEST(CircuitMenu, KeysOfEitherCaseStartTheirCalculation) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "   FET AMPLIFIER CALCULATIONS"}, {"F", "   FET AMPLIFIER CALCULATIONS"},
      {"f", "   FET AMPLIFIER CALCULATIONS"}, {"2", "         BJT amplifier Calculations"},
      {"B", "         BJT amplifier Calculations"}, {"b", "         BJT amplifier Calculations"},
      {"3", "   RB1 (Base resistor 1)        ="}, {"E", "   RB1 (Base resistor 1)        ="},
      {"e", "   RB1 (Base resistor 1)        ="}, {"4", "                      VALVE amplifier Calculations"},
      {"V", "                      VALVE amplifier Calculations"},
      {"v", "                      VALVE amplifier Calculations"},
  };
  for (const auto& [key, shown] : cases) {
    TestContext tc;
    tc.console.type(key);
    EXPECT_THROW(RunCircuitMenu(tc.ctx), support_testing::ScriptEnded) << key;
    bool found = false;
    for (int row = 1; row <= 25; ++row) found = found || tc.row(row).find(shown) != std::string::npos;
    EXPECT_TRUE(found) << key << " should show " << shown;
  }
}

TEST(CircuitMenu, KeyWithoutAMeaningBringsTheMenuBackAfterThePause) {
  TestContext tc;
  tc.console.type("x").type("p").type("\x1b");
  const auto waits = RunMenu(tc);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_TRUE(ShowsPause(waits[1]));
  EXPECT_TRUE(ShowsCircuitMenu(waits[2]));
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

TEST(CircuitMenu, WrongKeyHintThenPauseThenAMenuWhoseKeyOnlyDecidesAboutLeaving) {
  for (const char* key : {"0", "8", "9"}) {
    TestContext tc;
    // The "1" at the menu after the hint is dropped; then pause and menu again.
    tc.console.type(key).type("p1q\x1b");
    const auto waits = RunMenu(tc);
    ASSERT_EQ(waits.size(), 5u) << key;
    EXPECT_EQ(Text(waits[1], 14, 5, 75), "                       Press the Key") << key;
    EXPECT_EQ(Text(waits[1], 15, 5, 75), "        Corresponding to the Desired type of Circuit") << key;
    EXPECT_TRUE(ShowsPause(waits[1])) << key;
    EXPECT_TRUE(ShowsCircuitMenu(waits[2])) << key;
    EXPECT_TRUE(ShowsPause(waits[3])) << key;
    EXPECT_TRUE(ShowsCircuitMenu(waits[4])) << key;
  }
  TestContext leaving;
  leaving.console.type("8p\x1b");
  EXPECT_EQ(RunMenu(leaving).size(), 3u);
  EXPECT_EQ(leaving.console.pendingKeys(), 0u);
}

TEST(CircuitMenu, HelpKeysOpenTheGeneralDocumentationAndTheMenuReturnsWithoutPause) {
  TempFolder folder;
  folder.write("Zorvane.doc", NumberedLines(5, "general help"));
  folder.write("circuit.doc", NumberedLines(100, "circuit"));
  for (const char* key : {"H", "h", "D", "d", "F1"}) {
    TestContext tc;
    if (std::string(key) == "F1") {
      tc.console.extended(platform::console::scan::kF1);
    } else {
      tc.console.type(key);
    }
    tc.console.type("\x1b\x1b");
    const auto waits = RunMenu(tc);
    // F1 is two key reads: code 0, then its scan code.
    ASSERT_EQ(waits.size(), std::string(key) == "F1" ? 4u : 3u) << key;
    EXPECT_EQ(Text(waits[waits.size() - 2], 3, 2, 79), "general help 1") << key;
    EXPECT_TRUE(ShowsCircuitMenu(waits.back())) << key;
    EXPECT_EQ(tc.console.pendingKeys(), 0u) << key;
  }
}

TEST(CircuitMenu, OtherExtendedKeysAreDropped) {
  TestContext tc;
  tc.console.extended(platform::console::scan::kDown).type("p\x1b");
  const auto waits = RunMenu(tc);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_TRUE(ShowsPause(waits[2]));
  EXPECT_TRUE(ShowsCircuitMenu(waits[3]));
}

TEST(CircuitMenu, LookAtCircuitsOpensTheViewerAndTheMenuReturnsWithoutPause) {
  for (const char* key : {"5", "C", "c"}) {
    TestContext tc;
    tc.console.type(key).type("\x1b\x1b");
    const auto waits = RunMenu(tc);
    ASSERT_EQ(waits.size(), 3u) << key;
    EXPECT_TRUE(ShowsViewerMenu(waits[1])) << key;
    EXPECT_TRUE(ShowsCircuitMenu(waits[2])) << key;
  }
}

TEST(CircuitViewer, ShowsItsMenu) {
  TestContext tc;
  tc.console.type("\x1b");
  RunCircuitViewer(tc.ctx);
  const platform::console::Screen& menu = tc.console.waits().at(0);
  const std::vector<std::string> rows = {
      "", "           Which circuit do you want to see ?", "", "           1              FET",
      "           2              BJT", "           3              EMITTER FOLLOWER", "           4              VALVE",
      "           ESC            QUIT THIS MENU"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Text(menu, 1 + static_cast<int>(i), 8, 72), rows[i]);
  EXPECT_EQ(menu.cell(8, 1).bg, 6);
  EXPECT_EQ(menu.cell(72, 11).bg, 6);
  EXPECT_EQ(menu.cell(73, 1).bg, 0);
}

TEST(CircuitViewer, EachCircuitKeyOpensItsSection) {
  TempFolder folder;
  folder.write("circuit.doc", NumberedLines(100));
  folder.write("Zorvane.doc", NumberedLines(5, "general help"));
  const std::pair<const char*, const char*> cases[] = {
      // The first page's first three lines scroll out of view: row 2 shows the fourth.
      {"1", "line 4"},  {"F", "line 4"},  {"f", "line 4"},  {"2", "line 29"}, {"B", "line 29"},
      {"b", "line 29"}, {"3", "line 54"}, {"E", "line 54"}, {"e", "line 54"}, {"4", "line 79"},
      {"V", "line 79"}, {"v", "line 79"}, {"H", ""},        {"h", ""},        {"D", ""},
      {"d", ""},
  };
  for (const auto& [key, shown] : cases) {
    TestContext tc;
    tc.console.type(key).type("\x1b\x1b");
    RunCircuitViewer(tc.ctx);
    const auto& waits = tc.console.waits();
    ASSERT_EQ(waits.size(), 3u) << key;
    EXPECT_EQ(Text(waits[1], 2, 2, 79), shown) << key;
    if (std::string(shown).empty()) {
      EXPECT_EQ(Text(waits[1], 3, 2, 79), "general help 1") << key;
    }
    EXPECT_TRUE(ShowsViewerMenu(waits[2])) << key;
  }
}

TEST(CircuitViewer, F1AndOtherKeysDoNothing) {
  TestContext tc;
  tc.console.extended(platform::console::scan::kF1).type("x\x1b");
  RunCircuitViewer(tc.ctx);
  const auto& waits = tc.console.waits();
  ASSERT_EQ(waits.size(), 4u);
  for (const platform::console::Screen& screen : waits) EXPECT_TRUE(ShowsViewerMenu(screen));
}

TEST(CircuitViewer, MissingCircuitFileIsReportedAndTheMenuComesBack) {
  TempFolder empty;
  TestContext tc;
  tc.console.type("2").type("k").type("\x1b");
  RunCircuitViewer(tc.ctx);
  const auto& waits = tc.console.waits();
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(Text(waits[1], 24, 1, 80), "          **** DOCUMENTATION FILE NOT FOUND **** Press any key ****");
  EXPECT_TRUE(ShowsViewerMenu(waits[2]));
}

}  // namespace
}  // namespace shell
