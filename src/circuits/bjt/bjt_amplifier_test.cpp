#include "circuits/bjt/bjt_amplifier.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "circuits/circuit_test_support.h"

namespace circuits::bjt {
namespace {

using circuits_testing::SameTo7Digits;
using circuits_testing::Typed;
using Refused = circuits_testing::RefusedEntry<BjtInputs>;

// Vcc, Rb1, Rb2, Rs, Reb, Rem, Rc, RL, Beta, Vbe, C1, C2, CL
constexpr BjtInputs kExample{12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7,
                             0.000001, 0.000001, 0.000000001};

TEST(CalculateBjt, WorkedExampleGivesEveryIntermediateAndStoredValue) {
  const BjtResults r = CalculateBjt(kExample);
  ASSERT_TRUE(r.valid);
  const circuits_testing::Figure<BjtResults> figures[] = {
      {"RB", &BjtResults::RB, 8245.614},         {"VBB", &BjtResults::VBB, 2.105263},
      {"IE", &BjtResults::IE, 0.001188427},      {"re", &BjtResults::re, 25.24345},
      {"Av", &BjtResults::Av, 25.52851},         {"Rin", &BjtResults::Rin, 4972.129},
      {"Avs", &BjtResults::Avs, -22.77963},      {"F_low1", &BjtResults::F_low1, 28.56268},
      {"F_low2", &BjtResults::F_low2, 10.82687}, {"F_high", &BjtResults::F_high, 49778.25},
  };
  circuits_testing::ExpectFigures<BjtResults>(r, figures);
}

TEST(CalculateBjt, BaseVoltageIsTakenAcrossRb1) {
  BjtInputs swapped = kExample;
  std::swap(swapped.Rb1, swapped.Rb2);
  const BjtResults r = CalculateBjt(swapped);
  ASSERT_TRUE(r.valid);
  EXPECT_DOUBLE_EQ(r.RB, CalculateBjt(kExample).RB);
  EXPECT_TRUE(SameTo7Digits(r.VBB, 12 * 47000.0 / 57000.0));
}

TEST(CalculateBjt, BypassedEmitterResistorChangesOnlyTheBias) {
  BjtInputs moreReb = kExample;
  moreReb.Reb = 2000;
  const BjtResults before = CalculateBjt(kExample);
  const BjtResults after = CalculateBjt(moreReb);
  ASSERT_TRUE(after.valid);
  EXPECT_DOUBLE_EQ(after.VBB, before.VBB);
  EXPECT_LT(after.IE, before.IE);
  // The gain follows from re alone: Reb appears in no gain formula.
  EXPECT_DOUBLE_EQ(after.Av, ((4700.0 * 10000.0) / (4700.0 + 10000.0)) / (after.re + 100));
  EXPECT_DOUBLE_EQ(after.F_low2, before.F_low2);
  EXPECT_DOUBLE_EQ(after.F_high, before.F_high);
}

TEST(CalculateBjt, BaseVoltageBelowVbeIsStoredWithItsNegativeCurrent) {
  BjtInputs in = kExample;
  in.Vbe = 3;
  const BjtResults r = CalculateBjt(in);
  EXPECT_TRUE(r.valid);
  EXPECT_LT(r.IE, 0);
  EXPECT_LT(r.re, 0);
}

// Every value that makes a divisor zero.
std::vector<Refused> RefusedEntries() {
  const circuits_testing::ChangesOf<BjtInputs> with{kExample};
  return {
      {"Rb1 = 0", with([](BjtInputs& in) { in.Rb1 = 0; })},
      {"Rb2 = 0", with([](BjtInputs& in) { in.Rb2 = 0; })},
      {"Rb1 = -Rb2", with([](BjtInputs& in) { in.Rb1 = -in.Rb2; })},
      {"Beta = 0", with([](BjtInputs& in) { in.Beta = 0; })},
      // RB / Beta = 100 with Rb1 = Rb2 = 20000.
      {"RB / Beta + Reb + Rem = 0", with([](BjtInputs& in) { in.Rb1 = in.Rb2 = 20000, in.Reb = -150, in.Rem = 50; })},
      {"VBB = Vbe", with([](BjtInputs& in) { in.Rb1 = in.Rb2 = 10000, in.Vcc = 2, in.Vbe = 1; })},
      {"Rc + RL = 0", with([](BjtInputs& in) { in.Rc = -in.RL; })},
      // IE = 1.47 / 49 = 0.03, so re = 1 against Rem = -1.
      {"re + Rem = 0",
       with([](BjtInputs& in) { in.Vcc = 2, in.Rb1 = in.Rb2 = 10000, in.Reb = 0, in.Rem = -1, in.Vbe = -0.47; })},
      {"Rs + Rin = 0", with([](BjtInputs& in) { in.Rs = -CalculateBjt(in).Rin; })},
      {"C1 = 0", with([](BjtInputs& in) { in.C1 = 0; })},
      {"C2 = 0", with([](BjtInputs& in) { in.C2 = 0; })},
      {"CL = 0", with([](BjtInputs& in) { in.CL = 0; })},
      // 1 / ((2 pi 3E-39) 0.005) = 1.1E+40 Hz: no data file could hold it.
      {"F_high above the largest real", with([](BjtInputs& in) { in.CL = 3e-39, in.Rc = in.RL = 0.01; })},
      {"Rc = 0", with([](BjtInputs& in) { in.Rc = 0; })},
      {"RL = 0", with([](BjtInputs& in) { in.RL = 0; })},
  };
}

TEST(CalculateBjt, RefusesEveryEntryWithoutADefinedResult) {
  for (const Refused& e : RefusedEntries()) EXPECT_FALSE(CalculateBjt(e.inputs).valid) << e.what;
}

void TypeInputs(support_testing::TestContext& tc, const BjtInputs& in) {
  circuits_testing::TypeNumbers(tc, {in.Vcc, in.Rb1, in.Rb2, in.Rs, in.Reb, in.Rem, in.Rc, in.RL, in.Beta, in.Vbe, in.C1, in.C2,
                   in.CL});
}

void RunBjt(support_testing::TestContext& tc) { circuits_testing::RunScreen(tc, BjtAmplifier); }

TEST(BjtAmplifier, AsksTheThirteenValuesInItsWindowAndStoresTheResults) {
  support_testing::TestContext tc;
  circuits_testing::TypeValues(tc, {"12", "10000", "47000", "600", "1000", "100", "4700", "10000", "100", "0.7",
                                    "0.000001", "0.000001", "0.000000001"});
  RunBjt(tc);

  const std::vector<std::string> rows = {
      "",
      "         BJT amplifier Calculations",
      "",
      "   Vcc (Supply Voltage)  =?         >12",
      "   Rb1      =?                      >10000",
      "   Rb2      =?                      >47000",
      "   Rs (Signal Source Resistance)?   >600",
      "   Reb (Bypassed Emitter Resistor)? >1000",
      "   Rem (Emitter Resistor)  =?       >100",
      "   Rc (Collector Resistor) =?       >4700",
      "   RL (Signal Load Resistance) =?   >10000",
      "   Transistor Beta    =?            >100",
      "   Transistor Vbe     =?            >0.7",
      "   C1      =?                       >0.000001",
      "   C2      =?                       >0.000001",
      "   CL (Load Capacitance)  =?        >0.000000001",
      ""};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(circuits_testing::WindowRow(tc, 1 + static_cast<int>(i), 5, 75), rows[i]) << "row " << 1 + i;
  }
  // Columns 5 to 75, rows 1 to 24, light green on blue.
  for (const auto& [column, row] : {std::pair{5, 1}, {75, 24}}) {
    EXPECT_EQ(tc.screen().cell(column, row).bg, 1);
    EXPECT_EQ(tc.screen().cell(column, row).fg, 10);
  }
  EXPECT_EQ(tc.screen().cell(5, 25).bg, 0);

  const core::DataSet& ds = tc.app.dataSet;
  EXPECT_TRUE(SameTo7Digits(ds.F_low1, 28.56268));
  EXPECT_TRUE(SameTo7Digits(ds.F_low2, 10.82687));
  EXPECT_TRUE(SameTo7Digits(ds.F_high, 49778.25));
  EXPECT_TRUE(SameTo7Digits(ds.Avs, -22.77963));
  EXPECT_EQ(ds.comments, "BJT AMPLIFIER");
  EXPECT_FALSE(tc.app.dataValid);
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

TEST(BjtAmplifier, RefusedEntryIsAskedAgainBelowTheMessageAndStoresNothing) {
  for (const Refused& e : RefusedEntries()) {
    support_testing::TestContext tc;
    circuits_testing::FillSentinelDataSet(tc);
    TypeInputs(tc, e.inputs);
    EXPECT_TRUE(circuits_testing::RunsOutOfKeys([&] { RunBjt(tc); })) << e.what;
    EXPECT_TRUE(circuits_testing::RowsEndingAtCursor(
        tc, 5, 75, {"   CL (Load Capacitance)  =?        >" + Typed(e.inputs.CL), "  *** INVALID ENTRY ***", "",
                    "         BJT amplifier Calculations", "", "   Vcc (Supply Voltage)  =?         >"}))
        << e.what;
    EXPECT_TRUE(circuits_testing::HoldsSentinelDataSet(tc)) << e.what;
  }
}

TEST(BjtAmplifier, StoresANegativeBiasCurrentWithoutAMessage) {
  support_testing::TestContext tc;
  BjtInputs in = kExample;
  in.Vbe = 3;
  TypeInputs(tc, in);
  RunBjt(tc);
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
  EXPECT_DOUBLE_EQ(tc.app.dataSet.Avs, CalculateBjt(in).Avs);
  EXPECT_EQ(tc.app.dataSet.comments, "BJT AMPLIFIER");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(tc.row(row).find("INVALID"), std::string::npos) << row;
}

}  // namespace
}  // namespace circuits::bjt
