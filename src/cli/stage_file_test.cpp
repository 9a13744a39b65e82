#include "cli/stage_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_line_test_support.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using support_testing::ReadWholeFile;
using support_testing::WriteWholeFile;

using cli_testing::Ran;
using cli_testing::Zorvane;

const std::vector<std::string> kFollower = {"stage",   "follower", "RB1=47k", "RB2=47k", "Rem=1k",  "Rser=47R", "RS=600",
                                            "RL=10k",  "C1=1u",    "C2=1u",   "CL=1n",   "Vcc=12",  "BETA=100", "VBE=0.7"};

// The stage saved as a stage file and run again from it gives the same report,
// as text and as JSON; from a table and a plot too.
TEST(StageFile, ASavedStageRunsAgainAsItWas) {
  support_testing::TempFolder folder;
  std::vector<std::string> saving = kFollower;
  saving.insert(saving.end(), {"--save-stage", "s.txt"});
  const Ran saved = Zorvane(saving);
  ASSERT_EQ(saved.code, 0) << saved.err;
  const Ran again = Zorvane({"stage", "s.txt"});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, saved.out);
  std::vector<std::string> json = kFollower;
  json.push_back("--json");
  EXPECT_EQ(Zorvane({"stage", "s.txt", "--json"}).out, Zorvane(json).out);
  std::vector<std::string> table = kFollower;
  table[0] = "table";
  EXPECT_EQ(Zorvane({"table", "s.txt"}).out, Zorvane(table).out);
  const std::string text = ReadWholeFile("s.txt");
  EXPECT_EQ(text.substr(text.find("circuit")), "circuit follower\nRB1=47000\nRB2=47000\nRem=1000\nRser=47\nRS=600\n"
                                               "RL=10000\nC1=1e-06\nC2=1e-06\nCL=1e-09\nVcc=12\nBETA=100\nVBE=0.7\n");
}

// NAME=VALUE after the file changes the file's value, in any case of the name.
TEST(StageFile, AssignmentsAfterTheFileOverrideIt) {
  support_testing::TempFolder folder;
  std::vector<std::string> saving = kFollower;
  saving.insert(saving.end(), {"--save-stage", "s.txt"});
  ASSERT_EQ(Zorvane(saving).code, 0);
  std::vector<std::string> changed = kFollower;
  changed[7] = "RL=2k2";
  EXPECT_EQ(Zorvane({"stage", "s.txt", "rl=2k2"}).out, Zorvane(changed).out);
  EXPECT_EQ(Overridden({"A=1", "B=2"}, {"b=3", "C=4"}), (std::vector<std::string>{"A=1", "b=3", "C=4"}));
}

struct BadFile {
  std::string text;
  int code;
  std::string err;
};

TEST(StageFile, AFileThatIsNoStageSaysWhereAndWhy) {
  support_testing::TempFolder folder;
  const BadFile cases[] = {
      {"# no circuit\ncircuit mosfet\nRD=1k\n", 1,
       "zorvane: s.txt: unknown circuit 'mosfet' (circuits: fet, bjt, follower, valve)\n"},
      {"circuit bjt\nVcc 12\n", 1, "zorvane: s.txt: line 2: 'Vcc 12' is no NAME=VALUE\n"},
      {"circuit bjt\nVcc=12\n", 2,
       "zorvane: bjt: missing inputs: Rb1, Rb2, Rs, Reb, Rem, Rc, RL, Beta, Vbe, C1, C2, CL\n"},
      {"circuit bjt\nVcc=12\nVCC=13\n", 2, "zorvane: bjt: Vcc is given twice\n"},
      {"just text\n", 1,
       "zorvane: s.txt: neither a data-set file nor a table file (lines 3 to 6 are not the cut-off frequencies and "
       "the gain)\n"},
  };
  for (const BadFile& c : cases) {
    ASSERT_TRUE(WriteWholeFile("s.txt", c.text));
    const Ran ran = Zorvane({"table", "s.txt"});
    EXPECT_EQ(ran.code, c.code) << c.text;
    EXPECT_EQ(ran.err, c.err) << c.text;
  }
  EXPECT_TRUE(IsStageFileText("# kept\n\n  # indented comment\ncircuit fet\n"));
  EXPECT_FALSE(IsStageFileText("               circuit fet\r\n"));
  EXPECT_EQ(ReadStageFile("  \r\n# c\r\ncircuit  valve \r\n Rg=1M \r\n").assignments, std::vector<std::string>{"Rg=1M"});
}

}  // namespace
}  // namespace cli
