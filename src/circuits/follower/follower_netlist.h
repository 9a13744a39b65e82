// The emitter follower as a real circuit for ngspice: supply, divider, an NPN
// model, Rser and Rem, and the capacitors. Pure.
#pragma once

#include <string>

#include "circuits/stage_limits.h"

#include "circuits/follower/emitter_follower.h"

namespace circuits::follower {

// The deck's element and model lines: the source at node "in", the load at "out".
std::string EmitterFollowerCircuitLines(const EmitterFollowerInputs& in, const EmitterFollowerResults& out,
                                        const LimitOptions& options = {});

}  // namespace circuits::follower
