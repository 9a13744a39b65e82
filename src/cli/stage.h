// The circuits as the command line knows them: the inputs by their symbols, read
// from NAME=VALUE arguments, and one calculation that gives the stored results,
// every intermediate of the circuit's formulas and what the stage analysis
// finds. The same for every circuit of the list. Pure.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/stage_analysis.h"
#include "circuit_list/circuit_list.h"
#include "circuits/circuit.h"
#include "cli/value_notation.h"
#include "core/data_set.h"

namespace cli {

using circuit_list::Circuits;
using circuit_list::FindCircuit;
using circuits::Circuit;
using circuits::Figure;

struct Stage {
  std::string_view circuit;  // "fet", "bjt", "follower", "valve"
  std::vector<Figure> inputs;  // those given, in the order the screen asks for them
  // False when the circuit's calculation refuses the values (a zero divisor, no
  // bias solution): nothing else is to be used then.
  bool valid = false;
  core::DataSet dataSet;  // the four stored results and the circuit's comment
  std::vector<Figure> intermediates;
  analysis::StageAnalysis analysis;
  network::Network exactNetwork;  // all its capacitors in place
  // Every step of the calculation with its formula and numbers, when asked for.
  std::vector<circuits::WorkingLine> working;
};

// The values of a circuit's inputs in the order of Circuit::inputs followed by
// Circuit::extraInputs; an input that the formulas do not use, left out, is 0 and
// not given.
struct InputValues {
  std::vector<double> values;
  std::vector<bool> given;
};

// The inputs and then the extra inputs, in the order of the values.
std::vector<circuits::InputInfo> AllInputs(const Circuit& circuit);

// The input named `name`, in any case; null when none is.
const circuits::InputInfo* FindInput(std::span<const circuits::InputInfo> inputs, std::string_view name);

// Names listed in a message: "Rc, RL, Beta".
template <typename Names>
std::string Joined(const Names& names) {
  std::string text;
  for (const auto& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// NAME=VALUE arguments read into a circuit's input values: names in any case,
// values in engineering notation. On failure `error` holds one line for the user:
// the argument that is no assignment, the unknown or repeated name, the value that
// does not read (with what was typed), or every missing input.
struct Assignments {
  InputValues inputs;
  std::string error;
};
Assignments ReadAssignments(const Circuit& circuit, std::span<const std::string> arguments);

// What the user sets beside the inputs: the device's limits and its law.
struct StageSettings {
  circuits::LimitOptions limits;
  double pmax = 0;  // the device's allowed dissipation (watts); 0 for none
};

// --vcesat, --pmax and --tube as typed (empty when not given) read into the
// settings of a stage of this circuit. The error, empty on success, is one line:
// a value that does not read, a limit of zero or less, an unknown valve or a
// parameter list that does not read, an option the circuit does not take.
struct SettingsText {
  std::string vcesat = {};
  std::string pmax = {};
  std::string tube = {};
};
std::string ReadStageSettings(const Circuit& circuit, const SettingsText& text, StageSettings& settings);

// The calculation with the given inputs listed in the stage, with its working when
// `withWorking` is true, and with the settings' limits.
Stage CalculateStage(const Circuit& circuit, const InputValues& inputs, bool withWorking = false,
                     const StageSettings& settings = {});

// Which of the two decks a netlist holds.
enum class Deck { kRealCircuit, kSmallSignal };

// The ngspice deck of a valid stage, calculated from `inputs` with `settings`,
// after the comment lines given: the real circuit, or the exact network beside the
// same at mid-band; the sweep around its corners and -3 dB points.
std::string StageNetlist(const Circuit& circuit, const Stage& stage, const InputValues& inputs,
                         const StageSettings& settings, Deck deck, std::string_view comment);

}  // namespace cli
