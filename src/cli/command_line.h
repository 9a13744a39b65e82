// The command line: a second front door onto the program's calculations, for
// scripts. Data on standard output, messages on standard error as "zorvane: ...",
// exit 0 on success, 1 when a file cannot be read or written, 2 for a usage error.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_set.h"
#include "files/data_file_load.h"
#include "network/network.h"

namespace cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFileFailure = 1;
inline constexpr int kUsageError = 2;
// A design printed that misses one of its targets.
inline constexpr int kTargetMissed = 3;

// A failure the user is told about in one line, with the exit code it ends in.
struct Failure {
  int code = kUsageError;
  std::string message;
};

// What the parser found for one subcommand: its operands, and each option's value
// or flag under the option's name ("--from", "-o").
struct Parsed {
  std::vector<std::string> operands;
  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, bool, std::less<>> flags;
  std::map<std::string, std::vector<std::string>, std::less<>> lists;  // of the repeatable options
  // Standard error, for a progress line while a long command runs.
  std::ostream* err = nullptr;

  bool flag(std::string_view name) const;
  // Empty when the option was not given.
  const std::string& value(std::string_view name) const;
  // Every value of a repeatable option, in the order given.
  const std::vector<std::string>& list(std::string_view name) const;
};

// The formats of the table subcommand's --format.
inline constexpr std::array<std::string_view, 3> kTableFormats{"csv", "tsv", "file"};

// One option of a subcommand as the parser, the usage text and the manual page
// know it.
struct Option {
  std::string_view name;      // "--from", "-o"
  std::string_view argument;  // "HZ"; empty for a flag
  std::string_view help;      // its line in the usage text
  std::span<const std::string_view> choices = {};  // the only values it takes; empty for any
  std::string_view excludes = {};                  // an option of the same subcommand it cannot go with
  bool repeatable = false;                         // given any number of times, one value each
};

// One subcommand: its names and texts, and the function that runs it. A new
// subcommand is one more of these and its function.
struct Command {
  std::string_view name;
  std::string_view synopsis;  // its usage line after "zorvane ", continuation lines included
  std::string_view summary;   // its description in the usage text, continuation lines included
  std::span<const Option> options;
  std::optional<Failure> (*run)(const Parsed& options, std::ostream& out);
};

// The data set of the operands (a stage, a data-set or table file, "-" for
// standard input), and the table when the source is a table file that holds one.
struct Source {
  core::DataSet dataSet;
  std::optional<files::LoadedFile> file;
  std::optional<Failure> failure;
  // A stage with bypass or device capacitances: its exact network, which the table
  // and the graphs then show in place of the model.
  std::optional<network::Network> exact;
};
Source ReadSource(std::span<const std::string> operands);

// Every subcommand, in the order of the usage text.
std::span<const Command> Commands();

// What -h and --help print: the same as the manual page's synopsis and options.
std::string UsageText();

// Runs the subcommand in `arguments` (without the program's name). `out` and `err`
// stand for standard output and standard error; `outputIsTerminal` says that
// standard output is a terminal, which then gets no control characters.
int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   bool outputIsTerminal = false);

}  // namespace cli
