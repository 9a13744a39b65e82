#include "figures/bode_curves.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

#include "response/response_model.h"

namespace figures {

namespace {

// How far below the mid-band gain a -3 dB point lies: half the power.
const double kHalfPowerDb = 20 * std::log10(std::sqrt(2.0));

network::FrequencySpan CornersOf(const core::DataSet& d) { return network::SpanOf({d.F_low1, d.F_low2, d.F_high}); }

Curve CurveOf(std::string id, std::string legend, LineStyle style, int colour) {
  Curve curve;
  curve.id = std::move(id);
  curve.legend = std::move(legend);
  curve.style = style;
  curve.colour = colour;
  return curve;
}

}  // namespace

DecadeRange DefaultRange(const StageResponse& stage) {
  const network::FrequencySpan c = CornersOf(stage.dataSet);
  double low = stage.band.lower > 0 ? stage.band.lower : c.lowest;
  double high = stage.band.upper > 0 ? stage.band.upper : c.highest;
  low = low > 0 ? std::min(10.0, low / 10) : 10.0;
  high = high > 0 ? std::max(1e7, high * 10) : 1e7;
  return DecadesAround(low, high);
}

std::vector<double> SampleFrequencies(double from, double to, int perDecade) {
  const double decades = std::log10(to / from);
  const int steps = std::max(1, static_cast<int>(std::ceil(decades * perDecade)));
  std::vector<double> frequencies;
  frequencies.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) frequencies.push_back(from * std::pow(10.0, decades * i / steps));
  frequencies.back() = to;
  return frequencies;
}

BodeFigure StageBode(const StageResponse& stage, double from, double to, const std::string& title) {
  const core::DataSet& d = stage.dataSet;
  BodeFigure figure;
  figure.title = title;
  figure.from = from;
  figure.to = to;
  Curve gainExact = CurveOf("gain-exact", "exact network", LineStyle::kSolid, 0);
  Curve phaseExact = CurveOf("phase-exact", "", LineStyle::kSolid, 0);
  Curve gainModel = CurveOf("gain-model", "three-corner model", LineStyle::kDashed, 1);
  Curve phaseModel = CurveOf("phase-model", "", LineStyle::kDashed, 1);
  const bool modelled = response::HasResponse(d.F_high, d.Avs);
  std::optional<network::NetworkSolver> solver;
  if (stage.network != nullptr) solver.emplace(*stage.network);
  for (const double f : SampleFrequencies(from, to)) {
    double modelPhase = 0;
    if (modelled) {
      const response::Response r = response::ResponseAt(d.F_low1, d.F_low2, d.F_high, d.Avs, f);
      gainModel.points.push_back({f, r.gainDb});
      phaseModel.points.push_back({f, r.phaseDeg});
      modelPhase = r.phaseDeg;
    }
    if (solver) {
      const std::complex<double> h = solver->at(f);
      const double phase = response::RadToDeg(std::arg(h));
      gainExact.points.push_back({f, 20 * std::log10(std::abs(h))});
      // Beside the model's phase, whose range says whether the stage inverts.
      phaseExact.points.push_back({f, network::DegreesNear(phase, modelPhase)});
    }
  }
  if (solver) {
    figure.gain.push_back(std::move(gainExact));
    figure.phase.push_back(std::move(phaseExact));
  }
  if (modelled) {
    figure.gain.push_back(std::move(gainModel));
    figure.phase.push_back(std::move(phaseModel));
  }

  if (d.Avs != 0 && std::isfinite(d.Avs)) {
    const double midband = 20 * std::log10(std::fabs(d.Avs));
    const double low = stage.band.lower > 0 ? stage.band.lower : from;
    const double high = stage.band.upper > 0 ? stage.band.upper : to;
    figure.hasMidband = true;
    figure.midbandDb = midband;
    figure.midbandHz = std::clamp(std::sqrt(low * high), from, to);
    figure.midbandLabel = "mid-band " + SiText(midband, "dB", 4, false);
    if (stage.band.lower > 0) {
      figure.markers.push_back({"lower-3db", stage.band.lower, midband - kHalfPowerDb, SiText(stage.band.lower, "Hz")});
    }
    if (stage.band.upper > 0) {
      figure.markers.push_back({"upper-3db", stage.band.upper, midband - kHalfPowerDb, SiText(stage.band.upper, "Hz")});
    }
  }
  return figure;
}

void AddOverlay(BodeFigure& figure, const Overlay& overlay, int number, const std::string& legend,
                const core::DataSet& d) {
  const std::string id = "overlay-" + std::to_string(number);
  // The stage's own curves take the first two colours.
  const int colour = number + 1;
  // A measurement's few rows show as dots joined by a line; a simulation's many
  // rows as a dotted curve over the stage's.
  const bool few = overlay.gain.size() <= kFewOverlayPoints;
  const LineStyle style = few ? LineStyle::kSolid : LineStyle::kDotted;
  Curve gain = CurveOf(id, legend, style, colour);
  gain.points = overlay.gain;
  gain.dotted = few;
  figure.gain.push_back(std::move(gain));
  if (overlay.phase.empty()) return;
  Curve phase = CurveOf(id + "-phase", "", style, colour);
  phase.points = overlay.phase;
  phase.dotted = few;
  if (response::HasResponse(d.F_high, d.Avs)) {
    for (CurvePoint& p : phase.points) {
      const double model = response::ResponseAt(d.F_low1, d.F_low2, d.F_high, d.Avs, p.hz).phaseDeg;
      p.value = network::DegreesNear(p.value, model);
    }
  }
  figure.phase.push_back(std::move(phase));
}

}  // namespace figures
