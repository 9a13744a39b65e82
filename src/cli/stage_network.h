// The exact small-signal network of a stage given on the command line, for the
// figures that draw it beside the model.
#pragma once

#include <optional>

#include "analysis/exact_network.h"
#include "cli/stage.h"

namespace cli {

// The network of the circuit with these inputs; nothing when the circuit's
// calculation refuses them.
std::optional<analysis::Network> StageNetwork(const Circuit& circuit, const InputValues& inputs);

}  // namespace cli
