#include "cli/spread_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/stage_analysis.h"
#include "cli/stage_report.h"

namespace cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A tolerance for every resistor or capacitor finds them by what they measure.
spread::InputKind KindOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kResistance:
      return spread::InputKind::kResistor;
    case Quantity::kCapacitance:
      return spread::InputKind::kCapacitor;
    default:
      return spread::InputKind::kOther;
  }
}

// A -3 dB point the response does not have is no value of the run.
double BandPoint(double hz) { return hz > 0 ? hz : kNaN; }

constexpr std::size_t kFixedOutputs = 4;

}  // namespace

WarningIds::WarningIds() : ids_{std::string(kCannotCalculate)} {}

std::uint64_t WarningIds::bitOf(std::string_view id) {
  const std::scoped_lock lock(mutex_);
  const auto found = std::find(ids_.begin(), ids_.end(), id);
  const auto bit = static_cast<std::size_t>(found - ids_.begin());
  if (found == ids_.end()) {
    if (ids_.size() == spread::kWarningBits) return 0;
    ids_.emplace_back(id);
  }
  return std::uint64_t{1} << bit;
}

std::vector<std::string> WarningIds::byBit() const {
  const std::scoped_lock lock(mutex_);
  return ids_;
}

namespace {

// One run's analysis as the stage report has it, less the impedances: the limits
// (and the bias verdict a valve's law gives in place of the formulas' own).
analysis::StageAnalysis RunAnalysis(const circuits::Circuit& circuit, const circuits::Evaluation& evaluation,
                                    std::span<const double> in, const StageSettings& settings) {
  analysis::StageAnalysis a = analysis::AnalyseStage(evaluation, {.modelBand = false, .phaseDifference = false});
  analysis::AddLimitFindings(a, circuit.limits(in, settings.limits), settings.pmax);
  return a;
}

}  // namespace

SpreadStage SpreadStageOf(const circuits::Circuit& circuit, const std::vector<double>& nominal,
                          const StageSettings& settings) {
  SpreadStage s;
  // The inputs the command line alone takes (bypass and device capacitances)
  // follow the screen's; those left out are 0 and stay so.
  const std::vector<circuits::InputInfo> inputs = AllInputs(circuit);
  for (std::size_t i = 0; i < inputs.size() && i < nominal.size(); ++i) {
    s.model.inputs.push_back({std::string(inputs[i].symbol), KindOf(inputs[i].quantity), nominal[i]});
    s.inputQuantities.push_back(inputs[i].quantity);
  }
  s.model.outputs = {"Avs", "Avs_dB", "lower_hz", "upper_hz"};
  s.outputQuantities = {Quantity::kNumber, Quantity::kNumber, Quantity::kFrequency, Quantity::kFrequency};
  std::vector<std::string> bias;
  const circuits::Evaluation nominalEvaluation = circuit.evaluate(nominal, {});
  for (const circuits::BiasQuantity& q : RunAnalysis(circuit, nominalEvaluation, nominal, settings).bias.quantities) {
    s.model.outputs.push_back(q.name);
    s.outputQuantities.push_back(QuantityOfUnit(q.unit));
    bias.push_back(q.name);
  }
  s.model.outputs.insert(s.model.outputs.end(), {"headroom_up_v", "headroom_down_v"});
  s.outputQuantities.insert(s.outputQuantities.end(), {Quantity::kVoltage, Quantity::kVoltage});
  s.warnings = std::make_shared<WarningIds>();
  s.model.analyse = [&circuit, bias, settings, ids = s.warnings](std::span<const double> in,
                                                                  std::span<double> out) -> std::uint64_t {
    std::fill(out.begin(), out.end(), kNaN);
    const circuits::Evaluation evaluation = circuit.evaluate(in, {});
    if (!evaluation.valid) return ids->bitOf(kCannotCalculate);
    const analysis::StageAnalysis a = RunAnalysis(circuit, evaluation, in, settings);
    out[0] = evaluation.Avs;
    out[1] = GainDb(evaluation.Avs);
    out[2] = BandPoint(a.exact.lower);
    out[3] = BandPoint(a.exact.upper);
    for (const circuits::BiasQuantity& q : a.bias.quantities) {
      const auto at = std::find(bias.begin(), bias.end(), q.name);
      if (at != bias.end()) out[kFixedOutputs + static_cast<std::size_t>(at - bias.begin())] = q.value;
    }
    // No headroom outside the active region.
    if (a.headroom.assessed) {
      out[out.size() - 2] = a.headroom.up;
      out[out.size() - 1] = a.headroom.down;
    }
    std::uint64_t warnings = 0;
    for (const circuits::Warning& w : a.warnings) warnings |= ids->bitOf(w.id);
    return warnings;
  };
  return s;
}

}  // namespace cli
