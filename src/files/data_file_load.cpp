#include "files/data_file_load.h"

#include "core/console_routines.h"
#include "core/file_name.h"
#include "files/file_layout.h"

namespace files {

namespace {
constexpr int kValueLines = 11;   // lines 3 to 13
constexpr int kSkippedLines = 5;  // lines 14 to 18

std::string ReadLine(platform::files::TextReader& in) { return in.readLine(kReadCapacity); }

// Asks for the name until the file is found; false when the user gives up.
bool AskExistingFile(core::Context& ctx) {
  for (;;) {
    core::AskFileName(ctx, ctx.app.fileName, true);
    if (core::FileExists(ctx, ctx.app.fileName)) return true;
    ctx.console.writeLine("   **** FILE NOT FOUND **** ");
    ctx.console.writeLine("   Try again     (Y/N) ?");
    if (!core::IsYes(ctx.console.readKey())) return false;
  }
}

void ShowNotRead(core::Context& ctx, const platform::error::SystemError& error) {
  ctx.console.writeLine("   **** FILE NOT READ: " + error.message + " ****");
  core::WaitAnyKey(ctx);
}

void TakeOver(core::AppState& app, const LoadedFile& file) {
  app.dataSet = file.dataSet;
  app.sweep = file.sweep;
  app.graph = file.graph;
  app.dataValid = true;
  if (file.hasTable) {
    app.table = file.table;
    app.tableInMemory = true;
    app.tableFromFile = file.graphMarked;
  } else {
    // A data-set file: the rows in memory are left as they were.
    app.tableInMemory = false;
    app.tableFromFile = false;
  }
}
}  // namespace

LoadedFile ReadDataFile(platform::files::TextReader& in) {
  LoadedFile file;
  const std::string first = ReadLine(in);
  file.graphMarked = IsGraphMarked(first);
  file.dataSet.setComments(CommentFromLine(first));
  ReadLine(in);

  double values[kValueLines];
  for (double& value : values) value = ValueFromLine(ReadLine(in));
  file.dataSet.F_low1 = values[0];
  file.dataSet.F_low2 = values[1];
  file.dataSet.F_high = values[2];
  file.dataSet.Avs = values[3];
  file.sweep = {values[4], values[5], values[7], values[6]};
  file.graph = {values[8], values[9], values[10]};
  for (int i = 0; i < kSkippedLines; ++i) ReadLine(in);

  file.hasTable = !in.eof();
  if (!file.hasTable) return file;
  core::ResponseTable& table = file.table;
  while (!in.eof()) {
    if (table.rowCount == core::ResponseTable::kCapacity) {
      file.rowsLeftOut = true;
      break;
    }
    const core::ResponseRow row = RowFromLine(ReadLine(in));
    ++table.rowCount;
    table.row(table.rowCount) = row;
  }
  return file;
}

void LoadDataFile(core::Context& ctx, double& F_low1, double& F_low2, double& F_high,
                  double& Avs) {
  core::AppState& app = ctx.app;
  if (!AskExistingFile(ctx)) {
    app.dataValid = false;
    return;
  }
  platform::files::TextReader in;
  if (!in.open(core::NameOnDisk(app.fileName))) {
    ShowNotRead(ctx, in.error());
    return;
  }
  const LoadedFile file = ReadDataFile(in);
  in.close();
  if (in.error().code != 0) {
    ShowNotRead(ctx, in.error());
    return;
  }
  TakeOver(app, file);
  // The caller's numbers may be the data set's own fields or copies of them.
  F_low1 = file.dataSet.F_low1;
  F_low2 = file.dataSet.F_low2;
  F_high = file.dataSet.F_high;
  Avs = file.dataSet.Avs;
  if (file.rowsLeftOut) {
    ctx.console.writeLine("   **** Only the first 300 rows of the table were loaded ****");
    core::WaitAnyKey(ctx);
  }
}

}  // namespace files
