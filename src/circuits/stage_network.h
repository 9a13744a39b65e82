// The parts of the exact small-signal network that the circuits share: the signal
// source with its resistance and C1 up to the loaded input node, C2 and the load
// with CL behind the stage's output node, and the whole of a stage whose output
// is a transconductance into an output resistance. Pure.
#pragma once

#include <string_view>

#include "circuits/circuit.h"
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

// A capacitance of the command line only, from a to b; nothing for one of 0.
void OptionalCapacitor(network::Builder& b, std::string_view name, int a, int c, double farads);

// The Miller estimate of a stage's upper -3 dB point: the input pole of the
// resistance the input node sees, `inputOhms`, with the capacitance to ground and
// the capacitance to the output multiplied by 1 + |gain|; the output pole of
// `outputOhms` with `outputFarads` and the same capacitance times 1 + 1/|gain|;
// the estimate 1 / (2 pi (tau_in + tau_out)).
CapacitanceFigures MillerFigures(double inputOhms, double toGround, double toOutput, double gain, double outputOhms,
                                 double outputFarads);

}  // namespace circuits
