#include "files/data_set_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files/file_layout.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace files {
namespace {

using support_testing::ReadWholeFile;
using support_testing::WriteWholeFile;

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

  support_testing::TempFolder folder;
  support_testing::TestContext t;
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

}  // namespace
}  // namespace files
