// What an engineer checks next about a stage, beside the four stored results: the
// bias point and the device's operating region (the circuit's own verdict), the
// overall bandwidth, and how far the three-corner response model is from the
// exact small-signal network that the circuit's formulas imply (all three
// capacitors in place at once). The same for every circuit.
#pragma once

#include <vector>

#include "circuits/circuit.h"
#include "network/frequency_search.h"

namespace analysis {

struct StageAnalysis {
  // "active", "saturated", "cut off" (BJT, emitter follower); "saturation",
  // "ohmic", "gate forward-biased" (FET); "not assessed" (valve, and results
  // without a value, which get no quantities, no bands and no warnings).
  circuits::BiasPoint bias;
  network::Band model;  // of the three-corner response model
  network::Band exact;  // of the exact network
  // Largest |model - exact| over the band from a decade below the lower to a
  // decade above the upper -3 dB point of the exact network (where a point does
  // not exist, from the lowest or to the highest of the three corners); phases
  // compared modulo 360 degrees.
  double maxGainDifferenceDb = 0;
  double maxPhaseDifferenceDeg = 0;
  // The circuit's bias warnings, then "model-differs" (the model more than 1 dB
  // from the exact network) for every circuit.
  std::vector<circuits::Warning> warnings;
};

// The analysis of what a circuit's formulas gave; "not assessed" when they
// refused the values.
StageAnalysis AnalyseStage(const circuits::Evaluation& evaluation);

}  // namespace analysis
