// The command line run in the test's own process, its output and its messages
// kept as text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace cli_testing {

struct Ran {
  int code = 0;
  std::string out;
  std::string err;
};

inline Ran Zorvane(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli::RunCommandLine(arguments, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace cli_testing
