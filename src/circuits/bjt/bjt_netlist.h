// The BJT amplifier as a real circuit for ngspice: supply, divider, an NPN model
// and the capacitors, Reb bypassed. Pure.
#pragma once

#include <string>

#include "circuits/stage_limits.h"

#include "circuits/bjt/bjt_amplifier.h"

namespace circuits::bjt {

// The deck's element and model lines: the source at node "in", the load at "out".
std::string BjtCircuitLines(const BjtInputs& in, const BjtResults& out, const LimitOptions& options = {});

}  // namespace circuits::bjt
