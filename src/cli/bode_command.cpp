/*
 * Turns the command's options into one drawn and written figure. RunBode checks the options, reads
 * a circuit's stage or a data-set file into a FigureSource, settles the frequency range, and reads
 * the tolerance plan and the overlays. Only then does it build the figure, add the bands and
 * overlay curves, render it in memory and write it. The reading helpers hand back a Failure or
 * nothing, and the first Failure ends the command, so the order of the steps decides which error a
 * user sees.
 */
#include "cli/bode_command.h"

#include <cmath>
#include <algorithm>
#include <complex>
#include <filesystem>
#include <thread>
#include <ostream>

#include "analysis/stage_analysis.h"
#include "cli/bode_band.h"
#include "cli/shown_text.h"
#include "cli/spread_options.h"
#include "cli/spread_stage.h"
#include "cli/stage.h"
#include "cli/stage_operands.h"
#include "cli/value_notation.h"
#include "figures/bode_curves.h"
#include "figures/figure_render.h"
#include "platform/files/text_file.h"
#include "response/response_model.h"

namespace cli {

namespace {

constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 900;
// A line of an overlay longer than this is cut; no simulator writes such rows.
constexpr std::size_t kOverlayLineCapacity = 4096;

Failure Usage(std::string message) { return {kUsageError, std::move(message)}; }

// "-" is standard output, which gets a PNG as the plot command's does.
std::optional<figures::FigureFormat> FormatOf(const std::string& name) {
  if (name == "-") return figures::FigureFormat::kPng;
  return FigureFormatOf(name);
}

// An option not given leaves `value` as it was, and the 0 RunBode starts with then stands for a
// default still to be worked out. The negated test below also refuses a NaN.
std::optional<Failure> ReadFrequency(const std::string& option, const std::string& text, double& value) {
  if (text.empty()) return std::nullopt;
  const std::optional<double> read = ParseValue(text, Quantity::kFrequency);
  if (!read || !(*read > 0)) return Usage(option + ": '" + Echoed(text) + "' is no frequency above 0");
  value = *read;
  return std::nullopt;
}

// What the figure is drawn from: a stage with its network, or a data-set file.
struct FigureSource {
  // For a circuit its `network` points at `stage.exactNetwork` in this same object. The source
  // must stay where it was filled: in a copy or after a move the pointer would still name the old
  // object.
  figures::StageResponse response;
  Stage stage;  // of a stage given by its components: its exact network
  const Circuit* circuit = nullptr;  // null for a data-set file
  std::vector<double> inputs;        // the stage's, for its spread
  std::string title;  // the default title
};

std::string BandText(const network::Band& band) {
  if (band.lower > 0 && band.upper > 0) {
    return ", -3 dB at " + figures::SiText(band.lower, "Hz") + " and " + figures::SiText(band.upper, "Hz");
  }
  if (band.lower > 0) return ", -3 dB at " + figures::SiText(band.lower, "Hz");
  if (band.upper > 0) return ", -3 dB at " + figures::SiText(band.upper, "Hz");
  return {};
}

std::string DefaultTitle(std::string_view name, const core::DataSet& d, const network::Band& band) {
  char avs[32];
  std::snprintf(avs, sizeof avs, "%.4g", d.Avs);
  std::string title = std::string(name) + ": Avs " + avs;
  // Zero has no logarithm, so such a gain gets no decibels. The sign is dropped first: an Avs of
  // -10 gives 20 * log10(10) = 20 dB.
  if (d.Avs != 0 && std::isfinite(d.Avs)) {
    title += " (" + figures::SiText(20 * std::log10(std::fabs(d.Avs)), "dB", 4, false) + ")";
  }
  return title + BandText(band);
}

// Fills `source` in one of two ways: a circuit brings its network, its inputs and the exact band,
// a file only the data set and the band computed from its four numbers. RunBode tells them apart
// by `circuit`.
std::optional<Failure> ReadFigureSource(const std::vector<std::string>& operands, FigureSource& source) {
  if (operands.empty()) return Usage("bode: a FILE or a CIRCUIT with its NAME=VALUE inputs is needed");
  const StageOperands given = ReadStageOperands(operands);
  if (given.failure) return given.failure;
  if (const Circuit* circuit = given.circuit) {
    StageCalculation calculation;
    if (auto f = ReadStage(given.assignments, *circuit, calculation)) return f;
    source.stage = std::move(calculation.stage);
    source.circuit = circuit;
    source.inputs = std::move(calculation.inputs.values);
    const Stage& stage = source.stage;
    source.response.dataSet = stage.dataSet;
    // Taken from `source.stage`, not from `calculation`, which is gone when this function returns.
    source.response.network = &stage.exactNetwork;
    source.response.band = stage.analysis.exact;
    source.title = DefaultTitle(circuit->title, stage.dataSet, stage.analysis.exact);
    return std::nullopt;
  }
  // A data-set or table file: its four numbers, without components.
  const Source file = ReadSource(operands);
  if (file.failure) return file.failure;
  source.response.dataSet = file.dataSet;
  const core::DataSet& d = file.dataSet;
  source.response.band = analysis::ModelBand(d.F_low1, d.F_low2, d.F_high, d.Avs);
  const std::string& comment = file.dataSet.comments;
  source.title = DefaultTitle(comment.empty() ? std::filesystem::path(operands[0]).filename().string() : comment,
                              file.dataSet, source.response.band);
  return std::nullopt;
}

std::optional<Failure> ReadOverlayFile(const std::string& name, figures::Overlay& overlay) {
  platform::files::TextReader reader;
  if (!reader.open(name)) return Failure{kFileFailure, Echoed(name) + ": " + reader.error().message};
  std::string text;
  while (!reader.eof()) text += reader.readLine(kOverlayLineCapacity) + "\n";
  // Looked at again after the loop, so that a read that broke off is not taken for a shorter file.
  if (reader.error().code != 0) return Failure{kFileFailure, Echoed(name) + ": " + reader.error().message};
  overlay = figures::ReadOverlay(text);
  if (!overlay.error.empty()) return Usage("--overlay: " + Echoed(name) + ": " + overlay.error);
  return std::nullopt;
}

// The stage's exact phase at each of `frequencies`, beside the model's as the
// figure draws it.
std::vector<double> NominalPhases(const figures::StageResponse& stage, const std::vector<double>& frequencies) {
  // `stage.network` must not be null here. The angle std::arg gives jumps at 180 degrees, so it is
  // turned next to the model's phase: 170 degrees beside a model at -185 becomes -190. Without a
  // model, 0 is the reference.
  const core::DataSet& d = stage.dataSet;
  const bool modelled = response::HasResponse(d.F_high, d.Avs);
  const network::NetworkSolver solver(*stage.network);
  std::vector<double> phases;
  for (const double f : frequencies) {
    const double model = modelled ? response::ResponseAt(d.F_low1, d.F_low2, d.F_high, d.Avs, f).phaseDeg : 0;
    phases.push_back(network::DegreesNear(response::RadToDeg(std::arg(solver.at(f))), model));
  }
  return phases;
}

}  // namespace

std::optional<Failure> RunBode(const Parsed& options, std::ostream& out) {
  const std::string& output = options.value("-o");
  if (output.empty()) return Usage("bode: -o OUT.svg, OUT.png or OUT.pdf is needed");
  const std::optional<figures::FigureFormat> format = FormatOf(output);
  if (!format) return Usage("-o: '" + Echoed(output) + "' ends neither in .svg, .png nor .pdf");
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  if (!options.value("--size").empty()) {
    if (auto f = ReadPictureSize(options.value("--size"), kLargestFigureSide, width, height)) return f;
  }
  double from = 0;
  double to = 0;
  if (auto f = ReadFrequency("--from", options.value("--from"), from)) return f;
  if (auto f = ReadFrequency("--to", options.value("--to"), to)) return f;

  FigureSource source;
  if (auto f = ReadFigureSource(options.operands, source)) return f;
  const figures::DecadeRange range = figures::DefaultRange(source.response);
  // 0 means not given. A missing end keeps at least a decade to the given one: with a default
  // start of 1 Hz, --to 5 starts at 0.5 Hz; with a default end of 10 MHz, a --from of 5 MHz ends
  // at 50 MHz. `from` must be settled first, since `to` is worked out from it.
  if (from == 0) from = to > 0 ? std::min(range.from, to / 10) : range.from;
  if (to == 0) to = std::max(range.to, from * 10);
  if (!(to > from)) return Usage("--to must be above --from");

  // A band only where the parts are known and some of them vary.
  std::optional<spread::MonteCarloPlan> plan;
  if (VariesAnyInput(options)) {
    if (!source.circuit) return Usage("--tol and --range need a CIRCUIT with its inputs or a stage file, not a data set");
    plan.emplace();
    // Set before ReadSpreadPlan, so that they hold where the options say nothing. The thread count
    // may be reported as 0, hence the floor of 1.
    plan->runs = kDefaultBandRuns;
    plan->threads = std::max(1U, std::thread::hardware_concurrency());
    if (auto f = ReadSpreadPlan(*source.circuit, options, SpreadStageOf(*source.circuit, source.inputs).model, *plan,
                                kMostBandRuns)) {
      return f;
    }
  }

  const std::vector<std::string>& overlayNames = options.list("--overlay");
  std::vector<figures::Overlay> overlays(overlayNames.size());
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (auto f = ReadOverlayFile(overlayNames[i], overlays[i])) return f;
  }

  // Everything read: fontconfig starts in the background while the curves and
  // the lines are drawn, and is never left half begun by a usage error.
  figures::PrepareFonts();
  const std::string& title = options.value("--title");
  figures::BodeFigure figure = figures::StageBode(source.response, from, to, title.empty() ? source.title : title);
  figure.dark = options.flag("--dark");
  if (plan) {
    const std::vector<double> frequencies = figures::SampleFrequencies(from, to, kBandPointsPerDecade);
    // A plan exists only for a circuit, so the network NominalPhases needs is there.
    ResponseBands bands = SpreadBands(*source.circuit, *plan, frequencies, NominalPhases(source.response, frequencies));
    figure.gainBands.push_back(std::move(bands.gain));
    figure.phaseBands.push_back(std::move(bands.phase));
  }
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    // Overlays are numbered from 1, so the second file is number 2 in the figure.
    figures::AddOverlay(figure, overlays[i], static_cast<int>(i) + 1,
                        std::filesystem::path(overlayNames[i]).filename().string(), source.response.dataSet);
  }
  const figures::RenderedFigure rendered = figures::RenderBode(figure, width, height, *format);
  // The picture is complete in memory before the output is touched, so a failed rendering leaves
  // an older file as it was.
  if (!rendered.error.empty()) return Failure{kFileFailure, Echoed(output) + ": " + rendered.error};

  return WriteFile(output, rendered.bytes, out);
}

}  // namespace cli
