// The parts of the exact small-signal network that the circuits share: the signal
// source with its resistance and C1 up to the loaded input node, C2 and the load
// with CL behind the stage's output node, and the whole of a stage whose output
// is a transconductance into an output resistance. Pure.
#pragma once

#include <string_view>

#include "network/network.h"

namespace circuits {

// The source with its resistance and C1 up to the input node, which a resistor to
// ground loads (the FET's, BJT's and valve's input resistance, the follower's base
// divider): the node.
int InputSide(network::Builder& b, double sourceOhms, double C1, std::string_view inputName, double inputOhms,
              network::CapacitorState c1);

// From the node that the output resistance loads: C2, then the load with CL.
network::Network OutputSide(network::Builder& b, int stageOutput, double C2, double loadOhms, double CL,
                            const network::Capacitors& caps);

// The source with its resistance, C1, the input resistance, a transconductance from
// the input to the output node, the output resistance, C2, and the load in
// parallel with CL. The controlled current flows from the output node to ground:
// the output then swings against the input, as an inverting stage does for a
// positive transconductance.
network::Network TransconductanceStage(double sourceOhms, double C1, double inputOhms, double gm,
                                       double outputOhms, double C2, double loadOhms, double CL,
                                       const network::Capacitors& caps);

}  // namespace circuits
