#include "dataset/data_set_screens.h"

#include "shell/console_routines.h"
#include "shell/number_text.h"

namespace dataset {

void EnterDataSet(shell::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::Console& con = ctx.console;
  shell::OpenWindow(ctx, 1, 5, 60, 7, 3, 5);
  con.lineEnd();
  con.write("  First cut-off Frequency  (F_low1)?  >");
  F_low1 = shell::ReadNumber(ctx);
  con.write("  Second cut-off Frequency (F_low2)?  >");
  F_low2 = shell::ReadNumber(ctx);
  con.write("  Third cut-off Frequency  (F_high)?  >");
  F_high = shell::ReadNumber(ctx);
  con.write("  Mid Frequency Gain       (Avs)?     >");
  Avs = shell::ReadNumber(ctx);
  con.write("  Comments:    >");
  ctx.app.dataSet.setComments(con.readLine());
}

void ShowDataSetSummary(shell::Context& ctx, double F_low1, double F_low2, double F_high, double Avs) {
  if (F_low1 == 0 && F_low2 == 0 && F_high == 0) return;
  platform::Console& con = ctx.console;
  shell::OpenWindow(ctx, 5, 17, 70, 7, 11, 0);
  con.writeLine("    " + ctx.app.dataSet.comments);
  con.writeLine("    Critical Frequency due to C1 = " + shell::ScientificText(F_low1, 17) + "Hz");
  con.writeLine("    Critical Frequency due to C2 = " + shell::ScientificText(F_low2, 17) + "Hz");
  con.writeLine("    Critical Frequency due to CL = " + shell::ScientificText(F_high, 17) + "Hz");
  con.writeLine("               Signal Gain = " + shell::ScientificText(Avs, 17));
}

}  // namespace dataset
