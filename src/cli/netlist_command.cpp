#include "cli/netlist_command.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/shown_text.h"
#include "cli/stage.h"
#include "cli/stage_operands.h"
#include "cli/value_notation.h"
#include "platform/files/text_file.h"

namespace cli {

namespace {

// The deck's comment lines: the program, the stage and its inputs as typed on the
// command line, so that the stage can be reported again.
std::string Comment(const Stage& stage, std::string_view title, Deck deck, const StageSettings& settings) {
  std::string text = "* zorvane " ZORVANE_VERSION ": " + std::string(title) + " (" + std::string(stage.circuit) +
                     "), " + (deck == Deck::kSmallSignal ? "the small-signal network" : "the real circuit") + "\n*";
  for (const Figure& f : stage.inputs) text += ' ' + f.name + '=' + ShortestText(f.value);
  text += '\n';
  if (const auto& t = settings.limits.tube) {
    text += "* valve " + (t->name.empty() ? std::string("law") : t->name) + ": mu=" + ShortestText(t->mu) +
            " ex=" + ShortestText(t->ex) + " kg1=" + ShortestText(t->kg1) + " kp=" + ShortestText(t->kp) +
            " kvb=" + ShortestText(t->kvb) + "\n";
  }
  return text + "* the source: 1 V AC at node in; the load: node out\n";
}

std::optional<Failure> ReadFile(const std::string& name, std::string& text) {
  platform::files::TextReader reader;
  if (!reader.open(name)) return Failure{kFileFailure, Echoed(name) + ": " + reader.error().message};
  constexpr std::size_t kLongestReport = 1 << 20;
  while (!reader.eof()) text += reader.readLine(kLongestReport) + "\n";
  if (reader.error().code != 0) return Failure{kFileFailure, Echoed(name) + ": " + reader.error().message};
  return std::nullopt;
}

}  // namespace

ReportArguments ArgumentsOfReport(std::string_view json) {
  ReportArguments result;
  const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
  if (report.is_discarded() || !report.is_object() || !report.contains("circuit") || !report["circuit"].is_string() ||
      !report.contains("inputs") || !report["inputs"].is_object()) {
    result.error = "is no stage report (the JSON of zorvane stage ... --json)";
    return result;
  }
  result.operands.push_back(report["circuit"].get<std::string>());
  for (const auto& [name, value] : report["inputs"].items()) {
    if (!value.is_number()) {
      result.error = "input " + name + " is no number";
      return result;
    }
    result.operands.push_back(name + "=" + ShortestText(value.get<double>()));
  }
  if (report.contains("tube") && report["tube"].is_object()) {
    const nlohmann::json& t = report["tube"];
    // A valve of the table by its name; a typed law by its parameters.
    if (t.contains("name") && t["name"].is_string()) {
      result.tube = t["name"].get<std::string>();
      return result;
    }
    std::string list;
    for (const char* key : {"mu", "ex", "kg1", "kp", "kvb"}) {
      if (!t.contains(key) || !t[key].is_number()) {
        result.error = "the tube's " + std::string(key) + " is no number";
        return result;
      }
      list += (list.empty() ? "" : ",") + std::string(key) + "=" + ShortestText(t[key].get<double>());
    }
    result.tube = list;
  }
  return result;
}

std::optional<Failure> RunNetlist(const Parsed& options, std::ostream& out) {
  if (options.operands.empty()) {
    return Failure{kUsageError, "netlist: a CIRCUIT with its NAME=VALUE inputs, a stage file or the JSON of a stage report is needed"};
  }
  SettingsText settingsText;
  settingsText.tube = options.value("--tube");
  // A circuit with its inputs or a stage file, else the JSON of a stage report.
  StageOperands given = ReadStageOperands(options.operands);
  if (given.failure) return given.failure;
  if (given.circuit == nullptr && options.operands.size() == 1) {
    const std::string& file = options.operands[0];
    std::string json;
    if (auto failure = ReadFile(file, json)) return failure;
    const ReportArguments read = ArgumentsOfReport(json);
    if (!read.error.empty()) return Failure{kUsageError, Echoed(file) + ": " + read.error};
    given = ReadStageOperands(read.operands);
    if (given.circuit == nullptr) return Failure{kUsageError, Echoed(file) + ": " + UnknownCircuit(read.operands[0]).message};
    if (settingsText.tube.empty()) settingsText.tube = read.tube;
  }
  if (given.circuit == nullptr) return UnknownCircuit(options.operands[0]);
  const Circuit* circuit = given.circuit;
  StageCalculation calculation;
  if (auto failure = ReadStage(given.assignments, *circuit, calculation, false, settingsText)) return failure;
  const StageSettings& settings = calculation.settings;
  const Deck deck = options.flag("--small-signal") ? Deck::kSmallSignal : Deck::kRealCircuit;
  const std::string text = StageNetlist(*circuit, calculation.stage, calculation.inputs, settings, deck,
                                        Comment(calculation.stage, circuit->title, deck, settings));
  // Standard output unless -o names a file.
  const std::string& output = options.value("-o");
  return WriteFile(output.empty() ? "-" : output, text, out);
}

}  // namespace cli
