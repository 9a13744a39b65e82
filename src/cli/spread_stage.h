// A circuit of the command line as the spread engine sees it: its inputs with
// their kinds, the outputs a spread reports (the gain, the exact network's -3 dB
// points, the bias quantities) and the warnings, through the whole stage
// calculation and analysis. Pure.
#pragma once

#include <string>
#include <vector>

#include "cli/stage.h"
#include "cli/value_notation.h"
#include "spread/model.h"

namespace cli {

// Raised by a run whose values the circuit's calculation refuses (a zero divisor,
// no bias solution): its outputs are left out of the statistics.
inline constexpr std::string_view kCannotCalculate = "cannot-calculate";

struct SpreadStage {
  spread::Model model;
  std::vector<Quantity> inputQuantities;   // in the model's order of inputs
  std::vector<Quantity> outputQuantities;  // in the model's order of outputs
};

// The model around the nominal stage (which must be valid): its bias quantities
// name the outputs after Avs, Avs_dB, lower_hz and upper_hz. An optional input left
// out stays out in every run.
SpreadStage SpreadStageOf(const Circuit& circuit, const InputValues& nominal, const Stage& nominalStage);

}  // namespace cli
