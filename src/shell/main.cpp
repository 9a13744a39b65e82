// zorvane: single-stage small-signal amplifier analysis on the text console.
#include <cstdio>
#include <string>

#include "platform/cups_printer.h"
#include "platform/terminal_console.h"
#include "platform/terminal_graphics.h"
#include "shell/app_state.h"
#include "shell/main_menu.h"

int main() {
  platform::TerminalConsole console;
  std::string error;
  if (!console.open(error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 1;
  }
  platform::TerminalGraphics graphics(console);
  platform::CupsPrinter printer;
  shell::AppState app;
  shell::Context ctx{app, console, graphics, printer};
  int code = 1;
  try {
    code = shell::MainProgram(ctx);
  } catch (const platform::TerminalLost&) {
    // The terminal hung up or was closed: nothing more can be shown.
  }
  console.close();
  return code;
}
