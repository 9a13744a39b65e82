// A stage as the subcommands take it (CIRCUIT NAME=VALUE..., or a stage file
// followed by the NAME=VALUE that change it), the files they write and the
// size and format of a picture.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/stage.h"
#include "figures/figure_render.h"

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
// The usage error of values that the circuit's calculation refuses.
Failure UncalculableValues(std::string_view circuit);

// A stage as its arguments give it: the values and the settings it is calculated
// from, and the calculation.
struct StageCalculation {
  InputValues inputs;
  StageSettings settings;
  Stage stage;
};

// The circuit's NAME=VALUE arguments and the settings' text read and the stage
// calculated, with its working when `withWorking` is true. The usage error, if
// any: an argument or a setting that does not read, or values the calculation
// refuses.
std::optional<Failure> ReadStage(std::span<const std::string> assignments, const Circuit& circuit,
                                 StageCalculation& calculation, bool withWorking = false,
                                 const SettingsText& settingsText = {});

// A file the command line writes, complete or not at all; "-" names standard
// output, as for any command of the system.
std::optional<Failure> WriteFile(const std::string& name, std::string_view text, std::ostream& out);

// The stage's data-set file to the file of --save and its stage file to that of
// --save-stage, each where the option is given, in that order.
std::optional<Failure> WriteStageFiles(const Parsed& options, const Stage& stage, std::ostream& out);

// A figure's format by the ending of its file's name: .svg, .png or .pdf in any
// case; nothing for any other.
std::optional<figures::FigureFormat> FigureFormatOf(std::string_view name);

// A picture's --size, WxH with each side from 1 to `largest` pixels.
std::optional<Failure> ReadPictureSize(const std::string& text, int largest, int& width, int& height);

}  // namespace cli
