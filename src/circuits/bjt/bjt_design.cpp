// The BJT amplifier designed from its targets by its own formulas: the emitter
// at a tenth of the supply, the base divider carrying ten base currents, the
// collector resistor where the output clips at the same peak both ways, and the
// unbypassed Rem that gives the gain.
#include <cmath>
#include <string>

#include "circuits/bipolar_bias.h"
#include "circuits/bjt/bjt_amplifier.h"
#include "circuits/circuit_math.h"
#include "circuits/design_procedure.h"

namespace circuits::bjt {

namespace {

using core::Quantity;

// A small-signal stage's bias current unless one is given.
constexpr double kDefaultIE = 1e-3;

// The places of the inputs in the description's order.
enum Place : std::size_t { kVcc, kRb1, kRb2, kRs, kReb, kRem, kRc, kRL, kBeta, kVbe, kC1, kC2, kCL };

// What the procedure works with: the request's values and the defaults.
struct Given {
  double Vcc, Beta, Vbe, Rs, RL, CL, Avs, fLow, IE, VE, Idiv;
};

// The collector resistor at which the two headroom peaks are equal:
// IE rac = rac (VCE - VCEsat) / (rac + Rem), that is IE (rac + Rem) = VCE - VCEsat.
double SymmetricRc(const Given& s, double Rem) {
  const double RE = s.VE / s.IE;
  const auto f = [&](double Rc) {
    const double rac = Rc * s.RL / (Rc + s.RL);
    return s.IE * (rac + Rem + Rc + RE) - (s.Vcc - kSaturationVce);
  };
  const double high = s.Vcc / s.IE;
  if (f(0) >= 0 || f(high) <= 0) return std::nan("");
  return IncreasingRoot(f, 0, high);
}

struct Stage {
  double Rb1 = 0, Rb2 = 0, Rem = 0, Rc = 0;
};

// |Avs| by the stage's formulas for these resistors.
double GainSize(const Given& s, const Stage& st) {
  BjtInputs in{s.Vcc, st.Rb1, st.Rb2, s.Rs, s.VE / s.IE - st.Rem, st.Rem, st.Rc, s.RL, s.Beta, s.Vbe, 1, 1, 1};
  return std::fabs(CalculateBjt(in).Avs);
}

Stage StageAt(const Given& s, double Rem, double Rb1, double Rb2) { return {Rb1, Rb2, Rem, SymmetricRc(s, Rem)}; }

DesignPlan PlanAtCurrent(const DesignRequest& r) {
  DesignPlan plan = EmptyPlan(13);
  Given s{};
  s.Vcc = r.at("Vcc");
  s.Beta = r.at("Beta");
  s.Vbe = r.has("Vbe") ? r.at("Vbe") : 0.7;
  s.Rs = r.at("Rs");
  s.RL = r.at("RL");
  s.CL = r.at("CL");
  s.fLow = r.has("f_low") ? r.at("f_low") : 20;
  s.IE = r.has("IE") ? r.at("IE") : kDefaultIE;
  if (!(s.Vcc > 0)) return UsageFault(plan, "the supply Vcc must be above 0 V (an NPN stage)");
  if (!(s.Beta > 0)) return UsageFault(plan, "Beta must be above 0");
  if (!(s.Vbe > 0) || s.Vbe >= s.Vcc) return UsageFault(plan, "Vbe must lie between 0 V and the supply");
  if (s.Rs < 0 || !(s.RL > 0) || !(s.CL > 0)) return UsageFault(plan, "Rs must be 0 or more, RL and CL above 0");
  if (!(s.fLow > 0) || !(s.IE > 0)) return UsageFault(plan, "f_low and IE must be above 0");
  if (r.at("Avs") == 0) return ZeroGainFault(plan);
  s.VE = r.has("VE") ? r.at("VE") : s.Vcc / 10;
  if (!(s.VE > 0) || s.VE + s.Vbe >= s.Vcc) return UsageFault(plan, "VE must lie between 0 V and Vcc - Vbe");
  s.Idiv = r.has("Idiv") ? r.at("Idiv") : 10 * s.IE / s.Beta;
  if (!(s.Idiv > 0)) return UsageFault(plan, "Idiv must be above 0");
  s.Avs = RequestedGain(r, -1);
  if (s.Avs > 0) {
    plan.infeasible = PositiveGainSentence("the BJT amplifier", s.Avs);
    return plan;
  }

  // 1. The bias: the emitter resistance from VE and IE, the divider from its
  //    current, solved so that the formulas' own IE comes out.
  const double RE = s.VE / s.IE;
  const double sum = s.Vcc / s.Idiv;
  const double Rb1 = BaseResistorToGround(s.Vcc, sum, s.IE, s.Beta, s.Vbe, RE);
  if (!std::isfinite(Rb1)) {
    plan.infeasible = "a divider current of " + DesignText(s.Idiv, Quantity::kCurrent) + " cannot hold the base at " +
                      DesignText(s.VE + s.Vbe, Quantity::kVoltage) +
                      " with IE = " + DesignText(s.IE, Quantity::kCurrent) + ": it must be larger";
    return plan;
  }
  const double Rb2 = sum - Rb1;

  // 2. The gain falls as Rem grows (and Rc with it, for the symmetric swing):
  //    Rem from 0 to the whole emitter resistance.
  const double target = std::fabs(s.Avs);
  const Stage most = StageAt(s, 0, Rb1, Rb2);
  if (!std::isfinite(most.Rc)) {
    plan.infeasible = "IE = " + DesignText(s.IE, Quantity::kCurrent) + " with the emitter at " +
                      DesignText(s.VE, Quantity::kVoltage) + " leaves no room for a collector resistor on a " +
                      DesignText(s.Vcc, Quantity::kVoltage) + " supply";
    return plan;
  }
  const double largest = GainSize(s, most);
  if (target > largest) {
    plan.infeasible = "a gain of " + DesignText(s.Avs, Quantity::kNumber) +
                      " needs Rem below 0 Ω at IE = " + DesignText(s.IE, Quantity::kCurrent) +
                      "; the largest reachable is " + DesignText(-largest, Quantity::kNumber);
    return plan;
  }
  const double smallest = GainSize(s, StageAt(s, RE, Rb1, Rb2));
  if (target < smallest) {
    plan.infeasible = "a gain of " + DesignText(s.Avs, Quantity::kNumber) +
                      " needs Rem above the whole emitter resistance " + DesignText(RE, Quantity::kResistance) +
                      " (VE = " + DesignText(s.VE, Quantity::kVoltage) + "); the smallest reachable is " +
                      DesignText(-smallest, Quantity::kNumber) + ", a larger VE gives less";
    return plan;
  }
  const double Rem = IncreasingRoot([&](double x) { return target - GainSize(s, StageAt(s, x, Rb1, Rb2)); }, 0, RE);
  const Stage st = StageAt(s, Rem, Rb1, Rb2);

  // 3. The swing at the symmetric collector: IE rac each way.
  const double rac = st.Rc * s.RL / (st.Rc + s.RL);
  if (r.has("swing") && r.at("swing") > s.IE * rac) {
    plan.infeasible = "a swing of " + DesignText(r.at("swing"), Quantity::kVoltage) + " peak needs more than the " +
                      DesignText(s.IE * rac, Quantity::kVoltage) +
                      " that IE = " + DesignText(s.IE, Quantity::kCurrent) +
                      " gives into Rc || RL; a larger IE gives more";
    plan.infeasibleTarget = "swing";
    return plan;
  }

  // 4. The coupling capacitors, each at the same corner.
  const BjtInputs ideal{s.Vcc, Rb1, Rb2, s.Rs, RE - Rem, Rem, st.Rc, s.RL, s.Beta, s.Vbe, 1, 1, s.CL};
  const BjtResults out = CalculateBjt(ideal);
  const double corner = CouplingCorner(s.fLow);
  plan.values = {s.Vcc, Rb1, Rb2, s.Rs, RE - Rem, Rem, st.Rc, s.RL, s.Beta, s.Vbe,
                 CapacitorFor(corner, s.Rs + out.Rin), CapacitorFor(corner, st.Rc + s.RL), s.CL};
  for (const Place p : {kRb1, kRb2, kReb, kRem, kRc}) plan.roles[p] = PartRole::kResistor;
  for (const Place p : {kC1, kC2}) plan.roles[p] = PartRole::kCapacitor;
  plan.dividers = {{kRb1, kRb2}};
  plan.trims = {{kReb, "IE"}, {kRem, "Avs"}};
  plan.goals = {{"Avs", s.Avs}, {"f_low", s.fLow}, {"IE", s.IE}};
  if (r.has("f_high")) plan.goals.push_back({"f_high", r.at("f_high")});
  if (r.has("swing")) plan.goals.push_back({"swing", r.at("swing")});
  if (!r.has("Vbe")) plan.defaults.push_back({"Vbe", s.Vbe, Quantity::kVoltage, "a silicon junction"});
  if (!r.has("f_low")) plan.defaults.push_back({"f_low", s.fLow, Quantity::kFrequency, "the audio band"});
  if (!r.has("IE")) plan.defaults.push_back({"IE", s.IE, Quantity::kCurrent, "a small-signal stage"});
  if (!r.has("VE")) plan.defaults.push_back({"VE", s.VE, Quantity::kVoltage, "the emitter at a tenth of the supply"});
  if (!r.has("Idiv")) {
    plan.defaults.push_back({"Idiv", s.Idiv, Quantity::kCurrent, "the divider carrying ten base currents"});
  }
  return plan;
}

DesignPlan Plan(const DesignRequest& r) { return RaisedForSwing(r, "IE", kDefaultIE, PlanAtCurrent); }

}  // namespace

DesignProcedure BjtDesign() {
  using K = DesignNameKind;
  using M = GoalMeasure;
  return {{
              {"Vcc", K::kGiven, Quantity::kVoltage, M::kNone, {}},
              {"Beta", K::kGiven, Quantity::kNumber, M::kNone, {}},
              {"Vbe", K::kGiven, Quantity::kVoltage, M::kNone, "0.7 V"},
              {"Rs", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"RL", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"CL", K::kGiven, Quantity::kCapacitance, M::kNone, {}},
              {"Avs", K::kGoal, Quantity::kNumber, M::kGain, {}},
              {"f_low", K::kGoal, Quantity::kFrequency, M::kLowerPoint, "20 Hz"},
              {"f_high", K::kGoal, Quantity::kFrequency, M::kUpperPoint, "none"},
              {"IE", K::kGoal, Quantity::kCurrent, M::kBiasCurrent, "1 mA"},
              {"swing", K::kGoal, Quantity::kVoltage, M::kSwing, "none"},
              {"VE", K::kChoice, Quantity::kVoltage, M::kNone, "Vcc / 10"},
              {"Idiv", K::kChoice, Quantity::kCurrent, M::kNone, "10 IE / Beta"},
          },
          Plan};
}

}  // namespace circuits::bjt
