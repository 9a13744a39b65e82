#include "cli/design_command.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/shown_text.h"
#include "cli/stage.h"
#include "cli/stage_operands.h"
#include "cli/stage_report.h"
#include "design/design.h"
#include "design/design_report.h"

namespace cli {

namespace {

std::string TargetNames(const circuits::Circuit& circuit) {
  std::vector<std::string_view> names;
  for (const circuits::DesignName& n : circuit.design.names) names.push_back(n.name);
  return Joined(names);
}

// "26dB" or "-3.5 dB": the number before it, when the text ends so.
std::optional<double> Decibels(std::string_view text) {
  if (!EndsWithNoCase(text, "dB")) return std::nullopt;
  text.remove_suffix(2);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return ParseValue(text, Quantity::kNumber);
}

std::string StageLine(const circuits::Circuit& circuit, const design::Design& d) {
  std::string line = "zorvane stage " + std::string(circuit.name);
  for (const design::Part& p : d.parts) {
    if (p.written) line += " " + p.name + "=" + ShortestText(p.value);
  }
  return line;
}

}  // namespace

DesignArguments ReadDesignArguments(const circuits::Circuit& circuit, std::span<const std::string> arguments) {
  DesignArguments result;
  const auto& names = circuit.design.names;
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      // Appended piece by piece: a literal + a string draws a false -Wrestrict from
      // GCC 12 at -O3.
      result.error = "'";
      result.error += Echoed(argument);
      result.error += "' is no TARGET=VALUE (targets: " + TargetNames(circuit) + ")";
      return result;
    }
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const std::string_view text = std::string_view(argument).substr(equals + 1);
    const auto found = std::find_if(names.begin(), names.end(),
                                    [name](const circuits::DesignName& n) { return EqualNoCase(n.name, name); });
    if (found == names.end()) {
      result.error = "no target named '" + Echoed(name) + "' (targets: " + TargetNames(circuit) + ")";
      return result;
    }
    const std::string canonical(found->name);
    if (result.request.has(canonical)) {
      result.error = canonical + " is given twice";
      return result;
    }
    std::optional<double> value;
    if (found->measure == circuits::GoalMeasure::kGain) {
      if (const std::optional<double> dB = Decibels(text)) {
        value = std::pow(10.0, *dB / 20);
        result.request.gainInDb = true;
      }
    }
    if (!value) value = ParseValue(text, found->quantity);
    if (!value) {
      result.error = canonical + ": '" + Echoed(text) + "' is no value (a number with an optional SI prefix and "
                     "unit, such as 4k7, 10uF, 2.2e-9" + (found->measure == circuits::GoalMeasure::kGain ? "; or 26dB" : "") + ")";
      return result;
    }
    result.request.values[canonical] = *value;
  }
  std::vector<std::string_view> missing;
  for (const circuits::DesignName& n : names) {
    if (n.byDefault.empty() && !result.request.has(n.name)) missing.push_back(n.name);
  }
  if (!missing.empty()) result.error = "missing: " + Joined(missing);
  return result;
}

std::optional<Failure> RunDesign(const Parsed& options, std::ostream& out) {
  if (options.operands.empty()) return Failure{kUsageError, "design: a CIRCUIT is needed"};
  const Circuit* circuit = FindCircuit(options.operands[0]);
  if (circuit == nullptr) {
    return UnknownCircuit(options.operands[0]);
  }
  const std::string prefix = "design " + std::string(circuit->name) + ": ";
  const DesignArguments arguments = ReadDesignArguments(*circuit, std::span(options.operands).subspan(1));
  if (!arguments.error.empty()) return Failure{kUsageError, prefix + arguments.error};
  const std::string& seriesName = options.value("--series");
  const design::Series series = seriesName.empty() ? design::Series::kE24 : *design::SeriesNamed(seriesName);

  const design::Design d = design::DesignStage(*circuit, arguments.request, series);
  if (!d.infeasible.empty()) return Failure{d.usage ? kUsageError : kTargetMissed, prefix + d.infeasible};

  // The rounded design as the stage command sees it.
  const Stage stage = CalculateStage(*circuit, InputValues{d.values(), d.written()});
  if (!stage.valid) return Failure{kTargetMissed, prefix + "the rounded design cannot be calculated"};
  out << (options.flag("--json") ? design::DesignReportJson(*circuit, d, StageReportJson(stage))
                                 : design::DesignReportText(*circuit, d, StageLine(*circuit, d)));
  // The report reaches standard output before the files, which may be the same.
  out.flush();
  if (auto failure = WriteStageFiles(options, stage, out)) return failure;
  if (!d.allMet()) {
    std::vector<std::string_view> missed;
    for (const design::GoalCheck& g : d.goals) {
      if (!g.met) missed.push_back(g.name);
    }
    if (!d.biasWhy.empty()) missed.push_back("bias");
    return Failure{kTargetMissed, prefix + "the rounded design misses " + Joined(missed)};
  }
  return std::nullopt;
}

}  // namespace cli
