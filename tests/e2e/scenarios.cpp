/*
 * Drives the program from one known screen to the next by typing keys and waiting for the text
 * that shows they were taken. The steps share no state of their own: the Session carries the
 * program, and each step relies on the screen the one before it left. The way to a graph runs from
 * a data set through the graph module and its default table to the range dialog. A fatal failure
 * returns only from the function it occurs in, so a step built from other steps wraps them to stop
 * as well.
 */
#include "e2e/scenarios.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {

namespace {
// Given without its leading blanks, since the wait looks for the text anywhere in the row.
constexpr std::string_view kMainMenuPrompt = "Your Choice? >";
}  // namespace

void WaitForMainMenu(Session& s) { ASSERT_TRUE(s.waitForText(10, kMainMenuPrompt)) << s.dump(); }

void EnterDataSetAtMenu(Session& s, std::string_view comment) {
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu(s));
  s.send("2");
  // Earlier prompts stay on the screen, so from the second answer on the wait can be met at once;
  // the answer is then typed ahead and the terminal keeps it.
  for (const char* answer : {"10\r", "20\r", "100000\r", "-50\r"}) {
    ASSERT_TRUE(s.waitForText("?  >")) << s.dump();
    s.send(answer);
  }
  ASSERT_TRUE(s.waitForText("Comments:")) << s.dump();
  // Enter is added here, so an empty comment is sent as Enter alone.
  s.send(std::string(comment) + "\r");
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu(s));
}

void OpenGraphModuleWithoutTable(Session& s) {
  s.send("4");
  ASSERT_TRUE(s.waitForText("    [D]raw [T]able / [L]oad new file / [Q]uit graph module")) << s.dump();
  ASSERT_TRUE(s.waitForText("    No Table in memory")) << s.dump();
}

// Chooses the screen rather than a file and keeps the default limits. The range dialog is left
// open, so that a caller can accept its values with Enter or change them with C.
void DrawDefaultTableForGraph(Session& s) {
  s.send("d");
  ASSERT_TRUE(s.waitForText("text[F]ile")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitForText("default limits")) << s.dump();
  s.send("n");
  ASSERT_TRUE(s.waitForText("Press a Key to return to menu")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("   [RET] to use these values or [C] to change them.")) << s.dump();
}

// Needs a data set entered beforehand, for example with EnterDataSetAtMenu.
void ShowDefaultGraph(Session& s) {
  ASSERT_NO_FATAL_FAILURE(OpenGraphModuleWithoutTable(s));
  ASSERT_NO_FATAL_FAILURE(DrawDefaultTableForGraph(s));
  s.send("\r");
  ASSERT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
}

// The values go out in list order, which must be the order in which the screen asks. Enter is
// added to each, so the values hold none.
void TypeValues(Session& s, const std::vector<Prompted>& values) {
  for (const Prompted& v : values) {
    ASSERT_TRUE(s.waitForText(v.prompt)) << v.prompt << "\n" << s.dump();
    s.send(v.value + "\r");
  }
}

const std::vector<TypedCircuit>& WorkedExamples() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Each prompt must match the screen exactly, blanks included. Capacitances are in farads:
  // 0.000001 is one microfarad.
  static const std::vector<TypedCircuit> circuits = {
      {"1",
       {{"   RG1  = ", "1000000"}, {"   RG2  = ", "100000"}, {"   Rso  = ", "600"},
        {"   RS (FET source) = ", "1000"}, {"   RD   = ", "4700"}, {"   RL   = ", "10000"},
        {"   C1   = ", "0.000001"}, {"   C2   = ", "0.000001"}, {"   CL   = ", "0.000000001"},
        {"   Vdd  = ", "20"}, {"   Vp   = ", "-4"}, {"   IDss = ", "0.01"}}},
      {"b",
       {{"   Vcc (Supply Voltage)  =?         >", "12"}, {"   Rb1      =?", "10000"}, {"   Rb2      =?", "47000"},
        {"   Rs (Signal Source Resistance)?   >", "600"}, {"   Reb (Bypassed Emitter Resistor)? >", "1000"},
        {"   Rem (Emitter Resistor)  =?       >", "100"}, {"   Rc (Collector Resistor) =?       >", "4700"},
        {"   RL (Signal Load Resistance) =?   >", "10000"}, {"   Transistor Beta    =?", "100"},
        {"   Transistor Vbe     =?", "0.7"}, {"   C1      =?", "0.000001"}, {"   C2      =?", "0.000001"},
        {"   CL (Load Capacitance)  =?        >", "0.000000001"}}},
      {"E",
       {{"   RB1 (Base resistor 1)        = ", "47000"}, {"   RB2 (Base resistor 2)        = ", "47000"},
        {"   Rem (Emitter Resistor)       = ", "1000"}, {"   Series emitter resistor      = ", "47"},
        {"   RS (Input source resistance) = ", "600"}, {"   Rc (Collector resistor)      = ", "1000"},
        {"   RL (Load resistance)         = ", "10000"}, {"   C1 (Input series capacitor)  = ", "0.000001"},
        {"   C2 (Output series capacitor) = ", "0.000001"}, {"   CL (Load shunt capacitance)  = ", "0.000000001"},
        {"   Vcc (Power supply voltage)   = ", "12"}, {"   BETA (Transistor)            = ", "100"},
        {"   VBE  (Transistor)            = ", "0.7"}, {"   Re   (Transistor)            = ", "5"}}},
      {"4",
       {{"   Enter Value for Vht (Supply)          = ", "250"},
        {"   Enter Value for Rg (Grid Resistor)    = ", "1000000"},
        {"   Enter Value for Rk (Cathode Resistor) = ", "1500"},
        {"   Enter Value for Rp (Plate resistor)   = ", "100000"},
        {"   Enter Value for Rpl (internal plate resistance) = ", "62500"},
        {"   Enter Value for u (Valve transconductance)      = ", "100"},
        {"   Enter Value for C1      = ", "0.0000001"}, {"   Enter Value for C2      = ", "0.0000001"},
        {"   Enter Value for Cl (load capacitance)           = ", "0.0000000001"},
        {"   Enter Value for Rs (Signal Source resistance)   = ", "600"},
        {"   Enter Value for Rl (Load resistance)            = ", "1000000"}}},
  };
  return circuits;
}

void LeaveGraph(Session& s, std::string_view key) {
  s.send(key);
  // This is the menu shown with a table in memory; without one the module offers to draw or load,
  // as in OpenGraphModuleWithoutTable.
  ASSERT_TRUE(s.waitForText("    [F]requency response graph    [P]hase response graph?")) << s.dump();
}

void QuitGraphModule(Session& s) {
  s.send("q");
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu(s));
}

void ConfirmExit(Session& s) {
  s.send(key::kEsc);
  ASSERT_TRUE(s.waitForText("ARE YOU SURE? (Y/N)")) << s.dump();
  s.send("y");
  // Not fatal, so after a wrong exit code the caller can still check the state of the terminal.
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace e2e
