#include "cli/spread_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cli/stage_report.h"

namespace cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every warning the stage analysis gives, and the one for a run without a result.
const std::vector<std::string>& WarningIds() {
  static const std::vector<std::string> ids = {
      "bjt-cut-off", "bjt-saturated",   "fet-gate-forward-biased", "fet-ohmic", "fet-negative-gm",
      "model-differs", std::string(kCannotCalculate),
  };
  return ids;
}

spread::InputKind KindOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kResistance:
      return spread::InputKind::kResistor;
    case Quantity::kCapacitance:
      return spread::InputKind::kCapacitor;
    default:
      return spread::InputKind::kDeviceParameter;
  }
}

Quantity QuantityOfUnit(std::string_view unit) {
  if (unit == "A") return Quantity::kCurrent;
  if (unit == "V") return Quantity::kVoltage;
  return Quantity::kNumber;
}

// A -3 dB point the response does not have is no value of the run.
double BandPoint(double hz) { return hz > 0 ? hz : kNaN; }

}  // namespace

SpreadStage SpreadStageOf(const Circuit& circuit, const InputValues& nominal, const Stage& nominalStage) {
  SpreadStage s;
  for (std::size_t i = 0; i < circuit.inputs.size(); ++i) {
    const InputInfo& info = circuit.inputs[i];
    s.model.inputs.push_back({std::string(info.name), KindOf(info.quantity), nominal.values[i]});
    s.inputQuantities.push_back(info.quantity);
  }
  s.model.outputs = {"Avs", "Avs_dB", "lower_hz", "upper_hz"};
  s.outputQuantities = {Quantity::kNumber, Quantity::kNumber, Quantity::kFrequency, Quantity::kFrequency};
  std::vector<std::string> bias;
  for (const analysis::BiasQuantity& q : nominalStage.analysis.bias.quantities) {
    s.model.outputs.push_back(q.name);
    s.outputQuantities.push_back(QuantityOfUnit(q.unit));
    bias.push_back(q.name);
  }
  s.model.warnings = WarningIds();
  const std::vector<bool> given = nominal.given;
  s.model.analyse = [&circuit, given, bias](std::span<const double> in, std::span<double> out) -> std::uint64_t {
    const Stage stage = circuit.calculate(InputValues{{in.begin(), in.end()}, given});
    std::fill(out.begin(), out.end(), kNaN);
    const std::vector<std::string>& ids = WarningIds();
    if (!stage.valid) {
      return std::uint64_t{1} << (ids.size() - 1);
    }
    out[0] = stage.dataSet.Avs;
    out[1] = GainDb(stage.dataSet.Avs);
    out[2] = BandPoint(stage.analysis.exact.lower);
    out[3] = BandPoint(stage.analysis.exact.upper);
    for (const analysis::BiasQuantity& q : stage.analysis.bias.quantities) {
      const auto at = std::find(bias.begin(), bias.end(), q.name);
      if (at != bias.end()) out[4 + static_cast<std::size_t>(at - bias.begin())] = q.value;
    }
    std::uint64_t warnings = 0;
    for (const analysis::Warning& w : stage.analysis.warnings) {
      const auto at = std::find(ids.begin(), ids.end(), w.id);
      if (at != ids.end()) warnings |= std::uint64_t{1} << (at - ids.begin());
    }
    return warnings;
  };
  return s;
}

}  // namespace cli
