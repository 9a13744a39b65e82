// The circuit menu, the four circuit screens, the circuit viewer and the help as
// a user meets them in a terminal, with the program started in an empty folder:
// the documentation comes from the copies shipped beside the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

using e2e::Session;

void StartAtMenu(Session& s) { ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump(); }

void OpenCircuitMenu(Session& s) {
  s.send("1");
  ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
}

struct Prompted {
  std::string prompt;
  std::string value;
};

// Each value typed after its prompt has appeared.
void TypeValues(Session& s, const std::vector<Prompted>& values) {
  for (const Prompted& v : values) {
    ASSERT_TRUE(s.waitForText(v.prompt)) << v.prompt << "\n" << s.dump();
    s.send(v.value + "\r");
  }
}

struct CircuitCase {
  const char* key;
  std::vector<Prompted> values;
  std::vector<std::string> summary;  // rows 17 to 21 from column 5
};

const std::vector<CircuitCase>& Circuits() {
  static const std::vector<CircuitCase> cases = {
      {"1",
       {{"   RG1  = ", "1000000"}, {"   RG2  = ", "100000"}, {"   Rso  = ", "600"},
        {"   RS (FET source) = ", "1000"}, {"   RD   = ", "4700"}, {"   RL   = ", "10000"},
        {"   C1   = ", "0.000001"}, {"   C2   = ", "0.000001"}, {"   CL   = ", "0.000000001"},
        {"   Vdd  = ", "20"}, {"   Vp   = ", "-4"}, {"   IDss = ", "0.01"}},
       {"    FET AMPLIFIER", "    Critical Frequency due to C1 =  1.7392254858E+00Hz",
        "    Critical Frequency due to C2 =  1.0826866877E+01Hz",
        "    Critical Frequency due to CL =  4.9778248159E+04Hz", "               Signal Gain = -2.1282746831E+00"}},
      {"b",
       {{"   Vcc (Supply Voltage)  =?         >", "12"}, {"   Rb1      =?", "10000"}, {"   Rb2      =?", "47000"},
        {"   Rs (Signal Source Resistance)?   >", "600"}, {"   Reb (Bypassed Emitter Resistor)? >", "1000"},
        {"   Rem (Emitter Resistor)  =?       >", "100"}, {"   Rc (Collector Resistor) =?       >", "4700"},
        {"   RL (Signal Load Resistance) =?   >", "10000"}, {"   Transistor Beta    =?", "100"},
        {"   Transistor Vbe     =?", "0.7"}, {"   C1      =?", "0.000001"}, {"   C2      =?", "0.000001"},
        {"   CL (Load Capacitance)  =?        >", "0.000000001"}},
       {"    BJT AMPLIFIER", "    Critical Frequency due to C1 =  2.8562681525E+01Hz",
        "    Critical Frequency due to C2 =  1.0826866877E+01Hz",
        "    Critical Frequency due to CL =  4.9778248159E+04Hz", "               Signal Gain = -2.2779633913E+01"}},
      {"E",
       {{"   RB1 (Base resistor 1)        = ", "47000"}, {"   RB2 (Base resistor 2)        = ", "47000"},
        {"   Rem (Emitter Resistor)       = ", "1000"}, {"   Series emitter resistor      = ", "47"},
        {"   RS (Input source resistance) = ", "600"}, {"   Rc (Collector resistor)      = ", "1000"},
        {"   RL (Load resistance)         = ", "10000"}, {"   C1 (Input series capacitor)  = ", "0.000001"},
        {"   C2 (Output series capacitor) = ", "0.000001"}, {"   CL (Load shunt capacitance)  = ", "0.000000001"},
        {"   Vcc (Power supply voltage)   = ", "12"}, {"   BETA (Transistor)            = ", "100"},
        {"   VBE  (Transistor)            = ", "0.7"}, {"   Re   (Transistor)            = ", "5"}},
       {"    EMITTER FOLLOWER", "    Critical Frequency due to C1 =  8.1653216651E+00Hz",
        "    Critical Frequency due to C2 =  1.5825763504E+01Hz",
        "    Critical Frequency due to CL =  2.8229208409E+06Hz", "               Signal Gain =  9.1463025788E-01"}},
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
        {"   Enter Value for Rl (Load resistance)            = ", "1000000"}},
       {"    VALVE AMPLIFIER", "    Critical Frequency due to C1 =  1.5905950739E+00Hz",
        "    Critical Frequency due to C2 =  1.5326031557E+00Hz",
        "    Critical Frequency due to CL =  4.2971834635E+04Hz", "               Signal Gain = -5.9223725024E+01"}},
  };
  return cases;
}

void ExpectSummary(const Session& s, const std::vector<std::string>& summary, const char* key) {
  for (std::size_t i = 0; i < summary.size(); ++i) {
    const int row = 17 + static_cast<int>(i);
    EXPECT_EQ(s.text(5, row, static_cast<int>(summary[i].size())), summary[i]) << key << " row " << row << "\n"
                                                                               << s.dump();
  }
  EXPECT_EQ(s.cell(5, 17).bg, 3) << key;
}

TEST(CircuitsE2e, EachCircuitTypedInEndsInItsSummary) {
  for (const CircuitCase& c : Circuits()) {
    Session s;
    StartAtMenu(s);
    OpenCircuitMenu(s);
    s.send(c.key);
    TypeValues(s, c.values);
    ASSERT_TRUE(s.waitForText(2, "Press Any Key to Continue")) << c.key << "\n" << s.dump();
    ASSERT_TRUE(s.waitForText(21, "Signal Gain =")) << c.key << "\n" << s.dump();
    ExpectSummary(s, c.summary, c.key);

    // The key at the pause brings the circuit menu back; ESC the main menu,
    // which shows the data set again.
    s.send(" ");
    ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
    s.send(e2e::key::kEsc);
    ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
    ExpectSummary(s, c.summary, c.key);
    s.send(e2e::key::kEsc);
    ASSERT_TRUE(s.waitForText(2, "ARE YOU SURE? (Y/N)")) << s.dump();
    s.send("y");
    EXPECT_EQ(s.waitForExit(), 0) << c.key;
  }
}

TEST(CircuitsE2e, RefusedFetEntryIsAskedAgain) {
  Session s;
  StartAtMenu(s);
  OpenCircuitMenu(s);
  s.send("f");
  std::vector<Prompted> values = Circuits()[0].values;
  values[10].value = "0";  // Vp = 0
  TypeValues(s, values);
  ASSERT_TRUE(s.waitForText("  *** INVALID ENTRY ***")) << s.dump();
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(s.terminal().cursorRow()).find("   RG1  = ") != std::string::npos;
  })) << s.dump();
  EXPECT_NE(s.rowText(s.terminal().cursorRow() - 2).find("   FET AMPLIFIER CALCULATIONS"), std::string::npos)
      << s.dump();
}

TEST(CircuitsE2e, CircuitViewerPagesTheShippedCircuitFile) {
  Session s;
  StartAtMenu(s);
  s.send("C");
  ASSERT_TRUE(s.waitForText(2, "Which circuit do you want to see ?")) << s.dump();
  s.send("2");
  ASSERT_TRUE(s.waitForText(2, "BJT AMPLIFIER (circuit menu key 2)")) << s.dump();
  ASSERT_TRUE(s.waitForText(24, "**** Press Any Key for more *OR* ESC to return to MENU ****")) << s.dump();
  EXPECT_EQ(s.cell(2, 2).bg, 7);
  EXPECT_EQ(s.cell(2, 2).fg, 1);
  s.send(" ");
  ASSERT_TRUE(s.waitForText(2, "EMITTER FOLLOWER (circuit menu key 3)")) << s.dump();
  s.send(e2e::key::kEsc);
  ASSERT_TRUE(s.waitForText(2, "Which circuit do you want to see ?")) << s.dump();
  s.send(e2e::key::kEsc);
  EXPECT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

TEST(CircuitsE2e, F1AtTheCircuitMenuOpensTheGeneralHelp) {
  Session s;
  StartAtMenu(s);
  OpenCircuitMenu(s);
  s.send(e2e::key::kF1);
  ASSERT_TRUE(s.waitForText("Single-stage small-signal amplifier analysis")) << s.dump();
  ASSERT_TRUE(s.waitForText(24, "**** Press Any Key for more *OR* ESC to return to MENU ****")) << s.dump();
  s.send(e2e::key::kEsc);
  // Back at the circuit menu, with no pause in between.
  ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
  EXPECT_EQ(s.rowText(2).find("Press Any Key to Continue"), std::string::npos) << s.dump();
}

}  // namespace
