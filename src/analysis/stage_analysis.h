// What an engineer checks next about a stage, beside the four stored results: the
// bias point and the device's operating region (the circuit's own verdict), the
// overall bandwidth, and how far the three-corner response model is from the
// exact small-signal network that the circuit's formulas imply (every capacitor
// in place at once, the bypass and device capacitances among them). The same for
// every circuit.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "circuits/circuit.h"
#include "network/frequency_search.h"
#include "network/network.h"

namespace analysis {

// Which element sets a -3 dB point: the capacitor whose removal (made ideal: a
// short for a coupling or bypass capacitor, an open for a shunt one) moves it
// most, and where the point then lies (0 where it then does not exist).
struct PointSetter {
  std::string element;
  double withoutHz = 0;
};

struct CapacitanceFindings {
  PointSetter lower;
  PointSetter upper;
  circuits::CapacitanceFigures figures;
  // The bypass capacitor that would put its corner a decade below the lower -3 dB
  // point of C1 and C2 alone (the bypass ideal, CL and the device capacitances
  // open); 0 where it cannot be told.
  double bypassSuggested = 0;
};

struct StageAnalysis {
  // "active", "saturated", "cut off" (BJT, emitter follower); "saturation",
  // "ohmic", "gate forward-biased", "cut off" (FET: where the square law's root is
  // impossible, the region a real JFET takes); "active" (a valve with a triode
  // law); "not assessed" (a valve without one, and results without a value,
  // which get no quantities, no bands and no warnings).
  circuits::BiasPoint bias;
  network::Band model;  // of the three-corner response model
  network::Band exact;  // of the exact network
  // Largest |model - exact| over the band from a decade below the lower to a
  // decade above the upper -3 dB point of the exact network (where a point does
  // not exist, from the lowest or to the highest of the three corners); phases
  // compared modulo 360 degrees.
  double maxGainDifferenceDb = 0;
  double maxPhaseDifferenceDeg = 0;
  // The circuit's bias warnings, "pmax-exceeded" (the device dissipates more than
  // the user allows), then "model-differs" (the model more than 1 dB from the
  // exact network) for every circuit.
  std::vector<circuits::Warning> warnings;
  // Zin and Zout of the exact network at mid-band: NaN where there is none.
  network::Impedances impedances{};
  circuits::Headroom headroom;
  circuits::Power power;
  std::optional<circuits::TriodeParameters> tube;  // the valve's law, when one was given
  // With bypass or device capacitances only: what sets each -3 dB point and the
  // estimates beside the exact network.
  std::optional<CapacitanceFindings> capacitances;
};

// What of the analysis a caller needs: all of it by default. A spread's runs
// report no band of the model, which costs a fifth of the analysis, nor the
// largest phase difference to it.
struct AnalysisParts {
  bool modelBand = true;
  // The largest phase difference to the model; without it maxPhaseDifferenceDeg is 0.
  bool phaseDifference = true;
};

// The -3 dB points of the three-corner response model of these corners and gain;
// none where it has no response.
network::Band ModelBand(double F_low1, double F_low2, double F_high, double Avs);

// The analysis of what a circuit's formulas gave; "not assessed" when they
// refused the values.
StageAnalysis AnalyseStage(const circuits::Evaluation& evaluation, const AnalysisParts& parts = {});

// The analysis completed by what the options tell: the mid-band impedances of the
// exact network `midband` (coupling capacitors shorted, CL open), the stage's
// limits (and the bias verdict they give in place of the formulas' own), and the
// device's dissipation held against `pmax` (watts; 0 for no limit).
void AddLimits(StageAnalysis& analysis, const network::Network& midband, const circuits::Limits& limits,
               double pmax);
// The same without the impedances, which cost the network's solutions.
void AddLimitFindings(StageAnalysis& analysis, const circuits::Limits& limits, double pmax);

// The findings of a stage whose values (in the order of the circuit's inputs and
// extra inputs) give a bypass or device capacitance.
CapacitanceFindings FindCapacitances(const circuits::Circuit& circuit, std::span<const double> values,
                                     const network::Band& exact);

}  // namespace analysis
