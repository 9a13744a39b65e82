// How a stage's parts vary, as the command line gives it to the spread and to the
// Bode figure's band: --tol, --range, --runs, --seed, --dist and --threads, read
// into the plan of the Monte Carlo runs.
#pragma once

#include <optional>

#include "circuits/circuit.h"
#include "cli/command_line.h"
#include "spread/model.h"
#include "spread/monte_carlo.h"

namespace cli {

inline constexpr double kMostSpreadRuns = 1e12;

// The plan's bounds for every input of `model` and its runs, seed, distribution
// and threads where the options give them; the rest as `plan` has them. The
// failure, one line, if any.
std::optional<Failure> ReadSpreadPlan(const circuits::Circuit& circuit, const Parsed& options,
                                      const spread::Model& model, spread::MonteCarloPlan& plan,
                                      double mostRuns = kMostSpreadRuns);

// Whether any input is given a tolerance or a range.
bool VariesAnyInput(const Parsed& options);

}  // namespace cli
