#include "platform/files/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace platform::files {
namespace {

using testing_support::Exists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

int EntriesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(FileWriter, ANewFileAppearsOnlyWhenCommitted) {
  testing_support::TempFolder folder;
  FileWriter w;
  ASSERT_TRUE(w.open("new.dta"));
  ASSERT_TRUE(w.write("line 1\r\n"));
  ASSERT_TRUE(w.write("line 2\r\n"));
  EXPECT_FALSE(Exists("new.dta"));
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(ReadWholeFile("new.dta"), "line 1\r\nline 2\r\n");
  EXPECT_EQ(EntriesIn("."), 1);  // nothing left beside it
}

TEST(FileWriter, AnAbandonedFileLeavesTheOldOneAsItWas) {
  testing_support::TempFolder folder;
  ASSERT_TRUE(WriteWholeFile("old.dta", "old"));
  {
    FileWriter w;
    ASSERT_TRUE(w.open("old.dta"));
    w.write("new");
  }  // never committed
  EXPECT_EQ(ReadWholeFile("old.dta"), "old");
  EXPECT_EQ(EntriesIn("."), 1);
}

TEST(FileWriter, ReplacesTheFileALinkPointsAtAndKeepsTheLinkAndThePermissions) {
  testing_support::TempFolder folder;
  ASSERT_TRUE(WriteWholeFile("real.dta", "old"));
  ASSERT_EQ(::chmod("real.dta", 0604), 0);
  ASSERT_EQ(::symlink("real.dta", "link.dta"), 0);
  FileWriter w;
  ASSERT_TRUE(w.open("link.dta"));
  w.write("new");
  ASSERT_TRUE(w.commit());
  struct stat st {};
  ASSERT_EQ(::lstat("link.dta", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadWholeFile("real.dta"), "new");
  ASSERT_EQ(::stat("real.dta", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(FileWriter, ADeviceIsWrittenInPlaceAndNeverReplaced) {
  FileWriter w;
  ASSERT_TRUE(w.open("/dev/null"));
  EXPECT_TRUE(w.inPlace());
  EXPECT_TRUE(w.write("discarded"));
  EXPECT_TRUE(w.commit());
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(FileWriter, ErrorsCarryErrnoAndAShortMessage) {
  testing_support::TempFolder folder;
  ASSERT_TRUE(WriteWholeFile("plain", "x"));
  struct Case {
    std::string name;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"missing/x.dta", ENOENT, "cannot create: No such file or directory"},
      {"plain/x.dta", ENOTDIR, "cannot create: Not a directory"},  // fails for root too
      {"", ENOENT, "cannot create: No such file or directory"},
      {".", EISDIR, "cannot open: Is a directory"},
  };
  for (const Case& c : cases) {
    FileWriter w;
    EXPECT_FALSE(w.open(c.name)) << c.name;
    EXPECT_EQ(w.error().code, c.code) << c.name;
    EXPECT_EQ(w.error().message, c.message) << c.name;
  }
  FileWriter full;
  ASSERT_TRUE(full.open("/dev/full"));
  EXPECT_FALSE(full.write("x"));
  EXPECT_EQ(full.error().code, ENOSPC);
  EXPECT_EQ(full.error().message, "cannot write: No space left on device");
  EXPECT_FALSE(full.commit());  // the first failure stays
}

TEST(FileWriter, AWriteProtectedFileIsNotReplaced) {
  testing_support::TempFolder folder;
  ASSERT_TRUE(WriteWholeFile("kept.dta", "old"));
  ASSERT_EQ(::chmod("kept.dta", 0444), 0);
  // An administrator may write anything; an ordinary user, whom the folder would
  // let replace the file, must not.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    FileWriter w;
    const bool opened = w.open("kept.dta");
    ::_exit(opened ? 1 : (w.error().code == EACCES ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: another error, 3: could not become a user";
  EXPECT_EQ(ReadWholeFile("kept.dta"), "old");
}

TEST(FileWriter, AFullDiskFailsAndKeepsTheOldFile) {
  testing_support::TempFolder folder;
  testing_support::SmallDisk disk(folder / "disk", 8192);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  ASSERT_TRUE(WriteWholeFile("disk/d.dta", "old"));
  ASSERT_TRUE(WriteWholeFile("disk/filler", std::string(4096, 'f')));
  FileWriter w;
  ASSERT_TRUE(w.open("disk/d.dta"));
  EXPECT_FALSE(w.write(std::string(5000, 'n')));
  EXPECT_EQ(w.error().code, ENOSPC);
  EXPECT_FALSE(w.commit());
  EXPECT_EQ(ReadWholeFile("disk/d.dta"), "old");
  EXPECT_EQ(EntriesIn("disk"), 2);
}

TEST(FileWriter, AReadOnlyDiskCannotBeWritten) {
  testing_support::TempFolder folder;
  testing_support::SmallDisk disk(folder / "ro", 65536);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  ASSERT_TRUE(WriteWholeFile("ro/d.dta", "old"));
  ASSERT_TRUE(disk.makeReadOnly());
  FileWriter w;
  EXPECT_FALSE(w.open("ro/d.dta"));
  EXPECT_EQ(w.error().code, EROFS);
  EXPECT_EQ(ReadWholeFile("ro/d.dta"), "old");
}

}  // namespace
}  // namespace platform::files
