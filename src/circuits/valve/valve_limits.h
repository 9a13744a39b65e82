// The valve amplifier's bias and limits from a triode law: the stage's own
// formulas take the valve as linear and say nothing of its bias. Pure.
#pragma once

#include "circuits/stage_limits.h"
#include "circuits/valve/triode.h"
#include "circuits/valve_amplifier.h"

namespace circuits {

// The bias of Vht through Rp with the bypassed cathode resistor Rk and the grid at
// 0 V through Rg.
TriodeBias ValveBias(const ValveInputs& in, const TriodeParameters& tube);

// Along the AC load line Rac = Rp || Rl, the cathode held at its bias by the
// bypass: upward the plate current falls to nothing (cut-off): Ia Rac; downward
// the grid rises until it reaches the cathode (grid-current), where the law gives
// the plate current. The supply gives Ia; the valve dissipates (Va - Vk) Ia.
StageLimits ValveLimits(const ValveInputs& in, const ValveResults& out, const TriodeBias& bias,
                        const TriodeParameters& tube);

}  // namespace circuits
