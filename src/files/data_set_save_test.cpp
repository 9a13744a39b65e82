#include "files/data_set_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/file_layout.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace files {
namespace {

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

class SaveDataSetTest : public testing::Test {
 protected:
  SaveDataSetTest() { t.app.dataSet = {100, 10, 100000, -20, "FET AMPLIFIER"}; }

  void Save() {
    const core::DataSet& ds = t.app.dataSet;
    SaveDataSet(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    EXPECT_EQ(t.console.pendingKeys(), 0u) << "keys left over";
  }
  bool ScreenShows(std::string_view text) const {
    for (int r = 1; r <= 25; ++r) {
      if (t.row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing_support::TempFolder folder;
  testing_support::TestContext t;
};

TEST_F(SaveDataSetTest, ANewFileIsWrittenWithoutTheOverwriteQuestion) {
  t.console.typeLine("fet").type("y").type("n");
  Save();
  EXPECT_EQ(t.app.fileName, "fet.dta");
  EXPECT_EQ(ReadWholeFile("fet.dta"), DataSetFileText(t.app.dataSet));
  EXPECT_EQ(ReadWholeFile("fet.dta").substr(0, 30), "               FET AMPLIFIER\r\n");
  EXPECT_FALSE(ScreenShows("AREADY"));
  EXPECT_EQ(t.row(4), "   Change Comments? (Y/N)");
}

TEST_F(SaveDataSetTest, ARefusedOverwriteWritesNothingAndAsksNothingMore) {
  ASSERT_TRUE(WriteWholeFile("fet.dta", "old contents"));
  t.console.typeLine("fet").type("y").type("n");
  Save();
  EXPECT_EQ(ReadWholeFile("fet.dta"), "old contents");
  EXPECT_EQ(t.row(4), "   FILE AREADY EXISTS  -  Overwrite (Y/N)");
  EXPECT_FALSE(ScreenShows("Change Comments"));
}

TEST_F(SaveDataSetTest, AConfirmedOverwriteReplacesTheFileAndKeepsItsPermissions) {
  ASSERT_TRUE(WriteWholeFile("fet.dta", "old contents"));
  ASSERT_EQ(::chmod("fet.dta", 0640), 0);
  t.console.typeLine("fet").type("y").type("Y").type("n");
  Save();
  EXPECT_EQ(ReadWholeFile("fet.dta"), DataSetFileText(t.app.dataSet));
  struct stat st {};
  ASSERT_EQ(::stat("fet.dta", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SaveDataSetTest, NewCommentsAreSavedAndKeptCutToEightyCharacters) {
  const std::string typed(90, 'k');
  t.console.typeLine("c").type("y").type("y").typeLine(typed);
  Save();
  EXPECT_EQ(t.app.dataSet.comments, std::string(80, 'k'));
  const std::string bytes = ReadWholeFile("c.dta");
  EXPECT_EQ(bytes.substr(0, 97), std::string(15, ' ') + std::string(80, 'k') + "\r\n");
}

TEST_F(SaveDataSetTest, AnEmptyNewCommentGivesAnEmptyComment) {
  t.console.typeLine("c").type("y").type("y").typeLine("");
  Save();
  EXPECT_EQ(t.app.dataSet.comments, "");
  EXPECT_EQ(ReadWholeFile("c.dta").substr(0, 17), std::string(15, ' ') + "\r\n");
}

TEST_F(SaveDataSetTest, AFileThatCannotBeCreatedGetsOneLineAndChangesNothing) {
  t.console.typeLine("nofolder/x").type("y").type("y").typeLine("NEW COMMENT").type(" ");
  Save();
  EXPECT_TRUE(
      ScreenShows("   **** FILE NOT WRITTEN: cannot create: No such file or directory ****"));
  EXPECT_EQ(t.app.dataSet.comments, "FET AMPLIFIER");
  EXPECT_FALSE(testing_support::Exists("nofolder"));
}

TEST_F(SaveDataSetTest, AFullDeviceGetsOneLineAndTheLinkToItStays) {
  ASSERT_EQ(::symlink("/dev/full", "full.dta"), 0);
  t.console.typeLine("full").type("y").type("y").type("y").typeLine("NEW").type(" ");
  Save();
  EXPECT_TRUE(ScreenShows("   **** FILE NOT WRITTEN: cannot write: No space left on device ****"));
  EXPECT_EQ(t.app.dataSet.comments, "FET AMPLIFIER");
  struct stat st {};
  ASSERT_EQ(::lstat("full.dta", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(SaveDataSetTest, AFullDiskKeepsTheOldFileWhole) {
  testing_support::SmallDisk disk(folder / "disk", 8192);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  const std::string old = "the data set saved before\r\n";
  ASSERT_TRUE(WriteWholeFile("disk/d.dta", old));
  // The rest of the disk taken by another file.
  ASSERT_TRUE(WriteWholeFile("disk/filler", std::string(4096, 'f')));
  t.console.typeLine("disk/d").type("y").type("y").type("n").type(" ");
  Save();
  EXPECT_TRUE(ScreenShows("   **** FILE NOT WRITTEN: cannot write: No space left on device ****"));
  EXPECT_EQ(ReadWholeFile("disk/d.dta"), old);
  // No half-written file is left beside it.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator("disk"))
    entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2);
}

TEST_F(SaveDataSetTest, AReadOnlyDiskKeepsTheOldFile) {
  testing_support::SmallDisk disk(folder / "ro", 65536);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  ASSERT_TRUE(WriteWholeFile("ro/d.dta", "old"));
  ASSERT_TRUE(disk.makeReadOnly());
  t.console.typeLine("ro/d").type("y").type("y").type("n").type(" ");
  Save();
  EXPECT_TRUE(ScreenShows("   **** FILE NOT WRITTEN: cannot write: Read-only file system ****"));
  EXPECT_EQ(ReadWholeFile("ro/d.dta"), "old");
}

}  // namespace
}  // namespace files
