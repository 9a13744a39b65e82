// What an engineer checks next about a stage, beside the four stored results: the
// bias point and the device's operating region, the overall bandwidth, and how far
// the three-corner response model is from the exact small-signal network that the
// circuit's formulas imply (all three capacitors in place at once).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/exact_network.h"
#include "circuits/bjt_amplifier.h"
#include "circuits/emitter_follower.h"
#include "circuits/fet_amplifier.h"
#include "circuits/stage_limits.h"
#include "circuits/valve/triode.h"
#include "circuits/valve_amplifier.h"

namespace analysis {

// A finding worth a look: `id` is stable for scripts, `text` is one sentence for a
// person. The ids: "bjt-cut-off" (IE <= 0) and "bjt-saturated" (VCE < 0.2 V) for
// the BJT and the emitter follower; "fet-gate-forward-biased" (VGS > 0),
// "fet-ohmic" (VDS < VGS - Vp), "fet-no-saturation-solution" (the square law's
// root has VGS < Vp or VDS < 0, which no JFET in the circuit can take) and
// "fet-negative-gm" for the FET; "valve-parameters-differ" (the typed u or Rpl
// more than 20 % from the triode law's mu or ra at the bias point) for the valve;
// "pmax-exceeded" (the device dissipates more than the given limit) and
// "model-differs" (the model more than 1 dB from the exact network) for every
// circuit.
struct Warning {
  std::string id;
  std::string text;
};

// One figure of the bias point: "IE", "VCE", "ID", "VGS", "VDS" ...
struct BiasQuantity {
  std::string name;
  double value = 0;
  std::string unit;  // "A", "V"
};

struct BiasPoint {
  std::vector<BiasQuantity> quantities;
  // "active", "saturated", "cut off" (BJT, emitter follower); "saturation",
  // "ohmic", "gate forward-biased", "cut off" (FET: where the square law's root is
  // impossible, the region a real JFET takes); "active" (a valve with a triode
  // law); "not assessed" (a valve without one, and results without a value,
  // which get no quantities, no bands and no warnings).
  std::string region;
  // False outside the active region (saturation for the FET): the quantities are
  // then the formulas' values, which no device in the circuit takes.
  bool isBiasPoint = true;
};

// The overall -3 dB points (relative to the mid-band gain |Avs|), in Hz. A point
// that does not exist (no gain, or the response never falls 3 dB) is 0; both are 0
// when the response never comes within 3 dB of |Avs| (corners that overlap).
struct Band {
  double lower = 0;
  double upper = 0;
};

struct StageAnalysis {
  BiasPoint bias;
  Band model;  // of the three-corner response model
  Band exact;  // of the exact network
  // Largest |model - exact| over the band from a decade below the lower to a
  // decade above the upper -3 dB point of the exact network (where a point does
  // not exist, from the lowest or to the highest of the three corners); phases
  // compared modulo 360 degrees.
  double maxGainDifferenceDb = 0;
  double maxPhaseDifferenceDeg = 0;
  std::vector<Warning> warnings;  // region problems, then "model-differs" (> 1 dB)
  // Zin and Zout of the exact network at mid-band.
  Impedances impedances;
  circuits::StageLimits limits;
  // The valve's law, when one was given.
  std::optional<circuits::TriodeParameters> tube;
};

struct AnalysisOptions {
  circuits::LimitOptions limits;
  double pmax = 0;  // the device's allowed dissipation (watts); 0 for none
};

StageAnalysis AnalyseFet(const circuits::FetInputs& in, const circuits::FetResults& out,
                         const AnalysisOptions& options = {});
StageAnalysis AnalyseBjt(const circuits::BjtInputs& in, const circuits::BjtResults& out,
                         const AnalysisOptions& options = {});
StageAnalysis AnalyseEmitterFollower(const circuits::EmitterFollowerInputs& in,
                                     const circuits::EmitterFollowerResults& out,
                                     const AnalysisOptions& options = {});
StageAnalysis AnalyseValve(const circuits::ValveInputs& in, const circuits::ValveResults& out,
                           const AnalysisOptions& options = {});

}  // namespace analysis
