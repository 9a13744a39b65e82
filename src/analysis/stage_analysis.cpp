#include "analysis/stage_analysis.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "network/frequency_search.h"
#include "network/network.h"
#include "response/response_model.h"

namespace analysis {

namespace {

// The model is said to differ from the exact network beyond this gain error.
constexpr double kModelDiffersDb = 1;
// How far beyond the exact network's -3 dB points the model is compared: a decade.
constexpr double kComparisonMargin = 10;

using network::Difference;
using network::GainPhase;
using network::NetworkSolver;

GainPhase ExactGainPhase(const NetworkSolver& network, double f) {
  const std::complex<double> h = network.at(f);
  return {20 * std::log10(std::abs(h)), response::RadToDeg(std::arg(h))};
}

// The bands of the model and of the exact network, and how far the two are apart
// over the exact network's band widened by a decade on each side.
void CompareWithExactNetwork(StageAnalysis& a, double F_low1, double F_low2, double F_high,
                             double Avs, const network::Network& exactNetwork) {
  if (!response::HasResponse(F_high, Avs)) return;
  double lowest = 0;
  double highest = 0;
  for (const double corner : {F_low1, F_low2, F_high}) {
    const double f = std::fabs(corner);
    if (!(f > 0) || !std::isfinite(f)) continue;
    lowest = lowest == 0 ? f : std::min(lowest, f);
    highest = std::max(highest, f);
  }
  if (lowest == 0) return;
  const auto model = [&](double f) {
    const response::Response r = response::ResponseAt(F_low1, F_low2, F_high, Avs, f);
    return GainPhase{r.gainDb, r.phaseDeg};
  };
  const NetworkSolver network(exactNetwork);
  const auto exact = [&](double f) { return ExactGainPhase(network, f); };
  a.model = network::HalfPowerBand([&](double f) { return std::pow(10.0, model(f).gainDb / 20); }, Avs,
                          lowest, highest);
  a.exact = network::HalfPowerBand([&](double f) { return std::abs(network.at(f)); }, Avs, lowest, highest);
  const double from = (a.exact.lower > 0 ? a.exact.lower : lowest) / kComparisonMargin;
  const double to = (a.exact.upper > 0 ? a.exact.upper : highest) * kComparisonMargin;
  const Difference d = network::LargestDifference(model, exact, from, to);
  a.maxGainDifferenceDb = d.gainDb;
  a.maxPhaseDifferenceDeg = d.phaseDeg;
  if (d.gainDb > kModelDiffersDb) {
    a.warnings.push_back(
        {"model-differs",
         "The three-corner response model is more than 1 dB away from the exact network "
         "within the band, because the capacitors' corners interact."});
  }
}

StageAnalysis NotAssessed() {
  StageAnalysis a;
  a.bias.region = "not assessed";
  return a;
}

}  // namespace

StageAnalysis AnalyseStage(const circuits::Evaluation& e) {
  if (!e.valid) return NotAssessed();
  StageAnalysis a;
  a.bias = e.bias.point;
  a.warnings = e.bias.warnings;
  CompareWithExactNetwork(a, e.F_low1, e.F_low2, e.F_high, e.Avs, e.network);
  return a;
}

}  // namespace analysis
