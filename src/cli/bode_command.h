// The bode subcommand: a Bode figure of a stage or a data-set file, written as an
// SVG, a PNG or a PDF, for a report.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct BodeOptions {
  std::vector<std::string> operands;
  std::string output;
  std::string size;
  std::string from, to;
  bool dark = false;
  std::vector<std::string> overlays;
  std::string title;
  bool titleGiven = false;
};

// The subcommand and its options on `app`, the help flag into `help`.
CLI::App* AddBodeCommand(CLI::App& app, BodeOptions& options, bool& help);

struct BodeFailure {
  int code = 0;
  std::string message;  // one line, without the program's name
};

// Draws the figure and writes it; the failure, if any. Nothing is written then.
std::optional<BodeFailure> RunBode(const BodeOptions& options);

// The largest width or height of a figure, in pixels.
inline constexpr int kLargestFigureSide = 10000;

}  // namespace cli
