// The emitter follower as a real circuit for ngspice: supply, divider, an NPN
// model, Rser and Rem, and the capacitors. Pure.
#pragma once

#include <string>

#include "circuits/emitter_follower.h"

namespace circuits {

// The deck's element and model lines: the source at node "in", the load at "out".
std::string EmitterFollowerCircuitLines(const EmitterFollowerInputs& in, const EmitterFollowerResults& out);

}  // namespace circuits
