// The FET amplifier designed from its targets by its own formulas: the source
// resistor that gives ID by the square law, a gate divider of the chosen input
// resistance holding the gate a little above ground, and the drain resistor
// that gives the gain.
#include <algorithm>
#include <cmath>
#include <string>

#include "circuits/circuit_math.h"
#include "circuits/design_procedure.h"
#include "circuits/fet/fet_amplifier.h"
#include "circuits/fet/fet_limits.h"

namespace circuits::fet {

namespace {

using core::Quantity;

enum Place : std::size_t { kRG1, kRG2, kRso, kRS, kRD, kRL, kC1, kC2, kCL, kVdd, kVp, kIDss };

DesignPlan Plan(const DesignRequest& r) {
  DesignPlan plan = EmptyPlan(12);
  const auto infeasible = [&](std::string sentence) {
    plan.infeasible = std::move(sentence);
    return plan;
  };
  const double Vdd = r.at("Vdd");
  const double Vp = r.at("Vp");
  const double IDss = r.at("IDss");
  const double Rso = r.at("Rso");
  const double RL = r.at("RL");
  const double CL = r.at("CL");
  const double fLow = r.has("f_low") ? r.at("f_low") : 20;
  const double ID = r.has("ID") ? r.at("ID") : IDss / 4;
  const double Rin = r.has("Rin") ? r.at("Rin") : 1e6;
  if (!(Vdd > 0)) return UsageFault(plan, "the supply Vdd must be above 0 V (an n-channel JFET stage)");
  if (!(Vp < 0)) return UsageFault(plan, "Vp must be below 0 V (an n-channel JFET)");
  if (!(IDss > 0)) return UsageFault(plan, "IDss must be above 0");
  if (Rso < 0 || !(RL > 0) || !(CL > 0) || !(Rin > 0)) {
    return UsageFault(plan, "Rso must be 0 or more, RL, CL and Rin above 0");
  }
  if (!(fLow > 0) || !(ID > 0)) return UsageFault(plan, "f_low and ID must be above 0");
  if (r.at("Avs") == 0) return ZeroGainFault(plan);
  const double Avs = RequestedGain(r, -1);
  if (Avs > 0) {
    return infeasible(PositiveGainSentence("the FET amplifier", Avs));
  }
  if (ID >= IDss) {
    return infeasible("ID = " + DesignText(ID, Quantity::kCurrent) +
                      " needs the gate above the source: IDss = " + DesignText(IDss, Quantity::kCurrent) +
                      " is the most the JFET passes with its gate at the source");
  }

  // 1. The gate-source voltage of ID by the square law, the gate a tenth of the
  //    way from VGS to the pinch-off above ground: the formulas' gm takes the
  //    gate at ground, so it stays within a tenth of the device's.
  const double VGS = Vp * (1 - std::sqrt(ID / IDss));
  const double VG = r.has("VG") ? r.at("VG") : (VGS - Vp) / 10;
  if (!(VG > 0) || VG >= Vdd) return UsageFault(plan, "VG must lie between 0 V and the supply");
  const double RS = (VG - VGS) / ID;
  const double ratio = VG / Vdd;
  const double RG2 = Rin / (1 - ratio);
  const double RG1 = Rin / ratio;
  const double gm = 2 * IDss / -Vp * (ID * RS / Vp + 1);
  if (!(gm > 0)) {
    return infeasible("VG = " + DesignText(VG, Quantity::kVoltage) +
                      " puts ID RS above |Vp|, where the formulas' gm is "
                      "not positive: a smaller VG is needed");
  }

  // 2. RD from the gain, kept where the FET stays in saturation.
  const double input = Rin / (Rso + Rin);
  const double target = std::fabs(Avs);
  const double VS = ID * RS;
  const double RDmost = (Vdd - VS - (VGS - Vp)) / ID;
  const double most = RDmost > 0 ? gm * ParallelResistance(RDmost, RL) * input : 0;
  if (target >= most) {
    return infeasible("a gain of " + DesignText(Avs, Quantity::kNumber) +
                      " needs more than RD = " + DesignText(std::max(RDmost, 0.0), Quantity::kResistance) +
                      ", which at ID = " + DesignText(ID, Quantity::kCurrent) +
                      " takes the FET to the edge of saturation; the largest reachable is " +
                      DesignText(-most, Quantity::kNumber));
  }
  const double Rpar = target / (gm * input);
  const double RD = 1 / (1 / Rpar - 1 / RL);

  // 3. The swing as the headroom gives it for these values.
  const FetInputs ideal{RG1, RG2, Rso, RS, RD, RL, 1, 1, CL, Vdd, Vp, IDss};
  const FetResults out = CalculateFet(ideal);
  if (r.has("swing")) {
    const Headroom h = FetLimits(ideal, out).headroom;
    const double swing = std::min(h.up, h.down);
    if (r.at("swing") > swing) {
      return infeasible("a swing of " + DesignText(r.at("swing"), Quantity::kVoltage) + " peak needs more than the " +
                        DesignText(swing, Quantity::kVoltage) + " (" +
                        std::string(h.up <= h.down ? h.upLimit : h.downLimit) +
                        ") that ID = " + DesignText(ID, Quantity::kCurrent) + " and this gain leave");
    }
  }

  // 4. The coupling capacitors, each at the same corner.
  const double corner = CouplingCorner(fLow);
  plan.values = {RG1, RG2, Rso, RS, RD, RL, CapacitorFor(corner, Rso + Rin), CapacitorFor(corner, RD + RL), CL,
                 Vdd, Vp, IDss};
  for (const Place p : {kRG1, kRG2, kRS, kRD}) plan.roles[p] = PartRole::kResistor;
  for (const Place p : {kC1, kC2}) plan.roles[p] = PartRole::kCapacitor;
  plan.dividers = {{kRG2, kRG1}};
  plan.trims = {{kRS, "ID"}, {kRD, "Avs"}};
  plan.goals = {{"Avs", Avs}, {"f_low", fLow}, {"ID", ID}};
  if (r.has("f_high")) plan.goals.push_back({"f_high", r.at("f_high")});
  if (r.has("swing")) plan.goals.push_back({"swing", r.at("swing")});
  if (!r.has("f_low")) plan.defaults.push_back({"f_low", fLow, Quantity::kFrequency, "the audio band"});
  if (!r.has("ID")) plan.defaults.push_back({"ID", ID, Quantity::kCurrent, "a quarter of IDss, VGS = Vp / 2"});
  if (!r.has("Rin")) plan.defaults.push_back({"Rin", Rin, Quantity::kResistance, "the gate divider's resistance"});
  if (!r.has("VG")) {
    plan.defaults.push_back({"VG", VG, Quantity::kVoltage, "a tenth of VGS - Vp, where the formulas' gm holds"});
  }
  return plan;
}

}  // namespace

DesignProcedure FetDesign() {
  using K = DesignNameKind;
  using M = GoalMeasure;
  return {{
              {"Vdd", K::kGiven, Quantity::kVoltage, M::kNone, {}},
              {"Vp", K::kGiven, Quantity::kVoltage, M::kNone, {}},
              {"IDss", K::kGiven, Quantity::kCurrent, M::kNone, {}},
              {"Rso", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"RL", K::kGiven, Quantity::kResistance, M::kNone, {}},
              {"CL", K::kGiven, Quantity::kCapacitance, M::kNone, {}},
              {"Avs", K::kGoal, Quantity::kNumber, M::kGain, {}},
              {"f_low", K::kGoal, Quantity::kFrequency, M::kLowerPoint, "20 Hz"},
              {"f_high", K::kGoal, Quantity::kFrequency, M::kUpperPoint, "none"},
              {"ID", K::kGoal, Quantity::kCurrent, M::kBiasCurrent, "IDss / 4"},
              {"swing", K::kGoal, Quantity::kVoltage, M::kSwing, "none"},
              {"Rin", K::kChoice, Quantity::kResistance, M::kNone, "1 MΩ"},
              {"VG", K::kChoice, Quantity::kVoltage, M::kNone, "(VGS - Vp) / 10"},
          },
          Plan};
}

}  // namespace circuits::fet
