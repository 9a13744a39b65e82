// The BJT amplifier's limits at its bias point, the collector current taken as
// IE as the bias point takes it. Pure.
#pragma once

#include "circuits/bjt/bjt_amplifier.h"
#include "circuits/circuit.h"

namespace circuits::bjt {

// VCE = Vcc - IE (Rc + Reb + Rem); rac = Rc || RL. Upward the collector current
// falls to nothing (cut-off): IE rac; downward VCE falls to VCEsat across the
// emitter's unbypassed Rem too (saturation): rac (VCE - VCEsat) / (rac + Rem).
// The supply gives IE and the divider's current VB / Rb1 (the base current comes
// out of the emitter), VB = Vbe + IE (Reb + Rem); the transistor dissipates VCE IE.
// Assessed only with IE > 0 and VCE above VCEsat.
Limits BjtLimits(const BjtInputs& in, const BjtResults& out, const LimitOptions& options);

}  // namespace circuits::bjt
