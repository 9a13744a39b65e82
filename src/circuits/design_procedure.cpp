#include "circuits/design_procedure.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "circuits/circuit_math.h"
#include "core/number_text.h"

namespace circuits {

std::string DesignText(double value, core::Quantity quantity) {
  const std::string_view unit = core::UnitSymbol(quantity);
  // 0 and a value that is not finite take no prefix: "0 Ω", "inf Ω".
  if (unit.empty() || !std::isfinite(value) || value == 0) {
    std::array<char, 48> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.4g", value);
    std::string text(buffer.data());
    if (!unit.empty()) {
      text += ' ';
      text += unit;
    }
    return text;
  }
  return core::EngineeringText(value, quantity, 4);
}

double RequestedGain(const DesignRequest& request, double stageSign) {
  const double gain = request.at("Avs");
  return request.gainInDb ? stageSign * std::fabs(gain) : gain;
}

DesignPlan UsageFault(DesignPlan plan, std::string sentence) {
  plan.infeasible = std::move(sentence);
  plan.usage = true;
  return plan;
}

DesignPlan ZeroGainFault(DesignPlan plan) { return UsageFault(std::move(plan), "Avs must not be 0"); }

std::string PositiveGainSentence(std::string_view stage, double Avs) {
  return std::string(stage) + " inverts, so its gain Avs = " + DesignText(Avs, core::Quantity::kNumber) +
         " cannot be met: ask for Avs = " + DesignText(-Avs, core::Quantity::kNumber) + " or for the size in dB";
}

DesignPlan RaisedForSwing(const DesignRequest& request, std::string_view current, double byDefault,
                          const std::function<DesignPlan(const DesignRequest&)>& plan) {
  constexpr int kSteps = 40;
  constexpr double kStep = 1.1;
  constexpr double kSpare = 1.1;
  const DesignPlan first = plan(request);
  if (first.infeasibleTarget != "swing" || request.has(current)) return first;
  DesignRequest raised = request;
  double value = byDefault;
  for (int i = 0; i < kSteps; ++i) {
    value *= kStep;
    raised.values[std::string(current)] = value;
    // A tenth to spare, so that the rounding still leaves the swing asked for.
    DesignRequest spare = raised;
    spare.values["swing"] *= kSpare;
    if (!plan(spare).infeasible.empty()) continue;
    DesignPlan p = plan(raised);
    p.defaults.push_back({std::string(current), value, core::Quantity::kCurrent,
                          "raised from " + DesignText(byDefault, core::Quantity::kCurrent) + " for the swing"});
    return p;
  }
  return first;
}

DesignPlan EmptyPlan(std::size_t inputs) {
  DesignPlan plan;
  plan.values.assign(inputs, 0.0);
  plan.roles.assign(inputs, PartRole::kKept);
  plan.written.assign(inputs, true);
  return plan;
}

}  // namespace circuits

namespace circuits {

double CouplingCorner(double lowerPoint) { return lowerPoint * std::sqrt(std::sqrt(2.0) - 1); }

double CapacitorFor(double corner, double resistance) { return 1 / (kTwoPi * corner * resistance); }

double IncreasingRoot(const std::function<double(double)>& f, double low, double high) {
  for (int i = 0; i < 200 && high - low > 1e-12 * (std::fabs(high) + std::fabs(low)); ++i) {
    const double middle = 0.5 * (low + high);
    (f(middle) < 0 ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

}  // namespace circuits
