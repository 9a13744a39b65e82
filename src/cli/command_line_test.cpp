#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace cli {
namespace {

// Standard output on a full disk: every write fails.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

const std::vector<std::string> kValve = {"valve",   "Rg=1M",   "Rp=100k", "Rpl=62.5k", "u=100",
                                         "C1=100n", "C2=100n", "Cl=100p", "Rs=600",    "Rl=1M"};

TEST(CommandLine, OutputThatCannotBeWrittenIsAFileFailure) {
  std::vector<std::vector<std::string>> commandLines = {{"--help"}, {"--version"}};
  for (const std::string command : {"stage", "table"}) {
    commandLines.push_back({command});
    commandLines.back().insert(commandLines.back().end(), kValve.begin(), kValve.end());
  }
  for (const std::vector<std::string>& arguments : commandLines) {
    const std::string& command = arguments.front();
    FullDisk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(arguments, out, err), kFileFailure) << command;
    EXPECT_EQ(err.str(), "zorvane: standard output: cannot write\n");
  }
}

TEST(CommandLine, WithoutACommandIsAUsageError) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine(std::vector<std::string>{"--json"}, out, err), kUsageError);
  EXPECT_EQ(err.str().substr(0, 9), "zorvane: ");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace cli
