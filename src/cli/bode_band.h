// The spread of a stage's response for its Bode figure: the whole stage drawn
// within its parts' tolerances run after run, as the spread draws it, and at each
// frequency the 1 % and 99 % points of the exact network's gain and phase.
#pragma once

#include <cstdint>
#include <vector>

#include "circuits/circuit.h"
#include "figures/bode_figure.h"
#include "spread/monte_carlo.h"

namespace cli {

// A figure's band needs far fewer runs than a spread's report.
inline constexpr std::uint64_t kDefaultBandRuns = 1000;
// Up to one round of the spread's runs, whose percentiles are those of every value.
inline constexpr double kMostBandRuns = static_cast<double>(spread::kRoundRuns);
// The band's frequencies per decade: its edges are straight between them.
inline constexpr int kBandPointsPerDecade = 20;

struct ResponseBands {
  figures::Band gain;   // "gain-band", in dB
  figures::Band phase;  // "phase-band", in degrees, beside `phaseNear`
};

// The bands at `frequencies` over the runs of `plan`, whose bounds are for the
// inputs in the order SpreadStageOf gives them, around their nominal values, so
// that one seed draws the same values as the spread's. Each run's phase is turned
// by whole turns next to `phaseNear` (one for each frequency: the figure's own
// phase curve), so that a band never breaks at +-180 degrees. The same seed gives
// the same band at any thread count.
ResponseBands SpreadBands(const circuits::Circuit& circuit, const spread::MonteCarloPlan& plan,
                          const std::vector<double>& frequencies, const std::vector<double>& phaseNear);

}  // namespace cli
