// A circuit of the list as the spread engine sees it: its inputs with their kinds,
// the outputs a spread reports (the gain, the exact network's -3 dB points, the
// bias quantities) and the warnings, through the circuit's formulas and the whole
// stage analysis. The same for every circuit. Pure.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "circuits/circuit.h"
#include "cli/stage.h"
#include "cli/value_notation.h"
#include "spread/model.h"

namespace cli {

// Raised by a run whose values the circuit's calculation refuses (a zero divisor,
// no bias solution): its outputs are left out of the statistics.
inline constexpr std::string_view kCannotCalculate = "cannot-calculate";

// The warning ids the runs have raised, each given a bit when it is first seen,
// from any thread. "cannot-calculate" is always bit 0.
class WarningIds {
 public:
  WarningIds();
  // The bit of `id`; 0 once every bit is taken.
  std::uint64_t bitOf(std::string_view id);
  // The ids by bit, as far as they have been seen.
  std::vector<std::string> byBit() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> ids_;
};

struct SpreadStage {
  spread::Model model;
  std::vector<Quantity> inputQuantities;   // in the model's order of inputs
  std::vector<Quantity> outputQuantities;  // in the model's order of outputs
  std::shared_ptr<WarningIds> warnings;
};

// The model around the nominal values (in the order of the circuit's inputs and
// extra inputs), which must be valid: their bias quantities name the outputs after
// Avs, Avs_dB, lower_hz and upper_hz, and before headroom_up_v and headroom_down_v
// (the stage's headroom), all as the stage report gives them with `settings`: the
// saturation voltage, the allowed dissipation and the valve's law.
SpreadStage SpreadStageOf(const circuits::Circuit& circuit, const std::vector<double>& nominal,
                          const StageSettings& settings = {});

}  // namespace cli
