// An ngspice deck of a stage that runs as it stands (ngspice -b deck.cir) and
// prints the mid-band gain in dB and the lower and upper -3 dB points, each taken
// half power below the mid-band gain, as the stage report takes them. Pure.
#pragma once

#include <string>
#include <string_view>

#include "network/network.h"
#include "network/frequency_search.h"

namespace network {

// The network's element lines in SPICE notation, every node but ground and every
// element renamed with `suffix` so that a second copy can share the deck.
std::string NetworkLines(const Network& network, std::string_view suffix = {});

// The frequency sweep that holds the whole response: whole decades from a hundredth
// of the lowest to a hundred times the highest of the corners and the -3 dB points.
struct Sweep {
  double from = 0;
  double to = 0;
};
Sweep SweepAround(double F_low1, double F_low2, double F_high, const Band& band);

// The points per decade of the deck's sweep: enough that the interpolated -3 dB
// points lie within a millionth of the exact ones.
inline constexpr int kPointsPerDecade = 2000;

// The small-signal deck: the exact network with its capacitors, and beside it the
// same network at mid-band (couplings shorted, CL open), whose gain is the
// stage's |Avs|; the -3 dB points half power below |Avs|. `comment` holds the
// deck's comment lines, each starting with "* ".
std::string SmallSignalDeck(std::string_view comment, const Network& network, const Network& midband, double Avs,
                            const Sweep& sweep);

// The real circuit's deck: its lines (the source at "in", the load at "out"),
// the mid-band gain taken as the sweep's largest, the points half power below it.
std::string RealCircuitDeck(std::string_view comment, std::string_view circuitLines, const Sweep& sweep);

}  // namespace network
