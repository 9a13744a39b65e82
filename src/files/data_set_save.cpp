#include "files/data_set_save.h"

#include "core/console_routines.h"
#include "core/file_name.h"
#include "files/file_layout.h"
#include "files/output_file.h"

namespace files {

void SaveDataSet(core::Context& ctx, double F_low1, double F_low2, double F_high, double Avs) {
  core::AppState& app = ctx.app;
  platform::console::Console& con = ctx.console;

  // 1. and 2. The name, and the question before an existing file is replaced.
  core::AskFileName(ctx, app.fileName, true);
  if (core::FileExists(ctx, app.fileName)) {
    con.writeLine("   FILE AREADY EXISTS  -  Overwrite (Y/N)");
    if (!core::IsYes(con.readKey())) return;
  }

  // 3. The comment to be saved; it replaces the one in memory only once the file
  // holds it.
  core::DataSet saved{F_low1, F_low2, F_high, Avs, app.dataSet.comments};
  con.writeLine("   Change Comments? (Y/N)");
  if (core::IsYes(con.readKey())) {
    con.write("   New comments:");
    saved.setComments(con.readLine());
  }

  // 4. and 5. The seven lines, complete on the disk before the old file goes.
  OutputFile output(ctx.printer);
  if (output.open(app.fileName)) output.write(DataSetFileText(saved));
  if (!output.close()) {
    con.writeLine(FailureLine(output));
    core::WaitAnyKey(ctx);
    return;
  }
  app.dataSet.comments = saved.comments;
}

}  // namespace files
