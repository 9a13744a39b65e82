#include "shell/circuit_menu.h"

#include <optional>

#include "circuits/bjt_amplifier.h"
#include "circuits/emitter_follower.h"
#include "circuits/fet_amplifier.h"
#include "circuits/valve_amplifier.h"
#include "core/console_routines.h"
#include "core/doc_viewer.h"
#include "dataset/data_set_screens.h"
#include "shell/menu_hints.h"

namespace shell {

namespace {

using Calculation = void (*)(core::Context&, double&, double&, double&, double&);

// Neither menu upper-cases its key: both cases of every letter are listed.
Calculation CalculationFor(std::uint8_t key) {
  switch (key) {
    case '1': case 'F': case 'f': return circuits::FetAmplifier;
    case '2': case 'B': case 'b': return circuits::BjtAmplifier;
    case '3': case 'E': case 'e': return circuits::EmitterFollower;
    case '4': case 'V': case 'v': return circuits::ValveAmplifier;
    default: return nullptr;
  }
}

// Lines of the circuit file before each circuit's section.
std::optional<std::int16_t> SectionStart(std::uint8_t key) {
  switch (key) {
    case '1': case 'F': case 'f': return 0;
    case '2': case 'B': case 'b': return 25;
    case '3': case 'E': case 'e': return 50;
    case '4': case 'V': case 'v': return 75;
    default: return std::nullopt;
  }
}

bool IsHelpKey(std::uint8_t key) { return key == 'H' || key == 'h' || key == 'D' || key == 'd'; }

void ViewGeneralDocumentation(core::Context& ctx) { core::ViewDocumentation(ctx, 0, false); }

void Calculate(core::Context& ctx, Calculation calculation) {
  core::DataSet& ds = ctx.app.dataSet;
  calculation(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  dataset::ShowDataSetSummary(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
}

}  // namespace

std::uint8_t ShowCircuitMenu(core::Context& ctx, bool& pause) {
  platform::console::Console& con = ctx.console;
  if (pause) {
    core::OpenWindow(ctx, 5, 1, 70, 2, 1, 6);
    con.lineEnd();
    con.write("                   Press Any Key to Continue");
    con.readKey();
  }
  core::OpenWindow(ctx, 7, 1, 66, 10, 6, 0);
  con.writeLine();
  con.writeLine("                Select One of the following:");
  con.writeLine();
  con.writeLine("        1       Field Effect Transistor Circuit         ");
  con.writeLine("        2       Bipolar Junction Transistor Circuit     ");
  con.writeLine("        3       Emitter Follower Circuit                ");
  con.writeLine("        4       Valve Circuit                           ");
  con.writeLine("        5       Look at Circuits                        ");
  con.writeLine("        ESC     QUIT this Menu");
  const std::uint8_t key = con.readKey();
  pause = true;
  return key;
}

void RunCircuitMenu(core::Context& ctx) {
  bool pauseBeforeMenu = false;
  for (;;) {
    std::uint8_t key = ShowCircuitMenu(ctx, pauseBeforeMenu);
    if (const Calculation calculation = CalculationFor(key)) {
      Calculate(ctx, calculation);
    } else if (key == '5' || core::UpperCase(key) == 'C') {
      RunCircuitViewer(ctx);
      pauseBeforeMenu = false;
    } else if (key == '0' || key == '8' || key == '9') {
      // The key read after the hint only decides about leaving.
      ShowWrongKeyHint(ctx);
      key = ShowCircuitMenu(ctx, pauseBeforeMenu);
    } else if (IsHelpKey(key)) {
      ViewGeneralDocumentation(ctx);
      pauseBeforeMenu = false;
    } else if (key == 0) {
      if (ctx.console.readKey() == platform::console::scan::kF1) {
        ViewGeneralDocumentation(ctx);
        pauseBeforeMenu = false;
      }
    }
    if (key == platform::console::kEsc) return;
  }
}

std::uint8_t ShowCircuitViewerMenu(core::Context& ctx) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 8, 1, 64, 10, 6, 0);
  con.writeLine();
  con.writeLine("           Which circuit do you want to see ?");
  con.writeLine();
  con.writeLine("           1              FET  ");
  con.writeLine("           2              BJT  ");
  con.writeLine("           3              EMITTER FOLLOWER  ");
  con.writeLine("           4              VALVE  ");
  con.writeLine("           ESC            QUIT THIS MENU");
  return con.readKey();
}

void RunCircuitViewer(core::Context& ctx) {
  for (;;) {
    const std::uint8_t key = ShowCircuitViewerMenu(ctx);
    if (const std::optional<std::int16_t> start = SectionStart(key)) {
      core::ViewDocumentation(ctx, *start, true);
    } else if (IsHelpKey(key)) {
      ViewGeneralDocumentation(ctx);
    }
    if (key == platform::console::kEsc) return;
  }
}

}  // namespace shell
