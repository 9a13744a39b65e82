#include "cli/stage.h"

#include <algorithm>

#include "cli/shown_text.h"
#include "network/netlist.h"
#include "network/network.h"

namespace cli {

namespace {

std::string InputNames(const Circuit& circuit) {
  std::vector<std::string_view> names;
  for (const circuits::InputInfo& info : circuit.inputs) names.push_back(info.symbol);
  return Joined(names);
}

// At mid-band the coupling capacitors are shorts, CL is open, the bypass is perfect
// and the device's capacitances are open.
network::Network MidBandNetwork(const Circuit& circuit, std::span<const double> values) {
  std::vector<double> midband(values.begin(), values.end());
  std::fill(midband.begin() + static_cast<std::ptrdiff_t>(std::min(midband.size(), circuit.inputs.size())),
            midband.end(), 0.0);
  return circuit.evaluate(midband, network::kMidBand).network;
}

}  // namespace

std::vector<circuits::InputInfo> AllInputs(const Circuit& circuit) {
  std::vector<circuits::InputInfo> all = circuit.inputs;
  all.insert(all.end(), circuit.extraInputs.begin(), circuit.extraInputs.end());
  return all;
}

const circuits::InputInfo* FindInput(std::span<const circuits::InputInfo> inputs, std::string_view name) {
  const auto found = std::find_if(inputs.begin(), inputs.end(),
                                  [name](const circuits::InputInfo& info) { return EqualNoCase(info.symbol, name); });
  return found == inputs.end() ? nullptr : &*found;
}

Assignments ReadAssignments(const Circuit& circuit, std::span<const std::string> arguments) {
  Assignments result;
  const std::vector<circuits::InputInfo> inputs = AllInputs(circuit);
  const std::size_t n = inputs.size();
  result.inputs.values.assign(n, 0.0);
  result.inputs.given.assign(n, false);
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      // Appended piece by piece: a literal + a string draws a false -Wrestrict from
      // GCC 12 at -O3.
      result.error = "'";
      result.error += Echoed(argument);
      result.error += "' is no NAME=VALUE (inputs: " + InputNames(circuit) + ")";
      return result;
    }
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const std::string_view text = std::string_view(argument).substr(equals + 1);
    const circuits::InputInfo* found = FindInput(inputs, name);
    if (found == nullptr) {
      result.error = "no input named '" + Echoed(name) + "' (inputs: " + InputNames(circuit) + ")";
      return result;
    }
    const std::size_t index = static_cast<std::size_t>(found - inputs.data());
    if (result.inputs.given[index]) {
      result.error = std::string(found->symbol) + " is given twice";
      return result;
    }
    const ValueReading value = ReadValue(text, found->quantity);
    if (!value.value) {
      result.error = std::string(found->symbol) + ": ";
      result.error += value.kind == ValueReading::kNoValue
                          ? "'" + Echoed(text) +
                                "' is no value (a number with an optional SI prefix and unit, such as 4k7, 10uF, 2.2e-9)"
                          : ValueProblem(found->symbol, text, found->quantity, value);
      return result;
    }
    // A bypass or device capacitance left out is none at all; one of 0 or below
    // would be no capacitor.
    if (index >= circuit.inputs.size() && !(*value.value > 0)) {
      result.error = std::string(found->symbol) + ": '" + std::string(text) + "' is no capacitance above 0";
      return result;
    }
    result.inputs.values[index] = *value.value;
    result.inputs.given[index] = true;
  }
  std::vector<std::string_view> missing;
  for (std::size_t i = 0; i < circuit.inputs.size(); ++i) {
    if (!result.inputs.given[i] && !circuit.inputs[i].unusedByFormulas) missing.push_back(circuit.inputs[i].symbol);
  }
  if (!missing.empty()) result.error = "missing " + std::string(missing.size() == 1 ? "input" : "inputs") + ": " + Joined(missing);
  return result;
}

std::string ReadStageSettings(const Circuit& circuit, const SettingsText& text, StageSettings& settings) {
  const std::string name(circuit.name);
  if (!text.vcesat.empty()) {
    if (!circuit.takesVCEsat) return "--vcesat: the " + name + " circuit has no bipolar transistor";
    const std::optional<double> v = ParseValue(text.vcesat, Quantity::kVoltage);
    if (!v || !(*v >= 0)) return "--vcesat: '" + text.vcesat + "' is no voltage of 0 or more";
    settings.limits.VCEsat = *v;
  }
  if (!text.pmax.empty()) {
    const std::optional<double> p = ParseValue(text.pmax, Quantity::kPower);
    if (!p || !(*p > 0)) return "--pmax: '" + text.pmax + "' is no power above 0 (such as 250mW or 0.25)";
    settings.pmax = *p;
  }
  if (!text.tube.empty()) {
    if (circuit.readTube == nullptr) return "--tube: the " + name + " circuit has no valve";
    if (std::string error = circuit.readTube(text.tube, settings.limits); !error.empty()) return error;
  }
  return {};
}

Stage CalculateStage(const Circuit& circuit, const InputValues& inputs, bool withWorking,
                     const StageSettings& settings) {
  circuits::Evaluation evaluation = circuit.evaluate(inputs.values, {});
  Stage stage;
  stage.circuit = circuit.name;
  const std::vector<circuits::InputInfo> all = AllInputs(circuit);
  for (std::size_t i = 0; i < all.size() && i < inputs.given.size(); ++i) {
    if (inputs.given[i]) stage.inputs.push_back({std::string(all[i].symbol), inputs.values[i], all[i].quantity});
  }
  stage.valid = evaluation.valid;
  if (!evaluation.valid) return stage;
  stage.dataSet = {evaluation.F_low1, evaluation.F_low2, evaluation.F_high, evaluation.Avs, {}};
  stage.dataSet.setComments(evaluation.comment);
  stage.analysis = analysis::AnalyseStage(evaluation);
  stage.exactNetwork = evaluation.network;
  analysis::AddLimits(stage.analysis, MidBandNetwork(circuit, inputs.values),
                      circuit.limits(inputs.values, settings.limits), settings.pmax);
  const auto extra = inputs.given.begin() + static_cast<std::ptrdiff_t>(circuit.inputs.size());
  if (inputs.given.size() > circuit.inputs.size() && std::find(extra, inputs.given.end(), true) != inputs.given.end()) {
    stage.analysis.capacitances = analysis::FindCapacitances(circuit, inputs.values, stage.analysis.exact);
  }
  stage.intermediates = std::move(evaluation.intermediates);
  if (withWorking) stage.working = circuit.working(inputs.values);
  return stage;
}

std::string StageNetlist(const Circuit& circuit, const Stage& stage, const InputValues& inputs,
                         const StageSettings& settings, Deck deck, std::string_view comment) {
  const core::DataSet& d = stage.dataSet;
  const network::Sweep sweep = network::SweepAround(d.F_low1, d.F_low2, d.F_high, stage.analysis.exact);
  if (deck == Deck::kSmallSignal) {
    return network::SmallSignalDeck(comment, stage.exactNetwork, MidBandNetwork(circuit, inputs.values), d.Avs,
                                    sweep);
  }
  return network::RealCircuitDeck(comment, circuit.circuitLines(inputs.values, settings.limits), sweep);
}

}  // namespace cli
