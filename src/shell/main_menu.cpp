/*
 * Runs the interactive program from start-up to exit: it registers the display drivers, draws the
 * banner, resets the program state and then loops on the main menu. Each turn reads one key, hands
 * it to the matching screen and uses the key that comes back to decide whether to ask about
 * leaving. The choices work on the one data set in ctx.app, whose dataValid flag guards the table
 * choice. Windows are drawn over one another, so what a choice leaves below the menu stays in
 * view.
 */
#include "shell/main_menu.h"

#include <array>
#include <string>

#include "core/console_routines.h"
#include "core/doc_viewer.h"
#include "dataset/data_set_screens.h"
#include "files/data_file_load.h"
#include "files/data_set_save.h"
#include "graphs/graph_module.h"
#include "response/table_command.h"
#include "shell/circuit_menu.h"
#include "shell/menu_hints.h"

namespace shell {

namespace {

void ShowBanner(core::Context& ctx) {
  // The sizes are added to the corner, so this window covers columns 5 to 75 and rows 14 to 23,
  // clear of the menu's rows 1 to 11.
  core::OpenWindow(ctx, 5, 14, 70, 9, 1, 7);
  platform::console::Console& con = ctx.console;
  con.writeLine();
  con.writeLine("                  ZORVANE");
  con.writeLine();
  con.writeLine("                  Choose the option from the menu by");
  con.writeLine("                  pressing the number of that option");
  con.writeLine();
  con.writeLine("             Press [PF1], [H] or [D] for more information");
}

bool ConfirmExit(core::Context& ctx) {
  core::OpenWindow(ctx, 5, 1, 70, 2, 2, 7);
  ctx.console.lineEnd();
  ctx.console.write("                      ARE YOU SURE? (Y/N)");
  return core::IsYes(ctx.console.readKey());
}

void ShowSummary(core::Context& ctx) {
  const core::DataSet& ds = ctx.app.dataSet;
  dataset::ShowDataSetSummary(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
}

// Acts on one main-menu key. Returns the key that decides about leaving: the key
// itself, or after the wrong-key hint the key read after it.
std::uint8_t ActOnKey(core::Context& ctx, std::uint8_t key) {
  core::AppState& app = ctx.app;
  core::DataSet& ds = app.dataSet;
  switch (key) {
    case '1':
      RunCircuitMenu(ctx);
      // Worked out again even when the circuit menu is left at once: three zero frequencies clear
      // a flag that choice 2 had set, and the gain plays no part.
      app.dataValid = ds.F_low1 != 0 || ds.F_low2 != 0 || ds.F_high != 0;
      ShowSummary(ctx);
      break;
    case '2':
      dataset::EnterDataSet(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
      ShowSummary(ctx);
      // Set without looking at the values, so a typed data set of zeros still counts as present.
      app.dataValid = true;
      app.tableInMemory = false;
      break;
    case '3':
    case 'T':
      if (!app.dataValid) {
        ShowNeedData(ctx);
        break;
      }
      app.tableForGraph = false;
      app.tableFromFile = false;
      response::DrawResponseTable(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
      ShowSummary(ctx);
      break;
    case '4':
    case 'G':
      graphs::RunGraphModule(ctx);
      ShowSummary(ctx);
      break;
    case '5':
    case 'L':
      files::LoadDataFile(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
      ShowSummary(ctx);
      break;
    case '6':
    case 'S':
      files::SaveDataSet(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
      ShowSummary(ctx);
      break;
    case 'C':
      RunCircuitViewer(ctx);
      break;
    case '0':
    case '8':
    case '9':
      ShowWrongKeyHint(ctx);
      // The menu is drawn again over the hint, and the key read there goes back without being
      // acted on: after 8, a 2 is dropped, but ESC still leads to the exit question.
      return ShowMainMenu(ctx);
    case 'H':
    case 'D':
      core::ViewDocumentation(ctx, 0, false);
      break;
    case 0:
      // A zero announces a key without a character. Its scan code has to be read here, or it would
      // be taken as the next menu choice.
      if (ctx.console.readKey() == platform::console::scan::kF1) core::ViewDocumentation(ctx, 0, false);
      break;
    default:
      break;
  }
  return key;
}

}  // namespace

std::uint8_t ShowMainMenu(core::Context& ctx) {
  core::OpenWindow(ctx, 5, 1, 70, 10, 6, 0);
  platform::console::Console& con = ctx.console;
  con.writeLine();
  con.writeLine("                  Select One of the following:");
  con.writeLine();
  con.writeLine("       1     Circuit Menu            5     Load Data from disk");
  con.writeLine("       2     Enter Data Set          6     Save Data to disk");
  con.writeLine("       3     Draw Table");
  con.writeLine("       4     Draw Graph              ESC   QUIT");
  con.writeLine();
  con.writeLine();
  con.write("         Your Choice? >");
  return core::UpperCase(con.readKey());
}

void ShowNeedData(core::Context& ctx) {
  core::OpenWindow(ctx, 6, 2, 68, 8, 5, 7);
  ctx.console.lineEnd();
  ctx.console.lineEnd();
  ctx.console.lineEnd();
  ctx.console.writeLine("                 **** YOU NEED DATA TO DO THIS ****");
  core::WaitAnyKey(ctx);
}

void ReportDriverFailure(core::Context& ctx, std::string_view name, std::string_view message) {
  ctx.console.write(name);
  ctx.console.write(": ");
  ctx.console.writeLine(message);
}

int MainProgram(core::Context& ctx) {
  platform::console::Console& con = ctx.console;
  con.screen().clearWindow();
  core::SaveStartupScreen(ctx);
  for (std::string_view driver : platform::graphics::kDisplayDrivers) {
    // An empty string means success; the first failure ends the program before the banner is
    // drawn.
    const std::string failure = ctx.graphics.registerDriver(driver);
    if (!failure.empty()) {
      ReportDriverFailure(ctx, driver, failure);
      return 1;
    }
  }
  ShowBanner(ctx);

  core::AppState& app = ctx.app;
  // The reset below wipes the start-up mode and the screen size too, so they are carried across it
  // in locals; the exit needs the mode.
  const std::uint16_t mode = app.startupTextMode;
  const std::uint16_t columns = app.screenColumns;
  const std::uint16_t rows = app.screenRows;
  app = core::AppState{};
  app.startupTextMode = mode;
  app.screenColumns = columns;
  app.screenRows = rows;

  for (;;) {
    const std::uint8_t key = ActOnKey(ctx, ShowMainMenu(ctx));
    if (key == platform::console::kEsc && ConfirmExit(ctx)) break;
  }

  con.setTextMode(app.startupTextMode);
  con.writeLine("Program terminated");
  return 0;
}

}  // namespace shell
