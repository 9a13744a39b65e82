#include "platform/files/program_files.h"

#include <gtest/gtest.h>

#include "platform/files/text_file.h"

namespace platform::files {
namespace {

TEST(ProgramFolder, IsTheFolderThatHoldsTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(CanOpenForReading(folder + "/platform_files_tests"));
}

struct FoldersCase {
  std::string_view programFolder;
  std::string_view dataFolder;
  std::vector<std::string> expected;
};

// The current directory always comes first, so that a user's own copy of a
// documentation file wins over the installed one.
TEST(DocumentationFolders, CurrentDirectoryThenTheProgramThenItsShareFolderThenTheInstalledOne) {
  const FoldersCase cases[] = {
      {"/usr/local/bin", "/usr/local/share/zorvane",
       {"", "/usr/local/bin", "/usr/local/bin/../share/zorvane", "/usr/local/share/zorvane"}},
      {"/opt/zorvane/bin", "/usr/share/zorvane",
       {"", "/opt/zorvane/bin", "/opt/zorvane/bin/../share/zorvane", "/usr/share/zorvane"}},
      {"/", "/usr/share/zorvane", {"", "/", "/../share/zorvane", "/usr/share/zorvane"}},
      // Without /proc the program's folder is unknown: no folder relative to it.
      {"", "/usr/share/zorvane", {"", "/usr/share/zorvane"}},
  };
  for (const FoldersCase& c : cases) {
    EXPECT_EQ(DocumentationFolders(c.programFolder, c.dataFolder), c.expected)
        << "program in \"" << c.programFolder << "\"";
  }
}

TEST(DocumentationFolders, OfTheRunningProgramEndWithTheDataFolderOfTheBuild) {
  const std::string program = ProgramFolder();
  const std::vector<std::string> expected = {"", program, program + "/../share/zorvane",
                                             ZORVANE_EXPECTED_DATA_FOLDER};
  EXPECT_EQ(DocumentationFolders(), expected);
}

}  // namespace
}  // namespace platform::files
