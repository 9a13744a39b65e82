#include "cli/stage_operands.h"

#include <ostream>

#include "cli/shown_text.h"
#include "cli/stage_file.h"
#include "files/file_layout.h"
#include "platform/files/file_writer.h"
#include "platform/files/text_file.h"

namespace cli {

namespace {

// The whole of a small text file; nothing when it cannot be read.
std::optional<std::string> TextOfFile(const std::string& name) {
  constexpr std::size_t kLongestStageLine = 4096;
  platform::files::TextReader reader;
  if (!reader.open(name)) return std::nullopt;
  std::string text;
  while (!reader.eof() && text.size() < 1024 * 1024) text += reader.readLine(kLongestStageLine) + "\n";
  if (reader.error().code != 0) return std::nullopt;
  return text;
}

}  // namespace

std::string CircuitNames() {
  std::vector<std::string_view> names;
  for (const Circuit* circuit : Circuits()) names.push_back(circuit->name);
  return Joined(names);
}

Failure UnknownCircuit(std::string_view name) {
  return {kUsageError, "unknown circuit '" + Echoed(name) + "' (circuits: " + CircuitNames() + ")"};
}

Failure UncalculableValues(std::string_view circuit) {
  return {kUsageError, std::string(circuit) +
                           ": these values cannot be calculated (a divisor is zero, the bias has no solution, or a "
                           "result is not finite)"};
}

std::optional<Failure> ReadStage(std::span<const std::string> assignments, const Circuit& circuit,
                                 StageCalculation& calculation, bool withWorking, const SettingsText& settingsText) {
  const Assignments read = ReadAssignments(circuit, assignments);
  if (!read.error.empty()) return Failure{kUsageError, std::string(circuit.name) + ": " + read.error};
  calculation.inputs = read.inputs;
  if (std::string error = ReadStageSettings(circuit, settingsText, calculation.settings); !error.empty()) {
    return Failure{kUsageError, error};
  }
  calculation.stage = CalculateStage(circuit, calculation.inputs, withWorking, calculation.settings);
  if (!calculation.stage.valid) return UncalculableValues(circuit.name);
  return std::nullopt;
}

StageOperands ReadStageOperands(std::span<const std::string> operands) {
  StageOperands stage;
  if (operands.empty()) return stage;
  const std::vector<std::string> given(operands.begin() + 1, operands.end());
  if ((stage.circuit = FindCircuit(operands[0]))) {
    stage.assignments = given;
    return stage;
  }
  const std::optional<std::string> text = operands[0] == "-" ? std::nullopt : TextOfFile(operands[0]);
  if (!text || !IsStageFileText(*text)) return stage;
  const StageFile file = ReadStageFile(*text);
  if (!file.error.empty()) {
    stage.failure = Failure{kFileFailure, Echoed(operands[0]) + ": " + file.error};
    return stage;
  }
  stage.circuit = FindCircuit(file.circuit);
  if (stage.circuit == nullptr) {
    stage.failure = Failure{kFileFailure, Echoed(operands[0]) + ": " + UnknownCircuit(file.circuit).message};
    return stage;
  }
  stage.assignments = Overridden(file.assignments, given);
  return stage;
}

// "-" names standard output, as for any command of the system.
std::optional<Failure> WriteFile(const std::string& name, std::string_view text, std::ostream& out) {
  if (name == "-") {
    out << text;
    return std::nullopt;
  }
  platform::files::FileWriter writer;
  if (writer.open(name) && writer.write(text) && writer.commit()) return std::nullopt;
  return Failure{kFileFailure, Echoed(name) + ": " + writer.error().message};
}

std::optional<Failure> WriteStageFiles(const Parsed& options, const Stage& stage, std::ostream& out) {
  if (const std::string& save = options.value("--save"); !save.empty()) {
    if (auto failure = WriteFile(save, files::DataSetFileText(stage.dataSet), out)) return failure;
  }
  if (const std::string& saveStage = options.value("--save-stage"); !saveStage.empty()) {
    return WriteFile(saveStage, StageFileText(stage), out);
  }
  return std::nullopt;
}

std::optional<figures::FigureFormat> FigureFormatOf(std::string_view name) {
  if (EndsWithNoCase(name, ".svg")) return figures::FigureFormat::kSvg;
  if (EndsWithNoCase(name, ".png")) return figures::FigureFormat::kPng;
  if (EndsWithNoCase(name, ".pdf")) return figures::FigureFormat::kPdf;
  return std::nullopt;
}

std::optional<Failure> ReadPictureSize(const std::string& text, int largest, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  const auto number = [](std::string_view digits) -> std::optional<int> {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    int n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  const std::optional<int> w = x == std::string::npos ? std::nullopt : number(std::string_view(text).substr(0, x));
  const std::optional<int> h = x == std::string::npos ? std::nullopt : number(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > largest || *h > largest) {
    return Failure{kUsageError, "--size: '" + Echoed(text) + "' is no size (WxH, such as 1280x960, each 1 to " +
                                    std::to_string(largest) + ")"};
  }
  width = *w;
  height = *h;
  return std::nullopt;
}

}  // namespace cli
