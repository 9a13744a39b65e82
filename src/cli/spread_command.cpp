#include "cli/spread_command.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "cli/progress_line.h"
#include "cli/shown_text.h"
#include "cli/spread_report.h"
#include "cli/spread_stage.h"
#include "cli/stage.h"
#include "cli/stage_operands.h"
#include "cli/value_notation.h"
#include "platform/files/file_writer.h"
#include "platform/files/standard_error.h"

namespace cli {

namespace {

using Failed = std::optional<Failure>;

constexpr std::uint64_t kDefaultRuns = 10000;
constexpr double kMostRuns = 1e12;
constexpr unsigned kMostThreads = 1024;
// A run that ends sooner shows no progress line: it would only flicker.
constexpr std::chrono::milliseconds kQuietTime{500};
// The --samples rows go to the file in pieces of about this size.
constexpr std::size_t kSamplesPiece = 1 << 20;

Failure Usage(std::string message) { return {kUsageError, std::move(message)}; }

const circuits::InputInfo* FindInput(const Circuit& circuit, std::string_view name) {
  for (const auto* list : {&circuit.inputs, &circuit.extraInputs}) {
    for (const circuits::InputInfo& info : *list) {
      if (EqualNoCase(info.symbol, name)) return &info;
    }
  }
  return nullptr;
}

Failed ReadTolerance(const Circuit& circuit, const std::string& text, std::vector<spread::Tolerance>& tolerances) {
  const std::size_t equals = text.find('=');
  const Failure bad = Usage("--tol: '" + Echoed(text) + "' is no tolerance (NAME=PERCENT, such as R=1% or Rc=5%)");
  if (equals == std::string::npos || equals == 0 || !text.ends_with('%')) return bad;
  const std::string target = text.substr(0, equals);
  if (!EqualNoCase(target, "R") && !EqualNoCase(target, "C") && !FindInput(circuit, target)) {
    return Usage("--tol: there is no input '" + Echoed(target) + "'");
  }
  const std::string_view number = std::string_view(text).substr(equals + 1, text.size() - equals - 2);
  const std::optional<double> percent = ParseValue(number, Quantity::kNumber);
  if (!percent) return bad;
  tolerances.push_back({text.substr(0, equals), *percent / 100});
  return std::nullopt;
}

Failed ReadRange(const Circuit& circuit, const std::string& text, std::vector<spread::Range>& ranges) {
  const std::size_t equals = text.find('=');
  const std::size_t dots = text.find("..", equals == std::string::npos ? 0 : equals);
  const Failure bad = Usage("--range: '" + Echoed(text) + "' is no range (NAME=LOW..HIGH, such as Beta=100..300)");
  if (equals == std::string::npos || equals == 0 || dots == std::string::npos) return bad;
  const std::string name = text.substr(0, equals);
  const circuits::InputInfo* input = FindInput(circuit, name);
  if (!input) return Usage("--range: there is no input '" + Echoed(name) + "'");
  const std::optional<double> low = ParseValue(text.substr(equals + 1, dots - equals - 1), input->quantity);
  const std::optional<double> high = ParseValue(text.substr(dots + 2), input->quantity);
  if (!low || !high) return bad;
  ranges.push_back({std::string(input->symbol), *low, *high});
  return std::nullopt;
}

// A whole number from `least` to `most`, in any notation a value takes (100k).
Failed ReadCount(const std::string& option, const std::string& text, double least, double most,
                  std::uint64_t& count) {
  const std::optional<double> value = ParseValue(text, Quantity::kNumber);
  if (!value || std::trunc(*value) != *value || *value < least || *value > most) {
    char range[64];
    std::snprintf(range, sizeof range, "a whole number from %.0f to %.0f", least, most);
    return Usage(option + ": '" + Echoed(text) + "' is no " + (option == "--runs" ? "number of runs" : "number of threads") +
                 " (" + range + ")");
  }
  count = static_cast<std::uint64_t>(*value);
  return std::nullopt;
}

Failed ReadSeed(const std::string& text, std::uint64_t& seed) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, seed);
  if (text.empty() || error != std::errc{} || at != end) {
    return Usage("--seed: '" + Echoed(text) + "' is no seed (a whole number from 0 to 18446744073709551615)");
  }
  return std::nullopt;
}

struct HistogramRequest {
  std::size_t output = 0;
  std::string file;
};

Failed ReadHistogram(const std::vector<std::string>& outputs, const std::string& text,
                      std::vector<HistogramRequest>& requests) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || !EndsWithNoCase(text, ".svg") || equals + 1 == text.size()) {
    return Usage("--histogram: '" + Echoed(text) + "' is no histogram (OUTPUT=FILE.svg, such as Avs=avs.svg)");
  }
  const std::string name = text.substr(0, equals);
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    if (EqualNoCase(outputs[o], name)) {
      requests.push_back({o, text.substr(equals + 1)});
      return std::nullopt;
    }
  }
  std::string names;
  for (const std::string& output : outputs) names += (names.empty() ? "" : ", ") + output;
  return Usage("--histogram: there is no output '" + Echoed(name) + "' (outputs: " + names + ")");
}

Failed WriteWhole(const std::string& name, std::string_view text) {
  platform::files::FileWriter writer;
  if (writer.open(name) && writer.write(text) && writer.commit()) return std::nullopt;
  return Failure{kFileFailure, Echoed(name) + ": " + writer.error().message};
}

}  // namespace

std::optional<Failure> RunSpread(const Parsed& options, std::ostream& out) {
  const std::vector<std::string>& operands = options.operands;
  if (operands.empty()) return Usage("spread: a CIRCUIT with its NAME=VALUE inputs, or a stage file, is needed");
  const StageOperands stageOperands = ReadStageOperands(operands);
  if (stageOperands.failure) return stageOperands.failure;
  const Circuit* circuit = stageOperands.circuit;
  if (!circuit) {
    if (operands.size() == 1) {
      return Usage("spread: '" + Echoed(operands[0]) +
                   "' is neither a circuit nor a stage file (a data-set file holds the four results but not the "
                   "stage's inputs)");
    }
    return UnknownCircuit(operands[0]);
  }
  const Assignments assignments = ReadAssignments(*circuit, stageOperands.assignments);
  if (!assignments.error.empty()) return Usage(std::string(circuit->name) + ": " + assignments.error);
  if (!circuit->evaluate(assignments.inputs.values, {}).valid) {
    return Usage(std::string(circuit->name) +
                 ": these values cannot be calculated (a divisor is zero, the bias has no solution, or a result is "
                 "not finite)");
  }

  spread::MonteCarloPlan plan;
  plan.runs = kDefaultRuns;
  plan.threads = std::max(1U, std::thread::hardware_concurrency());
  std::vector<spread::Tolerance> tolerances;
  std::vector<spread::Range> ranges;
  for (const std::string& t : options.list("--tol")) {
    if (auto f = ReadTolerance(*circuit, t, tolerances)) return f;
  }
  for (const std::string& r : options.list("--range")) {
    if (auto f = ReadRange(*circuit, r, ranges)) return f;
  }
  if (const std::string& runs = options.value("--runs"); !runs.empty()) {
    if (auto f = ReadCount("--runs", runs, 1, kMostRuns, plan.runs)) return f;
  }
  if (const std::string& seed = options.value("--seed"); !seed.empty()) {
    if (auto f = ReadSeed(seed, plan.seed)) return f;
  }
  if (const std::string& text = options.value("--threads"); !text.empty()) {
    std::uint64_t threads = 0;
    if (auto f = ReadCount("--threads", text, 1, kMostThreads, threads)) return f;
    plan.threads = static_cast<unsigned>(threads);
  }
  plan.distribution =
      options.value("--dist") == "normal" ? spread::Distribution::kNormal : spread::Distribution::kUniform;

  StageSettings settings;
  const SettingsText settingsText{options.value("--vcesat"), options.value("--pmax"), options.value("--tube")};
  if (std::string error = ReadStageSettings(*circuit, settingsText, settings); !error.empty()) {
    return Usage(std::move(error));
  }
  const SpreadStage stage = SpreadStageOf(*circuit, assignments.inputs.values, settings);
  const spread::BoundsOrError bounds = ResolveBounds(stage.model.inputs, tolerances, ranges);
  if (!bounds.error.empty()) return Usage(bounds.error);
  plan.bounds = bounds.bounds;
  std::vector<HistogramRequest> histograms;
  for (const std::string& h : options.list("--histogram")) {
    if (auto f = ReadHistogram(stage.model.outputs, h, histograms)) return f;
  }

  SpreadReport report{circuit->name, circuit->title, {}, stage.inputQuantities, stage.model.outputs,
                      stage.outputQuantities, {}, plan, {}, {}, {}};
  for (const spread::Input& input : stage.model.inputs) report.inputs.push_back(input.name);

  // The samples file is opened before the runs, so that one that cannot be
  // written ends the command before the work.
  platform::files::FileWriter samples;
  std::string piece;
  const std::string& samplesName = options.value("--samples");
  if (!samplesName.empty()) {
    if (!samples.open(samplesName)) return Failure{kFileFailure, Echoed(samplesName) + ": " + samples.error().message};
    piece = SamplesHeader(report);
  }
  spread::RunObserver onRun;
  std::vector<std::string> idsByBit;
  if (samples.isOpen()) {
    piece.reserve(kSamplesPiece + 4096);
    onRun = [&](std::uint64_t, std::span<const double> in, std::span<const double> outputs, std::uint64_t warnings) {
      // Between rounds no run is raising a warning: the ids stand still.
      if (idsByBit.size() < spread::kWarningBits && (warnings >> idsByBit.size()) != 0) {
        idsByBit = stage.warnings->byBit();
      }
      AppendSampleRow(piece, idsByBit, in, outputs, warnings);
      if (piece.size() >= kSamplesPiece) {
        samples.write(piece);
        piece.clear();
      }
    };
  }
  {
    std::ostream nowhere(nullptr);
    std::ostream& err = options.err ? *options.err : nowhere;
    ProgressLine progress(err, plan.runs, options.err && platform::files::StandardErrorIsTerminal(), kQuietTime);
    report.runs = spread::RunMonteCarlo(stage.model, plan, onRun, [&](std::uint64_t done) { progress.update(done); });
  }
  if (samples.isOpen() && !(samples.write(piece) && samples.commit())) {
    return Failure{kFileFailure, Echoed(samplesName) + ": " + samples.error().message};
  }
  report.sensitivities = spread::NominalSensitivities(stage.model, plan.bounds, plan.threads);
  if (options.flag("--worst-case")) {
    report.worstCase = spread::WorstCaseCorners(stage.model, plan.bounds, report.sensitivities, plan.threads);
  }
  report.warnings = stage.warnings->byBit();
  for (const HistogramRequest& h : histograms) {
    if (auto f = WriteWhole(h.file, HistogramSvg(report, h.output))) return f;
  }
  out << (options.flag("--json") ? SpreadReportJson(report) : SpreadReportText(report));
  return std::nullopt;
}

}  // namespace cli
