// FILE operands of table and plot: what the program's own files and other texts
// are taken for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "cli/command_line_test_support.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using cli_testing::Ran;
using cli_testing::Zorvane;
using support_testing::WriteWholeFile;

constexpr std::string_view kDataSetFile =
    "               A STAGE\r\n"
    "\r\n"
    "               Lower cutoff Frequency 1 =  1.0000000000E+01\r\n"
    "               Lower cutoff Frequency 2 =  2.0000000000E+01\r\n"
    "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
    "               Gain                     = -5.0000000000E+01\r\n"
    "\r\n";

// The table of `operand`, with standard input read from `input` when given.
Ran Table(const std::string& operand, const std::string& input = {}) {
  const int savedInput = ::dup(STDIN_FILENO);
  if (!input.empty()) {
    const int fd = ::open(input.c_str(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  const Ran ran = Zorvane({"table", operand});
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
  return ran;
}

TEST(FileOperands, OnlyTheProgramsOwnFilesAreReadAsADataSet) {
  support_testing::TempFolder folder;
  ASSERT_TRUE(WriteWholeFile("d.dta", kDataSetFile));
  const Ran fromDataSet = Table("d.dta");
  ASSERT_EQ(fromDataSet.code, 0) << fromDataSet.err;
  // The table file the command writes, and the CSV it writes.
  ASSERT_EQ(Zorvane({"table", "d.dta", "--format", "file", "-o", "t.dta"}).code, 0);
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
    const Ran outcome = Table(c.operand, c.input);
    EXPECT_EQ(outcome.code, c.code) << c.operand << " " << c.input;
    EXPECT_EQ(outcome.err, c.err) << c.operand << " " << c.input;
    if (c.code == 0) {
      EXPECT_EQ(outcome.out, fromDataSet.out) << c.operand << " " << c.input;
    }
  }
}

}  // namespace
}  // namespace cli
