#include "shell/circuit_menu.h"

#include <algorithm>
#include <span>
#include <string>

#include "circuit_list/circuit_list.h"
#include "core/console_routines.h"
#include "core/doc_viewer.h"
#include "dataset/data_set_screens.h"
#include "shell/menu_hints.h"

namespace shell {

namespace {

// The circuit a key of either menu chooses: its digit (its place in the list) or
// its letter. Neither menu upper-cases its key: both cases of every letter count.
const circuits::Circuit* CircuitFor(std::uint8_t key) {
  const std::span<const circuits::Circuit* const> all = circuit_list::Circuits();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (std::size_t{key} == '1' + i || (key >= 'A' && core::UpperCase(key) == all[i]->letter)) return all[i];
  }
  return nullptr;
}

// The key after the circuits' digits, which opens the circuit viewer.
std::uint8_t ViewerKey() { return static_cast<std::uint8_t>('1' + circuit_list::Circuits().size()); }

// A menu line: the key in its column, then the entry.
std::string MenuLine(std::size_t indent, std::string_view key, std::size_t keyWidth, std::string_view entry,
                     std::size_t entryWidth) {
  std::string line(indent, ' ');
  line += key;
  line.resize(indent + keyWidth, ' ');
  line += entry;
  line.resize(std::max(line.size(), indent + keyWidth + entryWidth), ' ');
  return line;
}

std::string Digit(std::size_t place) { return std::string(1, static_cast<char>('1' + place)); }

bool IsHelpKey(std::uint8_t key) { return key == 'H' || key == 'h' || key == 'D' || key == 'd'; }

void ViewGeneralDocumentation(core::Context& ctx) { core::ViewDocumentation(ctx, 0, false); }

void Calculate(core::Context& ctx, const circuits::Circuit& circuit) {
  core::DataSet& ds = ctx.app.dataSet;
  circuit.screen(ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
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
  const std::span<const circuits::Circuit* const> all = circuit_list::Circuits();
  core::OpenWindow(ctx, 7, 1, 66, static_cast<std::int16_t>(all.size() + 6), 6, 0);
  con.writeLine();
  con.writeLine("                Select One of the following:");
  con.writeLine();
  for (std::size_t i = 0; i < all.size(); ++i) con.writeLine(MenuLine(8, Digit(i), 8, all[i]->menuEntry, 40));
  con.writeLine(MenuLine(8, Digit(all.size()), 8, "Look at Circuits", 40));
  con.writeLine("        ESC     QUIT this Menu");
  const std::uint8_t key = con.readKey();
  pause = true;
  return key;
}

void RunCircuitMenu(core::Context& ctx) {
  bool pauseBeforeMenu = false;
  for (;;) {
    std::uint8_t key = ShowCircuitMenu(ctx, pauseBeforeMenu);
    if (const circuits::Circuit* circuit = CircuitFor(key)) {
      Calculate(ctx, *circuit);
    } else if (key == ViewerKey() || core::UpperCase(key) == 'C') {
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
  const std::span<const circuits::Circuit* const> all = circuit_list::Circuits();
  core::OpenWindow(ctx, 8, 1, 64, static_cast<std::int16_t>(all.size() + 6), 6, 0);
  con.writeLine();
  con.writeLine("           Which circuit do you want to see ?");
  con.writeLine();
  for (std::size_t i = 0; i < all.size(); ++i) {
    con.writeLine(MenuLine(11, Digit(i), 15, std::string(all[i]->viewerEntry) + "  ", 0));
  }
  con.writeLine("           ESC            QUIT THIS MENU");
  return con.readKey();
}

void RunCircuitViewer(core::Context& ctx) {
  for (;;) {
    const std::uint8_t key = ShowCircuitViewerMenu(ctx);
    if (const circuits::Circuit* circuit = CircuitFor(key)) {
      core::ViewDocumentation(ctx, circuit->viewerSection, true);
    } else if (IsHelpKey(key)) {
      ViewGeneralDocumentation(ctx);
    }
    if (key == platform::console::kEsc) return;
  }
}

}  // namespace shell
