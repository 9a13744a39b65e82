// The FET amplifier as a real circuit for ngspice: supply, gate divider, a JFET
// model (p-channel for Vp > 0 and IDss < 0 on a negative supply, else n-channel),
// the gate's capacitances beside it and the capacitors, RS bypassed. Pure.
#pragma once

#include <string>

#include "circuits/stage_limits.h"

#include "circuits/fet/fet_amplifier.h"

namespace circuits::fet {

// The deck's element and model lines: the source at node "in", the load at "out".
// The JFET has VTO = Vp and BETA = IDss / Vp^2, so that it carries IDss at VGS = 0;
// a p-channel one has the signs of VTO and BETA turned over, as its model takes them.
std::string FetCircuitLines(const FetInputs& in, const FetResults& out = {}, const LimitOptions& options = {});

}  // namespace circuits::fet
