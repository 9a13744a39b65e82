#include "cli/sweep_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>

#include "circuits/bjt/bjt_amplifier.h"

namespace cli {
namespace {

struct BadSweep {
  SweepRequest request;
  std::string_view error;
};

TEST(SweepTable, SettingsTheSweepLimitsEntryRefuses) {
  const BadSweep cases[] = {
      {{10, 1e7, 1.0000001, 3}, "--scale must be greater than 1.0000001"},
      {{10, 1e7, 1, 3}, "--scale must be greater than 1.0000001"},
      {{10, 1e7, 10, 0}, "--per must not be 0"},
      {{0, 1e7, 10, 3}, "--from must be at least 1e-7 Hz"},
      {{-5, 1e7, 10, 3}, "--from must be at least 1e-7 Hz"},
      {{100, 90, 10, 3}, "--to below --from: 1.1 times --to must be at least --from"},
      {{10, 2e20, 10, 3}, "--to too high: 1.1 times --to must be at most 1.9e20 Hz"},
  };
  for (const BadSweep& c : cases) EXPECT_EQ(CheckSweep(c.request).error, c.error) << c.error;
}

TEST(SweepTable, TheUpperLimitIsStoredTimesOnePointOne) {
  // 91 Hz passes against a lower limit of 100 Hz, as in the sweep limits entry.
  const CheckedSweep checked = CheckSweep({100, 91, 2, 1});
  EXPECT_EQ(checked.error, "");
  EXPECT_DOUBLE_EQ(checked.sweep.upperLimit, 100.1);
  EXPECT_EQ(CheckSweep({}).sweep.upperLimit, 11000000);
}

const core::DataSet kDataSet{100, 10, 100000, -20, "FET AMPLIFIER"};

TEST(SweepTable, DefaultsGiveNineteenRowsFromTenHertzToTenMegahertz) {
  const SweptRows swept = SweepRows(kDataSet, CheckSweep({}).sweep, RowsFor::kScreen);
  ASSERT_EQ(swept.rows.size(), 19u);
  EXPECT_EQ(swept.rows.front().frequency, 10);
  EXPECT_NEAR(swept.rows.back().frequency, 1e7, 1e-3);
}

// For scripts each frequency is computed on its own: the decades of the default
// sweep and the octaves from 20 Hz are written exactly, in as many rows as the
// table command makes.
TEST(SweepTable, ScriptRowsHitTheDecadesAndOctavesExactly) {
  struct Case {
    SweepRequest request;
    std::size_t rows;
    std::size_t every;  // rows from one exact point to the next
    double first, factor;
  };
  const Case cases[] = {
      {{}, 19, 3, 10, 10},
      {{20, 20480, 2, 1}, 11, 1, 20, 2},
      {{1, 1e6, 10, 10}, 61, 10, 1, 10},
  };
  for (const Case& c : cases) {
    const core::SweepSettings sweep = CheckSweep(c.request).sweep;
    const SweptRows script = SweepRows(kDataSet, sweep, RowsFor::kScript);
    ASSERT_EQ(script.rows.size(), c.rows) << c.first;
    EXPECT_EQ(SweepRows(kDataSet, sweep, RowsFor::kScreen).rows.size(), c.rows) << c.first;
    double exact = c.first;
    for (std::size_t i = 0; i < script.rows.size(); i += c.every, exact *= c.factor) {
      EXPECT_EQ(script.rows[i].frequency, exact) << i;
    }
  }
  const core::SweepSettings defaults = CheckSweep({}).sweep;
  const std::string csv =
      TableText(kDataSet, defaults, SweepRows(kDataSet, defaults, RowsFor::kScript).rows, TableFormat::kCsv);
  EXPECT_NE(csv.find("\n100,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n1e+07,"), std::string::npos) << csv;
}

TEST(SweepTable, SweepsWithoutATable) {
  EXPECT_EQ(SweepRows({100, 10, 100000, 0, ""}, CheckSweep({}).sweep, RowsFor::kScreen).error,
            "the data set has no response: its gain or its upper cut-off frequency is 0");
  EXPECT_EQ(SweepRows({100, 10, 0, -20, ""}, CheckSweep({}).sweep, RowsFor::kScreen).error,
            "the data set has no response: its gain or its upper cut-off frequency is 0");
  // 50 values per decade from 10 Hz to 1.1e7 Hz: 303 rows.
  EXPECT_EQ(SweepRows(kDataSet, CheckSweep({10, 1e7, 10, 50}).sweep, RowsFor::kScreen).error,
            "the sweep needs more than 300 rows, the most a table holds");
  EXPECT_EQ(SweepRows(kDataSet, CheckSweep({10, 1000, 10, -3}).sweep, RowsFor::kScreen).error,
            "the sweep falls below 1e-7 Hz before it passes the upper limit");
}

TEST(SweepTable, CsvHasAHeaderAndFullPrecisionRowsWithLineFeeds) {
  const SweptRows swept = SweepRows(kDataSet, CheckSweep({}).sweep, RowsFor::kScreen);
  const std::string csv = TableText(kDataSet, CheckSweep({}).sweep, swept.rows, TableFormat::kCsv);
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "frequency_hz,gain_db,phase_deg\n");
  // Row 1 as the table command shows it: 10.00 Hz, 2.97 dB, 309.28 degrees.
  const std::string row = csv.substr(csv.find('\n') + 1, csv.find('\n', csv.find('\n') + 1) - csv.find('\n') - 1);
  ASSERT_EQ(row.substr(0, 3), "10,");
  char* end = nullptr;
  const double gain = std::strtod(row.c_str() + 3, &end);
  ASSERT_EQ(*end, ',');
  const double phase = std::strtod(end + 1, &end);
  EXPECT_EQ(*end, '\0');
  EXPECT_NEAR(gain, 2.97, 0.005);
  EXPECT_NEAR(phase, 309.28, 0.005);
  EXPECT_GT(row.size(), 30u) << "full precision, not two decimals";

  std::string tsv = TableText(kDataSet, CheckSweep({}).sweep, swept.rows, TableFormat::kTsv);
  for (char& c : tsv) {
    if (c == '\t') c = ',';
  }
  EXPECT_EQ(tsv, csv);
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// With a stage's exact network the rows are the network's: its gain, and its phase
// on the model's branch (within half a turn of the model's phase).
TEST(SweepTable, RowsOfTheExactNetwork) {
  circuits::bjt::BjtInputs in{.Vcc = 12, .Rb1 = 10000, .Rb2 = 47000, .Rs = 600, .Reb = 1000, .Rem = 100, .Rc = 4700,
                              .RL = 10000, .Beta = 100, .Vbe = 0.7, .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9};
  in.CE = 10e-6;
  in.Cbc = 5e-12;
  const circuits::bjt::BjtResults out = circuits::bjt::CalculateBjt(in);
  const network::Network exact = circuits::bjt::BjtNetwork(in, out);
  const core::DataSet ds{out.F_low1, out.F_low2, out.F_high, out.Avs, "BJT AMPLIFIER"};
  const core::SweepSettings sweep = CheckSweep(SweepRequest{}).sweep;
  const SweptRows model = SweepRows(ds, sweep, RowsFor::kScript);
  const SweptRows rows = SweepRows(ds, sweep, RowsFor::kScript, &exact);
  ASSERT_EQ(rows.rows.size(), 19u);
  ASSERT_EQ(model.rows.size(), rows.rows.size());
  for (std::size_t i = 0; i < rows.rows.size(); ++i) {
    const std::complex<double> h = network::TransferAt(exact, rows.rows[i].frequency);
    EXPECT_EQ(rows.rows[i].frequency, model.rows[i].frequency);
    EXPECT_NEAR(rows.rows[i].gainDb, 20 * std::log10(std::abs(h)), 1e-9);
    EXPECT_LE(std::fabs(rows.rows[i].phaseDeg - model.rows[i].phaseDeg), 180);
    const double turns = (rows.rows[i].phaseDeg - std::arg(h) * 180 / 3.141592653589793) / 360;
    EXPECT_NEAR(turns, std::round(turns), 1e-9);
  }
  // CE and Cbc take gain at the band's ends, so the rows are not the model's.
  EXPECT_LT(rows.rows.front().gainDb, model.rows.front().gainDb - 3);
}

}  // namespace
}  // namespace cli
