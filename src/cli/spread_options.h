// How a stage's parts vary, as the command line gives it to the spread and to the
// Bode figure's band: --tol, --range, --runs, --seed, --dist and --threads, read
// into the plan of the Monte Carlo runs.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "circuits/circuit.h"
#include "cli/command_line.h"
#include "spread/model.h"
#include "spread/monte_carlo.h"

namespace cli {

inline constexpr double kMostSpreadRuns = 1e12;

// The values --dist takes.
inline constexpr std::array<std::string_view, 2> kDistributions{"uniform", "normal"};

// The options the spread and the Bode figure's band read alike, as the usage text
// and the manual page give them.
inline constexpr Option kRangeOption{"--range", "NAME=LOW..HIGH", "an input anywhere between two values; repeatable",
                                     {}, {}, true};
inline constexpr Option kSeedOption{"--seed", "S", "the seed of the random numbers (default 1)"};
inline constexpr Option kDistOption{"--dist", "D",
                                    "uniform (default), or normal with the tolerance at three\n"
                                    "                    standard deviations, cut there",
                                    kDistributions};

// The plan's bounds for every input of `model` and its runs, seed, distribution
// and threads where the options give them; the rest as `plan` has them. The
// failure, one line, if any.
std::optional<Failure> ReadSpreadPlan(const circuits::Circuit& circuit, const Parsed& options,
                                      const spread::Model& model, spread::MonteCarloPlan& plan,
                                      double mostRuns = kMostSpreadRuns);

// Whether any input is given a tolerance or a range.
bool VariesAnyInput(const Parsed& options);

}  // namespace cli
