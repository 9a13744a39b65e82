// The command line: a second front door onto the program's calculations, for
// scripts. Data on standard output, messages on standard error as "zorvane: ...",
// exit 0 on success, 1 when a file cannot be read or written, 2 for a usage error.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFileFailure = 1;
inline constexpr int kUsageError = 2;

// What -h and --help print: the same as the manual page's synopsis and options.
std::string UsageText();

// Runs the subcommand in `arguments` (without the program's name). `out` and `err`
// stand for standard output and standard error.
int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace cli
