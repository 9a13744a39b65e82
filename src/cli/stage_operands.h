// A stage as the subcommands take it (CIRCUIT NAME=VALUE..., or a stage file
// followed by the NAME=VALUE that change it), the files they write and the
// size of a picture.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/stage.h"

namespace cli {

// Nothing in `circuit` (and no failure) when the first operand is neither a
// circuit's name nor a stage file.
struct StageOperands {
  const Circuit* circuit = nullptr;
  std::vector<std::string> assignments;
  std::optional<Failure> failure;
};
StageOperands ReadStageOperands(std::span<const std::string> operands);

// The circuits' names, "fet, bjt, ...", for messages.
std::string CircuitNames();
Failure UnknownCircuit(std::string_view name);

// A file the command line writes, complete or not at all; "-" names standard
// output, as for any command of the system.
std::optional<Failure> WriteFile(const std::string& name, std::string_view text, std::ostream& out);

// A picture's --size, WxH with each side from 1 to `largest` pixels.
std::optional<Failure> ReadPictureSize(const std::string& text, int largest, int& width, int& height);

}  // namespace cli
