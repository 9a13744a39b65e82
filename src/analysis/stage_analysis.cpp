/*
 * Judges a stage by solving its exact network and comparing the result with the three-corner
 * response model. AnalyseStage starts from a circuit's evaluation and fills in the bias, both
 * bands and the largest differences. AddLimits or AddLimitFindings then extends that same
 * StageAnalysis with the limits, slotting new warnings in ahead of the model's. FindCapacitances
 * works separately: it takes an exact band already found and evaluates the circuit again with one
 * capacitor idealised at a time, to see which one sets each end.
 */
#include "analysis/stage_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <initializer_list>
#include <numbers>
#include <vector>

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

// Without phase the field is a plain 0 on both the model's and the exact side, so the two agree
// there and no arctangent is spent.
GainPhase ExactGainPhase(std::complex<double> h, bool withPhase) {
  return {20 * std::log10(std::abs(h)), withPhase ? response::RadToDeg(std::arg(h)) : 0};
}

// The bands of the model and of the exact network, and how far the two are apart
// over the exact network's band widened by a decade on each side. The exact
// network is solved once at each point of the band's grid, and the comparison
// takes those solutions again where its points are the grid's.
void CompareWithExactNetwork(StageAnalysis& a, double F_low1, double F_low2, double F_high,
                             double Avs, const network::Network& exactNetwork, const AnalysisParts& parts) {
  if (!response::HasResponse(F_high, Avs)) return;
  // A lowest corner of 0 gives no starting frequency for the grid, so the analysis keeps its bands
  // and differences as they were.
  const auto [lowest, highest] = network::SpanOf({F_low1, F_low2, F_high});
  if (lowest == 0) return;
  const bool withPhases = parts.phaseDifference;
  const auto model = [&](double f) {
    if (!withPhases) return GainPhase{response::GainDbAt(F_low1, F_low2, F_high, Avs, f), 0};
    const response::Response r = response::ResponseAt(F_low1, F_low2, F_high, Avs, f);
    return GainPhase{r.gainDb, r.phaseDeg};
  };
  const NetworkSolver network(exactNetwork);
  const auto exact = [&](double f) { return ExactGainPhase(network.at(f), withPhases); };
  if (parts.modelBand) a.model = ModelBand(F_low1, F_low2, F_high, Avs);
  const std::vector<double> grid = network::BandGrid(lowest, highest);
  std::vector<std::complex<double>> solutions(grid.size());
  std::vector<double> magnitudes(grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    solutions[i] = network.at(grid[i]);
    magnitudes[i] = std::abs(solutions[i]);
  }
  // The grid's magnitudes go in with the function, so the search need not solve those points a
  // second time.
  a.exact = network::HalfPowerBand([&](double f) { return std::abs(network.at(f)); }, Avs, grid, magnitudes);
  // An end of the band that was not found is replaced by the outermost corner. A band of 100 Hz to
  // 1 MHz is compared from 10 Hz to 10 MHz.
  const double from = (a.exact.lower > 0 ? a.exact.lower : lowest) / kComparisonMargin;
  const double to = (a.exact.upper > 0 ? a.exact.upper : highest) * kComparisonMargin;
  const std::vector<double> points = network::ComparisonPoints(grid, from, to);
  std::vector<GainPhase> models(points.size());
  std::vector<GainPhase> exacts(points.size());
  std::size_t onGrid = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    models[i] = model(points[i]);
    while (onGrid < grid.size() && grid[onGrid] < points[i]) ++onGrid;
    // Exact equality is meant: only the very same double may reuse a stored solution, and a near
    // miss is solved afresh. The index only moves forward, so reuse relies on both lists
    // ascending.
    const bool solved = onGrid < grid.size() && grid[onGrid] == points[i];
    exacts[i] = solved ? ExactGainPhase(solutions[onGrid], withPhases) : exact(points[i]);
  }
  const Difference d = network::LargestDifference(model, exact, points, models, exacts, withPhases);
  a.maxGainDifferenceDb = d.gainDb;
  a.maxPhaseDifferenceDeg = d.phaseDeg;
  // A difference of exactly 1 dB does not warn.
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

// A figure in a warning's sentence: four significant digits.
std::string Short(double value) {
  // For example 0.123456 becomes 0.1235 and 12346 becomes 1.235e+04.
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

// The search compares magnitudes with Avs, so the model's decibels are turned back first: 40 dB
// becomes 100. Without a usable span or response the band is empty.
network::Band ModelBand(double F_low1, double F_low2, double F_high, double Avs) {
  const auto [lowest, highest] = network::SpanOf({F_low1, F_low2, F_high});
  if (lowest == 0 || !response::HasResponse(F_high, Avs)) return {};
  return network::HalfPowerBand(
      [&](double f) { return std::pow(10.0, response::GainDbAt(F_low1, F_low2, F_high, Avs, f) / 20); }, Avs,
      lowest, highest);
}

// The bias warnings are stored before the comparison runs, which leaves model-differs last in the
// list, where AddLimitFindings looks for it.
StageAnalysis AnalyseStage(const circuits::Evaluation& e, const AnalysisParts& parts) {
  if (!e.valid) return NotAssessed();
  StageAnalysis a;
  a.bias = e.bias.point;
  a.warnings = e.bias.warnings;
  CompareWithExactNetwork(a, e.F_low1, e.F_low2, e.F_high, e.Avs, e.network, parts);
  return a;
}

void AddLimits(StageAnalysis& a, const network::Network& midband, const circuits::Limits& limits, double pmax) {
  a.impedances = network::MidBandImpedances(midband);
  AddLimitFindings(a, limits, pmax);
}

// Call it once per analysis, after AnalyseStage: each call inserts its findings again.
void AddLimitFindings(StageAnalysis& a, const circuits::Limits& limits, double pmax) {
  a.headroom = limits.headroom;
  a.power = limits.power;
  a.tube = limits.tube;
  // The circuit's own findings stand before the comparison with the model.
  std::vector<circuits::Warning> findings;
  // The limits' bias point replaces the earlier one, while its warnings join those already listed.
  if (limits.bias) {
    a.bias = limits.bias->point;
    findings = limits.bias->warnings;
  }
  // A pmax of 0 or less means no rating to check, and dissipation equal to pmax passes.
  if (pmax > 0 && limits.power.assessed && limits.power.deviceW > pmax) {
    findings.push_back({"pmax-exceeded", "The device dissipates " + Short(limits.power.deviceW) + " W, more than the " +
                                             Short(pmax) + " W it may."});
  }
  // Without a model-differs warning the search yields the end, so the findings are appended. They
  // are gathered in their own vector because growing a.warnings would invalidate this iterator.
  const auto model = std::find_if(a.warnings.begin(), a.warnings.end(),
                                  [](const circuits::Warning& w) { return w.id == "model-differs"; });
  a.warnings.insert(model, findings.begin(), findings.end());
}

namespace {

// The exact network's band with some capacitors made ideal.
network::Band BandOf(const circuits::Circuit& circuit, std::span<const double> values, const network::Capacitors& caps) {
  // The corners are evaluated anew with these capacitors, so the search span follows the altered
  // circuit. An empty band counts in Moved as a vanished point.
  const circuits::Evaluation e = circuit.evaluate(values, caps);
  if (!e.valid) return {};
  const auto [lowest, highest] = network::SpanOf({e.F_low1, e.F_low2, e.F_high});
  if (lowest == 0) return {};
  const NetworkSolver solver(e.network);
  return network::HalfPowerBand([&](double f) { return std::abs(solver.at(f)); }, e.Avs, lowest, highest);
}

// How far a point moves, as a share of where it was; a point that vanishes moves all the way.
double Moved(double before, double after) {
  // The logarithm weighs both directions alike: 100 Hz to 200 Hz and 100 Hz to 50 Hz each give
  // 0.693. A point that was never there cannot move, and the negated tests also catch NaN.
  if (!(before > 0)) return 0;
  if (!(after > 0)) return 1e300;
  return std::fabs(std::log(after / before));
}

}  // namespace

// The capacitor whose idealising shifts an end of the band furthest is reported for that end, with
// the frequency the end moves to.
CapacitanceFindings FindCapacitances(const circuits::Circuit& circuit, std::span<const double> values,
                                     const network::Band& exact) {
  using network::CapacitorState;
  CapacitanceFindings found;
  found.figures = circuit.capacitances(values);
  struct Candidate {
    std::string name;
    std::vector<double> values;
    network::Capacitors caps;
  };
  const std::vector<double> given(values.begin(), values.end());
  std::vector<Candidate> candidates = {
      {"C1", given, {CapacitorState::kShorted, CapacitorState::kInPlace, CapacitorState::kInPlace}},
      {"C2", given, {CapacitorState::kInPlace, CapacitorState::kShorted, CapacitorState::kInPlace}},
      {"CL", given, {CapacitorState::kInPlace, CapacitorState::kInPlace, CapacitorState::kOpen}},
  };
  // A bypass capacitor of 0 is the perfect bypass, a device capacitance of 0 none.
  const std::size_t first = circuit.inputs.size();
  // Collects every extra zeroed together, whereas each candidate zeroes just one.
  std::vector<double> withoutExtras = given;
  // The extras follow the ordinary inputs in values: with 5 inputs, the second extra is at index
  // 6. A shorter list of values ends the loop early.
  for (std::size_t i = 0; i < circuit.extraInputs.size() && first + i < given.size(); ++i) {
    // An extra already at 0 is ideal, so removing it would change nothing.
    if (given[first + i] == 0) continue;
    Candidate c{std::string(circuit.extraInputs[i].symbol), given, {}};
    c.values[first + i] = 0;
    candidates.push_back(c);
    withoutExtras[first + i] = 0;
  }
  double lowerMove = 0;
  double upperMove = 0;
  for (const Candidate& c : candidates) {
    const network::Band band = BandOf(circuit, c.values, c.caps);
    // The strict comparison keeps the earlier candidate on a tie, and an end that nothing moves is
    // left unset.
    if (const double m = Moved(exact.lower, band.lower); m > lowerMove) {
      lowerMove = m;
      found.lower = {c.name, band.lower};
    }
    if (const double m = Moved(exact.upper, band.upper); m > upperMove) {
      upperMove = m;
      found.upper = {c.name, band.upper};
    }
  }
  const double ohms = found.figures.bypassOhms;
  if (!found.figures.bypassName.empty() && ohms > 0 && std::isfinite(ohms)) {
    // With the extras at zero and CL open, the lower point left is the one the coupling capacitors
    // set.
    const network::Band couplings =
        BandOf(circuit, withoutExtras, {CapacitorState::kInPlace, CapacitorState::kInPlace, CapacitorState::kOpen});
    // Chooses the capacitance whose reactance equals the resistance a decade below that point. For
    // 100 ohms and 100 Hz this is 1 / (2 pi * 100 * 10), about 159 microfarads.
    if (couplings.lower > 0) found.bypassSuggested = 1 / (2 * std::numbers::pi * ohms * couplings.lower / 10);
  }
  return found;
}

}  // namespace analysis
