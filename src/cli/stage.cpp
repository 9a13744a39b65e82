#include "cli/stage.h"

#include <algorithm>

#include "cli/shown_text.h"

namespace cli {

namespace {

std::string Joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (const std::string_view name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::string InputNames(const Circuit& circuit) {
  std::vector<std::string_view> names;
  for (const circuits::InputInfo& info : circuit.inputs) names.push_back(info.symbol);
  return Joined(names);
}

}  // namespace

Assignments ReadAssignments(const Circuit& circuit, std::span<const std::string> arguments) {
  Assignments result;
  const std::size_t n = circuit.inputs.size();
  result.inputs.values.assign(n, 0.0);
  result.inputs.given.assign(n, false);
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      result.error = "'" + Echoed(argument) + "' is no NAME=VALUE (inputs: " + InputNames(circuit) + ")";
      return result;
    }
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const std::string_view text = std::string_view(argument).substr(equals + 1);
    const auto found = std::find_if(circuit.inputs.begin(), circuit.inputs.end(),
                                    [name](const circuits::InputInfo& info) { return EqualNoCase(info.symbol, name); });
    if (found == circuit.inputs.end()) {
      result.error = "no input named '" + Echoed(name) + "' (inputs: " + InputNames(circuit) + ")";
      return result;
    }
    const std::size_t index = static_cast<std::size_t>(found - circuit.inputs.begin());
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
    result.inputs.values[index] = *value.value;
    result.inputs.given[index] = true;
  }
  std::vector<std::string_view> missing;
  for (std::size_t i = 0; i < n; ++i) {
    if (!result.inputs.given[i] && !circuit.inputs[i].unusedByFormulas) missing.push_back(circuit.inputs[i].symbol);
  }
  if (!missing.empty()) result.error = "missing " + std::string(missing.size() == 1 ? "input" : "inputs") + ": " + Joined(missing);
  return result;
}

Stage CalculateStage(const Circuit& circuit, const InputValues& inputs, bool withWorking) {
  circuits::Evaluation evaluation = circuit.evaluate(inputs.values, {});
  Stage stage;
  stage.circuit = circuit.name;
  for (std::size_t i = 0; i < circuit.inputs.size(); ++i) {
    if (inputs.given.at(i)) {
      stage.inputs.push_back({std::string(circuit.inputs[i].symbol), inputs.values[i], circuit.inputs[i].quantity});
    }
  }
  stage.valid = evaluation.valid;
  if (!evaluation.valid) return stage;
  stage.dataSet = {evaluation.F_low1, evaluation.F_low2, evaluation.F_high, evaluation.Avs, {}};
  stage.dataSet.setComments(evaluation.comment);
  stage.analysis = analysis::AnalyseStage(evaluation);
  stage.intermediates = std::move(evaluation.intermediates);
  if (withWorking) stage.working = circuit.working(inputs.values);
  return stage;
}

}  // namespace cli
