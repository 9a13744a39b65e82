// zorvane: single-stage small-signal amplifier analysis on the text console.
// Without arguments the interactive program; with arguments the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/app_state.h"
#include "platform/files/file_writer.h"
#include "platform/graphics/terminal_graphics.h"
#include "platform/printer/cups_printer.h"
#include "platform/terminal/terminal_console.h"
#include "shell/main_menu.h"

namespace {

int RunInteractive() {
  platform::terminal::TerminalConsole console;
  if (!console.open()) {
    std::fprintf(stderr, "zorvane: %s\n", console.error().message.c_str());
    return 1;
  }
  platform::graphics::TerminalGraphics graphics(console);
  platform::printer::CupsPrinter printer;
  core::AppState app;
  core::Context ctx{app, console, graphics, printer};
  int code = 1;
  try {
    code = shell::MainProgram(ctx);
  } catch (const platform::terminal::TerminalLost&) {
    // The terminal hung up or was closed: nothing more can be shown.
  }
  console.close();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return RunInteractive();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return cli::RunCommandLine(arguments, std::cout, std::cerr, platform::files::StandardOutputIsTerminal());
}
