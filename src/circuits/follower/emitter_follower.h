// The emitter follower: base biased by the divider RB1 (supply to base) and RB2
// (base to ground); the emitter current flows through a series resistor Rser and
// then through Rem to ground; the output is taken across Rem and coupled by C2 to
// the load RL, which CL shunts; C1 couples the source RS to the base.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/circuit.h"
#include "core/app_state.h"
#include "network/network.h"

namespace circuits::follower {

struct EmitterFollowerInputs {
  double RB1 = 0;   // base divider resistor, supply to base (ohms)
  double RB2 = 0;   // base divider resistor, base to ground (ohms)
  double Rem = 0;   // emitter resistor to ground, the output (ohms)
  double Rser = 0;  // series resistor between the emitter and Rem (ohms)
  double RS = 0;    // signal source resistance (ohms)
  double Rc = 0;    // collector resistor (ohms); takes no part in the calculation
  double RL = 0;    // load resistance (ohms)
  double C1 = 0;    // input coupling capacitor (farads)
  double C2 = 0;    // output coupling capacitor (farads)
  double CL = 0;    // load shunt capacitance (farads)
  double Vcc = 0;   // supply voltage (volts)
  double BETA = 0;  // current gain
  double VBE = 0;   // base-emitter voltage (volts)
  double Re = 0;    // as typed; replaced by the computed re
  // The command line's alone, 0 when not given: the base-collector capacitance,
  // from the base to ground as the collector's supply holds it.
  double Cbc = 0;
};

struct EmitterFollowerResults {
  // False when the screen's test fails (RB1 RB2 BETA VBE C1 C2 not positive, or
  // RB1 + RB2 = 0), a divisor is zero or a result is not finite.
  bool valid = false;
  double RB = 0;     // RB1 in parallel with RB2
  double VB = 0;     // base voltage
  double IE = 0;     // emitter bias current
  double re = 0;     // dynamic emitter resistance
  double RemL = 0;   // Rem in parallel with RL
  double Av = 0;     // stage gain
  double Rin = 0;    // input resistance
  double Avs = 0;    // signal gain from the source to the load
  double Rx = 0;     // resistance seen looking back into the emitter
  double Rout = 0;   // output resistance
  double RoutL = 0;  // Rout in parallel with RL, the resistance CL sees
  double F_low1 = 0;
  double F_low2 = 0;
  double F_high = 0;
};

inline constexpr std::string_view kEmitterFollowerComment = "EMITTER FOLLOWER";

EmitterFollowerResults CalculateEmitterFollower(const EmitterFollowerInputs& in);
// The calculation with its working: every step of CalculateEmitterFollower with its formula
// and its numbers, in the order it takes them.
std::vector<WorkingLine> EmitterFollowerWorking(const EmitterFollowerInputs& in);

// The emitter follower screen: asks for the fourteen values until an entry is
// accepted, stores the four numbers and the comment, and marks the data set as
// present.
void EmitterFollower(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

// The exact small-signal network, a T-model whose input and output load each
// other: the divider RB at the base, BETA * re from the base to the inner emitter,
// which a current of (BETA - 1) base currents feeds so that the emitter carries
// BETA base currents, as the formulas take it; then Rser, Rem (the output), C2, RL
// with CL.
network::Network EmitterFollowerNetwork(const EmitterFollowerInputs& in, const EmitterFollowerResults& out,
                                        const network::Capacitors& caps = {});

// The Miller estimate from Cbc at the base; the follower has no bypass capacitor.
CapacitanceFigures EmitterFollowerCapacitances(const EmitterFollowerInputs& in, const EmitterFollowerResults& out);
// IE and VCE = Vcc - IE (Rc + Rser + Rem): active, saturated or cut off.
BiasVerdict EmitterFollowerBias(const EmitterFollowerInputs& in, const EmitterFollowerResults& out);

// From the targets (f_low, IE ...) to the ideal parts.
DesignProcedure EmitterFollowerDesign();

// Everything the formulas give for these inputs.
Evaluation EvaluateEmitterFollower(const EmitterFollowerInputs& in, const network::Capacitors& caps = {});

// The emitter follower's description.
const Circuit& EmitterFollowerCircuit();

}  // namespace circuits::follower
