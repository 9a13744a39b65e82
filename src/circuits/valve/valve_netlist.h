// The valve amplifier as a real circuit for ngspice: the supply, Rp, the valve,
// the bypassed Rk, the grid resistor and the capacitors. Pure.
#pragma once

#include <optional>
#include <string>

#include "circuits/stage_limits.h"

#include "circuits/valve/triode.h"
#include "circuits/valve/valve_amplifier.h"

namespace circuits::valve {

// The deck's element lines: the source at node "in", the load at "out". With a
// triode law the valve is a behavioural current source of that law, with a grid
// that conducts above its cathode through 2 kohms (as SPICE models of these valves
// have it, but from 0 V on, where the stage's headroom ends); without one, the formulas' linear valve: -u times the
// grid-cathode voltage behind Rpl.
std::string ValveCircuitLines(const ValveInputs& in, const std::optional<TriodeParameters>& tube);
// The same with the law of the options.
std::string ValveCircuitLinesOf(const ValveInputs& in, const ValveResults& out, const LimitOptions& options);

}  // namespace circuits::valve
