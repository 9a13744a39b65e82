// The valve amplifier designed from its targets by its own formulas: the grid
// resistor as the input resistance, and the plate resistor that gives the gain
// with the valve's u and Rpl. Without a triode law the formulas give no bias
// point, so Vht and Rk are written only as they are given.
#include <cmath>
#include <string>

#include "circuits/circuit_math.h"
#include "circuits/design_procedure.h"
#include "circuits/valve/valve_amplifier.h"

namespace circuits::valve {

namespace {

using core::Quantity;

enum Place : std::size_t { kVht, kRg, kRk, kRp, kRpl, ku, kC1, kC2, kCl, kRs, kRl };

DesignPlan Plan(const DesignRequest& r) {
  DesignPlan plan = EmptyPlan(11);
  const double u = r.at("u");
  const double Rpl = r.at("Rpl");
  const double Rs = r.at("Rs");
  const double Rl = r.at("Rl");
  const double Cl = r.at("Cl");
  const double fLow = r.has("f_low") ? r.at("f_low") : 20;
  const double Rg = r.has("Rg") ? r.at("Rg") : 1e6;
  if (!(u > 0) || !(Rpl > 0)) return UsageFault(plan, "u and Rpl must be above 0");
  if (Rs < 0 || !(Rl > 0) || !(Cl > 0) || !(Rg > 0)) {
    return UsageFault(plan, "Rs must be 0 or more, Rl, Cl and Rg above 0");
  }
  if (r.has("Vht") && !(r.at("Vht") > 0)) return UsageFault(plan, "the supply Vht must be above 0 V");
  if (!(fLow > 0)) return UsageFault(plan, "f_low must be above 0");
  if (r.at("Avs") == 0) return ZeroGainFault(plan);
  const double Avs = RequestedGain(r, -1);
  if (Avs > 0) {
    plan.infeasible = PositiveGainSentence("the valve amplifier", Avs);
    return plan;
  }

  // |Av| = u Rac / (Rpl + Rac) with Rac = Rp || Rl: below u Rl / (Rpl + Rl) for
  // any finite Rp.
  const double input = Rg / (Rs + Rg);
  const double Av = std::fabs(Avs) / input;
  const double most = u * Rl / (Rpl + Rl) * input;
  if (std::fabs(Avs) >= most) {
    plan.infeasible = "a gain of " + DesignText(Avs, Quantity::kNumber) +
                      " needs Rp above any value with u = " + DesignText(u, Quantity::kNumber) +
                      ", Rpl = " + DesignText(Rpl, Quantity::kResistance) +
                      " and Rl = " + DesignText(Rl, Quantity::kResistance) + "; the largest reachable is " +
                      DesignText(-most, Quantity::kNumber);
    return plan;
  }
  const double Rac = Rpl * Av / (u - Av);
  const double Rp = 1 / (1 / Rac - 1 / Rl);
  const double Rout = ParallelResistance(Rpl, Rp);

  const double corner = CouplingCorner(fLow);
  plan.values = {r.has("Vht") ? r.at("Vht") : 0, Rg, r.has("Rk") ? r.at("Rk") : 0, Rp, Rpl, u,
                 CapacitorFor(corner, Rs + Rg), CapacitorFor(corner, Rout + Rl), Cl, Rs, Rl};
  for (const Place p : {kRg, kRp}) plan.roles[p] = PartRole::kResistor;
  for (const Place p : {kC1, kC2}) plan.roles[p] = PartRole::kCapacitor;
  plan.written[kVht] = r.has("Vht");
  plan.written[kRk] = r.has("Rk");
  plan.trims = {{kRp, "Avs"}};
  plan.goals = {{"Avs", Avs}, {"f_low", fLow}};
  if (r.has("f_high")) plan.goals.push_back({"f_high", r.at("f_high")});
  if (!r.has("f_low")) plan.defaults.push_back({"f_low", fLow, Quantity::kFrequency, "the audio band"});
  if (!r.has("Rg")) plan.defaults.push_back({"Rg", Rg, Quantity::kResistance, "the grid resistor"});
  return plan;
}

}  // namespace

DesignProcedure ValveDesign() {
  using K = DesignNameKind;
  using M = GoalMeasure;
  return {{
              {"u", K::kGiven, Quantity::kNumber, M::kNone, {}},
              {"Rpl", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"Rs", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"Rl", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"Cl", K::kGiven, Quantity::kCapacitance, M::kNone, {}},
              {"Vht", K::kGiven, Quantity::kVoltage, M::kNone, "left out"},
              {"Rk", K::kGiven, Quantity::kResistance, M::kNone, "left out"},
              {"Avs", K::kGoal, Quantity::kNumber, M::kGain, {}},
              {"f_low", K::kGoal, Quantity::kFrequency, M::kLowerPoint, "20 Hz"},
              {"f_high", K::kGoal, Quantity::kFrequency, M::kUpperPoint, "none"},
              {"Rg", K::kChoice, Quantity::kResistance, M::kNone, "1 MΩ"},
          },
          Plan};
}

}  // namespace circuits::valve
