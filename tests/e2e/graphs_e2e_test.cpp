// The graph module as a user meets it in a terminal: the table menu, the range
// dialog, a graph on the screen, a key, and the text screen back as it was; and,
// without a table, the first menu and its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/scenarios.h"

namespace {

using e2e::Session;

void EnterDataSet(Session& s) { e2e::EnterDataSetAtMenu(s, "GRAPH TEST"); }

std::vector<std::string> Rows(const Session& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.rows(); ++r) rows.push_back(s.rowText(r));
  return rows;
}

bool ShowsBraille(const Session& s) {
  for (int r = 1; r <= s.rows(); ++r)
    if (s.rowText(r).find("\xe2\xa0") != std::string::npos ||
        s.rowText(r).find("\xe2\xa1") != std::string::npos ||
        s.rowText(r).find("\xe2\xa2") != std::string::npos ||
        s.rowText(r).find("\xe2\xa3") != std::string::npos)
      return true;
  return false;
}

TEST(GraphsE2e, TableMenuRangeDialogGraphAndTheTextScreenBack) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s));
  ASSERT_NO_FATAL_FAILURE(e2e::OpenGraphModuleWithoutTable(s));

  // D draws the table on the screen with the default limits, then the range
  // dialog comes at once, with the table's own span.
  ASSERT_NO_FATAL_FAILURE(e2e::DrawDefaultTableForGraph(s));
  EXPECT_TRUE(s.waitForText("   Frequency range from  10.00 to 10000000.00")) << s.dump();
  EXPECT_TRUE(s.waitForText("   Gain range from")) << s.dump();
  s.send("\r");

  // The graph: this terminal shows no images, so it comes as characters.
  ASSERT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
  ASSERT_TRUE(s.waitForText("Gain in dB")) << s.dump();
  EXPECT_TRUE(s.waitForText("10000000")) << s.dump();
  EXPECT_TRUE(s.waitForText(" Hz")) << s.dump();
  EXPECT_TRUE(ShowsBraille(s)) << s.dump();
  EXPECT_FALSE(s.terminal().cursorVisible());

  // A key: back to the table menu, the text screen drawn again whole.
  ASSERT_NO_FATAL_FAILURE(e2e::LeaveGraph(s, "x"));
  EXPECT_FALSE(ShowsBraille(s)) << s.dump();
  EXPECT_TRUE(s.waitForTextGone("FREQUENCY RESPONSE")) << s.dump();
  EXPECT_TRUE(s.terminal().cursorVisible());
  // The menu window in its colours: blue on light grey.
  EXPECT_EQ(s.cell(5, 3).bg, 7);
  EXPECT_EQ(s.cell(74, 10).bg, 7);
  const std::vector<std::string> before = Rows(s);

  // The phase graph, then a key: the screen comes back exactly as it was.
  s.send("p");
  ASSERT_TRUE(s.waitForText("   [RET] to use these values or [C] to change them.")) << s.dump();
  const std::vector<std::string> dialog = Rows(s);
  s.send("\r");
  ASSERT_TRUE(s.waitForText("PHASE RESPONSE")) << s.dump();
  ASSERT_TRUE(s.waitForText("Angle in Degrees")) << s.dump();
  EXPECT_TRUE(s.waitForText("  360")) << s.dump();  // negative Avs: 0 to 360 degrees
  ASSERT_NO_FATAL_FAILURE(e2e::LeaveGraph(s, " "));
  ASSERT_TRUE(s.waitForTextGone("PHASE RESPONSE")) << s.dump();
  // Below the menu window the rows are those of the dialog, as the graph found them.
  const std::vector<std::string> after = Rows(s);
  for (int r = 11; r <= s.rows(); ++r) EXPECT_EQ(after[r - 1], dialog[r - 1]) << "row " << r;
  EXPECT_EQ(after[2], before[2]);

  ASSERT_NO_FATAL_FAILURE(e2e::QuitGraphModule(s));
  ASSERT_NO_FATAL_FAILURE(e2e::ConfirmExit(s));
  EXPECT_EQ(s.termiosDifference(), "");
}

TEST(GraphsE2e, AResizeWhileTheGraphIsShownDrawsItAgainAtTheNewSize) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s));
  ASSERT_NO_FATAL_FAILURE(e2e::ShowDefaultGraph(s));

  // A larger window: the frequency labels move down to its new last rows.
  s.resize(100, 32);
  const auto labelsBelowRow25 = [&s] {
    for (int r = 26; r <= 32; ++r)
      if (s.rowText(r).find("10000000") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(s.waitFor(labelsBelowRow25)) << s.dump();
  EXPECT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();

  // Too small while the graph is up: the message; large enough again: the graph.
  s.resize(60, 20);
  EXPECT_TRUE(s.waitForText("The terminal is too small.")) << s.dump();
  s.resize(80, e2e::DefaultRows());
  EXPECT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
  EXPECT_TRUE(s.waitForText("Gain in dB")) << s.dump();

  // The key still returns to the text screen.
  ASSERT_NO_FATAL_FAILURE(e2e::LeaveGraph(s, "x"));
  ASSERT_NO_FATAL_FAILURE(e2e::QuitGraphModule(s));
  ASSERT_NO_FATAL_FAILURE(e2e::ConfirmExit(s));
}

TEST(GraphsE2e, WithoutATableTheFirstMenuAndItsMessages) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s));
  // Q leaves without a message.
  ASSERT_NO_FATAL_FAILURE(e2e::OpenGraphModuleWithoutTable(s));
  ASSERT_NO_FATAL_FAILURE(e2e::QuitGraphModule(s));
  EXPECT_TRUE(s.waitForTextGone("Draw table first", std::chrono::milliseconds(200)));

  // Any other key: the module ends with its message and a key wait.
  ASSERT_NO_FATAL_FAILURE(e2e::OpenGraphModuleWithoutTable(s));
  s.send("z");
  ASSERT_TRUE(s.waitForText("   No Frequency response table in memory")) << s.dump();
  ASSERT_TRUE(s.waitForText("   Draw table first")) << s.dump();
  ASSERT_TRUE(s.waitForText("**** Press Any Key ****")) << s.dump();
  s.send(" ");
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  ASSERT_NO_FATAL_FAILURE(e2e::ConfirmExit(s));
}

}  // namespace
