#include "files/data_file_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "files/file_layout.h"
#include "support/state_before.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace files {
namespace {

using support_testing::WriteWholeFile;

const core::DataSet kBjt{150.5, 12.25, 250000, -85.125, "BJT AMPLIFIER"};

std::string TableFile(bool graph, int rows, const core::DataSet& ds = kBjt) {
  std::string text =
      TableHeaderText({ds, {10, 11000000, 10, 3}, graph, {2, -20, 45}}) + TableBlockTitle();
  for (int i = 1; i <= rows; ++i) text += FileRowText({10.0 * i, -0.5 * i, 180.0 + i}, false);
  return text;
}

class LoadDataFileTest : public testing::Test {
 protected:
  LoadDataFileTest() {
    support_testing::FillStateBefore(t.app, /*tableFromFile=*/true);
  }

  void Load() {
    core::DataSet& ds = t.app.dataSet;
    LoadDataFile(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    EXPECT_EQ(t.console.pendingKeys(), 0u) << "keys left over";
  }
  bool ScreenShows(std::string_view text) const {
    for (int r = 1; r <= 25; ++r) {
      if (t.row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  void ExpectMemoryAsBefore() const { support_testing::ExpectStateAsBefore(t.app, /*tableFromFile=*/true); }

  support_testing::TempFolder folder;
  support_testing::TestContext t;
};

TEST_F(LoadDataFileTest, ADataSetFileRestoresTheDataSetAndLeavesTheRows) {
  core::DataSet saved = kBjt;
  saved.setComments(std::string(45, 'c'));
  ASSERT_TRUE(WriteWholeFile("bjt.dta", DataSetFileText(saved)));
  t.console.typeLine("bjt").type("y");
  Load();
  EXPECT_EQ(t.app.dataSet.F_low1, 150.5);
  EXPECT_EQ(t.app.dataSet.F_low2, 12.25);
  EXPECT_EQ(t.app.dataSet.F_high, 250000);
  EXPECT_EQ(t.app.dataSet.Avs, -85.125);
  EXPECT_EQ(t.app.dataSet.comments, std::string(40, 'c'));  // cut after the 40th
  EXPECT_TRUE(t.app.dataValid);
  EXPECT_FALSE(t.app.tableInMemory);
  EXPECT_FALSE(t.app.tableFromFile);
  // The seven settings read as 0 from the missing lines.
  EXPECT_EQ(t.app.sweep.lowerLimit, 0);
  EXPECT_EQ(t.app.sweep.upperLimit, 0);
  EXPECT_EQ(t.app.sweep.valuesPerDecade, 0);
  EXPECT_EQ(t.app.sweep.scaleMultiplier, 0);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 0);
  EXPECT_EQ(t.app.graph.minGainDb, 0);
  EXPECT_EQ(t.app.graph.maxGainDb, 0);
  EXPECT_EQ(t.app.table.rowCount, 2);
  EXPECT_EQ(t.app.table.row(1), (core::ResponseRow{111, 1, 1}));
  EXPECT_EQ(t.app.fileName, "bjt.dta");
}

TEST_F(LoadDataFileTest, AnOrdinaryTableFileRestoresEverythingButTheGraphSettings) {
  ASSERT_TRUE(WriteWholeFile("t.dta", TableFile(false, 19)));
  t.console.typeLine("t").type("y");
  Load();
  EXPECT_TRUE(t.app.dataValid);
  EXPECT_TRUE(t.app.tableInMemory);
  EXPECT_FALSE(t.app.tableFromFile);
  EXPECT_EQ(t.app.dataSet.comments, "BJT AMPLIFIER");
  EXPECT_EQ(t.app.sweep.lowerLimit, 10);
  EXPECT_EQ(t.app.sweep.upperLimit, 11000000);
  EXPECT_EQ(t.app.sweep.valuesPerDecade, 3);
  EXPECT_EQ(t.app.sweep.scaleMultiplier, 10);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 0);
  EXPECT_EQ(t.app.graph.maxGainDb, 0);
  ASSERT_EQ(t.app.table.rowCount, 19);
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(t.app.table.row(i), (core::ResponseRow{10.0 * i, -0.5 * i, 180.0 + i}))
        << "row " << i;
  }
}

TEST_F(LoadDataFileTest, AGraphTableFileAlsoRestoresTheGraphSettings) {
  ASSERT_TRUE(WriteWholeFile("g.dta", TableFile(true, 3)));
  t.console.typeLine("g").type("y");
  Load();
  EXPECT_TRUE(t.app.tableFromFile);
  EXPECT_TRUE(t.app.tableInMemory);
  EXPECT_EQ(t.app.graph.valuesBetweenMarks, 2);
  EXPECT_EQ(t.app.graph.minGainDb, -20);
  EXPECT_EQ(t.app.graph.maxGainDb, 45);
  EXPECT_EQ(t.app.table.rowCount, 3);
}

TEST_F(LoadDataFileTest, AnExtraEmptyLineAfterTheLastRowIsOneMoreRowOfZeros) {
  ASSERT_TRUE(WriteWholeFile("t.dta", TableFile(false, 2) + "\r\n"));
  t.console.typeLine("t").type("y");
  Load();
  ASSERT_EQ(t.app.table.rowCount, 3);
  EXPECT_EQ(t.app.table.row(3), (core::ResponseRow{0, 0, 0}));
}

TEST_F(LoadDataFileTest, ReadingRulesLineEndsCtrlZAndFieldsThatDoNotConvert) {
  // CR alone and LF alone end lines too; a field with a blank after the number
  // reads as 0; the text end mark ends the file, so this is a data-set file.
  const std::string label(41, ' ');
  const std::string text = "               ODD\r\n\n" + label + "  12.5\r" + label + "12.5 \n" +
                           label + "\r\n" + label + "-7e1\r\n\x1A" +
                           "garbage that is never read\r\n";
  ASSERT_TRUE(WriteWholeFile("odd.dta", text));
  t.console.typeLine("odd").type("y");
  Load();
  EXPECT_EQ(t.app.dataSet.comments, "ODD");
  EXPECT_EQ(t.app.dataSet.F_low1, 12.5);
  EXPECT_EQ(t.app.dataSet.F_low2, 0);
  EXPECT_EQ(t.app.dataSet.F_high, 0);
  EXPECT_EQ(t.app.dataSet.Avs, -70);
  EXPECT_TRUE(t.app.dataValid);
  EXPECT_FALSE(t.app.tableInMemory);
}

TEST_F(LoadDataFileTest, AFileNotFoundAndNoRetryOnlyMarksTheDataSetAbsent) {
  t.console.typeLine("missing").type("y").type("n");
  Load();
  EXPECT_EQ(t.row(3), "   **** FILE NOT FOUND ****");
  EXPECT_EQ(t.row(4), "   Try again     (Y/N) ?");
  EXPECT_FALSE(t.app.dataValid);
  EXPECT_EQ(t.app.fileName, "missing.dta");
  ExpectMemoryAsBefore();
}

TEST_F(LoadDataFileTest, TryingAgainAsksForTheNameOnceMore) {
  ASSERT_TRUE(WriteWholeFile("there.dta", DataSetFileText(kBjt)));
  t.console.typeLine("missing").type("y").type("Y").typeLine("there").type("y");
  Load();
  EXPECT_EQ(t.app.fileName, "there.dta");
  EXPECT_EQ(t.app.dataSet.Avs, -85.125);
  EXPECT_TRUE(t.app.dataValid);
}

TEST_F(LoadDataFileTest, AFileThatFailsWhileItIsReadChangesNothing) {
  // Reading this process's own memory from address 0 fails with an I/O error.
  ASSERT_EQ(::symlink("/proc/self/mem", "bad.dta"), 0);
  t.app.dataValid = false;
  t.console.typeLine("bad").type("y").type(" ");
  Load();
  EXPECT_TRUE(ScreenShows("   **** FILE NOT READ: cannot read: Input/output error ****"));
  EXPECT_FALSE(t.app.dataValid);
  ExpectMemoryAsBefore();
}

// A table holds 300 rows: the rest of a longer file is not read, and the user
// is told.
struct RowCount {
  int rows;
  bool toldSo;
};

class RowCounts : public LoadDataFileTest, public testing::WithParamInterface<RowCount> {};

TEST_P(RowCounts, KeepTheFirstThreeHundredAndSaySoWhenThereAreMore) {
  const int rows = GetParam().rows;
  ASSERT_TRUE(WriteWholeFile("rows.dta", TableFile(false, rows)));
  t.console.typeLine("rows").type("y");
  if (GetParam().toldSo) t.console.type(" ");
  Load();
  EXPECT_EQ(ScreenShows("   **** Only the first 300 rows of the table were loaded ****"), GetParam().toldSo);
  const int kept = std::min(rows, 300);
  ASSERT_EQ(t.app.table.rowCount, kept);
  EXPECT_EQ(t.app.table.row(1), (core::ResponseRow{10, -0.5, 181}));
  EXPECT_EQ(t.app.table.row(kept), (core::ResponseRow{10.0 * kept, -0.5 * kept, 180.0 + kept}));
  EXPECT_TRUE(t.app.tableInMemory);
}

INSTANTIATE_TEST_SUITE_P(LoadDataFile, RowCounts,
                         testing::Values(RowCount{299, false}, RowCount{300, false}, RowCount{301, true},
                                         RowCount{305, true}, RowCount{10000, true}),
                         [](const auto& info) { return std::to_string(info.param.rows) + "Rows"; });

// A row typed by hand whose numbers fill their columns (frequency 1 to 20, gain
// 31 to 40, phase 50 to 61): a field read one character off gives another number.
TEST_F(LoadDataFileTest, AHandTypedRowWhoseNumbersFillTheirColumns) {
  const std::string row = std::string("123456789012345678.5") + " Hz" + "       " + "-123456.78" + " dB" +
                          "      " + "-12345678.25" + " degrees\r\n";
  ASSERT_TRUE(WriteWholeFile("hand.dta", TableFile(false, 0) + row));
  t.console.typeLine("hand").type("y");
  Load();
  ASSERT_EQ(t.app.table.rowCount, 1);
  EXPECT_DOUBLE_EQ(t.app.table.row(1).frequency, 123456789012345678.5);
  EXPECT_DOUBLE_EQ(t.app.table.row(1).gainDb, -123456.78);
  EXPECT_DOUBLE_EQ(t.app.table.row(1).phaseDeg, -12345678.25);
}

}  // namespace
}  // namespace files
