// The emitter follower designed from its targets by its own formulas: Rem where
// the output clips at the same peak both ways at the bias current, and the base
// divider carrying ten base currents that gives that current. Its gain follows
// from the rest.
#include <algorithm>
#include <cmath>
#include <string>

#include "circuits/bipolar_bias.h"
#include "circuits/circuit_math.h"
#include "circuits/design_procedure.h"
#include "circuits/follower/emitter_follower.h"

namespace circuits::follower {

namespace {

using core::Quantity;

// A small-signal stage's bias current unless one is given.
constexpr double kDefaultIE = 1e-3;
using In = EmitterFollowerInputs;
using Out = EmitterFollowerResults;

enum Place : std::size_t { kRB1, kRB2, kRem, kRser, kRS, kRc, kRL, kC1, kC2, kCL, kVcc, kBETA, kVBE, kRe };

// Rem at which the headroom peaks are equal: IE RemL = RemL (VCE - VCEsat) /
// (Rc + Rser + RemL), that is IE (Rc + Rser + RemL) = Vcc - IE (Rc + Rser + Rem) - VCEsat.
double SymmetricRem(double Vcc, double IE, double Rc, double Rser, double RL) {
  const auto f = [&](double Rem) {
    const double RemL = Rem * RL / (Rem + RL);
    return IE * (2 * (Rc + Rser) + RemL + Rem) - (Vcc - kSaturationVce);
  };
  const double high = Vcc / IE;
  if (f(0) >= 0) return std::nan("");
  return IncreasingRoot(f, 0, high);
}

DesignPlan PlanAtCurrent(const DesignRequest& r) {
  DesignPlan plan = EmptyPlan(14);
  const double Vcc = r.at("Vcc");
  const double BETA = r.at("BETA");
  const double VBE = r.has("VBE") ? r.at("VBE") : 0.7;
  const double RS = r.at("RS");
  const double RL = r.at("RL");
  const double CL = r.at("CL");
  const double fLow = r.has("f_low") ? r.at("f_low") : 20;
  const double IE = r.has("IE") ? r.at("IE") : kDefaultIE;
  const double Rser = r.has("Rser") ? r.at("Rser") : 0;
  const double Rc = r.has("Rc") ? r.at("Rc") : 0;
  if (!(Vcc > 0)) return UsageFault(plan, "the supply Vcc must be above 0 V (an NPN stage)");
  if (!(BETA > 0)) return UsageFault(plan, "BETA must be above 0");
  if (!(VBE > 0) || VBE >= Vcc) return UsageFault(plan, "VBE must lie between 0 V and the supply");
  if (RS < 0 || !(RL > 0) || !(CL > 0) || Rser < 0 || Rc < 0) {
    return UsageFault(plan, "RS, Rser and Rc must be 0 or more, RL and CL above 0");
  }
  if (!(fLow > 0) || !(IE > 0)) return UsageFault(plan, "f_low and IE must be above 0");
  const double Idiv = r.has("Idiv") ? r.at("Idiv") : 10 * IE / BETA;
  if (!(Idiv > 0)) return UsageFault(plan, "Idiv must be above 0");

  // 1. Rem for the symmetric swing, then the divider that gives IE through it.
  const double Rem = SymmetricRem(Vcc, IE, Rc, Rser, RL);
  if (!std::isfinite(Rem)) {
    plan.infeasible = "IE = " + DesignText(IE, Quantity::kCurrent) +
                      " through Rc + Rser = " + DesignText(Rc + Rser, Quantity::kResistance) +
                      " leaves no room for the emitter on a " + DesignText(Vcc, Quantity::kVoltage) + " supply";
    return plan;
  }
  const double sum = Vcc / Idiv;
  const double RB2 = BaseResistorToGround(Vcc, sum, IE, BETA, VBE, Rser + Rem);
  if (!std::isfinite(RB2)) {
    plan.infeasible = "a divider current of " + DesignText(Idiv, Quantity::kCurrent) + " cannot hold the base at " +
                      DesignText(IE * (Rser + Rem) + VBE, Quantity::kVoltage) +
                      " with IE = " + DesignText(IE, Quantity::kCurrent) + ": it must be larger";
    return plan;
  }
  const double RB1 = sum - RB2;
  const double RemL = Rem * RL / (Rem + RL);
  if (r.has("swing") && r.at("swing") > IE * RemL) {
    plan.infeasible = "a swing of " + DesignText(r.at("swing"), Quantity::kVoltage) + " peak needs more than the " +
                      DesignText(IE * RemL, Quantity::kVoltage) + " that IE = " + DesignText(IE, Quantity::kCurrent) +
                      " gives into Rem || RL; a larger IE gives more";
    plan.infeasibleTarget = "swing";
    return plan;
  }

  // 2. The coupling capacitors, each at the same corner.
  In ideal{};
  ideal.RB1 = RB1;
  ideal.RB2 = RB2;
  ideal.Rem = Rem;
  ideal.Rser = Rser;
  ideal.RS = RS;
  ideal.Rc = Rc;
  ideal.RL = RL;
  ideal.C1 = 1;
  ideal.C2 = 1;
  ideal.CL = CL;
  ideal.Vcc = Vcc;
  ideal.BETA = BETA;
  ideal.VBE = VBE;
  const Out out = CalculateEmitterFollower(ideal);
  const double corner = CouplingCorner(fLow);
  plan.values = {RB1, RB2, Rem, Rser, RS, Rc, RL, CapacitorFor(corner, RS + out.Rin),
                 CapacitorFor(corner, out.Rout + RL), CL, Vcc, BETA, VBE, 0};
  for (const Place p : {kRB1, kRB2, kRem}) plan.roles[p] = PartRole::kResistor;
  for (const Place p : {kC1, kC2}) plan.roles[p] = PartRole::kCapacitor;
  plan.written[kRe] = false;
  plan.dividers = {{kRB2, kRB1}};
  plan.trims = {{kRem, "IE"}};
  plan.goals = {{"f_low", fLow}, {"IE", IE}};
  if (r.has("f_high")) plan.goals.push_back({"f_high", r.at("f_high")});
  if (r.has("swing")) plan.goals.push_back({"swing", r.at("swing")});
  if (!r.has("VBE")) plan.defaults.push_back({"VBE", VBE, Quantity::kVoltage, "a silicon junction"});
  if (!r.has("f_low")) plan.defaults.push_back({"f_low", fLow, Quantity::kFrequency, "the audio band"});
  if (!r.has("IE")) plan.defaults.push_back({"IE", IE, Quantity::kCurrent, "a small-signal stage"});
  if (!r.has("Rser")) plan.defaults.push_back({"Rser", Rser, Quantity::kResistance, "no series emitter resistor"});
  if (!r.has("Rc")) plan.defaults.push_back({"Rc", Rc, Quantity::kResistance, "the collector at the supply"});
  if (!r.has("Idiv")) plan.defaults.push_back({"Idiv", Idiv, Quantity::kCurrent, "the divider carrying ten base currents"});
  return plan;
}

DesignPlan Plan(const DesignRequest& r) { return RaisedForSwing(r, "IE", kDefaultIE, PlanAtCurrent); }

}  // namespace

DesignProcedure EmitterFollowerDesign() {
  using K = DesignNameKind;
  using M = GoalMeasure;
  return {{
              {"Vcc", K::kGiven, Quantity::kVoltage, M::kNone, {}},
              {"BETA", K::kGiven, Quantity::kNumber, M::kNone, {}},
              {"VBE", K::kGiven, Quantity::kVoltage, M::kNone, "0.7 V"},
              {"RS", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"RL", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"CL", K::kGiven, Quantity::kCapacitance, M::kNone, {}},
              {"f_low", K::kGoal, Quantity::kFrequency, M::kLowerPoint, "20 Hz"},
              {"f_high", K::kGoal, Quantity::kFrequency, M::kUpperPoint, "none"},
              {"IE", K::kGoal, Quantity::kCurrent, M::kBiasCurrent, "1 mA"},
              {"swing", K::kGoal, Quantity::kVoltage, M::kSwing, "none"},
              {"Rser", K::kChoice, Quantity::kResistance, M::kNone, "0 Ω"},
              {"Rc", K::kChoice, Quantity::kResistance, M::kNone, "0 Ω"},
              {"Idiv", K::kChoice, Quantity::kCurrent, M::kNone, "10 IE / BETA"},
          },
          Plan};
}

}  // namespace circuits::follower
