#include "graphs/graph_module.h"

#include <cstdint>
#include <functional>

#include "core/console_routines.h"
#include "core/doc_viewer.h"
#include "core/number_text.h"
#include "dataset/data_set_screens.h"
#include "files/data_file_load.h"
#include "graphs/graph.h"
#include "response/table_command.h"

namespace graphs {

namespace {

enum class State { kMenuTop, kFirstMenu, kTableMenu, kLoad, kGraphRequest, kDone };

// A table marked present that holds no rows (left by a sweep that stopped at once)
// has nothing to draw or to take the frequency span from: it counts as absent.
bool HasTable(const core::AppState& app) {
  return app.tableInMemory && app.table.rowCount > 0;
}

void OpenMenuWindow(core::Context& ctx) { core::OpenWindow(ctx, 5, 3, 69, 7, 7, 1); }

void ShowSummary(core::Context& ctx) {
  const core::DataSet& ds = ctx.app.dataSet;
  dataset::ShowDataSetSummary(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
}

void DrawTable(core::Context& ctx) {
  const core::DataSet& ds = ctx.app.dataSet;
  response::DrawResponseTable(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
}

void LoadFile(core::Context& ctx) {
  core::DataSet& ds = ctx.app.dataSet;
  files::LoadDataFile(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
}

void ViewHelp(core::Context& ctx) { core::ViewDocumentation(ctx, 0, false); }

// A typed number that must also pass `acceptable`; a value that does not is answered
// like a text that is no number, and asked again.
double ReadNumberWhere(core::Context& ctx, const std::function<bool(double)>& acceptable) {
  double value = core::ReadNumber(ctx);
  while (!acceptable(value)) {
    core::ShowEntryError(ctx);
    value = core::ReadNumber(ctx);
  }
  return value;
}

// Fixes the graph settings before a graph: the table's frequency span, and the gain
// range and mark spacing derived from the table unless they stand from a file or
// were typed in; shows them and lets the user change them.
void RangeDialog(core::Context& ctx, std::uint8_t menuKey) {
  core::AppState& app = ctx.app;
  platform::console::Console& con = ctx.console;

  // 1. and 2. The table's frequency span, and the settings derived from the table.
  SettleGraphSettings(app);

  // 3. and 4. The settings in force.
  con.writeLine();
  con.writeLine("   Frequency range from " + core::FixedText(app.sweep.lowerLimit, 6, 2) + " to " +
                core::FixedText(app.sweep.upperLimit, 8, 2));
  if (menuKey != 'P') {
    con.writeLine("   Gain range from " + core::FixedText(app.graph.minGainDb, 4, 2) + "dB  to " +
                  core::FixedText(app.graph.maxGainDb, 4, 2) + "dB");
  } else {
    con.lineEnd();
  }

  // 5. Keep or change.
  core::OpenWindow(ctx, 5, 10, 70, 10, 1, 7);
  con.writeLine();
  con.writeLine("   [RET] to use these values or [C] to change them.");
  con.writeLine();
  const std::uint8_t key = con.readKey();
  con.lineEnd();

  // 6. New values stand for later graphs too. A maximum equal to the minimum would
  // leave the scale without height, and a spacing below 1 would never move along
  // the frequency axis: both are refused and asked again.
  if (core::UpperCase(key) == 'C') {
    con.write("   Minimum Gain (dB) ?        >");
    app.graph.minGainDb = core::ReadNumber(ctx);
    con.write("   Maximum Gain (dB) ?        >");
    const double minGain = app.graph.minGainDb;
    app.graph.maxGainDb = ReadNumberWhere(ctx, [minGain](double v) { return v != minGain; });
    con.write("   Number of values between marked X values ?  >");
    app.graph.valuesBetweenMarks = ReadNumberWhere(ctx, [](double v) { return v >= 1.0; });
    app.tableFromFile = true;
  }
}

State MenuTop(core::Context& ctx) {
  OpenMenuWindow(ctx);
  if (HasTable(ctx.app)) return State::kTableMenu;
  if (ctx.app.dataValid) return State::kFirstMenu;
  ctx.app.tableFromFile = false;
  return State::kLoad;
}

State FirstMenu(core::Context& ctx, std::uint8_t& menuKey) {
  platform::console::Console& con = ctx.console;
  con.writeLine("    No Table in memory");
  con.writeLine("    [D]raw [T]able / [L]oad new file / [Q]uit graph module");
  menuKey = core::UpperCase(con.readKey());
  switch (menuKey) {
    case 'D':
    case 'T':
      ctx.app.tableForGraph = false;
      ctx.app.tableFromFile = false;
      DrawTable(ctx);
      core::ShowStatusLine(ctx);
      break;
    case 'L':
      LoadFile(ctx);
      ShowSummary(ctx);
      break;
    case 'H':
      ViewHelp(ctx);
      break;
    case 0:
      if (con.readKey() == platform::console::scan::kF1) ViewHelp(ctx);
      break;
    default:
      break;
  }
  OpenMenuWindow(ctx);
  return State::kGraphRequest;
}

State TableMenu(core::Context& ctx, std::uint8_t& menuKey) {
  platform::console::Console& con = ctx.console;
  con.writeLine();
  con.writeLine();
  con.writeLine("    [L]oad or [S]ave file         [Q]uit");
  con.writeLine("    [F]requency response graph    [P]hase response graph?");
  menuKey = core::UpperCase(con.readKey());
  con.writeLine();
  con.writeLine();
  switch (menuKey) {
    case 'S':
      ctx.app.tableForGraph = true;
      DrawTable(ctx);
      return State::kMenuTop;
    case 'H':
      ViewHelp(ctx);
      return State::kMenuTop;
    case 'L':
      return State::kLoad;
    default:
      return State::kGraphRequest;
  }
}

State Load(core::Context& ctx) {
  LoadFile(ctx);
  if (HasTable(ctx.app)) return State::kMenuTop;
  ctx.console.writeLine("   No Table in file");
  core::WaitAnyKey(ctx);
  return State::kDone;
}

State GraphRequest(core::Context& ctx, std::uint8_t menuKey) {
  // 1. Leaving.
  if (menuKey == 'Q' || menuKey == platform::console::kEsc) return State::kDone;

  // 2. Nothing to draw.
  if (!HasTable(ctx.app)) {
    ctx.console.writeLine("   No Frequency response table in memory");
    ctx.console.writeLine("   Draw table first");
    core::WaitAnyKey(ctx);
    return State::kDone;
  }

  // 3. The settings.
  RangeDialog(ctx, menuKey);

  // 4. The graph, shown until a key is pressed; then the text screen comes back.
  ShowGraph(ctx.app, ctx.graphics, ctx.console, menuKey == 'P' ? GraphKind::kPhase : GraphKind::kGain);
  return State::kMenuTop;
}

}  // namespace

void RunGraphModule(core::Context& ctx) {
  State state = State::kMenuTop;
  std::uint8_t menuKey = 0;
  while (state != State::kDone) {
    switch (state) {
      case State::kMenuTop:
        state = MenuTop(ctx);
        break;
      case State::kFirstMenu:
        state = FirstMenu(ctx, menuKey);
        break;
      case State::kTableMenu:
        state = TableMenu(ctx, menuKey);
        break;
      case State::kLoad:
        state = Load(ctx);
        break;
      case State::kGraphRequest:
        state = GraphRequest(ctx, menuKey);
        break;
      case State::kDone:
        break;
    }
  }
}

}  // namespace graphs
