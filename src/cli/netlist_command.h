// The netlist subcommand: a stage as an ngspice deck that runs as it stands, the
// real circuit or its small-signal network.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace cli {

// The stage's inputs (and its valve's law) read back from a stage report in JSON,
// as arguments: the circuit's name, then NAME=VALUE for each input. On failure
// `error` holds one line.
struct ReportArguments {
  std::vector<std::string> operands;
  std::string tube;  // the law as --tube takes it; empty without one
  std::string error;
};
ReportArguments ArgumentsOfReport(std::string_view json);

// Operands CIRCUIT NAME=VALUE..., or the file of a stage report in JSON; options
// --small-signal, -o FILE and --tube.
std::optional<Failure> RunNetlist(const Parsed& options, std::ostream& out);

}  // namespace cli
