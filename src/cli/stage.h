// The four circuits as the command line knows them: the inputs by their symbols,
// and one calculation that gives the stored results, every intermediate of the
// circuit's formulas and what the stage analysis finds. Pure.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/stage_analysis.h"
#include "cli/value_notation.h"
#include "core/data_set.h"

namespace cli {

struct InputInfo {
  std::string_view name;  // the symbol as the circuit's screen asks for it
  Quantity quantity;
  bool optional = false;  // no formula of the circuit uses it
};

// One named figure of a stage: an input, an intermediate, a bias quantity.
struct Figure {
  std::string name;
  double value = 0;
  Quantity quantity = Quantity::kNumber;
};

struct Stage {
  std::string_view circuit;  // "fet", "bjt", "follower", "valve"
  std::vector<Figure> inputs;  // those given, in the order the screen asks for them
  // False when the circuit's calculation refuses the values (a zero divisor, no
  // bias solution): nothing else is to be used then.
  bool valid = false;
  core::DataSet dataSet;  // the four stored results and the circuit's comment
  std::vector<Figure> intermediates;
  analysis::StageAnalysis analysis;
};

// The values of a circuit's inputs in the order of Circuit::inputs; an optional
// input left out is 0 and not given.
struct InputValues {
  std::vector<double> values;
  std::vector<bool> given;
};

// What the user sets beside the inputs: the device's limits and its law.
using StageSettings = analysis::AnalysisOptions;

// Which of the two decks a netlist holds.
enum class Deck { kRealCircuit, kSmallSignal };

struct Circuit {
  std::string_view name;   // as typed on the command line
  std::string_view title;  // for a person: "BJT amplifier"
  std::vector<InputInfo> inputs;
  Stage (*calculate)(const InputValues& values, const StageSettings& options);
  // The ngspice deck of a stage that calculates, after the comment lines given.
  std::string (*netlist)(const InputValues& values, const StageSettings& options, Deck deck,
                         std::string_view comment);
  bool takesSaturationVoltage = false;  // a bipolar transistor: --vcesat
  bool takesTriode = false;             // a valve: --tube
};

std::span<const Circuit> Circuits();
// The circuit of this name (exactly as listed); null when there is none.
const Circuit* FindCircuit(std::string_view name);

// NAME=VALUE arguments read into a circuit's input values: names in any case,
// values in engineering notation. On failure `error` holds one line for the user:
// the argument that is no assignment, the unknown or repeated name, the value that
// does not read (with what was typed), or every missing input.
struct Assignments {
  InputValues inputs;
  std::string error;
};
Assignments ReadAssignments(const Circuit& circuit, std::span<const std::string> arguments);

// --vcesat, --pmax and --tube as typed (empty when not given) read into the
// settings of a stage of this circuit. On failure `error` holds one line: a value
// that does not read, a limit of zero or less, an unknown valve or a parameter
// list that does not read, an option the circuit does not take.
struct SettingsText {
  std::string vcesat;
  std::string pmax;
  std::string tube;
};
std::string ReadStageSettings(const Circuit& circuit, const SettingsText& text, StageSettings& settings);

// The calculation with the given inputs listed in the stage.
Stage CalculateStage(const Circuit& circuit, const InputValues& inputs, const StageSettings& options = {});

}  // namespace cli
