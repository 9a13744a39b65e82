// The valve amplifier's bias and limits from a triode law: the stage's own
// formulas take the valve as linear and say nothing of its bias. Pure.
#pragma once

#include "circuits/circuit.h"
#include "circuits/valve/triode.h"
#include "circuits/valve/valve_amplifier.h"

namespace circuits::valve {

// The bias of Vht through Rp with the bypassed cathode resistor Rk and the grid at
// 0 V through Rg.
TriodeBias TriodeBiasOf(const ValveInputs& in, const TriodeParameters& tube);

// Along the AC load line Rac = Rp || Rl, the cathode held at its bias by the
// bypass: upward the plate current falls to nothing (cut-off): Ia Rac; downward
// the grid rises until it reaches the cathode (grid-current), where the law gives
// the plate current. The supply gives Ia; the valve dissipates (Va - Vk) Ia.
Limits ValveLimits(const ValveInputs& in, const ValveResults& out, const TriodeBias& bias,
                        const TriodeParameters& tube);

// With the options' triode law: the bias verdict (Ia, Va and Vk, the law's mu, ra
// and gm there, "valve-parameters-differ" when the typed u or Rpl is more than
// 20 % from them) and the limits; without one, nothing is assessed.
Limits ValveLimitsOf(const ValveInputs& in, const ValveResults& out, const LimitOptions& options);

// --tube: a valve of the table by name, or mu=,ex=,kg1=,kp=,kvb=, into the
// options; the error in one line, or empty.
std::string ReadTubeOption(std::string_view text, LimitOptions& options);

}  // namespace circuits::valve
