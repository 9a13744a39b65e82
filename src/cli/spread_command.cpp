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
#include "cli/spread_options.h"
#include "cli/spread_report.h"
#include "cli/spread_stage.h"
#include "cli/stage.h"
#include "cli/stage_operands.h"
#include "cli/value_notation.h"
#include "figures/figure_render.h"
#include "platform/files/file_writer.h"
#include "platform/files/standard_error.h"

namespace cli {

namespace {

using Failed = std::optional<Failure>;

constexpr std::uint64_t kDefaultRuns = 10000;
// A run that ends sooner shows no progress line: it would only flicker.
constexpr std::chrono::milliseconds kQuietTime{500};
// The --samples rows go to the file in pieces of about this size.
constexpr std::size_t kSamplesPiece = 1 << 20;

Failure Usage(std::string message) { return {kUsageError, std::move(message)}; }

struct HistogramRequest {
  std::size_t output = 0;
  std::string file;
  figures::FigureFormat format = figures::FigureFormat::kSvg;
};

constexpr int kHistogramWidth = 640;
constexpr int kHistogramHeight = 400;

Failed ReadHistogram(const std::vector<std::string>& outputs, const std::string& text,
                      std::vector<HistogramRequest>& requests) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
    return Usage("--histogram: '" + Echoed(text) + "' is no histogram (OUTPUT=FILE.svg, such as Avs=avs.svg)");
  }
  const std::string file = text.substr(equals + 1);
  const std::optional<figures::FigureFormat> format = FigureFormatOf(file);
  if (!format) return Usage("--histogram: '" + Echoed(file) + "' ends neither in .svg, .png nor .pdf");
  const std::string name = text.substr(0, equals);
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    if (EqualNoCase(outputs[o], name)) {
      requests.push_back({o, file, *format});
      return std::nullopt;
    }
  }
  return Usage("--histogram: there is no output '" + Echoed(name) + "' (outputs: " + Joined(outputs) + ")");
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
  if (!circuit->evaluate(assignments.inputs.values, {}).valid) return UncalculableValues(circuit->name);

  spread::MonteCarloPlan plan;
  plan.runs = kDefaultRuns;
  plan.threads = std::max(1U, std::thread::hardware_concurrency());
  StageSettings settings;
  const SettingsText settingsText{options.value("--vcesat"), options.value("--pmax"), options.value("--tube")};
  if (std::string error = ReadStageSettings(*circuit, settingsText, settings); !error.empty()) {
    return Usage(std::move(error));
  }
  const SpreadStage stage = SpreadStageOf(*circuit, assignments.inputs.values, settings);
  if (auto f = ReadSpreadPlan(*circuit, options, stage.model, plan)) return f;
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
    const figures::RenderedFigure rendered =
        figures::RenderHistogram(HistogramOf(report, h.output), kHistogramWidth, kHistogramHeight, h.format);
    if (!rendered.error.empty()) return Failure{kFileFailure, Echoed(h.file) + ": " + rendered.error};
    // Never "-": the file's name ends in its format.
    if (auto f = WriteFile(h.file, rendered.bytes, out)) return f;
  }
  out << (options.flag("--json") ? SpreadReportJson(report) : SpreadReportText(report));
  return std::nullopt;
}

}  // namespace cli
