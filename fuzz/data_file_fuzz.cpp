// Any bytes as a data-set or table file, read by the loader and by the load
// command: never more than 300 rows, only finite numbers, a comment of at most 40
// characters, the "only the first 300 rows" notice exactly when rows were left
// out, and what the command takes over is exactly what the file held.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/data_file_load.h"
#include "fuzz_folder.h"
#include "support/scripted_console.h"
#include "support/test_context.h"

namespace {

constexpr const char* kName = "fuzz.dta";

void WriteFile(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(kName, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void RequireFinite(double v) {
  if (!std::isfinite(v)) std::abort();
}

void CheckLoaded(const files::LoadedFile& f) {
  const core::DataSet& ds = f.dataSet;
  for (double v : {ds.F_low1, ds.F_low2, ds.F_high, ds.Avs, f.sweep.lowerLimit, f.sweep.upperLimit,
                   f.sweep.scaleMultiplier, f.sweep.valuesPerDecade, f.graph.valuesBetweenMarks,
                   f.graph.minGainDb, f.graph.maxGainDb}) {
    RequireFinite(v);
  }
  if (ds.comments.size() > 40) std::abort();
  const int rows = f.table.rowCount;
  if (rows < 0 || rows > core::ResponseTable::kCapacity) std::abort();
  if (f.rowsLeftOut && rows != core::ResponseTable::kCapacity) std::abort();
  if (!f.hasTable && rows != 0) std::abort();
  for (int i = 1; i <= rows; ++i) {
    const core::ResponseRow& r = f.table.row(i);
    RequireFinite(r.frequency);
    RequireFinite(r.gainDb);
    RequireFinite(r.phaseDeg);
  }
}

bool ScreenShows(const support_testing::TestContext& t, std::string_view text) {
  for (int r = 1; r <= 25; ++r) {
    if (t.row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A folder of its own: the load command takes short names relative to it.
  static const support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
  const fuzzing::InFolder inFolder(folder);
  WriteFile(data, size);

  platform::files::TextReader in;
  if (!in.open(kName)) std::abort();
  const files::LoadedFile file = files::ReadDataFile(in);
  // Only a line of more than 1 MB may refuse a file that is on the disk.
  if (in.error().code != 0 && size <= platform::files::kLongestLine) std::abort();
  CheckLoaded(file);

  // The load command on the same file, with rows in memory before.
  support_testing::TestContext t;
  t.app.table.rowCount = 2;
  t.app.table.row(1) = {111, 1, 1};
  t.app.table.row(2) = {222, 2, 2};
  t.console.typeLine("fuzz").type("y").type(" ");
  core::DataSet& ds = t.app.dataSet;
  try {
    files::LoadDataFile(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  } catch (const support_testing::ScriptEnded&) {
    std::abort();  // it asked for more than the name, its confirmation and one key
  }
  if (!t.app.dataValid || t.app.tableInMemory != file.hasTable) std::abort();
  if (ds.F_low1 != file.dataSet.F_low1 || ds.Avs != file.dataSet.Avs ||
      ds.comments != file.dataSet.comments || t.app.sweep.upperLimit != file.sweep.upperLimit ||
      t.app.graph.maxGainDb != file.graph.maxGainDb) {
    std::abort();
  }
  if (file.hasTable) {
    if (t.app.table.rowCount != file.table.rowCount) std::abort();
    for (int i = 1; i <= file.table.rowCount; ++i) {
      if (!(t.app.table.row(i) == file.table.row(i))) std::abort();
    }
  } else if (t.app.table.rowCount != 2 || !(t.app.table.row(2) == core::ResponseRow{222, 2, 2})) {
    std::abort();  // a data-set file leaves the rows in memory alone
  }
  if (ScreenShows(t, "Only the first 300 rows") != file.rowsLeftOut) std::abort();
  return 0;
}
