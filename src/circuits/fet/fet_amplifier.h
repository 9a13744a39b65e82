// The FET amplifier: gate biased by the divider RG1 (supply to gate) and RG2 (gate
// to ground), source resistor RS for the bias only, drain resistor RD; C1 couples
// the source Rso to the gate, C2 the drain to the load RL, CL loads the output.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/circuit.h"
#include "circuits/circuit_math.h"
#include "core/app_state.h"
#include "network/network.h"

namespace circuits::fet {

struct FetInputs {
  double RG1 = 0;   // upper gate divider resistor (ohms)
  double RG2 = 0;   // lower gate divider resistor (ohms)
  double Rso = 0;   // signal source resistance (ohms)
  double RS = 0;    // source resistor (ohms)
  double RD = 0;    // drain resistor (ohms)
  double RL = 0;    // load resistance (ohms)
  double C1 = 0;    // input coupling capacitor (farads)
  double C2 = 0;    // output coupling capacitor (farads)
  double CL = 0;    // load capacitance (farads)
  double Vdd = 0;   // supply voltage (volts)
  double Vp = 0;    // pinch-off voltage, signed (volts)
  double IDss = 0;  // drain current at zero gate-source voltage (amperes)
  // The command line's alone, 0 when not given: the capacitor across RS (0: the
  // perfect bypass the formulas take), gate-drain and gate-source capacitances.
  double CS = 0;
  double Cgd = 0;
  double Cgs = 0;
};

struct FetResults {
  // False when the entry is refused: RG1 + RG2 = 0 or Vp = 0, a bias equation
  // without two distinct real roots, a zero divisor or a result that is not finite.
  bool valid = false;
  double Rin = 0;  // input resistance, RG1 and RG2 in parallel
  double VG = 0;   // gate voltage
  double k = 0;    // 1 - VG / Vp
  double a = 0;    // the bias equation a ID^2 + b ID + c = 0
  double b = 0;
  double c = 0;
  double root1 = 0;
  double root2 = 0;
  RootKind kind = RootKind::kNothingToSolve;
  double ID = 0;    // drain bias current, the second root
  double gm = 0;    // transconductance
  double Rpar = 0;  // RD in parallel with RL
  double Av = 0;    // stage gain
  double Avs = 0;   // signal gain from the source to the load
  double F_low1 = 0;
  double F_low2 = 0;
  double F_high = 0;
};

inline constexpr std::string_view kFetComment = "FET AMPLIFIER";

// The bias point, gain and critical frequencies, step by step.
FetResults CalculateFet(const FetInputs& in);
// The calculation with its working: every step of CalculateFet with its formula
// and its numbers, in the order it takes them.
std::vector<WorkingLine> FetWorking(const FetInputs& in);

// The FET screen: asks for the twelve values until an entry is accepted, then
// stores the four numbers and the comment.
void FetAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

// The exact small-signal network: the source with Rso, C1, the input resistance
// Rin, the transconductance gm from the gate to the drain, RD, C2, and RL in
// parallel with CL.
network::Network FetNetwork(const FetInputs& in, const FetResults& out, const network::Capacitors& caps = {});

// The Miller estimate from Cgs and Cgd, and the resistance the bypass capacitor CS
// sees.
CapacitanceFigures FetCapacitances(const FetInputs& in, const FetResults& out);
// ID, VGS = VG - ID RS and VDS = Vdd - ID (RD + RS): "saturation", "ohmic" or
// "gate forward-biased". The warnings: "fet-gate-forward-biased" (VGS > 0),
// "fet-ohmic" (VDS < VGS - Vp), "fet-no-saturation-solution" (the square law's
// root puts VGS below Vp or VDS below 0 V, which no JFET in the circuit takes:
// the region is then the one such a JFET takes where it can be told, "cut off"
// among them) and "fet-negative-gm". A p-channel stage is judged as its
// n-channel mirror image, with the warnings' "above" and "below" turned over.
BiasVerdict FetBias(const FetInputs& in, const FetResults& out);

// From the targets (Avs, f_low, ID ...) to the ideal parts.
DesignProcedure FetDesign();

// Everything the formulas give for these inputs.
Evaluation EvaluateFet(const FetInputs& in, const network::Capacitors& caps = {});

// The FET amplifier's description.
const Circuit& FetCircuit();

}  // namespace circuits::fet
