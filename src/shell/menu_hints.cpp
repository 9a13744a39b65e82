/*
 * Draws the wrong-key hint in a window of its own and returns without waiting; the caller reads
 * the next key.
 */
#include "shell/menu_hints.h"

#include "core/console_routines.h"

namespace shell {

void ShowWrongKeyHint(core::Context& ctx) {
  core::OpenWindow(ctx, 5, 11, 70, 6, 5, 0);
  platform::console::Console& con = ctx.console;
  // The window has seven rows, 11 to 17. Five line ends put the first text on row 16 and the
  // second on row 17; the line ends after the second text scroll twice, which leaves the texts on
  // rows 14 and 15, clear of the menu's last row, 11.
  for (int i = 0; i < 5; ++i) con.lineEnd();
  con.writeLine("                       Press the Key ");
  con.writeLine("        Corresponding to the Desired type of Circuit");
  con.lineEnd();
}

}  // namespace shell
