// The graph module as a user meets it in a terminal: the table menu, the range
// dialog, a graph on the screen, a key, and the text screen back as it was; and,
// without a table, the first menu and its messages.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/harness.h"
#include "e2e/scenarios.h"

namespace {

using e2e::Session;

void EnterDataSet(Session& s) { e2e::EnterDataSetAtMenu(s, "GRAPH TEST"); }

std::vector<std::string> Rows(const Session& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) rows.push_back(s.rowText(r));
  return rows;
}

bool ShowsBraille(const Session& s) {
  for (int r = 1; r <= 25; ++r)
    if (s.rowText(r).find("\xe2\xa0") != std::string::npos ||
        s.rowText(r).find("\xe2\xa1") != std::string::npos ||
        s.rowText(r).find("\xe2\xa2") != std::string::npos ||
        s.rowText(r).find("\xe2\xa3") != std::string::npos)
      return true;
  return false;
}

TEST(GraphsE2e, TableMenuRangeDialogGraphAndTheTextScreenBack) {
  Session s;
  EnterDataSet(s);
  s.send("4");
  ASSERT_TRUE(s.waitForText("    [D]raw [T]able / [L]oad new file / [Q]uit graph module")) << s.dump();
  EXPECT_TRUE(s.waitForText("    No Table in memory")) << s.dump();

  // D draws the table on the screen with the default limits.
  s.send("d");
  ASSERT_TRUE(s.waitForText("text[F]ile")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitForText("default limits")) << s.dump();
  s.send("n");
  ASSERT_TRUE(s.waitForText("Press a Key to return to menu")) << s.dump();
  s.send("\r");

  // Then the range dialog at once, with the table's own span.
  ASSERT_TRUE(s.waitForText("   [RET] to use these values or [C] to change them.")) << s.dump();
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
  s.send("x");
  ASSERT_TRUE(s.waitForText("    [F]requency response graph    [P]hase response graph?")) << s.dump();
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
  s.send(" ");
  ASSERT_TRUE(s.waitForText("[P]hase response graph?")) << s.dump();
  ASSERT_TRUE(s.waitForTextGone("PHASE RESPONSE")) << s.dump();
  // Below the menu window the rows are those of the dialog, as the graph found them.
  const std::vector<std::string> after = Rows(s);
  for (int r = 11; r <= 25; ++r) EXPECT_EQ(after[r - 1], dialog[r - 1]) << "row " << r;
  EXPECT_EQ(after[2], before[2]);

  s.send("q");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  e2e::ConfirmExit(s);
  EXPECT_EQ(s.termiosDifference(), "");
}

TEST(GraphsE2e, AResizeWhileTheGraphIsShownDrawsItAgainAtTheNewSize) {
  Session s;
  EnterDataSet(s);
  e2e::ShowDefaultGraph(s);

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
  s.resize(80, 25);
  EXPECT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
  EXPECT_TRUE(s.waitForText("Gain in dB")) << s.dump();

  // The key still returns to the text screen.
  s.send("x");
  ASSERT_TRUE(s.waitForText("    [F]requency response graph    [P]hase response graph?")) << s.dump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  e2e::ConfirmExit(s);
}

TEST(GraphsE2e, WithoutATableTheFirstMenuAndItsMessages) {
  Session s;
  EnterDataSet(s);
  // Q leaves without a message.
  s.send("4");
  ASSERT_TRUE(s.waitForText("    [D]raw [T]able / [L]oad new file / [Q]uit graph module")) << s.dump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  EXPECT_TRUE(s.waitForTextGone("Draw table first", std::chrono::milliseconds(200)));

  // Any other key: the module ends with its message and a key wait.
  s.send("4");
  ASSERT_TRUE(s.waitForText("    No Table in memory")) << s.dump();
  s.send("z");
  ASSERT_TRUE(s.waitForText("   No Frequency response table in memory")) << s.dump();
  ASSERT_TRUE(s.waitForText("   Draw table first")) << s.dump();
  ASSERT_TRUE(s.waitForText("**** Press Any Key ****")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  e2e::ConfirmExit(s);
}

}  // namespace
