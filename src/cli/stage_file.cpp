#include "cli/stage_file.h"

#include <algorithm>

#include "cli/value_notation.h"

namespace cli {

namespace {

constexpr std::string_view kCircuitWord = "circuit ";
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

bool IsComment(std::string_view line) { return line.empty() || line[0] == '#'; }

std::string_view NameOf(std::string_view assignment) { return assignment.substr(0, assignment.find('=')); }

}  // namespace

std::string StageFileText(const Stage& stage) {
  std::string text =
      "# A stage of zorvane: run it with zorvane stage FILE (or table, plot);\n"
      "# NAME=VALUE after the file on the command line overrides a value here.\n";
  text += std::string(kCircuitWord) + std::string(stage.circuit) + "\n";
  for (const Figure& input : stage.inputs) text += input.name + "=" + ShortestText(input.value) + "\n";
  return text;
}

bool IsStageFileText(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    if (!IsComment(line)) return text.starts_with(kCircuitWord);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return false;
}

StageFile ReadStageFile(std::string_view text) {
  StageFile file;
  int number = 0;
  bool circuitSeen = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (IsComment(line)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!circuitSeen) {
      if (!line.starts_with(kCircuitWord)) {
        file.error = where + "a 'circuit NAME' line must come first";
        return file;
      }
      file.circuit = std::string(Trimmed(line.substr(kCircuitWord.size())));
      circuitSeen = true;
      continue;
    }
    if (line.find('=') == std::string_view::npos) {
      file.error = where + "'" + std::string(line) + "' is no NAME=VALUE";
      return file;
    }
    file.assignments.emplace_back(line);
  }
  if (!circuitSeen) file.error = "no 'circuit NAME' line";
  return file;
}

std::vector<std::string> Overridden(const std::vector<std::string>& fromFile,
                                    const std::vector<std::string>& fromCommandLine) {
  std::vector<std::string> all;
  for (const std::string& assignment : fromFile) {
    const bool given = std::any_of(fromCommandLine.begin(), fromCommandLine.end(), [&](const std::string& other) {
      return EqualNoCase(NameOf(other), NameOf(assignment));
    });
    if (!given) all.push_back(assignment);
  }
  all.insert(all.end(), fromCommandLine.begin(), fromCommandLine.end());
  return all;
}

}  // namespace cli
