// The circuit menu, the four circuit screens, the circuit viewer and the help as
// a user meets them in a terminal, with the program started in an empty folder:
// the documentation comes from the copies shipped beside the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/scenarios.h"

namespace {

using e2e::Session;


// A failed ASSERT leaves this helper but not the test that called it; a caller that must stop as
// well wraps the call in ASSERT_NO_FATAL_FAILURE.
void OpenCircuitMenu(Session& s) {
  s.send("1");
  ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
}

// Holds the typed circuit by reference, so the list behind e2e::WorkedExamples() has to outlive
// the cases.
struct CircuitCase {
  const e2e::TypedCircuit& typed;
  std::vector<std::string> summary;  // rows 17 to 21 from column 5
};

// Pairs each summary with the worked example at the same index, so both lists have to keep the
// order FET, BJT, follower, valve. Both statics are built on the first call, the summaries first
// because the cases are made from them.
const std::vector<CircuitCase>& Circuits() {
  static const std::vector<std::vector<std::string>> summaries = {
      {"    FET AMPLIFIER", "    Critical Frequency due to C1 =  1.7392254858E+00Hz",
        "    Critical Frequency due to C2 =  1.0826866877E+01Hz",
        "    Critical Frequency due to CL =  4.9778248159E+04Hz", "               Signal Gain = -2.1282746831E+00"},
      {"    BJT AMPLIFIER", "    Critical Frequency due to C1 =  2.8562681525E+01Hz",
        "    Critical Frequency due to C2 =  1.0826866877E+01Hz",
        "    Critical Frequency due to CL =  4.9778248159E+04Hz", "               Signal Gain = -2.2779633913E+01"},
      {"    EMITTER FOLLOWER", "    Critical Frequency due to C1 =  8.1653216651E+00Hz",
        "    Critical Frequency due to C2 =  1.5825763504E+01Hz",
        "    Critical Frequency due to CL =  2.8229208409E+06Hz", "               Signal Gain =  9.1463025788E-01"},
      {"    VALVE AMPLIFIER", "    Critical Frequency due to C1 =  1.5905950739E+00Hz",
        "    Critical Frequency due to C2 =  1.5326031557E+00Hz",
        "    Critical Frequency due to CL =  4.2971834635E+04Hz", "               Signal Gain = -5.9223725024E+01"},
  };
  static const std::vector<CircuitCase> cases = [] {
    std::vector<CircuitCase> all;
    // at() throws when there are fewer worked examples than summaries, rather than pairing a
    // summary with nothing.
    for (std::size_t i = 0; i < summaries.size(); ++i) all.push_back({e2e::WorkedExamples().at(i), summaries[i]});
    return all;
  }();
  return cases;
}

void ExpectSummary(const Session& s, const std::vector<std::string>& summary, const char* key) {
  // EXPECT rather than ASSERT, so a wrong row does not hide the others. The comparison covers just
  // the expected length from column 5, which leaves out whatever follows on the row.
  for (std::size_t i = 0; i < summary.size(); ++i) {
    const int row = 17 + static_cast<int>(i);
    EXPECT_EQ(s.text(5, row, static_cast<int>(summary[i].size())), summary[i]) << key << " row " << row << "\n"
                                                                               << s.dump();
  }
  EXPECT_EQ(s.cell(5, 17).bg, 3) << key;
}

TEST(CircuitsE2e, EachCircuitTypedInEndsInItsSummary) {
  for (const CircuitCase& c : Circuits()) {
    // A new program for each circuit, so no data set is carried over from the one before.
    Session s;
    ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
    OpenCircuitMenu(s);
    s.send(c.typed.key);
    e2e::TypeValues(s, c.typed.values);
    ASSERT_TRUE(s.waitForText(2, "Press Any Key to Continue")) << c.typed.key << "\n" << s.dump();
    // Row 21 is the last line of the summary; waiting for it keeps the check below from reading a
    // half-drawn window.
    ASSERT_TRUE(s.waitForText(21, "Signal Gain =")) << c.typed.key << "\n" << s.dump();
    ExpectSummary(s, c.summary, c.typed.key);

    // The key at the pause brings the circuit menu back; ESC the main menu,
    // which shows the data set again.
    s.send(" ");
    ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
    s.send(e2e::key::kEsc);
    ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
    ExpectSummary(s, c.summary, c.typed.key);
    s.send(e2e::key::kEsc);
    ASSERT_TRUE(s.waitForText(2, "ARE YOU SURE? (Y/N)")) << s.dump();
    s.send("y");
    EXPECT_EQ(s.waitForExit(), 0) << c.typed.key;
  }
}

TEST(CircuitsE2e, RefusedFetEntryIsAskedAgain) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  OpenCircuitMenu(s);
  s.send("f");
  // A copy, so the zero set below does not reach the worked examples that other tests use.
  std::vector<e2e::Prompted> values = e2e::WorkedExamples()[0].values;
  values[10].value = "0";  // Vp = 0
  e2e::TypeValues(s, values);
  ASSERT_TRUE(s.waitForText("  *** INVALID ENTRY ***")) << s.dump();
  // The row on which the entry starts again is not fixed here, so the first prompt is looked for
  // on the cursor's row and the heading two rows above it.
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(s.terminal().cursorRow()).find("   RG1  = ") != std::string::npos;
  })) << s.dump();
  EXPECT_NE(s.rowText(s.terminal().cursorRow() - 2).find("   FET AMPLIFIER CALCULATIONS"), std::string::npos)
      << s.dump();
}

TEST(CircuitsE2e, CircuitViewerPagesTheShippedCircuitFile) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("C");
  ASSERT_TRUE(s.waitForText(2, "Which circuit do you want to see ?")) << s.dump();
  s.send("2");
  // Key 2 opens the file at the second circuit and the next page begins with the third, so one
  // circuit fills exactly one page.
  ASSERT_TRUE(s.waitForText(2, "BJT AMPLIFIER (circuit menu key 2)")) << s.dump();
  ASSERT_TRUE(s.waitForText(24, "**** Press Any Key for more *OR* ESC to return to MENU ****")) << s.dump();
  EXPECT_EQ(s.cell(2, 2).bg, 7);
  EXPECT_EQ(s.cell(2, 2).fg, 1);
  s.send(" ");
  ASSERT_TRUE(s.waitForText(2, "EMITTER FOLLOWER (circuit menu key 3)")) << s.dump();
  // ESC goes back one level at a time: from the page to the question, and from the question to the
  // main menu.
  s.send(e2e::key::kEsc);
  ASSERT_TRUE(s.waitForText(2, "Which circuit do you want to see ?")) << s.dump();
  s.send(e2e::key::kEsc);
  EXPECT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

TEST(CircuitsE2e, F1AtTheCircuitMenuOpensTheGeneralHelp) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  OpenCircuitMenu(s);
  s.send(e2e::key::kF1);
  ASSERT_TRUE(s.waitForText("Single-stage small-signal amplifier analysis")) << s.dump();
  // The footer shows that the page is complete and the viewer is ready for a key, so ESC is not
  // sent too early.
  ASSERT_TRUE(s.waitForText(24, "**** Press Any Key for more *OR* ESC to return to MENU ****")) << s.dump();
  s.send(e2e::key::kEsc);
  // Back at the circuit menu, with no pause in between.
  ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
  // A calculation ends in a pause on row 2, but the help must not, or the user would need one more
  // key to get back to the menu.
  EXPECT_EQ(s.rowText(2).find("Press Any Key to Continue"), std::string::npos) << s.dump();
}

}  // namespace
