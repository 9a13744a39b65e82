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
  // Every step of the calculation with its formula and numbers, when asked for.
  std::vector<circuits::WorkingLine> working;
};

// The values of a circuit's inputs in the order of Circuit::inputs; an input that
// the formulas do not use, left out, is 0 and not given.
struct InputValues {
  std::vector<double> values;
  std::vector<bool> given;
};

// NAME=VALUE arguments read into a circuit's input values: names in any case,
// values in engineering notation. On failure `error` holds one line for the user:
// the argument that is no assignment, the unknown or repeated name, the value that
// does not read (with what was typed), or every missing input.
struct Assignments {
  InputValues inputs;
  std::string error;
};
Assignments ReadAssignments(const Circuit& circuit, std::span<const std::string> arguments);

// The calculation with the given inputs listed in the stage, and with its
// working when `withWorking` is true.
Stage CalculateStage(const Circuit& circuit, const InputValues& inputs, bool withWorking = false);

}  // namespace cli
