#include "circuits/follower/emitter_follower.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "circuits/circuit_test_support.h"

namespace circuits::follower {
namespace {

using circuits_testing::SameTo7Digits;
using circuits_testing::Typed;
using Refused = circuits_testing::RefusedEntry<EmitterFollowerInputs>;
using Results = EmitterFollowerResults;

// RB1, RB2, Rem, Rser, RS, Rc, RL, C1, C2, CL, Vcc, BETA, VBE, Re
constexpr EmitterFollowerInputs kExample{47000, 47000, 1000, 47, 600, 1000, 10000, 0.000001, 0.000001,
                                         0.000000001, 12, 100, 0.7, 5};

TEST(CalculateEmitterFollower, WorkedExampleGivesEveryIntermediateAndStoredValue) {
  const Results r = CalculateEmitterFollower(kExample);
  ASSERT_TRUE(r.valid);
  const circuits_testing::Figure<Results> figures[] = {
      {"RB", &Results::RB, 23500},         {"VB", &Results::VB, 6},
      {"IE", &Results::IE, 0.004134165},   {"re", &Results::re, 7.256604},
      {"RemL", &Results::RemL, 909.0909},  {"Av", &Results::Av, 0.9436791},
      {"Rin", &Results::Rin, 18891.57},    {"Rx", &Results::Rx, 60.10723},
      {"Rout", &Results::Rout, 56.69919},  {"Avs", &Results::Avs, 0.9146303},
      {"F_low1", &Results::F_low1, 8.165322}, {"F_low2", &Results::F_low2, 15.82576},
      {"F_high", &Results::F_high, 2822921},
  };
  circuits_testing::ExpectFigures<Results>(r, figures);
}

TEST(CalculateEmitterFollower, CollectorResistorAndTypedReChangeNothing) {
  EmitterFollowerInputs other = kExample;
  other.Rc = 123456;
  other.Re = -99;
  const Results a = CalculateEmitterFollower(kExample);
  const Results b = CalculateEmitterFollower(other);
  ASSERT_TRUE(b.valid);
  EXPECT_EQ(a.re, b.re);
  EXPECT_EQ(a.Avs, b.Avs);
  EXPECT_EQ(a.F_low1, b.F_low1);
  EXPECT_EQ(a.F_low2, b.F_low2);
  EXPECT_EQ(a.F_high, b.F_high);
}

TEST(CalculateEmitterFollower, TestLetsAnEvenNumberOfNegativeFactorsPass) {
  EmitterFollowerInputs in = kExample;
  in.BETA = -100;
  in.VBE = -0.7;
  EXPECT_TRUE(CalculateEmitterFollower(in).valid);
  in.VBE = 0.7;
  EXPECT_FALSE(CalculateEmitterFollower(in).valid);
}

// The screen's own test, and every value outside it that makes a divisor zero.
std::vector<Refused> RefusedEntries() {
  using In = EmitterFollowerInputs;
  const circuits_testing::ChangesOf<In> with{kExample};
  return {
      {"VBE = 0", with([](In& in) { in.VBE = 0; })},
      {"C1 = 0", with([](In& in) { in.C1 = 0; })},
      {"C2 = 0", with([](In& in) { in.C2 = 0; })},
      {"RB1 = 0", with([](In& in) { in.RB1 = 0; })},
      {"RB2 = 0", with([](In& in) { in.RB2 = 0; })},
      {"BETA = 0", with([](In& in) { in.BETA = 0; })},
      {"one negative factor", with([](In& in) { in.C2 = -in.C2; })},
      // RB1 x RB2 = 1E-40 is below the smallest real, so the product is 0.
      {"RB1 = RB2 = 1E-20", with([](In& in) { in.RB1 = in.RB2 = 1e-20; })},
      {"three negative factors", with([](In& in) { in.RB1 = -in.RB1, in.BETA = -100, in.C1 = -in.C1; })},
      {"RB1 = -RB2 with a positive product", with([](In& in) { in.RB1 = -in.RB2, in.BETA = -100; })},
      {"VB = VBE", with([](In& in) { in.VBE = 6; })},
      // RB / BETA = 235.
      {"RB / BETA + Rser + Rem = 0", with([](In& in) { in.Rser = -235, in.Rem = 0; })},
      {"Rem = 0", with([](In& in) { in.Rem = 0; })},
      {"RL = 0", with([](In& in) { in.RL = 0; })},
      {"Rem = -RL", with([](In& in) { in.Rem = -in.RL; })},
      {"RS = 0", with([](In& in) { in.RS = 0; })},
      {"RS + Rin = 0", with([](In& in) { in.RS = -CalculateEmitterFollower(in).Rin; })},
      // RS || RB = 5000, so Rx = 5000 / 100 + re + Rser, with IE = 1.5 / 50 = 0.03,
      // re = 1 and Rser = -51.
      {"Rx = 0", with([](In& in) {
         in.RB1 = in.RB2 = 20000, in.RS = 10000, in.Vcc = 4, in.VBE = 0.5, in.Rser = -51, in.Rem = 1;
       })},
      {"Rout + RL = 0", with([](In& in) { in.RL = -CalculateEmitterFollower(in).Rout; })},
      {"CL = 0", with([](In& in) { in.CL = 0; })},
      // Rout || RL is just below 0.01: 1 / ((2 pi 3E-39) 0.01) = 5.3E+39 Hz, which
      // no data file could hold.
      {"F_high above the largest real", with([](In& in) { in.CL = 3e-39, in.RL = 0.01; })},
  };
}

TEST(CalculateEmitterFollower, RefusesEveryEntryWithoutADefinedResult) {
  for (const Refused& e : RefusedEntries()) {
    EXPECT_FALSE(CalculateEmitterFollower(e.inputs).valid) << e.what;
  }
}

void TypeInputs(support_testing::TestContext& tc, const EmitterFollowerInputs& in) {
  circuits_testing::TypeNumbers(tc, {in.RB1, in.RB2, in.Rem, in.Rser, in.RS, in.Rc, in.RL, in.C1, in.C2, in.CL, in.Vcc, in.BETA,
                   in.VBE, in.Re});
}

void RunEmitterFollower(support_testing::TestContext& tc) { circuits_testing::RunScreen(tc, EmitterFollower); }

TEST(EmitterFollower, AsksTheFourteenValuesInItsWindowAndStoresTheResults) {
  support_testing::TestContext tc;
  circuits_testing::TypeValues(tc, {"47000", "47000", "1000", "47", "600", "1000", "10000", "0.000001",
                                    "0.000001", "0.000000001", "12", "100", "0.7", "3"});
  RunEmitterFollower(tc);

  const std::vector<std::string> rows = {
      "", "", "", "",
      "   RB1 (Base resistor 1)        = 47000",
      "   RB2 (Base resistor 2)        = 47000",
      "   Rem (Emitter Resistor)       = 1000",
      "   Series emitter resistor      = 47",
      "   RS (Input source resistance) = 600",
      "   Rc (Collector resistor)      = 1000",
      "   RL (Load resistance)         = 10000",
      "   C1 (Input series capacitor)  = 0.000001",
      "   C2 (Output series capacitor) = 0.000001",
      "   CL (Load shunt capacitance)  = 0.000000001",
      "   Vcc (Power supply voltage)   = 12",
      "   BETA (Transistor)            = 100",
      "   VBE  (Transistor)            = 0.7",
      "   Re   (Transistor)            = 3",
      ""};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(circuits_testing::WindowRow(tc, 1 + static_cast<int>(i), 5, 75), rows[i]) << "row " << 1 + i;
  }
  // Columns 5 to 75, rows 1 to 24, light grey on green.
  for (const auto& [column, row] : {std::pair{5, 1}, {75, 24}}) {
    EXPECT_EQ(tc.screen().cell(column, row).bg, 2);
    EXPECT_EQ(tc.screen().cell(column, row).fg, 7);
  }

  const core::DataSet& ds = tc.app.dataSet;
  EXPECT_TRUE(SameTo7Digits(ds.F_low1, 8.165322));
  EXPECT_TRUE(SameTo7Digits(ds.F_low2, 15.82576));
  EXPECT_TRUE(SameTo7Digits(ds.F_high, 2822921));
  EXPECT_TRUE(SameTo7Digits(ds.Avs, 0.9146303));
  EXPECT_EQ(ds.comments, "EMITTER FOLLOWER");
  EXPECT_TRUE(tc.app.dataValid);
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

TEST(EmitterFollower, RefusedEntryIsAskedAgainBelowTheMessageAndStoresNothing) {
  for (const Refused& e : RefusedEntries()) {
    support_testing::TestContext tc;
    circuits_testing::FillSentinelDataSet(tc);
    TypeInputs(tc, e.inputs);
    EXPECT_TRUE(circuits_testing::RunsOutOfKeys([&] { RunEmitterFollower(tc); })) << e.what;
    EXPECT_TRUE(circuits_testing::RowsEndingAtCursor(
        tc, 5, 75, {"   Re   (Transistor)            = " + Typed(e.inputs.Re), "*** INVALID ENTRY ***", "", "", "",
                    "", "   RB1 (Base resistor 1)        ="}))
        << e.what;
    EXPECT_TRUE(circuits_testing::HoldsSentinelDataSet(tc)) << e.what;
  }
}

}  // namespace
}  // namespace circuits::follower
