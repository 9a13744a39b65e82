#include "design/design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "design/divider.h"

namespace design {

namespace {

using circuits::DesignText;
using circuits::GoalMeasure;
using circuits::PartRole;

// How many series steps a trimmed resistor may move from its nearest value, and
// how many times the coupling capacitors may step up together.
constexpr int kTrimSteps = 3;
constexpr int kCapacitorSteps = 24;

struct Checked {
  circuits::Evaluation evaluation;
  analysis::StageAnalysis analysis;
  circuits::Headroom headroom;
};

Checked Check(const circuits::Circuit& circuit, const std::vector<double>& values) {
  Checked c;
  c.evaluation = circuit.evaluate(values, {});
  c.analysis = analysis::AnalyseStage(c.evaluation);
  if (c.evaluation.valid) c.headroom = circuit.limits(values, {}).headroom;
  return c;
}

double Measure(const circuits::DesignName& goal, const Checked& c) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (!c.evaluation.valid) return kNone;
  switch (goal.measure) {
    case GoalMeasure::kGain: return c.evaluation.Avs;
    case GoalMeasure::kLowerPoint: return c.analysis.exact.lower;
    case GoalMeasure::kUpperPoint: return c.analysis.exact.upper;
    case GoalMeasure::kBiasCurrent:
      for (const circuits::BiasQuantity& q : c.analysis.bias.quantities) {
        if (q.name == goal.name) return q.value;
      }
      return kNone;
    case GoalMeasure::kSwing:
      if (!c.headroom.assessed) return kNone;
      return std::min(c.headroom.up, c.headroom.down);
    case GoalMeasure::kNone: break;
  }
  return kNone;
}

bool Met(GoalMeasure measure, double target, double achieved, Series series) {
  if (!std::isfinite(achieved)) return false;
  // A point found to the last bits of a double: a part in 10^9 is no miss.
  constexpr double kSearch = 1e-9;
  switch (measure) {
    case GoalMeasure::kGain:
    case GoalMeasure::kBiasCurrent:
      return achieved * target > 0 && std::fabs(achieved / target - 1) <= RoundingBound(series) + kSearch;
    case GoalMeasure::kLowerPoint: return achieved > 0 && achieved <= target * (1 + kSearch);
    case GoalMeasure::kUpperPoint: return achieved >= target * (1 - kSearch);
    case GoalMeasure::kSwing: return achieved >= target * (1 - kSearch);
    case GoalMeasure::kNone: break;
  }
  return false;
}

// How far from its target a goal is, for choosing between trims: 0 when met.
double Distance(const circuits::DesignName& goal, double target, const Checked& c) {
  const double achieved = Measure(goal, c);
  if (!std::isfinite(achieved)) return std::numeric_limits<double>::infinity();
  return std::fabs(std::log(std::fabs(achieved / target))) + (achieved * target > 0 ? 0 : 100);
}

std::string Percent(double fraction) {
  return DesignText(100 * fraction, core::Quantity::kNumber) + " %";
}

std::string WhyMissed(const GoalCheck& g, const Checked& c, Series series) {
  const std::string target = DesignText(g.target, g.quantity);
  const std::string achieved = DesignText(g.achieved, g.quantity);
  if (!std::isfinite(g.achieved)) return "the rounded design gives no value for " + g.name;
  switch (g.measure) {
    case GoalMeasure::kGain:
    case GoalMeasure::kBiasCurrent:
      if (g.achieved * g.target <= 0) return g.name + " of the rounded design is " + achieved + ", of the other sign";
      return g.name + " of the rounded design is " + achieved + ", " + Percent(std::fabs(g.achieved / g.target - 1)) +
             " from " + target + ", more than the " + std::string(SeriesName(series)) + " series' rounding bound of " + Percent(RoundingBound(series));
    case GoalMeasure::kLowerPoint:
      return "the rounded design's lower -3 dB point is " + achieved + ", above " + target;
    case GoalMeasure::kUpperPoint:
      return "the load capacitance with the stage's output resistance puts the upper -3 dB point at " + achieved +
             ", below " + target + "; a smaller load capacitance or load resistance raises it";
    case GoalMeasure::kSwing: {
      const circuits::Headroom& h = c.headroom;
      const bool upSmaller = h.up <= h.down;
      return "the output clips at " + achieved + " peak (" +
             (upSmaller ? "upward, " + std::string(h.upLimit) : "downward, " + std::string(h.downLimit)) +
             "), below " + target;
    }
    case GoalMeasure::kNone: break;
  }
  return {};
}

// The parts' rounded values: resistors to the nearest series value, dividers as
// pairs, capacitors up to the capacitor series.
std::vector<double> Rounded(const circuits::DesignPlan& plan, Series series, Series capacitors) {
  std::vector<double> values = plan.values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (plan.roles[i] == PartRole::kResistor) values[i] = Nearest(plan.values[i], series);
    if (plan.roles[i] == PartRole::kCapacitor) values[i] = AtOrAbove(plan.values[i], capacitors);
  }
  for (const circuits::DividerPair& pair : plan.dividers) {
    const Divider d = RoundDivider({plan.values[pair.toGround], plan.values[pair.toSupply]}, series);
    values[pair.toGround] = d.toGround;
    values[pair.toSupply] = d.toSupply;
  }
  return values;
}

const circuits::DesignName* NameOf(const circuits::Circuit& circuit, std::string_view name) {
  for (const circuits::DesignName& n : circuit.design.names) {
    if (n.name == name) return &n;
  }
  return nullptr;
}

// The target of the plan's goal on the exact lower -3 dB point; none without one.
std::optional<double> LowerPointTarget(const circuits::Circuit& circuit, const circuits::DesignPlan& plan) {
  for (const auto& [name, target] : plan.goals) {
    const circuits::DesignName* goal = NameOf(circuit, name);
    if (goal != nullptr && goal->measure == GoalMeasure::kLowerPoint) return target;
  }
  return std::nullopt;
}

// Each trimmed resistor moved to the neighbouring series value that brings its
// goal closest, twice over, since one trim moves the other's goal a little.
void ApplyTrims(const circuits::Circuit& circuit, const circuits::DesignPlan& plan, Series series,
                std::vector<double>& values) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const circuits::Trim& trim : plan.trims) {
      const circuits::DesignName* goal = NameOf(circuit, trim.goal);
      const auto target = std::find_if(plan.goals.begin(), plan.goals.end(),
                                       [&](const auto& g) { return g.first == trim.goal; });
      if (goal == nullptr || target == plan.goals.end()) continue;
      const double start = Nearest(plan.values[trim.input], series);
      double best = values[trim.input];
      double bestDistance = Distance(*goal, target->second, Check(circuit, values));
      for (int step = -kTrimSteps; step <= kTrimSteps; ++step) {
        std::vector<double> tried = values;
        tried[trim.input] = Neighbour(start, step, series);
        const Checked c = Check(circuit, tried);
        if (!c.evaluation.valid) continue;
        const double distance = Distance(*goal, target->second, c);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = tried[trim.input];
        }
      }
      values[trim.input] = best;
    }
  }
}

// The coupling capacitors stepped up together until the exact lower -3 dB point
// is at or below its target (the capacitors' corners interact, and the
// resistors' rounding moves them).
void RaiseCapacitors(const circuits::Circuit& circuit, const circuits::DesignPlan& plan, Series capacitors,
                     std::vector<double>& values) {
  const std::optional<double> target = LowerPointTarget(circuit, plan);
  if (!target) return;
  for (int step = 0; step < kCapacitorSteps; ++step) {
    const Checked c = Check(circuit, values);
    if (!c.evaluation.valid) return;
    const double f = c.analysis.exact.lower;
    if (f > 0 && f <= *target) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (plan.roles[i] == PartRole::kCapacitor && values[i] < kLargestCapacitor) {
        values[i] = Neighbour(values[i], 1, capacitors);
      }
    }
  }
}

// What is wrong with the rounded design's bias point: the circuit's own bias
// warnings.
std::string BiasProblem(const analysis::StageAnalysis& a) {
  for (const circuits::Warning& w : a.warnings) {
    if (w.id != "model-differs") return w.text;
  }
  return {};
}

// How far the checked stage is from meeting its goals and a sound bias point: 0
// when everything is met.
double Shortfall(const circuits::Circuit& circuit, const circuits::DesignPlan& plan, Series series,
                 const Checked& c) {
  if (!c.evaluation.valid) return std::numeric_limits<double>::infinity();
  // A bias point outside the active region outweighs any figure's miss.
  double shortfall = BiasProblem(c.analysis).empty() ? 0 : 10;
  for (const auto& [name, target] : plan.goals) {
    const circuits::DesignName* goal = NameOf(circuit, name);
    if (goal == nullptr) continue;
    const double achieved = Measure(*goal, c);
    if (Met(goal->measure, target, achieved, series)) continue;
    if (!std::isfinite(achieved) || achieved * target <= 0) {
      shortfall += 100;
      continue;
    }
    const double ratio = std::fabs(std::log(std::fabs(achieved / target)));
    shortfall += goal->measure == GoalMeasure::kGain || goal->measure == GoalMeasure::kBiasCurrent
                     ? ratio - std::log1p(RoundingBound(series))
                     : ratio;
  }
  return shortfall;
}

// How many goals the checked stage misses, its bias point counted as one.
int Missed(const circuits::Circuit& circuit, const circuits::DesignPlan& plan, Series series, const Checked& c) {
  int missed = c.evaluation.valid && BiasProblem(c.analysis).empty() ? 0 : 1;
  for (const auto& [name, target] : plan.goals) {
    const circuits::DesignName* goal = NameOf(circuit, name);
    if (goal != nullptr && !Met(goal->measure, target, Measure(*goal, c), series)) ++missed;
  }
  return missed;
}

// Where the rounding of several resistors together misses a goal or moves the
// bias point out of the active region, single resistors stepped one or two series
// values either way, each step kept when it brings the stage nearer, until
// nothing helps.
void Repair(const circuits::Circuit& circuit, const circuits::DesignPlan& plan, Series series, Series capacitors,
            std::vector<double>& values) {
  constexpr int kRounds = 4;
  const Checked start = Check(circuit, values);
  double current = Shortfall(circuit, plan, series, start);
  int currentMissed = Missed(circuit, plan, series, start);
  for (int round = 0; round < kRounds && current > 0; ++round) {
    bool improved = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (plan.roles[i] != PartRole::kResistor || values[i] == 0) continue;
      for (const int step : {-1, 1, -2, 2}) {
        std::vector<double> tried = values;
        tried[i] = Neighbour(values[i], step, series);
        RaiseCapacitors(circuit, plan, capacitors, tried);
        const Checked c = Check(circuit, tried);
        const double shortfall = Shortfall(circuit, plan, series, c);
        const int missed = Missed(circuit, plan, series, c);
        // Never a goal given up for another: fewer misses, or as many and nearer.
        if (missed < currentMissed || (missed == currentMissed && shortfall < current)) {
          current = shortfall;
          currentMissed = missed;
          values = tried;
          improved = true;
        }
      }
    }
    if (!improved) return;
  }
}

// The procedures place each coupling capacitor's corner as if the two did not
// interact; the exact network's lower point lies a little off. Scaling every
// coupling capacitor by the same factor moves that point in inverse proportion,
// so two corrections bring the ideal design onto its target.
void FitIdealCapacitors(const circuits::Circuit& circuit, circuits::DesignPlan& plan) {
  const std::optional<double> target = LowerPointTarget(circuit, plan);
  if (!target) return;
  for (int pass = 0; pass < 2; ++pass) {
    const Checked c = Check(circuit, plan.values);
    const double f = c.analysis.exact.lower;
    if (!c.evaluation.valid || !(f > 0)) return;
    for (std::size_t i = 0; i < plan.values.size(); ++i) {
      if (plan.roles[i] == PartRole::kCapacitor) plan.values[i] *= f / *target;
    }
  }
}

// A capacitor that would have to be larger than any in the design's range: the
// lower point that the largest capacitor reaches instead, in one sentence.
std::string CapacitorOutOfRange(const circuits::Circuit& circuit, const circuits::DesignPlan& plan) {
  for (std::size_t i = 0; i < plan.values.size(); ++i) {
    if (plan.roles[i] != PartRole::kCapacitor || plan.values[i] <= kLargestCapacitor) continue;
    const double target = LowerPointTarget(circuit, plan).value_or(0);
    // The corner a capacitor sets is inversely proportional to it.
    const double reachable = target * plan.values[i] / kLargestCapacitor;
    return "a lower -3 dB point of " + DesignText(target, core::Quantity::kFrequency) + " needs " +
           std::string(circuit.inputs[i].symbol) + " = " + DesignText(plan.values[i], core::Quantity::kCapacitance) +
           ", above the largest coupling capacitor of " + DesignText(kLargestCapacitor, core::Quantity::kCapacitance) +
           "; the lowest reachable is about " + DesignText(reachable, core::Quantity::kFrequency);
  }
  return {};
}

}  // namespace

bool Design::allMet() const {
  if (!infeasible.empty() || !biasWhy.empty()) return false;
  return std::all_of(goals.begin(), goals.end(), [](const GoalCheck& g) { return g.met; });
}

std::vector<double> Design::values() const {
  std::vector<double> v;
  for (const Part& p : parts) v.push_back(p.value);
  return v;
}

std::vector<bool> Design::written() const {
  std::vector<bool> w;
  for (const Part& p : parts) w.push_back(p.written);
  return w;
}

Series CapacitorSeries(Series resistors) { return resistors == Series::kE6 ? Series::kE6 : Series::kE12; }

Design DesignStage(const circuits::Circuit& circuit, const circuits::DesignRequest& request, Series series) {
  Design d;
  d.series = series;
  d.capacitorSeries = CapacitorSeries(series);
  circuits::DesignPlan plan = circuit.design.plan(request);
  d.defaults = plan.defaults;
  if (!plan.infeasible.empty()) {
    d.infeasible = plan.infeasible;
    d.usage = plan.usage;
    return d;
  }
  FitIdealCapacitors(circuit, plan);
  d.infeasible = CapacitorOutOfRange(circuit, plan);
  if (!d.infeasible.empty()) return d;

  std::vector<double> values = Rounded(plan, series, d.capacitorSeries);
  ApplyTrims(circuit, plan, series, values);
  RaiseCapacitors(circuit, plan, d.capacitorSeries, values);
  Repair(circuit, plan, series, d.capacitorSeries, values);

  for (std::size_t i = 0; i < circuit.inputs.size(); ++i) {
    d.parts.push_back({std::string(circuit.inputs[i].symbol), circuit.inputs[i].quantity, plan.values[i], values[i],
                       plan.roles[i], plan.written[i]});
  }
  const Checked ideal = Check(circuit, plan.values);
  const Checked rounded = Check(circuit, values);
  for (const auto& [name, target] : plan.goals) {
    const circuits::DesignName* goal = NameOf(circuit, name);
    if (goal == nullptr) continue;
    GoalCheck g{std::string(name), goal->measure, goal->quantity, target, Measure(*goal, ideal),
                Measure(*goal, rounded), false, {}};
    g.met = Met(goal->measure, target, g.achieved, series);
    if (!g.met) g.why = WhyMissed(g, rounded, series);
    d.goals.push_back(std::move(g));
  }
  d.region = rounded.analysis.bias.region;
  d.biasWhy = rounded.evaluation.valid ? BiasProblem(rounded.analysis) : "the rounded design cannot be calculated";
  d.evaluation = rounded.evaluation;
  d.headroom = rounded.headroom;
  d.analysis = rounded.analysis;
  return d;
}

}  // namespace design
