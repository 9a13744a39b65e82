#include "cli/terminal_graph.h"

#include "graphs/graph.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/terminal_graphics.h"
#include "platform/terminal/terminal_console.h"

namespace cli {

std::string ShowGraphOnTerminal(core::AppState app, GraphKind kind) {
  platform::terminal::TerminalConsole console;
  if (!console.open()) return console.error().message;
  platform::graphics::TerminalGraphics graphics(console);
  for (const std::string_view driver : platform::graphics::kDisplayDrivers) graphics.registerDriver(driver);
  try {
    graphs::SettleGraphSettings(app);
    graphs::ShowGraph(app, graphics, console, kind);
  } catch (const platform::terminal::TerminalLost&) {
    // The terminal hung up or was closed while the graph was shown.
  }
  console.close();
  return {};
}

}  // namespace cli
