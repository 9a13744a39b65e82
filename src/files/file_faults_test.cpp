// Files that fail, or hold what no data file holds, met by the save and load
// commands: one clear line on the screen, the data in memory as it was, no file
// left half written; and whatever a file holds, the loader reads it in bounded
// memory and keeps only finite numbers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fanotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "files/data_file_load.h"
#include "files/data_set_save.h"
#include "files/file_layout.h"
#include "support/environment_locale.h"
#include "support/injected_faults.h"
#include "support/state_before.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace files {
namespace {

using support_testing::FolderContents;
using support_testing::InjectedFaults;
using support_testing::ReadWholeFile;
using support_testing::WriteWholeFile;
using Call = InjectedFaults::Call;
using platform::files::kLongestLine;

const core::DataSet kBjt{150.5, 12.25, 250000, -85.125, "BJT AMPLIFIER"};

// The header of a table file and `rows` rows (10 Hz, 20 Hz, ...), each line ended
// by `lineEnd`.
std::string TableFile(int rows, std::string_view lineEnd = kLineEnd) {
  std::string text = TableHeaderText({kBjt, {10, 11000000, 10, 3}, false, {}}) + TableBlockTitle();
  for (int i = 1; i <= rows; ++i) text += FileRowText({10.0 * i, -0.5 * i, 180.0 + i}, false);
  if (lineEnd != kLineEnd) {
    std::string converted;
    for (std::size_t at = 0;;) {
      const std::size_t end = text.find(kLineEnd, at);
      if (end == std::string::npos) break;
      converted += text.substr(at, end - at);
      converted += lineEnd;
      at = end + kLineEnd.size();
    }
    text = converted;
  }
  return text;
}

class FileFaults : public testing::Test {
 protected:
  FileFaults() {
    support_testing::FillStateBefore(t.app, /*tableFromFile=*/false);
  }

  void Save() {
    const core::DataSet& ds = t.app.dataSet;
    SaveDataSet(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    EXPECT_EQ(t.console.pendingKeys(), 0u) << "keys left over";
  }
  void Load() {
    core::DataSet& ds = t.app.dataSet;
    LoadDataFile(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    EXPECT_EQ(t.console.pendingKeys(), 0u) << "keys left over";
  }
  // The rows of the screen that hold `text`.
  int RowsShowing(std::string_view text) const {
    int count = 0;
    for (int r = 1; r <= 25; ++r) count += t.row(r).find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  void ExpectOneLine(std::string_view line) const {
    EXPECT_EQ(RowsShowing(line), 1) << "expected once on the screen: " << line;
  }
  void ExpectMemoryAsBefore() const { support_testing::ExpectStateAsBefore(t.app, /*tableFromFile=*/false); }
  // Every number the load took over is finite, and the table holds at most 300.
  void ExpectOnlyFiniteNumbers() const {
    const core::DataSet& ds = t.app.dataSet;
    for (double v : {ds.F_low1, ds.F_low2, ds.F_high, ds.Avs, t.app.sweep.lowerLimit, t.app.sweep.upperLimit,
                     t.app.sweep.scaleMultiplier, t.app.sweep.valuesPerDecade, t.app.graph.valuesBetweenMarks,
                     t.app.graph.minGainDb, t.app.graph.maxGainDb}) {
      EXPECT_TRUE(std::isfinite(v)) << v;
    }
    ASSERT_LE(t.app.table.rowCount, core::ResponseTable::kCapacity);
    for (int i = 1; i <= t.app.table.rowCount; ++i) {
      const core::ResponseRow& r = t.app.table.row(i);
      EXPECT_TRUE(std::isfinite(r.frequency) && std::isfinite(r.gainDb) && std::isfinite(r.phaseDeg)) << "row " << i;
    }
  }

  support_testing::TempFolder folder;
  support_testing::TestContext t;
};

// ---- Saving where the file cannot be written ----

// What a fault needs besides the folder: a small disk, faults in the system calls.
struct FaultSetting {
  std::optional<support_testing::SmallDisk> disk;
  std::optional<InjectedFaults> faults;
};

struct SaveFault {
  const char* name;
  const char* typed;  // the name typed; ".dta" is appended
  const char* line;   // the one line on the screen
  bool exists = false;  // the name can be opened for reading: the overwrite question comes
  void (*prepare)(FaultSetting&) = nullptr;
};

// The line a save into /proc shows: there the file system itself says there is
// no such file, but only to a user who may write into its folder (an
// administrator); anyone else is refused before it is asked.
const char* ProcRefusal() {
  return ::access("/proc", W_OK) == 0 ? "   **** FILE NOT WRITTEN: cannot create: No such file or directory ****"
                                      : "   **** FILE NOT WRITTEN: cannot create: Permission denied ****";
}

// An old data-set file "d.dta", and faults of the system calls while it is replaced.
void OldFileAnd(FaultSetting& setting, Call call, int code) {
  ASSERT_TRUE(WriteWholeFile("d.dta", "the data set saved before\r\n"));
  setting.faults.emplace().failFrom(call, 1, code);
}

void FullSmallDisk(FaultSetting& setting) {
  setting.disk.emplace("disk", 8192);
  if (!setting.disk->mounted()) return;
  ASSERT_TRUE(WriteWholeFile("disk/d.dta", "the data set saved before\r\n"));
  // The rest of the disk taken by another file.
  ASSERT_TRUE(WriteWholeFile("disk/filler", std::string(4096, 'f')));
}

void ReadOnlySmallDisk(FaultSetting& setting) {
  setting.disk.emplace("ro", 65536);
  if (!setting.disk->mounted()) return;
  ASSERT_TRUE(WriteWholeFile("ro/d.dta", "old"));
  ASSERT_TRUE(setting.disk->makeReadOnly());
}

class SaveFaults : public FileFaults, public testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaults, OneLineTheCommentKeptAndNothingWritten) {
  ASSERT_TRUE(WriteWholeFile("plain", "a plain file\r\n"));
  ASSERT_TRUE(std::filesystem::create_directory("folder.dta"));
  ASSERT_TRUE(WriteWholeFile("folder.dta/inside", "kept"));
  ASSERT_EQ(::mkfifo("fifo.dta", 0644), 0);  // nobody reads it
  FaultSetting setting;
  if (GetParam().prepare) GetParam().prepare(setting);
  if (HasFatalFailure()) return;
  if (setting.disk && !setting.disk->mounted()) GTEST_SKIP() << setting.disk->whyNot();
  const auto before = FolderContents(folder.path());
  // The name, its confirmation, the overwrite question where the name can be read,
  // new comments, then a key after the message.
  t.console.typeLine(GetParam().typed).type("y");
  if (GetParam().exists) t.console.type("y");
  t.console.type("y").typeLine("NEW COMMENT").type(" ");
  Save();
  setting.faults.reset();
  ExpectOneLine(GetParam().line);
  EXPECT_EQ(t.app.dataSet.comments, "BEFORE");
  ExpectMemoryAsBefore();
  EXPECT_EQ(FolderContents(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    FileFaults, SaveFaults,
    testing::Values(
        SaveFault{"UnderARegularFile", "plain/x", "   **** FILE NOT WRITTEN: cannot create: Not a directory ****"},
        SaveFault{"NameIsAFolder", "folder", "   **** FILE NOT WRITTEN: cannot open: Is a directory ****"},
        SaveFault{"MissingFolder", "nofolder/x",
                  "   **** FILE NOT WRITTEN: cannot create: No such file or directory ****"},
        SaveFault{"PlaceThatTakesNoFiles", "/proc/zorvane", ProcRefusal()},
        // Written in place like a device; with nobody to read it the save must not hang.
        SaveFault{"PipeNobodyReads", "fifo", "   **** FILE NOT WRITTEN: cannot open: No such device or address ****",
                  true},
        // The link stays a link to the device.
        SaveFault{"FullDeviceThroughALink", "full",
                  "   **** FILE NOT WRITTEN: cannot write: No space left on device ****", true,
                  [](FaultSetting&) { ASSERT_EQ(::symlink("/dev/full", "full.dta"), 0); }},
        SaveFault{"FullDisk", "disk/d", "   **** FILE NOT WRITTEN: cannot write: No space left on device ****",
                  true, FullSmallDisk},
        SaveFault{"ReadOnlyDisk", "ro/d", "   **** FILE NOT WRITTEN: cannot write: Read-only file system ****",
                  true, ReadOnlySmallDisk},
        SaveFault{"IoErrorOnTheFlush", "d", "   **** FILE NOT WRITTEN: cannot write: Input/output error ****",
                  true, [](FaultSetting& s) { OldFileAnd(s, Call::kFsync, EIO); }},
        SaveFault{"FullDiskOnTheWrite", "d",
                  "   **** FILE NOT WRITTEN: cannot write: No space left on device ****", true,
                  [](FaultSetting& s) { OldFileAnd(s, Call::kWrite, ENOSPC); }},
        SaveFault{"OverTheFileSizeLimit", "d", "   **** FILE NOT WRITTEN: cannot write: File too large ****",
                  true, [](FaultSetting& s) { OldFileAnd(s, Call::kWrite, EFBIG); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A write interrupted by a signal, and writes that take only part of the text, are
// made again until the file is complete.
TEST_F(FileFaults, InterruptedAndShortWritesGiveTheWholeFile) {
  ASSERT_TRUE(WriteWholeFile("d.dta", "the data set saved before\r\n"));
  InjectedFaults faults;
  faults.failOnce(Call::kWrite, 1, EINTR);
  faults.cutWritesTo(5);
  t.console.typeLine("d").type("y").type("y").type("y").typeLine("NEW COMMENT");
  Save();
  EXPECT_GT(faults.calls(Call::kWrite), 40);
  EXPECT_EQ(t.app.dataSet.comments, "NEW COMMENT");
  core::DataSet saved = t.app.dataSet;
  EXPECT_EQ(ReadWholeFile("d.dta"), DataSetFileText(saved));
  EXPECT_EQ(FolderContents(folder.path()).size(), 1u);
}

// The user types CP437 ("müll" holds the byte 129); the disk holds names in the
// locale's encoding, here UTF-8.
TEST_F(FileFaults, ANameWithAnUmlautIsTheLocalesNameOnTheDisk) {
  const support_testing::EnvironmentLocale utf8("C.UTF-8");
  t.console.typeLine("m\x81ll").type("y").type("n");
  Save();
  EXPECT_EQ(t.app.fileName, "m\x81ll.dta");
  EXPECT_EQ(FolderContents(folder.path()),
            (std::map<std::string, std::string>{{"m\xC3\xBCll.dta", DataSetFileText(t.app.dataSet)}}));

  // A file of that name made by another program is found and read.
  ASSERT_TRUE(WriteWholeFile("\xC3\xA4rger.dta", DataSetFileText(kBjt)));
  support_testing::TestContext loading;
  loading.console.typeLine("\x84rger").type("y");
  core::DataSet& ds = loading.app.dataSet;
  LoadDataFile(loading.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  EXPECT_EQ(loading.console.pendingKeys(), 0u);
  EXPECT_EQ(ds.comments, "BJT AMPLIFIER");
  EXPECT_EQ(ds.Avs, -85.125);
}

// ---- Loading what cannot be read ----

TEST_F(FileFaults, LoadingAFolderIsAFileNotFound) {
  ASSERT_TRUE(std::filesystem::create_directory("folder.dta"));
  t.console.typeLine("folder").type("y").type("n");
  Load();
  ExpectOneLine("   **** FILE NOT FOUND ****");
  ExpectMemoryAsBefore();
  EXPECT_FALSE(t.app.dataValid);  // giving up marks the data set absent, as for any missing file
}

// Deleted after the probe found it and before the read opens it: the probe's own
// opening is held back by the system (a permission event) until the file is gone.
TEST_F(FileFaults, AFileDeletedBetweenTheProbeAndTheReadChangesNothing) {
  ASSERT_TRUE(WriteWholeFile("gone.dta", DataSetFileText(kBjt)));
  const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
  if (watch < 0) {
    const int code = errno;
    GTEST_SKIP() << "no permission events here: " << std::strerror(code)
                 << (code == EPERM ? " (watching openings needs root: CAP_SYS_ADMIN)" : "");
  }
  ASSERT_EQ(::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, "gone.dta"), 0) << std::strerror(errno);
  const std::string path = folder / "gone.dta";
  std::thread deleter([&] {
    // The first opening is the probe: the file goes, then the probe may go on.
    alignas(fanotify_event_metadata) char buffer[4096];
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    if (n < static_cast<ssize_t>(sizeof(fanotify_event_metadata))) return;
    const auto* event = reinterpret_cast<const fanotify_event_metadata*>(buffer);
    ::unlink(path.c_str());
    const fanotify_response allow{event->fd, FAN_ALLOW};
    [[maybe_unused]] const ssize_t w = ::write(watch, &allow, sizeof allow);
    ::close(event->fd);
  });
  t.console.typeLine("gone").type("y").type(" ");
  Load();
  deleter.join();
  ::close(watch);
  ExpectOneLine("   **** FILE NOT READ: cannot open: No such file or directory ****");
  ExpectMemoryAsBefore();
  EXPECT_TRUE(t.app.dataValid);
}

// What is no file on the disk may never end (/dev/zero gives zeros for ever), and
// a line longer than 1 MB is no line of a data file: both are refused with their
// reason, however the name reaches them, and nothing in memory changes.
struct LoadRefusal {
  const char* name;
  const char* typed;  // ".dta" is appended where it fits in 20 characters
  const char* line;
  void (*prepare)(FaultSetting&) = nullptr;
};

class LoadRefusals : public FileFaults, public testing::WithParamInterface<LoadRefusal> {};

TEST_P(LoadRefusals, OneLineAndMemoryAsBefore) {
  FaultSetting setting;
  if (GetParam().prepare) GetParam().prepare(setting);
  if (HasFatalFailure()) return;
  t.console.typeLine(GetParam().typed).type("y").type(" ");
  Load();
  setting.faults.reset();
  ExpectOneLine(GetParam().line);
  ExpectMemoryAsBefore();
  EXPECT_TRUE(t.app.dataValid);
}

constexpr const char* kNotRegular = "   **** FILE NOT READ: cannot open: not a regular file ****";

INSTANTIATE_TEST_SUITE_P(
    FileFaults, LoadRefusals,
    testing::Values(
        // Twenty characters: no room for ".dta".
        LoadRefusal{"EndlessDeviceTyped", "/dev////////////zero", kNotRegular},
        LoadRefusal{"EndlessDeviceThroughALink", "zero", kNotRegular,
                    [](FaultSetting&) { ASSERT_EQ(::symlink("/dev/zero", "zero.dta"), 0); }},
        LoadRefusal{"Pipe", "pipe", kNotRegular, [](FaultSetting&) { ASSERT_EQ(::mkfifo("pipe.dta", 0644), 0); }},
        LoadRefusal{"LineOfMoreThanOneMegabyte", "long",
                    "   **** FILE NOT READ: cannot read: a line is longer than 1 MB ****",
                    [](FaultSetting&) {
                      ASSERT_TRUE(WriteWholeFile("long.dta", std::string(kLongestLine + 1, 'x') + "\r\n" +
                                                                 DataSetFileText(kBjt)));
                    }},
        LoadRefusal{"IoErrorWhileReading", "d", "   **** FILE NOT READ: cannot read: Input/output error ****",
                    [](FaultSetting& s) {
                      ASSERT_TRUE(WriteWholeFile("d.dta", DataSetFileText(kBjt)));
                      s.faults.emplace().failFrom(Call::kRead, 1, EIO);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Loading what no data file holds ----

TEST_F(FileFaults, AnEmptyFileIsADataSetOfZerosWithoutATable) {
  ASSERT_TRUE(WriteWholeFile("empty.dta", ""));
  t.console.typeLine("empty").type("y");
  Load();
  EXPECT_TRUE(t.app.dataValid);
  EXPECT_EQ(t.app.dataSet.F_low1, 0);
  EXPECT_EQ(t.app.dataSet.Avs, 0);
  EXPECT_EQ(t.app.dataSet.comments, "");
  EXPECT_FALSE(t.app.tableInMemory);
  EXPECT_EQ(t.app.table.rowCount, 2);  // the rows in memory stay
}

TEST_F(FileFaults, ABinaryFileGivesOnlyFiniteNumbersAndAtMostThreeHundredRows) {
  std::string bytes;
  for (int round = 0; round < 64; ++round) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>((b * 7 + round) & 0xFF);
      if (c != '\x1A') bytes += c;  // no Ctrl-Z: all of it is read
    }
  }
  ASSERT_TRUE(WriteWholeFile("binary.dta", bytes));
  t.console.typeLine("binary").type("y");
  Load();
  EXPECT_TRUE(t.app.dataValid);
  EXPECT_LE(t.app.dataSet.comments.size(), 40u);
  ExpectOnlyFiniteNumbers();
}

// Lines of 100,000 characters: each keeps its first 80, the rest is skipped up to
// its line end, so the next line is read where it starts.
TEST_F(FileFaults, LinesOfAHundredThousandCharactersKeepTheirFirstEighty) {
  // The value lines (3 to 13) end with their number, which a character after it
  // would spoil; every other line is made 100,000 characters long.
  std::string text;
  const std::string original = TableFile(3);
  int number = 0;
  for (std::size_t at = 0; at < original.size();) {
    const std::size_t end = original.find(kLineEnd, at);
    std::string line = original.substr(at, end - at);
    ++number;
    if (number < 3 || number > 13) line.resize(100000, 'x');
    text += line + std::string(kLineEnd);
    at = end + kLineEnd.size();
  }
  ASSERT_TRUE(WriteWholeFile("long.dta", text));
  t.console.typeLine("long").type("y");
  Load();
  EXPECT_EQ(t.app.dataSet.comments, "BJT AMPLIFIER" + std::string(27, 'x'));
  EXPECT_EQ(t.app.dataSet.F_low1, 150.5);
  EXPECT_EQ(t.app.sweep.upperLimit, 11000000);
  ASSERT_EQ(t.app.table.rowCount, 3);
  EXPECT_EQ(t.app.table.row(3), (core::ResponseRow{30, -1.5, 183}));
}

// A file of 100 MB, nearly all of it one line: read in small pieces, never held,
// and refused once the line is longer than 1 MB, without reading the rest.
TEST_F(FileFaults, AFileOfAHundredMegabytesInOneLineIsRefusedInLittleMemory) {
  const std::string rest = TableFile(2).substr(TableFile(2).find(kLineEnd));
  {
    const int fd = ::open("huge.dta", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string start = "               HUGE";
    ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    // The rest of line 1 is a hole of zero bytes, which costs the disk nothing.
    ASSERT_EQ(::lseek(fd, 100 * 1024 * 1024, SEEK_SET), 100 * 1024 * 1024);
    ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::close(fd);
  }
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  t.console.typeLine("huge").type("y").type(" ");
  Load();
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes more at the peak";
  ExpectOneLine("   **** FILE NOT READ: cannot read: a line is longer than 1 MB ****");
  ExpectMemoryAsBefore();
}

// Every kind of line end, and a mix of them, reads as the CR LF the program writes.
TEST_F(FileFaults, LfCrAndMixedLineEndsReadAsCrLf) {
  const std::string crlf = TableFile(5);
  // Mixed: lines with text end by turns in LF and CR, empty lines in CR LF (an
  // empty line ended by LF after a CR would make one CR LF of the two).
  std::string mixed;
  bool lf = true;
  for (std::size_t at = 0; at < crlf.size();) {
    const std::size_t end = crlf.find(kLineEnd, at);
    const std::string line = crlf.substr(at, end - at);
    mixed += line + (line.empty() ? "\r\n" : lf ? "\n" : "\r");
    if (!line.empty()) lf = !lf;
    at = end + kLineEnd.size();
  }
  for (const auto& [name, text] : std::map<std::string, std::string>{
           {"lf", TableFile(5, "\n")}, {"cr", TableFile(5, "\r")}, {"mixed", mixed}}) {
    support_testing::TestContext fresh;
    ASSERT_TRUE(WriteWholeFile(name + ".dta", text));
    fresh.console.typeLine(name).type("y");
    core::DataSet& ds = fresh.app.dataSet;
    LoadDataFile(fresh.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    EXPECT_EQ(ds.comments, "BJT AMPLIFIER") << name;
    EXPECT_EQ(ds.F_high, 250000) << name;
    EXPECT_EQ(fresh.app.sweep.valuesPerDecade, 3) << name;
    ASSERT_EQ(fresh.app.table.rowCount, 5) << name;
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(fresh.app.table.row(i), (core::ResponseRow{10.0 * i, -0.5 * i, 180.0 + i})) << name << " row " << i;
    }
  }
}

TEST_F(FileFaults, CtrlZAmongTheRowsEndsTheTableThere) {
  std::string text = TableFile(4);
  const std::string third = FileRowText({30, -1.5, 183}, false);
  text.insert(text.find(third), "\x1A");
  ASSERT_TRUE(WriteWholeFile("z.dta", text));
  t.console.typeLine("z").type("y");
  Load();
  ASSERT_EQ(t.app.table.rowCount, 2);
  EXPECT_EQ(t.app.table.row(2), (core::ResponseRow{20, -1, 182}));
}

}  // namespace
}  // namespace files
