// The design subcommand: a stage from what it must do, rounded to standard values
// and checked. Reads TARGET=VALUE arguments by the names of the circuit's design.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "circuits/circuit.h"
#include "circuits/design_procedure.h"
#include "cli/command_line.h"

namespace cli {

// TARGET=VALUE arguments read into a design request: names in any case as the
// circuit's design spells them, values in engineering notation, Avs also in dB
// ("26dB"). On failure `error` holds one line for the user.
struct DesignArguments {
  circuits::DesignRequest request;
  std::string error;
};
DesignArguments ReadDesignArguments(const circuits::Circuit& circuit, std::span<const std::string> arguments);

// zorvane design CIRCUIT TARGET=VALUE... [--series S] [--json] [--save FILE]
std::optional<Failure> RunDesign(const Parsed& options, std::ostream& out);

}  // namespace cli
