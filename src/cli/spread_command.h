// The spread subcommand: a stage's parts varied within their tolerances, the
// whole stage analysis run many times on every core, and what comes of it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct SpreadOptions {
  std::vector<std::string> operands;    // CIRCUIT NAME=VALUE...
  std::vector<std::string> tolerances;  // NAME=5%
  std::vector<std::string> ranges;      // NAME=LOW..HIGH
  std::string runs;                     // empty: 10,000
  std::string seed;                     // empty: 1
  std::string distribution = "uniform";
  bool worstCase = false;
  bool json = false;
  std::string samples;                  // a CSV file, one row a run
  std::vector<std::string> histograms;  // OUTPUT=FILE.svg
  std::string threads;                  // empty: every core
};

struct SpreadFailure {
  int code = 2;
  std::string message;  // one line, without "zorvane: "
};

// The report on `out`; a progress line on `err` when standard error is a terminal
// and the runs take more than half a second.
std::optional<SpreadFailure> RunSpread(const SpreadOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
