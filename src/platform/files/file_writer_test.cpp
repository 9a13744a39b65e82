#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/system_calls.h"
#include "support/injected_faults.h"
#include "support/temp_folder.h"

namespace platform::files {
namespace {

using support_testing::Exists;
using support_testing::ReadWholeFile;
using support_testing::WriteWholeFile;

int EntriesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// The only name in the folder.
std::string OnlyName(const std::string& folder) {
  std::string name;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) name += entry.path().filename().string();
  return name;
}

using support_testing::InjectedFaults;
using Call = InjectedFaults::Call;

// Until the commit the new file has no name at all, so that a program killed
// while it writes leaves nothing behind.
TEST(FileWriter, ANewFileAppearsOnlyWhenCommitted) {
  support_testing::TempFolder folder;
  FileWriter w;
  ASSERT_TRUE(w.open("new.dta"));
  ASSERT_TRUE(w.write("line 1\r\n"));
  ASSERT_TRUE(w.write("line 2\r\n"));
  EXPECT_EQ(EntriesIn("."), 0);
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(ReadWholeFile("new.dta"), "line 1\r\nline 2\r\n");
  EXPECT_EQ(EntriesIn("."), 1);  // nothing left beside it
}

TEST(FileWriter, AnAbandonedFileLeavesTheOldOneAsItWas) {
  support_testing::TempFolder folder;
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
  support_testing::TempFolder folder;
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
  support_testing::TempFolder folder;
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
  support_testing::TempFolder folder;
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
  support_testing::TempFolder folder;
  support_testing::SmallDisk disk(folder / "disk", 8192);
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
  support_testing::TempFolder folder;
  support_testing::SmallDisk disk(folder / "ro", 65536);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  ASSERT_TRUE(WriteWholeFile("ro/d.dta", "old"));
  ASSERT_TRUE(disk.makeReadOnly());
  FileWriter w;
  EXPECT_FALSE(w.open("ro/d.dta"));
  EXPECT_EQ(w.error().code, EROFS);
  EXPECT_EQ(ReadWholeFile("ro/d.dta"), "old");
}

// Where the file system has no unnamed files, the new file has a hidden name of
// its own beside the old one until the rename.
TEST(FileWriter, WithoutUnnamedFilesTheNewFileIsHiddenBesideTheOld) {
  support_testing::TempFolder folder;
  InjectedFaults faults;
  faults.failOnce(Call::kOpen, 1, EOPNOTSUPP);
  FileWriter w;
  ASSERT_TRUE(w.open("new.dta"));
  ASSERT_TRUE(w.write("text"));
  const std::string hidden = OnlyName(".");
  EXPECT_EQ(hidden.substr(0, 13), ".new.dta.new-") << hidden;
  EXPECT_EQ(hidden.size(), 19u) << hidden;
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(OnlyName("."), "new.dta");
  EXPECT_EQ(ReadWholeFile("new.dta"), "text");
}

// A signal that ends the program in the middle of a save: its handler removes the
// new file wherever the save stands, and the old file stays. Here the "signal"
// comes at the last moment, between the naming of the new file and the rename,
// with and without unnamed files; and, with them, while the text is written.
TEST(FileWriter, TheSignalHandlersRemovalLeavesOnlyTheOldFile) {
  struct Case {
    const char* name;
    bool unnamedFiles;
    bool whileWriting;
  };
  const Case cases[] = {
      {"unnamed, before the rename", true, false},
      {"named, before the rename", false, false},
      {"named, while writing", false, true},
  };
  for (const Case& c : cases) {
    support_testing::TempFolder folder;
    ASSERT_TRUE(WriteWholeFile("old.dta", "old"));
    InjectedFaults faults;
    if (!c.unnamedFiles) faults.failOnce(Call::kOpen, 1, EOPNOTSUPP);
    SystemCalls calls = System();
    calls.rename = [](const char* from, const char* to) {
      RemoveUnfinishedFiles();
      return ::rename(from, to);
    };
    const ReplacedSystemCalls signalBeforeRename(calls);
    FileWriter w;
    ASSERT_TRUE(w.open("old.dta")) << c.name;
    w.write("new");
    if (c.whileWriting) {
      RemoveUnfinishedFiles();
      EXPECT_EQ(OnlyName("."), "old.dta") << c.name;
      continue;
    }
    EXPECT_FALSE(w.commit()) << c.name;
    EXPECT_EQ(w.error().message, "cannot replace the old file: No such file or directory") << c.name;
    EXPECT_EQ(OnlyName("."), "old.dta") << c.name;
    EXPECT_EQ(ReadWholeFile("old.dta"), "old") << c.name;
  }
}

// After a commit, and after an abandoned file, a handler finds nothing to remove.
TEST(FileWriter, NothingIsLeftForTheSignalHandlerAfterASave) {
  support_testing::TempFolder folder;
  {
    FileWriter done;
    ASSERT_TRUE(done.open("d.dta"));
    done.write("kept");
    ASSERT_TRUE(done.commit());
    FileWriter dropped;
    ASSERT_TRUE(dropped.open("e.dta"));
    dropped.write("dropped");
  }
  RemoveUnfinishedFiles();
  EXPECT_EQ(OnlyName("."), "d.dta");
  EXPECT_EQ(ReadWholeFile("d.dta"), "kept");
}

// Faults of the system calls while an old file is replaced: an interrupted call
// is made again and the file is complete; any other failure gives its one
// message, leaves the old file as it was and nothing beside it.
TEST(FileWriter, SystemCallFaultsKeepTheOldFileOrCompleteTheNewOne) {
  struct Case {
    const char* name;
    std::function<void(InjectedFaults&)> inject;
    std::string message;  // empty: the new file is complete
  };
  const Case cases[] = {
      {"interrupted and short writes",
       [](InjectedFaults& f) {
         f.failOnce(Call::kWrite, 1, EINTR);
         f.cutWritesTo(3);
       },
       ""},
      {"interrupted flush", [](InjectedFaults& f) { f.failOnce(Call::kFsync, 1, EINTR); }, ""},
      {"I/O error on the flush", [](InjectedFaults& f) { f.failOnce(Call::kFsync, 1, EIO); },
       "cannot write: Input/output error"},
      {"disk full after a short write",
       [](InjectedFaults& f) {
         f.cutWritesTo(4);
         f.failFrom(Call::kWrite, 2, ENOSPC);
       },
       "cannot write: No space left on device"},
      {"over the file-size limit", [](InjectedFaults& f) { f.failFrom(Call::kWrite, 1, EFBIG); },
       "cannot write: File too large"},
      {"I/O error on the close", [](InjectedFaults& f) { f.failOnce(Call::kClose, 1, EIO); },
       "cannot write: Input/output error"},
      {"the new file cannot be named", [](InjectedFaults& f) { f.failOnce(Call::kLinkat, 1, EIO); },
       "cannot create: Input/output error"},
      {"the rename fails", [](InjectedFaults& f) { f.failOnce(Call::kRename, 1, EIO); },
       "cannot replace the old file: Input/output error"},
  };
  for (const Case& c : cases) {
    support_testing::TempFolder folder;
    ASSERT_TRUE(WriteWholeFile("d.dta", "old"));
    InjectedFaults faults;
    c.inject(faults);
    FileWriter w;
    ASSERT_TRUE(w.open("d.dta")) << c.name;
    w.write("the new ");
    w.write("text\r\n");
    EXPECT_EQ(w.commit(), c.message.empty()) << c.name;
    EXPECT_EQ(w.error().message, c.message) << c.name;
    EXPECT_EQ(ReadWholeFile("d.dta"), c.message.empty() ? "the new text\r\n" : "old") << c.name;
    EXPECT_EQ(EntriesIn("."), 1) << c.name;
  }
}

TEST(ShownOnTerminal, ControlCharactersButCrAndLfBecomeQuestionMarks) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"PLAIN TEXT 123\r\n", "PLAIN TEXT 123\r\n"},
      {"\x1b]0;title\x07", "?]0;title?"},          // a window title
      {"\x1b[6n\x1b" "c", "?[6n?c"},                 // a query, a reset
      {std::string("a\0b\tc\x7f", 6), "a?b?c?"},
      {"\x9b" "6n\x9d" "0;t\x9c", "?6n?0;t?"},     // C1 as single bytes
      {"\xc2\x9b" "6n", "\xc2?6n"},                 // C1 in UTF-8
      {"\x80\x9f\xa0\xff\x81", "??\xa0\xff?"},      // 128-159 only
  };
  for (const Case& c : cases) EXPECT_EQ(ShownOnTerminal(c.text), c.shown) << c.text;
}

// A terminal named as the file shows a comment from someone else's file; a
// regular file keeps every byte.
TEST(FileWriter, ATerminalGetsNoControlCharactersAndAFileEveryByte) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::string expectedOnTerminal = ShownOnTerminal(everyByte);

  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(slave, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
  {
    FileWriter w;
    ASSERT_TRUE(w.open(name));
    EXPECT_TRUE(w.inPlace());
    EXPECT_TRUE(w.write(everyByte));
    EXPECT_TRUE(w.commit()) << w.error().message;
  }
  std::string received;
  char buffer[512];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
  ::close(master);
  ::close(slave);
  EXPECT_EQ(received, expectedOnTerminal);
  EXPECT_EQ(received.size(), 256u);

  support_testing::TempFolder folder;
  FileWriter file;
  ASSERT_TRUE(file.open("bytes.dta"));
  file.write(everyByte);
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(ReadWholeFile("bytes.dta"), everyByte);
}

}  // namespace
}  // namespace platform::files
