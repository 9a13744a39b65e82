// The valve (triode) amplifier: the valve as a voltage source of factor u with its
// internal plate resistance Rpl in series; the plate resistor Rp and, through C2,
// the load Rl form the plate load, which Cl shunts; the grid resistor Rg is the
// whole input resistance, and C1 couples the source Rs to the grid.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/circuit.h"
#include "core/app_state.h"
#include "network/network.h"

namespace circuits::valve {

struct ValveInputs {
  double Vht = 0;  // supply voltage (volts); takes no part in the calculation
  double Rg = 0;   // grid resistor (ohms)
  double Rk = 0;   // cathode resistor (ohms); takes no part in the calculation
  double Rp = 0;   // plate resistor (ohms)
  double Rpl = 0;  // internal plate resistance (ohms)
  double u = 0;    // valve factor
  double C1 = 0;   // input coupling capacitor (farads)
  double C2 = 0;   // output coupling capacitor (farads)
  double Cl = 0;   // load capacitance (farads)
  double Rs = 0;   // signal source resistance (ohms)
  double Rl = 0;   // load resistance (ohms)
  // The command line's alone, 0 when not given: the capacitor across Rk (without
  // it Rk stays out of the signal path), grid-plate and grid-cathode capacitances.
  double Ck = 0;
  double Cga = 0;
  double Cgk = 0;
};

struct ValveResults {
  // False when a divisor is zero or a result is not finite. A negative u is kept:
  // it gives a positive gain.
  bool valid = false;
  double Rac = 0;   // plate load, Rp in parallel with Rl
  double Av = 0;    // stage gain
  double Rin = 0;   // input resistance, Rg
  double Avs = 0;   // signal gain from the source to the load
  double Rout = 0;  // output resistance, Rpl in parallel with Rp
  double F_low1 = 0;
  double F_low2 = 0;
  double F_high = 0;
};

inline constexpr std::string_view kValveComment = "VALVE AMPLIFIER";

ValveResults CalculateValve(const ValveInputs& in);
// The calculation with its working: every step of CalculateValve with its formula
// and its numbers, in the order it takes them.
std::vector<WorkingLine> ValveWorking(const ValveInputs& in);

// The valve screen: asks for the eleven values until an entry can be calculated,
// stores the four numbers and the comment, and marks the data set as present.
void ValveAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

// The exact small-signal network: the grid resistor Rg as the input resistance;
// the valve as a source of -u times the grid voltage behind Rpl, the plate
// resistor Rp, C2, and Rl with Cl.
network::Network ValveNetwork(const ValveInputs& in, const ValveResults& out, const network::Capacitors& caps = {});

// The Miller estimate from Cgk and Cga, and the resistance the bypass capacitor Ck
// sees.
CapacitanceFigures ValveCapacitances(const ValveInputs& in, const ValveResults& out);
// The formulas give no bias point (Vht and Rk take no part): "not assessed".
BiasVerdict ValveBias(const ValveInputs& in, const ValveResults& out);

// From the targets (Avs, f_low ...) to the ideal parts.
DesignProcedure ValveDesign();

// Everything the formulas give for these inputs.
Evaluation EvaluateValve(const ValveInputs& in, const network::Capacitors& caps = {});

// The valve amplifier's description.
const Circuit& ValveCircuit();

}  // namespace circuits::valve
