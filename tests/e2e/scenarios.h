// Steps that several end-to-end scenarios take on the way to what they test.
//
// A step that fails ends with a fatal failure; call each one inside
// ASSERT_NO_FATAL_FAILURE, so that the test stops there instead of waiting for
// screens that can no longer come.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.h"

namespace e2e {

// The program has started and shows the main menu.
void WaitForMainMenu(Session& s);

// From the main menu: a data set typed in directly (F_low1 10, F_low2 20, F_high
// 100000, Avs -50) with the given comment, and back at the main menu.
void EnterDataSetAtMenu(Session& s, std::string_view comment);

// From the main menu without a table: the graph module's first menu.
void OpenGraphModuleWithoutTable(Session& s);

// From the graph module's first menu: the default table drawn on the screen, and
// the range dialog that follows it stands on the screen.
void DrawDefaultTableForGraph(Session& s);

// From the main menu with a data set but no table: the graph module draws the
// default table on the screen, then the range dialog is passed with the values
// shown, and the frequency response graph stands on the screen.
void ShowDefaultGraph(Session& s);

struct Prompted {
  std::string prompt;
  std::string value;
};

// Each value typed after its prompt has appeared.
void TypeValues(Session& s, const std::vector<Prompted>& values);

// A circuit screen's worked example as a user types it: the circuit menu's key
// and each value, in base units, after its prompt.
struct TypedCircuit {
  const char* key;
  std::vector<Prompted> values;
};

// The FET amplifier, the BJT amplifier, the emitter follower and the valve
// amplifier, in this order.
const std::vector<TypedCircuit>& WorkedExamples();

// A key at a graph: back at the graph module's table menu.
void LeaveGraph(Session& s, std::string_view key);

// Q at the graph module's table menu: back at the main menu.
void QuitGraphModule(Session& s);

// ESC at the main menu and Y at the exit question: the program ends with exit code 0.
void ConfirmExit(Session& s);

}  // namespace e2e
