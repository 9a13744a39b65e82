// The BJT amplifier: base biased by the divider Rb1 (base to ground) and Rb2
// (supply to base); the emitter resistance split into Reb, bypassed (bias only),
// and Rem, not bypassed (bias and gain); collector resistor Rc; C1 couples the
// source Rs to the base, C2 the collector to the load RL, CL loads the output.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/circuit.h"
#include "core/app_state.h"
#include "network/network.h"

namespace circuits::bjt {

struct BjtInputs {
  double Vcc = 0;   // supply voltage (volts)
  double Rb1 = 0;   // base divider resistor, base to ground (ohms)
  double Rb2 = 0;   // base divider resistor, supply to base (ohms)
  double Rs = 0;    // signal source resistance (ohms)
  double Reb = 0;   // bypassed emitter resistor (ohms)
  double Rem = 0;   // emitter resistor without bypass (ohms)
  double Rc = 0;    // collector resistor (ohms)
  double RL = 0;    // load resistance (ohms)
  double Beta = 0;  // current gain
  double Vbe = 0;   // base-emitter voltage (volts)
  double C1 = 0;    // input coupling capacitor (farads)
  double C2 = 0;    // output coupling capacitor (farads)
  double CL = 0;    // load capacitance (farads)
  // The command line's alone, 0 when not given: the capacitor across Reb (0: the
  // perfect bypass the formulas take), base-collector and base-emitter capacitances.
  double CE = 0;
  double Cbc = 0;
  double Cbe = 0;
};

struct BjtResults {
  // False when a divisor is zero or a result is not finite. A base voltage below
  // Vbe is kept: it gives a negative bias current and is stored as it comes.
  bool valid = false;
  double RB = 0;   // Rb1 in parallel with Rb2
  double VBB = 0;  // base voltage, across Rb1
  double IE = 0;   // emitter bias current
  double re = 0;   // dynamic emitter resistance
  double Av = 0;   // stage gain magnitude
  double Rin = 0;  // input resistance
  double Avs = 0;  // signal gain from the source to the load (inverting)
  double F_low1 = 0;
  double F_low2 = 0;
  double F_high = 0;
};

inline constexpr std::string_view kBjtComment = "BJT AMPLIFIER";

BjtResults CalculateBjt(const BjtInputs& in);
// The calculation with its working: every step of CalculateBjt with its formula
// and its numbers, in the order it takes them.
std::vector<WorkingLine> BjtWorking(const BjtInputs& in);

// The BJT screen: asks for the thirteen values until an entry can be calculated,
// then stores the four numbers and the comment.
void BjtAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

// The exact small-signal network: the source with Rs, C1, the input resistance Rin,
// a transconductance 1 / (re + Rem) from the base to the collector, Rc, C2, and RL
// in parallel with CL.
network::Network BjtNetwork(const BjtInputs& in, const BjtResults& out, const network::Capacitors& caps = {});

// The Miller estimate from Cbe and Cbc, and the resistance the bypass capacitor CE
// sees.
CapacitanceFigures BjtCapacitances(const BjtInputs& in, const BjtResults& out);
// IE and VCE = Vcc - IE (Rc + Reb + Rem): active, saturated or cut off.
BiasVerdict BjtBias(const BjtInputs& in, const BjtResults& out);

// From the targets (Avs, f_low, IE ...) to the ideal parts.
DesignProcedure BjtDesign();

// Everything the formulas give for these inputs.
Evaluation EvaluateBjt(const BjtInputs& in, const network::Capacitors& caps = {});

// The BJT amplifier's description.
const Circuit& BjtCircuit();

}  // namespace circuits::bjt
