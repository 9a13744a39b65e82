#include "response/table_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "files/data_file_load.h"
#include "files/file_layout.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace response {
namespace {

using support_testing::ReadWholeFile;

constexpr std::string_view kTitle =
    "              FREQUENCY          SIGNAL GAIN          PHASE ANGLE";
constexpr std::string_view kClosing =
    "                  ****   Press a Key to return to menu  ****";

class TableCommandTest : public testing::Test {
 protected:
  TableCommandTest() {
    t.app.dataSet = {100, 10, 100000, -20, "FET AMPLIFIER"};
    t.app.dataValid = true;
  }

  void Draw() {
    const core::DataSet& ds = t.app.dataSet;
    DrawResponseTable(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    EXPECT_EQ(t.console.pendingKeys(), 0u) << "keys left over";
  }
  // The screen as the user saw it at the closing prompt.
  const platform::console::Screen& AtClosing() const { return t.console.waits().back(); }
  std::string ClosingRow(int row) const {
    std::string text = AtClosing().rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  bool ClosingShows(std::string_view text) const {
    for (int r = 1; r <= 25; ++r) {
      if (ClosingRow(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The table block as the file and the printer get it, from the rows in memory.
  std::string BlockFromTable(bool scientific = false) const {
    std::string block = files::TableBlockTitle();
    for (int i = 1; i <= t.app.table.rowCount; ++i)
      block += files::FileRowText(t.app.table.row(i), scientific);
    return block;
  }
  std::string HeaderFor(bool graph, const core::SweepSettings& sweep) const {
    return files::TableHeaderText({t.app.dataSet, sweep, graph, t.app.graph});
  }
  void PresetOldTable() {
    t.app.table.rowCount = 2;
    t.app.table.row(1) = {1, 2, 3};
    t.app.table.row(2) = {4, 5, 6};
    t.app.tableInMemory = true;
  }

  support_testing::TempFolder folder;
  support_testing::TestContext t;
};

TEST_F(TableCommandTest, DefaultsOnTheScreenGiveNineteenRows) {
  t.app.sweep = {1, 2, 3, 4};
  t.console.type("s").type("n").type(" ");
  Draw();
  EXPECT_EQ(t.app.sweep.lowerLimit, 10);
  EXPECT_EQ(t.app.sweep.upperLimit, 11000000);
  EXPECT_EQ(t.app.sweep.scaleMultiplier, 10);
  EXPECT_EQ(t.app.sweep.valuesPerDecade, 3);
  ASSERT_EQ(t.app.table.rowCount, 19);
  EXPECT_TRUE(t.app.tableInMemory);
  EXPECT_EQ(t.app.table.row(1).frequency, 10);
  EXPECT_NEAR(t.app.table.row(19).frequency, 1e7, 1e-3);

  // The questions in the blue window, then the table block.
  const platform::console::Screen& asked = t.console.waits().front();
  EXPECT_EQ(asked.text(2, 3, 50), "   Send it to [S]creen, [P]rinter, or text[F]ile ?");
  EXPECT_EQ(asked.cell(2, 2).bg, 1);
  EXPECT_EQ(asked.cell(2, 2).fg, 6);
  EXPECT_EQ(ClosingRow(1), "");
  EXPECT_EQ(ClosingRow(2), kTitle);
  EXPECT_EQ(ClosingRow(3), "");
  EXPECT_EQ(ClosingRow(4), "               10.00 Hz             2.97 dB            309.28\xF8");
  EXPECT_EQ(ClosingRow(5), "               21.54 Hz            11.64 dB            282.73\xF8");
  EXPECT_EQ(ClosingRow(6).substr(0, 20), "               46.42");
  EXPECT_EQ(ClosingRow(7).substr(0, 20), "              100.00");
  EXPECT_EQ(ClosingRow(22), "         10000000.00 Hz           -13.98 dB             90.57\xF8");
  EXPECT_EQ(AtClosing().cell(62, 4).ch, 248);  // the degree sign
  EXPECT_EQ(ClosingRow(25), kClosing);
  // Afterwards the status line is blank in its light scheme.
  EXPECT_EQ(t.row(24), "");
  EXPECT_EQ(t.screen().cell(1, 24).bg, 7);
}

TEST_F(TableCommandTest, AnyOtherDestinationKeyIsTheScreenOnly) {
  for (const char* key : {"s", "\r", "\x1b", "7", "x"}) {
    support_testing::TestContext run;
    run.console.type(key).type("n").type(" ");
    DrawResponseTable(run.ctx, 100, 10, 100000, -20);
    EXPECT_EQ(run.app.table.rowCount, 19) << int(key[0]);
    EXPECT_TRUE(run.printer.jobs.empty()) << int(key[0]);
    EXPECT_EQ(run.console.pendingKeys(), 0u) << int(key[0]);
  }
}

TEST_F(TableCommandTest, TheFileGetsTheHeaderAndTheRowsFromLineNineteen) {
  t.console.type("F").type("n").typeLine("fet").type("y").type(" ");
  Draw();
  EXPECT_EQ(t.app.fileName, "fet.dta");
  const std::string bytes = ReadWholeFile("fet.dta");
  EXPECT_EQ(bytes, HeaderFor(false, {10, 11000000, 10, 3}) + BlockFromTable());
  // Line 19 is the first row, and the file ends with the last row's line end.
  std::size_t at = 0;
  for (int line = 1; line < 19; ++line) at = bytes.find("\r\n", at) + 2;
  EXPECT_EQ(bytes.substr(at, bytes.find("\r\n", at) - at),
            "               10.00 Hz             2.97 dB            309.28 degrees");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.substr(bytes.rfind("\r\n", bytes.size() - 3) + 2),
            "         10000000.00 Hz           -13.98 dB             90.57 degrees\r\n");
}

TEST_F(TableCommandTest, TWritesTheNameAsTypedAndAnExistingFileWithoutAQuestion) {
  ASSERT_TRUE(support_testing::WriteWholeFile("table.txt", "old"));
  t.console.type("t").type("n").typeLine("table.txt").type("y").type(" ");
  Draw();
  EXPECT_EQ(t.app.fileName, "table.txt");
  EXPECT_EQ(ReadWholeFile("table.txt"), HeaderFor(false, {10, 11000000, 10, 3}) + BlockFromTable());
  EXPECT_FALSE(support_testing::Exists("table.txt.dta"));
}

TEST_F(TableCommandTest, OneValuePerOctaveFromTwentyHertz) {
  t.console.type("s").type("Y").typeLine("2").typeLine("1").typeLine("20").typeLine("20480").type(
      " ");
  Draw();
  ASSERT_EQ(t.app.table.rowCount, 11);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_NEAR(t.app.table.row(i).frequency, 20 * std::pow(2.0, i - 1), 1e-9) << "row " << i;
  }
  EXPECT_DOUBLE_EQ(t.app.sweep.upperLimit, 22528);
  EXPECT_EQ(t.app.sweep.scaleMultiplier, 2);
}

TEST_F(TableCommandTest, GraphModeAsksOnlyTheNameAndWritesTheWidenedEnd) {
  t.app.tableForGraph = true;
  t.app.sweep = {10, 1e7, 10, 3};
  t.app.graph = {3, -40, 30};
  t.console.typeLine("g").type("y").type(" ");
  Draw();
  EXPECT_EQ(t.app.fileName, "g.dta");
  // The stored settings stay as they were.
  EXPECT_EQ(t.app.sweep.upperLimit, 1e7);
  ASSERT_EQ(t.app.table.rowCount, 19);
  const std::string bytes = ReadWholeFile("g.dta");
  EXPECT_EQ(bytes, HeaderFor(true, {10, 1e7 + 1e7 / 3 / 10, 10, 3}) + BlockFromTable());
  EXPECT_EQ(bytes.substr(0, 15), "GRAPH          ");
  EXPECT_NE(bytes.find("               Upper Frequency limit    =  1.0333333333E+07\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("               Minimum gain  (dB)       = -4.0000000000E+01\r\n"),
            std::string::npos);
}

TEST_F(TableCommandTest, AnUpperLimitOfAHundredMegahertzWritesScientificFrequencies) {
  t.console.type("f").type("y").typeLine("10").typeLine("1").typeLine("1e5").typeLine("1e8");
  t.console.typeLine("hi").type("y").type(" ");
  Draw();
  ASSERT_EQ(t.app.table.rowCount, 4);  // 1e5, 1e6, 1e7, 1e8
  // From 1e6 Hz on the frequencies are nudged up so that they print round.
  EXPECT_EQ(t.app.table.row(1).frequency, 1e5);
  EXPECT_GT(t.app.table.row(2).frequency, 1e6);
  EXPECT_NEAR(t.app.table.row(2).frequency, 1e6, 1e-4);
  const std::string bytes = ReadWholeFile("hi.dta");
  EXPECT_EQ(bytes, HeaderFor(false, {1e5, 1.1e8, 10, 1}) + BlockFromTable(true));
  EXPECT_NE(bytes.find("\r\n    1.0000000000E+06 Hz"), std::string::npos);
  // The screen keeps the fixed form.
  EXPECT_EQ(ClosingRow(5).substr(0, 23), "          1000000.00 Hz");
}

TEST_F(TableCommandTest, ThePrinterGetsExactlyTheFilesTableBlock) {
  t.console.type("f").type("n").typeLine("p").type("y").type(" ");
  Draw();
  const std::string file = ReadWholeFile("p.dta");
  const std::string fileBlock = file.substr(HeaderFor(false, {10, 11000000, 10, 3}).size());

  t.console.type("P").type("n").type("y").type(" ");
  Draw();
  EXPECT_EQ(t.app.fileName, "lpt1");
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], fileBlock);
  EXPECT_EQ(t.printer.jobs[0].substr(0, 2), "\r\n");
}

TEST_F(TableCommandTest, PrintingNotConfirmedComputesNothing) {
  PresetOldTable();
  t.console.type("p").type("n").type("n").type(" ");
  Draw();
  EXPECT_TRUE(t.printer.jobs.empty());
  EXPECT_EQ(t.app.table.rowCount, 2);
  EXPECT_TRUE(t.app.tableInMemory);
  EXPECT_EQ(AtClosing().text(2, 5, 40), "   The printer must be connected to LPT1");
  EXPECT_EQ(AtClosing().text(2, 6, 18), "   Continue (Y/N)?");
  EXPECT_EQ(ClosingRow(25), kClosing);
}

TEST_F(TableCommandTest, APrinterThatIsNotAvailableGetsALineAndTheTableIsStillShown) {
  t.printer.online = false;
  t.console.type("p").type("n").type("y").type(" ");
  Draw();
  EXPECT_TRUE(t.printer.jobs.empty());
  // The two lines push the table down: the window scrolled by one row.
  EXPECT_EQ(ClosingRow(1), "   **** THE PRINTER IS NOT AVAILABLE ****");
  EXPECT_EQ(ClosingRow(2), "   The table is shown on the screen only");
  EXPECT_FALSE(ClosingShows("OVERWRITE"));
  EXPECT_EQ(ClosingRow(3), kTitle);
  EXPECT_EQ(t.app.table.rowCount, 19);
  EXPECT_TRUE(t.app.tableInMemory);
}

TEST_F(TableCommandTest, APrinterThatFailsGetsALineAfterTheTable) {
  t.printer.failure = "the printer is out of paper";
  t.console.type("p").type("n").type("y").type(" ");
  Draw();
  EXPECT_TRUE(ClosingShows("   **** NOT PRINTED: the printer is out of paper ****"));
  EXPECT_EQ(t.app.table.rowCount, 19);
  EXPECT_TRUE(t.app.tableInMemory);
}

TEST_F(TableCommandTest, LptOneTypedAsTheNameGoesToThePrinterWithTheHeader) {
  t.console.type("t").type("n").typeLine("LPT1").type("y").type(" ");
  Draw();
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], HeaderFor(false, {10, 11000000, 10, 3}) + BlockFromTable());
  EXPECT_FALSE(support_testing::Exists("LPT1"));
}

TEST_F(TableCommandTest, ADataSetWithoutResponseGetsTheInvalidMessageAndNoRows) {
  struct Case {
    double F_high, Avs;
  };
  for (const Case c : {Case{100000, 0}, Case{0, -20}}) {
    support_testing::TestContext run;
    run.app.table.rowCount = 2;
    run.app.tableInMemory = true;
    run.console.type("f").type("n").typeLine("inv").type("y").type(" ");
    DrawResponseTable(run.ctx, 100, 10, c.F_high, c.Avs);
    const platform::console::Screen& seen = run.console.waits().back();
    EXPECT_EQ(seen.text(1, 3, 24), "     Data set is INVALID") << c.F_high << " " << c.Avs;
    EXPECT_EQ(seen.text(1, 4, 49), "     Check the Data set for possible entry errors");
    EXPECT_EQ(run.app.table.rowCount, 0);
    EXPECT_FALSE(run.app.tableInMemory);
    // The file keeps its header and nothing else.
    const std::string bytes = ReadWholeFile("inv.dta");
    EXPECT_EQ(bytes.find("Hz"), std::string::npos);
    EXPECT_NE(bytes.find("Gain"), std::string::npos);
    EXPECT_EQ(run.console.pendingKeys(), 0u);
  }
}

TEST_F(TableCommandTest, ADescendingSweepStopsWithTheInvalidMessage) {
  PresetOldTable();
  t.console.type("s").type("y").typeLine("10").typeLine("-3").typeLine("10").typeLine("1000").type(
      " ");
  Draw();
  EXPECT_GE(t.app.table.rowCount, 24);
  EXPECT_GE(t.app.table.row(t.app.table.rowCount).frequency, 1e-7);
  EXPECT_FALSE(t.app.tableInMemory);
  EXPECT_TRUE(ClosingShows("     Data set is INVALID"));
}

TEST_F(TableCommandTest, ASweepOfMoreThanThreeHundredRowsIsAskedAgain) {
  // 50 values per decade over six decades would be 301 rows.
  t.console.type("s").type("y");
  for (const char* v : {"10", "50", "10", "10000000", "10", "3", "10", "10000000"})
    t.console.typeLine(v);
  t.console.type(" ");
  Draw();
  EXPECT_EQ(t.app.table.rowCount, 19);
  EXPECT_EQ(t.app.sweep.valuesPerDecade, 3);
  bool shown = false;
  for (const platform::console::Screen& s : t.console.waits()) {
    for (int r = 1; r <= 25; ++r)
      shown |=
          s.rowText(r).find("Too many values: a table holds at most 300 rows") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

TEST_F(TableCommandTest, GraphModeWithTooManyRowsWritesNothing) {
  PresetOldTable();
  t.app.tableForGraph = true;
  t.app.sweep = {10, 1e7, 10, 50};
  t.console.type(" ");
  Draw();
  EXPECT_TRUE(ClosingShows("   **** Too many values: a table holds at most 300 rows ****"));
  EXPECT_EQ(t.app.table.rowCount, 2);
  EXPECT_TRUE(t.app.tableInMemory);
}

// A table file that fails: its one line after the table, which was shown on the
// screen and stays in memory, and the folder as it was.
struct TableFileFault {
  const char* name;
  const char* destination;  // "f" the file, "t" the file named as typed
  const char* typed;
  const char* line;
  bool screenOnly = false;  // the file could not be opened: the table goes to the screen alone
  bool withSmallDisk = false;
};

class TableFileFaults : public TableCommandTest, public testing::WithParamInterface<TableFileFault> {};

TEST_P(TableFileFaults, OneLineTheTableOnTheScreenAndTheOldFileKept) {
  std::optional<support_testing::SmallDisk> disk;
  if (GetParam().withSmallDisk) {
    disk.emplace(folder / "disk", 8192);
    if (!disk->mounted()) GTEST_SKIP() << disk->whyNot();
    ASSERT_TRUE(support_testing::WriteWholeFile("disk/t.dta", "the old table\r\n"));
    ASSERT_TRUE(support_testing::WriteWholeFile("disk/filler", std::string(4096, 'f')));
  }
  const auto before = support_testing::FolderContents(folder.path());
  t.console.type(GetParam().destination).type("n").typeLine(GetParam().typed).type("y").type(" ");
  Draw();
  EXPECT_TRUE(ClosingShows(GetParam().line));
  EXPECT_EQ(ClosingShows("   The table is shown on the screen only"), GetParam().screenOnly);
  EXPECT_EQ(t.app.table.rowCount, 19);
  EXPECT_TRUE(t.app.tableInMemory);
  EXPECT_EQ(support_testing::FolderContents(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    TableCommand, TableFileFaults,
    testing::Values(TableFileFault{"CannotBeCreated", "f", "nofolder/t",
                                   "   **** FILE NOT WRITTEN: cannot create: No such file or directory ****", true},
                    TableFileFault{"FullDevice", "t", "/dev/full",
                                   "   **** FILE NOT WRITTEN: cannot write: No space left on device ****"},
                    TableFileFault{"FullDisk", "f", "disk/t",
                                   "   **** FILE NOT WRITTEN: cannot write: No space left on device ****", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableCommandTest, ATableFileReadsBackAsPrinted) {
  t.app.dataSet.setComments("A COMMENT OF MORE THAN FORTY CHARACTERS, CUT WHEN LOADED");
  t.console.type("f").type("y").typeLine("10").typeLine("7").typeLine("3.3").typeLine("47000");
  t.console.typeLine("rt").type("y").type(" ");
  Draw();
  const core::ResponseTable swept = t.app.table;
  const core::SweepSettings sweep = t.app.sweep;

  support_testing::TestContext loaded;
  loaded.console.typeLine("rt").type("y");
  core::DataSet& ds = loaded.app.dataSet;
  files::LoadDataFile(loaded.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  EXPECT_EQ(ds.F_low1, 100);
  EXPECT_EQ(ds.F_low2, 10);
  EXPECT_EQ(ds.F_high, 100000);
  EXPECT_EQ(ds.Avs, -20);
  EXPECT_EQ(ds.comments, "A COMMENT OF MORE THAN FORTY CHARACTERS,");
  EXPECT_EQ(loaded.app.sweep.lowerLimit, sweep.lowerLimit);
  EXPECT_NEAR(loaded.app.sweep.upperLimit, sweep.upperLimit, sweep.upperLimit * 1e-11);
  EXPECT_EQ(loaded.app.sweep.valuesPerDecade, 7);
  EXPECT_EQ(loaded.app.sweep.scaleMultiplier, 10);
  EXPECT_TRUE(loaded.app.tableInMemory);
  EXPECT_FALSE(loaded.app.tableFromFile);
  ASSERT_EQ(loaded.app.table.rowCount, swept.rowCount);
  const auto asPrinted = [](double v) { return std::round(v * 100) / 100; };
  for (int i = 1; i <= swept.rowCount; ++i) {
    EXPECT_NEAR(loaded.app.table.row(i).frequency, asPrinted(swept.row(i).frequency), 1e-9)
        << "row " << i;
    EXPECT_NEAR(loaded.app.table.row(i).gainDb, asPrinted(swept.row(i).gainDb), 1e-9)
        << "row " << i;
    EXPECT_NEAR(loaded.app.table.row(i).phaseDeg, asPrinted(swept.row(i).phaseDeg), 1e-9)
        << "row " << i;
  }
}

}  // namespace
}  // namespace response
