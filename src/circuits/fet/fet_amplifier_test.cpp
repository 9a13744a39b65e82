#include "circuits/fet/fet_amplifier.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "circuits/circuit_test_support.h"

namespace circuits::fet {
namespace {

using circuits_testing::SameTo7Digits;
using circuits_testing::Typed;
using Refused = circuits_testing::RefusedEntry<FetInputs>;

// RG1, RG2, Rso, RS, RD, RL, C1, C2, CL, Vdd, Vp, IDss
constexpr FetInputs kExample{1000000, 100000, 600, 1000, 4700, 10000, 0.000001, 0.000001, 0.000000001,
                             20, -4, 0.01};

TEST(CalculateFet, WorkedExampleGivesEveryIntermediateAndStoredValue) {
  const FetResults r = CalculateFet(kExample);
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(static_cast<char>(r.kind), 'r');
  const circuits_testing::Figure<FetResults> figures[] = {
      {"Rin", &FetResults::Rin, 90909.09},        {"VG", &FetResults::VG, 1.818182},
      {"a", &FetResults::a, 625},                 {"b", &FetResults::b, -8.272727},
      {"c", &FetResults::c, 0.02115702},          {"root1", &FetResults::root1, 0.009772400},
      {"root2", &FetResults::root2, 0.003463964}, {"ID", &FetResults::ID, 0.003463964},
      {"gm", &FetResults::gm, 0.0006700452},      {"Rpar", &FetResults::Rpar, 3197.279},
      {"Av", &FetResults::Av, -2.142321},         {"Avs", &FetResults::Avs, -2.128275},
      {"F_low1", &FetResults::F_low1, 1.739225},  {"F_low2", &FetResults::F_low2, 10.82687},
      {"F_high", &FetResults::F_high, 49778.25},
  };
  circuits_testing::ExpectFigures<FetResults>(r, figures);
}

TEST(CalculateFet, WithoutSourceResistorTheBiasEquationIsLinear) {
  FetInputs in = kExample;
  in.RS = 0;
  const FetResults r = CalculateFet(in);
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.a, 0);
  EXPECT_EQ(r.b, -1);
  EXPECT_DOUBLE_EQ(r.ID, in.IDss * r.k * r.k);
  EXPECT_DOUBLE_EQ(r.gm, (2 * in.IDss) / 4);
}

TEST(CalculateFet, NoLowerGateResistorLeavesNoInputResistanceAndNoGain) {
  FetInputs in = kExample;
  in.RG2 = 0;
  const FetResults r = CalculateFet(in);
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.Rin, 0);
  EXPECT_EQ(r.VG, 0);
  EXPECT_EQ(r.Avs, 0);
  EXPECT_DOUBLE_EQ(r.F_low1, 1 / ((kTwoPi * in.C1) * in.Rso));
}

TEST(CalculateFet, PositivePinchOffWithARealBiasPointGivesAPositiveGain) {
  FetInputs in = kExample;
  in.Vp = 4;
  in.RS = 10;
  const FetResults r = CalculateFet(in);
  ASSERT_TRUE(r.valid);
  EXPECT_LT(r.gm, 0);
  EXPECT_GT(r.Avs, 0);
}

TEST(CalculateFet, BiasEquationWithoutTwoRealRootsIsRefused) {
  FetInputs complexPair = kExample;
  complexPair.Vp = 4;
  const FetResults i = CalculateFet(complexPair);
  EXPECT_EQ(static_cast<char>(i.kind), 'i');
  EXPECT_FALSE(i.valid);

  // k = 1 (no gate voltage) and 4 IDss RS / Vp = 1: a double root.
  FetInputs doubleRoot = kExample;
  doubleRoot.RG2 = 0;
  doubleRoot.Vp = 4;
  doubleRoot.RS = 100;
  const FetResults c = CalculateFet(doubleRoot);
  EXPECT_EQ(static_cast<char>(c.kind), 'c');
  EXPECT_FALSE(c.valid);
}

// Entries the screen refuses: its own check (RG1 + RG2 = 0, Vp = 0), a bias
// equation without two real roots, and every value that makes a divisor zero.
std::vector<Refused> RefusedEntries() {
  const circuits_testing::ChangesOf<FetInputs> with{kExample};
  return {
      {"RG1 = RG2 = 0", with([](FetInputs& in) { in.RG1 = in.RG2 = 0; })},
      {"RG1 = -RG2", with([](FetInputs& in) { in.RG1 = -in.RG2; })},
      {"Vp = 0", with([](FetInputs& in) { in.Vp = 0; })},
      {"complex bias roots", with([](FetInputs& in) { in.Vp = 4; })},
      {"double bias root", with([](FetInputs& in) { in.RG2 = 0, in.Vp = 4, in.RS = 100; })},
      {"RD = 0", with([](FetInputs& in) { in.RD = 0; })},
      {"RL = 0", with([](FetInputs& in) { in.RL = 0; })},
      {"RD = -RL", with([](FetInputs& in) { in.RD = -in.RL; })},
      {"C1 = 0", with([](FetInputs& in) { in.C1 = 0; })},
      {"C2 = 0", with([](FetInputs& in) { in.C2 = 0; })},
      {"CL = 0", with([](FetInputs& in) { in.CL = 0; })},
      // 1 / ((2 pi 3E-39) 0.005) = 1.1E+40 Hz: no data file could hold it.
      {"F_high above the largest real", with([](FetInputs& in) { in.CL = 3e-39, in.RD = in.RL = 0.01; })},
      {"Rso + Rin = 0", with([](FetInputs& in) { in.RG1 = in.RG2 = 1000, in.Rso = -500; })},
  };
}

TEST(CalculateFet, RefusesEveryEntryWithoutADefinedResult) {
  for (const Refused& e : RefusedEntries()) EXPECT_FALSE(CalculateFet(e.inputs).valid) << e.what;
}

void TypeInputs(support_testing::TestContext& tc, const FetInputs& in) {
  circuits_testing::TypeNumbers(tc, {in.RG1, in.RG2, in.Rso, in.RS, in.RD, in.RL, in.C1, in.C2, in.CL, in.Vdd, in.Vp, in.IDss});
}

void RunFet(support_testing::TestContext& tc) { circuits_testing::RunScreen(tc, FetAmplifier); }

TEST(FetAmplifier, AsksTheTwelveValuesInItsWindowAndStoresTheResults) {
  support_testing::TestContext tc;
  tc.app.dataSet.comments = "old comment";
  circuits_testing::TypeValues(tc, {"1000000", "100000", "600", "1000", "4700", "10000", "0.000001",
                                    "0.000001", "0.000000001", "20", "-4", "0.01"});
  RunFet(tc);

  const std::vector<std::string> rows = {
      "", "", "   FET AMPLIFIER CALCULATIONS", "",
      "   RG1  = 1000000", "   RG2  = 100000", "   Rso  = 600", "   RS (FET source) = 1000",
      "   RD   = 4700", "   RL   = 10000", "   C1   = 0.000001", "   C2   = 0.000001",
      "   CL   = 0.000000001", "   Vdd  = 20", "   Vp   = -4", "   IDss = 0.01", ""};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(circuits_testing::WindowRow(tc, 1 + static_cast<int>(i), 5, 75), rows[i]) << "row " << 1 + i;
  }
  // Columns 5 to 75, rows 1 to 17, light green on blue.
  for (const auto& [column, row] : {std::pair{5, 1}, {75, 17}}) {
    EXPECT_EQ(tc.screen().cell(column, row).bg, 1);
    EXPECT_EQ(tc.screen().cell(column, row).fg, 10);
  }
  EXPECT_EQ(tc.screen().cell(76, 1).bg, 0);
  EXPECT_EQ(tc.screen().cell(5, 18).bg, 0);

  const core::DataSet& ds = tc.app.dataSet;
  EXPECT_TRUE(SameTo7Digits(ds.F_low1, 1.739225));
  EXPECT_TRUE(SameTo7Digits(ds.F_low2, 10.82687));
  EXPECT_TRUE(SameTo7Digits(ds.F_high, 49778.25));
  EXPECT_TRUE(SameTo7Digits(ds.Avs, -2.128275));
  EXPECT_EQ(ds.comments, "FET AMPLIFIER");
  EXPECT_FALSE(tc.app.dataValid);
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

TEST(FetAmplifier, RefusedEntryIsAskedAgainBelowTheMessageAndStoresNothing) {
  for (const Refused& e : RefusedEntries()) {
    support_testing::TestContext tc;
    circuits_testing::FillSentinelDataSet(tc);
    TypeInputs(tc, e.inputs);
    EXPECT_TRUE(circuits_testing::RunsOutOfKeys([&] { RunFet(tc); })) << e.what;
    EXPECT_TRUE(circuits_testing::RowsEndingAtCursor(
        tc, 5, 75, {"   IDss = " + Typed(e.inputs.IDss), "  *** INVALID ENTRY ***", "", "",
                    "   FET AMPLIFIER CALCULATIONS", "", "   RG1  ="}))
        << e.what;
    EXPECT_TRUE(circuits_testing::HoldsSentinelDataSet(tc)) << e.what;
  }
}

TEST(FetAmplifier, AcceptsACorrectedEntryAfterARefusedOne) {
  support_testing::TestContext tc;
  circuits_testing::FillSentinelDataSet(tc);
  FetInputs bad = kExample;
  bad.Vp = 0;
  TypeInputs(tc, bad);
  TypeInputs(tc, kExample);
  RunFet(tc);
  EXPECT_TRUE(SameTo7Digits(tc.app.dataSet.Avs, -2.128275));
  EXPECT_EQ(tc.app.dataSet.comments, "FET AMPLIFIER");
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

}  // namespace
}  // namespace circuits::fet
