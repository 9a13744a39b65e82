#include "graphs/graph_module.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "graphs/graph_test_support.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace graphs {
namespace {

using support_testing::TestContext;

bool Shows(const platform::console::Screen& screen, std::string_view text) {
  for (int r = 1; r <= platform::console::Screen::kRows; ++r)
    if (screen.rowText(r).find(text) != std::string::npos) return true;
  return false;
}

// The number of rows of a screen that hold a text.
int RowsShowing(const platform::console::Screen& screen, std::string_view text) {
  int n = 0;
  for (int r = 1; r <= platform::console::Screen::kRows; ++r)
    n += screen.rowText(r).find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Every screen the user saw at a key wait, searched for a text.
int WaitsShowing(const TestContext& t, std::string_view text) {
  int n = 0;
  for (const platform::console::Screen& s : t.console.waits()) n += Shows(s, text) ? 1 : 0;
  return n;
}

bool Drew(const TestContext& t, std::string_view text) {
  for (const auto& item : t.graphics.texts)
    if (item.text == text) return true;
  return false;
}

// A default-sweep table: 19 rows from 10 Hz to 10 MHz, gains from -43.2 to -3 dB.
void PutTable(TestContext& t) {
  t.app.table = graphs_testing::SweepTable(19);
  for (int r = 1; r <= 19; ++r) t.app.table.row(r).gainDb = -3.0 - 40.2 * (r - 1) / 18.0;
  t.app.table.row(10).gainDb = -43.2;
  t.app.table.row(19).gainDb = -10;
  t.app.tableInMemory = true;
  t.app.dataValid = true;
  t.app.dataSet.Avs = -20;
}

TEST(GraphModule, WithoutDataOrTableGoesStraightToTheLoader) {
  TestContext t;
  t.app.tableFromFile = true;
  // The loader: a name that is not found, and no retry.
  t.console.typeLine("no such file").type("y").type("n").type("x");
  RunGraphModule(t.ctx);
  EXPECT_FALSE(t.app.tableFromFile);
  EXPECT_TRUE(Shows(t.console.waits().back(), "   No Table in file"));
  for (const platform::console::Screen& seen : t.console.waits()) EXPECT_FALSE(Shows(seen, "[D]raw [T]able"));
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_EQ(t.graphics.entered, 0);
}

TEST(GraphModule, FirstMenuQuitAndEscapeLeaveWithoutMessage) {
  for (const char* key : {"q", "Q", "\x1b"}) {
    TestContext t;
    t.app.dataValid = true;
    t.console.type(key);
    RunGraphModule(t.ctx);
    ASSERT_EQ(t.console.waits().size(), 1u) << key;
    EXPECT_TRUE(Shows(t.console.waits()[0], "    No Table in memory"));
    EXPECT_TRUE(Shows(t.console.waits()[0],
                      "    [D]raw [T]able / [L]oad new file / [Q]uit graph module"));
    // The window is drawn again before leaving.
    EXPECT_FALSE(Shows(t.screen(), "No Table in memory")) << key;
    EXPECT_FALSE(Shows(t.screen(), "Draw table first")) << key;
  }
}

TEST(GraphModule, FirstMenuPathsThatBringNoTableEndWithTheMessage) {
  struct Case {
    const char* name;
    std::function<void(support_testing::ScriptedConsole&)> keys;
  };
  const Case cases[] = {
      {"unknown key", [](auto& c) { c.type("z"); }},
      // The table command on the screen with its default limits, then its closing key.
      {"draw table", [](auto& c) { c.type("d").type("s").type("n").type(" "); }},
      // The loader: a name that is not found, and no retry.
      {"load", [](auto& c) { c.type("L").typeLine("no such file").type("y").type("n"); }},
      // ESC leaves the documentation viewer: its first page, or its not-found message.
      {"F1", [](auto& c) { c.extended(platform::console::scan::kF1).type("\x1b"); }},
      {"help", [](auto& c) { c.type("h\x1b"); }},
  };
  for (const Case& c : cases) {
    TestContext t;
    t.app.dataValid = true;
    t.app.tableFromFile = true;
    c.keys(t.console);
    t.console.type(" ");  // the "Press Any Key" wait
    RunGraphModule(t.ctx);
    EXPECT_EQ(t.console.pendingKeys(), 0u) << c.name;
    const platform::console::Screen& last = t.console.waits().back();
    EXPECT_TRUE(Shows(last, "   No Frequency response table in memory")) << c.name;
    EXPECT_TRUE(Shows(last, "   Draw table first")) << c.name;
    EXPECT_TRUE(Shows(last, "**** Press Any Key ****")) << c.name;
    EXPECT_EQ(t.graphics.entered, 0) << c.name;
  }
}

TEST(GraphModule, DrawingATableFromTheFirstMenuClearsTheFlags) {
  TestContext t;
  t.app.dataValid = true;
  t.app.tableForGraph = true;
  t.app.tableFromFile = true;
  // The table command on the screen with its default limits, its closing key,
  // then the "Press Any Key" wait.
  t.console.type("t").type("s").type("n").type(" ").type(" ");
  RunGraphModule(t.ctx);
  EXPECT_FALSE(t.app.tableForGraph);
  EXPECT_FALSE(t.app.tableFromFile);
}

TEST(GraphModule, TableMenuFrequencyGraphWithDerivedRange) {
  TestContext t;
  PutTable(t);
  t.console.type("f\r").type("k").type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);

  // The table menu, then the range dialog with the table's own span and gains.
  const auto& waits = t.console.waits();
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_TRUE(Shows(waits[0], "    [L]oad or [S]ave file         [Q]uit"));
  EXPECT_TRUE(Shows(waits[0], "    [F]requency response graph    [P]hase response graph?"));
  EXPECT_TRUE(Shows(waits[1], "   Frequency range from  10.00 to 10000000.00"));
  EXPECT_TRUE(Shows(waits[1], "   Gain range from -43.20dB  to -3.00dB"));
  EXPECT_TRUE(Shows(waits[1], "   [RET] to use these values or [C] to change them."));
  EXPECT_EQ(t.app.sweep.lowerLimit, t.app.table.row(1).frequency);
  EXPECT_EQ(t.app.sweep.upperLimit, t.app.table.row(19).frequency);
  EXPECT_EQ(t.app.graph.minGainDb, -43.2);
  EXPECT_EQ(t.app.graph.maxGainDb, -3.0);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 3.0);
  EXPECT_FALSE(t.app.tableFromFile);

  // The graph was drawn and shown, the key left graphics mode, the menu came back.
  EXPECT_EQ(t.graphics.entered, 1);
  EXPECT_EQ(t.graphics.presented, 1);
  EXPECT_FALSE(t.graphics.inGraphics);
  EXPECT_TRUE(Drew(t, "  FREQUENCY RESPONSE"));
  EXPECT_TRUE(Drew(t, "Gain in dB"));
  EXPECT_TRUE(Shows(waits[3], "[F]requency response graph"));
  // Labels every third row, one a decade: 7 labels on the axis.
  int labels = 0;
  for (const auto& text : t.graphics.texts) labels += text.y == 429 ? 1 : 0;
  EXPECT_EQ(labels, 7 + 1);  // and " Hz"
}

TEST(GraphModule, PhaseGraphShowsNoGainRangeButChangeAsksAllThree) {
  TestContext t;
  PutTable(t);
  t.console.type("p").type("c").typeLine("-60").typeLine("0").typeLine("2").type(" ").type("\x1b");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  const auto& waits = t.console.waits();
  EXPECT_TRUE(Shows(waits[1], "   Frequency range from"));
  EXPECT_FALSE(Shows(waits[1], "Gain range"));
  // At the wait for the key that ends the graph, the text screen holds the dialog.
  const platform::console::Screen& atGraph = waits.end()[-2];
  EXPECT_EQ(RowsShowing(atGraph, "   Minimum Gain (dB) ?        >-60"), 1);
  EXPECT_EQ(RowsShowing(atGraph, "   Maximum Gain (dB) ?        >0"), 1);
  EXPECT_EQ(RowsShowing(atGraph, "   Number of values between marked X values ?  >2"), 1);
  EXPECT_TRUE(t.app.tableFromFile);
  EXPECT_EQ(t.app.graph.minGainDb, -60);
  EXPECT_EQ(t.app.graph.maxGainDb, 0);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 2);
  EXPECT_TRUE(Drew(t, "  PHASE RESPONSE"));
  EXPECT_TRUE(Drew(t, "Angle in Degrees"));
  EXPECT_TRUE(Drew(t, "    0"));  // a negative Avs starts the scale at 0 degrees
}

TEST(GraphModule, TypedSettingsStandForLaterGraphsAndLaterCalls) {
  TestContext t;
  PutTable(t);
  t.console.type("f").type("C").typeLine("-60").typeLine("0").typeLine("3").type(" ").type("q");
  RunGraphModule(t.ctx);
  ASSERT_TRUE(t.app.tableFromFile);
  t.console.type("\r\r ").type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_TRUE(Shows(t.console.waits().end()[-3], "   Gain range from -60.00dB  to 0.00dB"));
  EXPECT_EQ(t.app.graph.minGainDb, -60);
  EXPECT_TRUE(Drew(t, "-54.00"));
  EXPECT_EQ(t.graphics.entered, 2);
}

TEST(GraphModule, RangeDialogRefusesAnEmptyScaleAndASpacingBelowOne) {
  TestContext t;
  PutTable(t);
  t.console.type("f").type("c")
      .typeLine("-20")
      .typeLine("-20")  // equal to the minimum: refused
      .typeLine("5")
      .typeLine("0.5")  // below 1: refused
      .typeLine("-2")   // refused
      .typeLine("1")
      .type(" ")
      .type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_EQ(t.app.graph.minGainDb, -20);
  EXPECT_EQ(t.app.graph.maxGainDb, 5);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 1);
  const platform::console::Screen& atGraph = t.console.waits().end()[-2];
  EXPECT_EQ(RowsShowing(atGraph, "   **** ENTRY ERROR ****"), 3);
  EXPECT_EQ(RowsShowing(atGraph, "   Try Again  >5"), 1);
  EXPECT_EQ(RowsShowing(atGraph, "   Try Again  >-2"), 1);
  EXPECT_EQ(RowsShowing(atGraph, "   Try Again  >1"), 1);
  EXPECT_EQ(t.graphics.entered, 1);
}

TEST(GraphModule, ExtendedKeyInTheTableMenuDrawsTheFrequencyGraph) {
  TestContext t;
  PutTable(t);
  t.console.extended(platform::console::scan::kLeft).type(" ").type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_TRUE(Drew(t, "  FREQUENCY RESPONSE"));
  EXPECT_FALSE(t.app.tableFromFile);  // the scan code passed the dialog unchanged
}

TEST(GraphModule, TableMenuSaveAndHelpReturnToTheMenu) {
  // No documentation here: the viewer's not-found message leaves the menu in view.
  support_testing::TempFolder noDocumentation;
  TestContext t;
  PutTable(t);
  // The table was swept with the default settings from a data set with a response;
  // saving sweeps it again with them.
  t.app.sweep = {10, 11000000, 10, 3};
  t.app.dataSet.F_high = 100000;
  // The graph-mode table asks for the file name, then its closing key.
  t.console.type("s").typeLine("saved").type("y").type(" ").type("h\x1b").type("Q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_TRUE(t.app.tableForGraph);
  EXPECT_EQ(WaitsShowing(t, "[P]hase response graph?"), 4);
  EXPECT_EQ(t.graphics.entered, 0);
}

TEST(GraphModule, TableMenuLoadThatBringsNothingKeepsTheOldTable) {
  // A load that found no file and was not retried leaves the table in memory, and
  // the table menu comes back.
  TestContext t;
  PutTable(t);
  t.console.type("l").typeLine("no such file").type("y").type("n").type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_TRUE(Shows(t.console.waits().front(), "[P]hase response graph?"));
  EXPECT_TRUE(Shows(t.console.waits().back(), "[P]hase response graph?"));
  EXPECT_EQ(t.app.table.rowCount, 19);
}

TEST(GraphModule, TableWithoutRowsCountsAsAbsent) {
  TestContext t;
  t.app.tableInMemory = true;
  t.app.table.rowCount = 0;
  t.app.dataValid = true;
  t.console.type("f ");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_TRUE(Shows(t.console.waits()[0], "    No Table in memory"));
  EXPECT_TRUE(Shows(t.console.waits().back(), "   No Frequency response table in memory"));
  EXPECT_EQ(t.graphics.entered, 0);
}

TEST(GraphModule, SpacingBelowOneFromAFileStillDrawsTheAxis) {
  TestContext t;
  PutTable(t);
  t.app.tableFromFile = true;
  t.app.graph = {0.0, -50, 0};
  t.console.type("f\r q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  int labels = 0;
  for (const auto& text : t.graphics.texts)
    labels += text.y == 429 || text.y == 459 || text.y == 447 ? 1 : 0;
  EXPECT_EQ(labels, 19 + 1);  // every row labelled, and " Hz"
}

}  // namespace
}  // namespace graphs

namespace graphs {
namespace {

void PutDataSet(TestContext& t) {
  t.app.dataSet.F_low1 = 10;
  t.app.dataSet.F_low2 = 20;
  t.app.dataSet.F_high = 100000;
  t.app.dataSet.Avs = -50;
  t.app.dataValid = true;
}

TEST(GraphModuleWithTableCommand, DrawingATableLeadsStraightToTheFrequencyGraph) {
  TestContext t;
  PutDataSet(t);
  // D, the screen, the default limits, the table's closing key; Enter at the range
  // dialog; a key at the graph; Q at the table menu.
  t.console.type("d").type("s").type("n").type(" ").type("\r").type(" ").type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  ASSERT_EQ(t.app.table.rowCount, 19);
  EXPECT_EQ(t.app.sweep.lowerLimit, t.app.table.row(1).frequency);
  EXPECT_EQ(t.app.sweep.upperLimit, t.app.table.row(19).frequency);
  EXPECT_EQ(t.graphics.entered, 1);
  EXPECT_TRUE(Drew(t, "  FREQUENCY RESPONSE"));
  // One label a decade, 10 Hz to 10 MHz.
  for (const char* label : {"  10", " 100", "1000", "10000", "100000", "1000000", "10000000"})
    EXPECT_TRUE(Drew(t, label)) << label;
  // After the graph, the table menu.
  EXPECT_TRUE(Shows(t.console.waits().back(), "[P]hase response graph?"));
}

TEST(GraphModuleWithTableCommand, SavedSettingsComeBackWithTheLoadedFile) {
  support_testing::TempFolder folder;
  TestContext t;
  PutDataSet(t);
  // Draw the table, change the settings at the dialog, see the graph.
  t.console.type("d").type("s").type("n").type(" ")
      .type("c").typeLine("-60").typeLine("0").typeLine("2").type(" ");
  // Save it in graph mode: the file name, confirmed, the table's closing key; quit.
  t.console.type("s").typeLine("settings").type("y").type(" ").type("q");
  RunGraphModule(t.ctx);
  ASSERT_EQ(t.console.pendingKeys(), 0u);
  ASSERT_TRUE(std::filesystem::exists("settings.dta"));

  // Another run: a different table in memory, then the file loaded and graphed.
  t.app.graph = {3, -1, 1};
  t.app.tableFromFile = false;
  t.console.type("l").typeLine("settings").type("y").type("f").type("\r").type(" ").type("q");
  RunGraphModule(t.ctx);
  EXPECT_EQ(t.console.pendingKeys(), 0u);
  EXPECT_TRUE(t.app.tableFromFile);
  EXPECT_EQ(t.app.graph.minGainDb, -60);
  EXPECT_EQ(t.app.graph.maxGainDb, 0);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 2);
  EXPECT_GT(WaitsShowing(t, "   Gain range from -60.00dB  to 0.00dB"), 0);
  EXPECT_TRUE(Drew(t, "-54.00"));
}

}  // namespace
}  // namespace graphs
