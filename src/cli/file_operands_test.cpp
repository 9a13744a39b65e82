// FILE operands of table and plot: what the program's own files and other texts
// are taken for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using support_testing::WriteWholeFile;

constexpr std::string_view kDataSetFile =
    "               A STAGE\r\n"
    "\r\n"
    "               Lower cutoff Frequency 1 =  1.0000000000E+01\r\n"
    "               Lower cutoff Frequency 2 =  2.0000000000E+01\r\n"
    "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
    "               Gain                     = -5.0000000000E+01\r\n"
    "\r\n";

struct Outcome {
  int code;
  std::string out, err;
};

// The table of `operand`, with standard input read from `input` when given.
Outcome Table(const std::string& operand, const std::string& input = {}) {
  const int savedInput = ::dup(STDIN_FILENO);
  if (!input.empty()) {
    const int fd = ::open(input.c_str(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  std::ostringstream out, err;
  const int code = RunCommandLine(std::vector<std::string>{"table", operand}, out, err);
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
  return {code, out.str(), err.str()};
}

TEST(FileOperands, OnlyTheProgramsOwnFilesAreReadAsADataSet) {
  support_testing::TempFolder folder;
  ASSERT_TRUE(WriteWholeFile("d.dta", kDataSetFile));
  const Outcome fromDataSet = Table("d.dta");
  ASSERT_EQ(fromDataSet.code, 0) << fromDataSet.err;
  // The table file the command writes, and the CSV it writes.
  std::ostringstream tableFile, csv, err;
  ASSERT_EQ(RunCommandLine(std::vector<std::string>{"table", "d.dta", "--format", "file", "-o", "t.dta"}, tableFile, err), 0);
  ASSERT_TRUE(WriteWholeFile("t.csv", fromDataSet.out));
  ASSERT_TRUE(WriteWholeFile("notes.txt", "a few words\nand more\n\n\n\n\n\n"));

  constexpr std::string_view kRefused =
      ": neither a data-set file nor a table file (lines 3 to 6 are not the cut-off frequencies and the gain)\n";
  struct Case {
    std::string operand;
    std::string input;  // standard input, for "-"
    int code;
    std::string err;
  };
  const Case cases[] = {
      {"d.dta", "", 0, ""},
      {"t.dta", "", 0, ""},
      {"t.csv", "", 1, "zorvane: t.csv" + std::string(kRefused)},
      {"notes.txt", "", 1, "zorvane: notes.txt" + std::string(kRefused)},
      {"-", "d.dta", 0, ""},
      {"-", "notes.txt", 1, "zorvane: standard input" + std::string(kRefused)},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Table(c.operand, c.input);
    EXPECT_EQ(outcome.code, c.code) << c.operand << " " << c.input;
    EXPECT_EQ(outcome.err, c.err) << c.operand << " " << c.input;
    if (c.code == 0) {
      EXPECT_EQ(outcome.out, fromDataSet.out) << c.operand << " " << c.input;
    }
  }
}

}  // namespace
}  // namespace cli
