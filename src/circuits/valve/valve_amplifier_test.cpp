#include "circuits/valve/valve_amplifier.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "circuits/circuit_test_support.h"

namespace circuits::valve {
namespace {

using circuits_testing::SameTo7Digits;
using circuits_testing::Typed;
using Refused = circuits_testing::RefusedEntry<ValveInputs>;

// Vht, Rg, Rk, Rp, Rpl, u, C1, C2, Cl, Rs, Rl
constexpr ValveInputs kExample{250, 1000000, 1500, 100000, 62500, 100, 0.0000001, 0.0000001, 0.0000000001,
                               600, 1000000};

TEST(CalculateValve, WorkedExampleGivesEveryIntermediateAndStoredValue) {
  const ValveResults r = CalculateValve(kExample);
  ASSERT_TRUE(r.valid);
  const circuits_testing::Figure<ValveResults> figures[] = {
      {"Rac", &ValveResults::Rac, 90909.09},      {"Av", &ValveResults::Av, -59.25926},
      {"Rin", &ValveResults::Rin, 1000000},       {"Rout", &ValveResults::Rout, 38461.54},
      {"Avs", &ValveResults::Avs, -59.22373},     {"F_low1", &ValveResults::F_low1, 1.590595},
      {"F_low2", &ValveResults::F_low2, 1.532603}, {"F_high", &ValveResults::F_high, 42971.83},
  };
  circuits_testing::ExpectFigures<ValveResults>(r, figures);
}

TEST(CalculateValve, SupplyAndCathodeResistorChangeNothing) {
  ValveInputs other = kExample;
  other.Vht = -3;
  other.Rk = 0;
  const ValveResults a = CalculateValve(kExample);
  const ValveResults b = CalculateValve(other);
  ASSERT_TRUE(b.valid);
  EXPECT_EQ(a.Avs, b.Avs);
  EXPECT_EQ(a.F_low1, b.F_low1);
  EXPECT_EQ(a.F_low2, b.F_low2);
  EXPECT_EQ(a.F_high, b.F_high);
}

TEST(CalculateValve, NegativeValveFactorGivesAPositiveGain) {
  ValveInputs in = kExample;
  in.u = -100;
  const ValveResults r = CalculateValve(in);
  ASSERT_TRUE(r.valid);
  EXPECT_TRUE(SameTo7Digits(r.Avs, 59.22373));
}

// Frequencies below the smallest real are stored as 0, like any such number the
// program reads: 1 / ((2 pi 1E30) 2E10) is 7.96E-42 Hz.
TEST(CalculateValve, ResultsBelowTheSmallestRealAreZero) {
  constexpr double R = 1e10;
  const ValveResults r = CalculateValve({250, R, R, R, R, 100, 1e30, 1e30, 1e30, R, R});
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.F_low1, 0);
  EXPECT_EQ(r.F_low2, 0);
  EXPECT_EQ(r.F_high, 0);
  // -100 (R / 2) / (3 R / 2) = -33.33333, times R / 2R.
  EXPECT_TRUE(SameTo7Digits(r.Avs, -16.66667));
}

// Every value that makes a divisor zero.
std::vector<Refused> RefusedEntries() {
  const circuits_testing::ChangesOf<ValveInputs> with{kExample};
  return {
      {"Rp = 0", with([](ValveInputs& in) { in.Rp = 0; })},
      {"Rl = 0", with([](ValveInputs& in) { in.Rl = 0; })},
      {"Rp = -Rl", with([](ValveInputs& in) { in.Rp = -in.Rl; })},
      {"Rpl + Rac = 0", with([](ValveInputs& in) { in.Rp = in.Rl = 200000, in.Rpl = -100000; })},
      {"Rs + Rg = 0", with([](ValveInputs& in) { in.Rs = -in.Rg; })},
      {"Rpl = 0", with([](ValveInputs& in) { in.Rpl = 0; })},
      {"Rpl = -Rp", with([](ValveInputs& in) { in.Rpl = -in.Rp; })},
      // Rout = 50000 with Rpl = Rp = 100000.
      {"Rout + Rl = 0", with([](ValveInputs& in) { in.Rpl = in.Rp = 100000, in.Rl = -50000; })},
      {"C1 = 0", with([](ValveInputs& in) { in.C1 = 0; })},
      {"C2 = 0", with([](ValveInputs& in) { in.C2 = 0; })},
      {"Cl = 0", with([](ValveInputs& in) { in.Cl = 0; })},
      // Numbers that no data file could hold: 1 / ((2 pi 3E-39) 0.01) = 5.3E+39 Hz.
      {"F_low1 above the largest real",
       with([](ValveInputs& in) { in.C1 = 3e-39, in.Rs = in.Rg = 0.005; })},
      // Rpl + Rac = Rac / 2, so Av = -2 u = -3.4E+38.
      {"Avs above the largest real",
       with([](ValveInputs& in) { in.u = 1.7e38, in.Rpl = -90909.0909090909 / 2; })},
  };
}

TEST(CalculateValve, RefusesEveryEntryWithoutADefinedResult) {
  for (const Refused& e : RefusedEntries()) EXPECT_FALSE(CalculateValve(e.inputs).valid) << e.what;
}

void TypeInputs(support_testing::TestContext& tc, const ValveInputs& in) {
  circuits_testing::TypeNumbers(tc, {in.Vht, in.Rg, in.Rk, in.Rp, in.Rpl, in.u, in.C1, in.C2, in.Cl, in.Rs, in.Rl});
}

void RunValve(support_testing::TestContext& tc) { circuits_testing::RunScreen(tc, ValveAmplifier); }

TEST(ValveAmplifier, AsksTheElevenValuesInItsWindowAndStoresTheResults) {
  support_testing::TestContext tc;
  circuits_testing::TypeValues(tc, {"250", "1000000", "1500", "100000", "62500", "100", "0.0000001", "0.0000001",
                                    "0.0000000001", "600", "1000000"});
  RunValve(tc);

  const std::vector<std::string> rows = {
      "", "",
      "                      VALVE amplifier Calculations",
      "",
      "   Enter Value for Vht (Supply)          = 250",
      "   Enter Value for Rg (Grid Resistor)    = 1000000",
      "   Enter Value for Rk (Cathode Resistor) = 1500",
      "   Enter Value for Rp (Plate resistor)   = 100000",
      "   Enter Value for Rpl (internal plate resistance) = 62500",
      "   Enter Value for u (Valve transconductance)      = 100",
      "   Enter Value for C1      = 0.0000001",
      "   Enter Value for C2      = 0.0000001",
      "   Enter Value for Cl (load capacitance)           = 0.0000000001",
      "   Enter Value for Rs (Signal Source resistance)   = 600",
      "   Enter Value for Rl (Load resistance)            = 1000000",
      "", "", ""};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(circuits_testing::WindowRow(tc, 2 + static_cast<int>(i), 2, 79), rows[i]) << "row " << 2 + i;
  }
  // The two empty lines after the last value.
  EXPECT_EQ(tc.screen().cursorRow(), 19);
  // Columns 2 to 79, rows 2 to 24, light grey on magenta.
  for (const auto& [column, row] : {std::pair{2, 2}, {79, 24}}) {
    EXPECT_EQ(tc.screen().cell(column, row).bg, 5);
    EXPECT_EQ(tc.screen().cell(column, row).fg, 7);
  }
  EXPECT_EQ(tc.screen().cell(1, 2).bg, 0);
  EXPECT_EQ(tc.screen().cell(2, 1).bg, 0);

  const core::DataSet& ds = tc.app.dataSet;
  EXPECT_TRUE(SameTo7Digits(ds.F_low1, 1.590595));
  EXPECT_TRUE(SameTo7Digits(ds.F_low2, 1.532603));
  EXPECT_TRUE(SameTo7Digits(ds.F_high, 42971.83));
  EXPECT_TRUE(SameTo7Digits(ds.Avs, -59.22373));
  EXPECT_EQ(ds.comments, "VALVE AMPLIFIER");
  EXPECT_TRUE(tc.app.dataValid);
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

TEST(ValveAmplifier, RefusedEntryIsAskedAgainBelowTheMessageAndStoresNothing) {
  for (const Refused& e : RefusedEntries()) {
    support_testing::TestContext tc;
    circuits_testing::FillSentinelDataSet(tc);
    TypeInputs(tc, e.inputs);
    EXPECT_TRUE(circuits_testing::RunsOutOfKeys([&] { RunValve(tc); })) << e.what;
    EXPECT_TRUE(circuits_testing::RowsEndingAtCursor(
        tc, 2, 79, {"", "", "  *** INVALID ENTRY ***", "", "", "                      VALVE amplifier Calculations",
                    "", "   Enter Value for Vht (Supply)          ="}))
        << e.what;
    EXPECT_TRUE(circuits_testing::HoldsSentinelDataSet(tc)) << e.what;
  }
}

}  // namespace
}  // namespace circuits::valve
