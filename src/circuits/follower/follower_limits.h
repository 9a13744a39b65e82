// The emitter follower's limits at its bias point, the collector current taken as
// IE as the bias point takes it. Pure.
#pragma once

#include "circuits/follower/emitter_follower.h"
#include "circuits/circuit.h"

namespace circuits::follower {

// VCE = Vcc - IE (Rc + Rser + Rem); the AC load Rem || RL. Downward the emitter
// current falls to nothing (cut-off): IE (Rem || RL); upward VCE falls to VCEsat
// across Rc and Rser too (saturation): (Rem || RL) (VCE - VCEsat) / (Rc + Rser +
// Rem || RL). The supply gives IE and the divider's current VB / RB2, VB = VBE +
// IE (Rser + Rem); the transistor dissipates VCE IE. Assessed only with IE > 0
// and VCE above VCEsat.
Limits EmitterFollowerLimits(const EmitterFollowerInputs& in, const EmitterFollowerResults& out,
                                  const LimitOptions& options);

}  // namespace circuits::follower
