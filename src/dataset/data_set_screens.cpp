/*
 * Reads a data set in one window and shows it in another. EnterDataSet stores each number through
 * its reference as soon as it is read, but puts the comment straight into the application's data
 * set. ShowDataSetSummary likewise takes the numbers from its caller and the comment from the
 * application, so the two must belong together.
 */
#include "dataset/data_set_screens.h"

#include "core/console_routines.h"
#include "core/number_text.h"

namespace dataset {

void EnterDataSet(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 1, 5, 60, 7, 3, 5);
  con.lineEnd();
  con.write("  First cut-off Frequency  (F_low1)?  >");
  F_low1 = core::ReadNumber(ctx);
  con.write("  Second cut-off Frequency (F_low2)?  >");
  F_low2 = core::ReadNumber(ctx);
  con.write("  Third cut-off Frequency  (F_high)?  >");
  F_high = core::ReadNumber(ctx);
  con.write("  Mid Frequency Gain       (Avs)?     >");
  Avs = core::ReadNumber(ctx);
  con.write("  Comments:    >");
  ctx.app.dataSet.setComments(con.readLine());
}

void ShowDataSetSummary(core::Context& ctx, double F_low1, double F_low2, double F_high, double Avs) {
  // Avs plays no part: a gain of -5 with three zero frequencies draws nothing, while one non-zero
  // frequency brings out all five lines.
  if (F_low1 == 0 && F_low2 == 0 && F_high == 0) return;
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 5, 17, 70, 7, 11, 0);
  con.writeLine("    " + ctx.app.dataSet.comments);
  con.writeLine("    Critical Frequency due to C1 = " + core::ScientificText(F_low1, 17) + "Hz");
  con.writeLine("    Critical Frequency due to C2 = " + core::ScientificText(F_low2, 17) + "Hz");
  con.writeLine("    Critical Frequency due to CL = " + core::ScientificText(F_high, 17) + "Hz");
  con.writeLine("               Signal Gain = " + core::ScientificText(Avs, 17));
}

}  // namespace dataset
