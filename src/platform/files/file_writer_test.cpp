#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <csignal>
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
// is made again, a hidden name that is taken is drawn anew, a file system without
// unnamed files gets a named one, and the file is complete; any other failure
// gives its one message, leaves the old file as it was and nothing beside it.
TEST(FileWriter, SystemCallFaultsKeepTheOldFileOrCompleteTheNewOne) {
  struct Case {
    const char* name;
    std::function<void(InjectedFaults&)> inject;
    std::string message;  // empty: the new file is complete
    std::string contents = "old";
  };
  const std::string kNew = "the new text\r\n";
  const Case cases[] = {
      {"interrupted open", [](InjectedFaults& f) { f.failOnce(Call::kOpen, 1, EINTR); }, "", kNew},
      {"unnamed files refused (EINVAL)", [](InjectedFaults& f) { f.failOnce(Call::kOpen, 1, EINVAL); }, "", kNew},
      {"unnamed files refused (EOPNOTSUPP)", [](InjectedFaults& f) { f.failOnce(Call::kOpen, 1, EOPNOTSUPP); }, "",
       kNew},
      {"the hidden name is taken", [](InjectedFaults& f) { f.failOnce(Call::kLinkat, 1, EEXIST); }, "", kNew},
      {"the hidden name of a named file is taken",
       [](InjectedFaults& f) {
         f.failOnce(Call::kOpen, 1, EOPNOTSUPP);
         f.failOnce(Call::kOpen, 2, EEXIST);
       },
       "", kNew},
      {"interrupted and short writes",
       [](InjectedFaults& f) {
         f.failOnce(Call::kWrite, 1, EINTR);
         f.cutWritesTo(3);
       },
       "", kNew},
      {"interrupted flush", [](InjectedFaults& f) { f.failOnce(Call::kFsync, 1, EINTR); }, "", kNew},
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
      {"cannot create the file", [](InjectedFaults& f) { f.failOnce(Call::kOpen, 1, EACCES); },
       "cannot create: Permission denied"},
      {"the new file cannot be named", [](InjectedFaults& f) { f.failOnce(Call::kLinkat, 1, EIO); },
       "cannot create: Input/output error"},
      {"the rename fails", [](InjectedFaults& f) { f.failOnce(Call::kRename, 1, EIO); },
       "cannot replace the old file: Input/output error"},
      // The close comes after the rename, so that the hidden name stands for as
      // short a time as can be: the file flushed to the disk is in place, and
      // what the system says on the close is told all the same.
      {"I/O error on the close", [](InjectedFaults& f) { f.failOnce(Call::kClose, 1, EIO); },
       "cannot write: Input/output error", kNew},
  };
  for (const Case& c : cases) {
    support_testing::TempFolder folder;
    ASSERT_TRUE(WriteWholeFile("d.dta", "old"));
    InjectedFaults faults;
    c.inject(faults);
    FileWriter w;
    if (!w.open("d.dta")) {
      EXPECT_EQ(w.error().message, c.message) << c.name;
    } else {
      w.write("the new ");
      w.write("text\r\n");
      EXPECT_EQ(w.commit(), c.message.empty()) << c.name;
      EXPECT_EQ(w.error().message, c.message) << c.name;
    }
    EXPECT_EQ(ReadWholeFile("d.dta"), c.contents) << c.name;
    EXPECT_EQ(EntriesIn("."), 1) << c.name;
  }
}

// A name no file has yet: the unnamed file is linked to it straight away, with no
// hidden name and no rename at all (a rename fails here); a file put there
// meanwhile by someone else is replaced as an old file is.
TEST(FileWriter, ANewNameIsGivenStraightToTheUnnamedFile) {
  struct Case {
    const char* name;
    std::function<void(InjectedFaults&)> inject;
    std::string message;  // empty: the new file is complete
  };
  const Case cases[] = {
      {"straight", [](InjectedFaults& f) { f.failOnce(Call::kRename, 1, EIO); }, ""},
      {"made meanwhile", [](InjectedFaults& f) { f.failOnce(Call::kLinkat, 1, EEXIST); }, ""},
      {"cannot be linked", [](InjectedFaults& f) { f.failOnce(Call::kLinkat, 1, EIO); },
       "cannot create: Input/output error"},
  };
  for (const Case& c : cases) {
    support_testing::TempFolder folder;
    InjectedFaults faults;
    c.inject(faults);
    FileWriter w;
    ASSERT_TRUE(w.open("n.dta")) << c.name;
    w.write("new");
    EXPECT_EQ(w.commit(), c.message.empty()) << c.name;
    EXPECT_EQ(w.error().message, c.message) << c.name;
    EXPECT_EQ(OnlyName("."), c.message.empty() ? "n.dta" : "") << c.name;
  }
}

// Every name the file system allows can be saved, though the hidden name adds to
// it: with and without unnamed files, over an old file, in ASCII and in UTF-8.
TEST(FileWriter, TheLongestNameCanBeSaved) {
  std::string umlauts;
  for (int i = 0; i < 127; ++i) umlauts += "\xc3\xa4";
  for (const std::string& name : {std::string(255, 'x'), umlauts + "x", umlauts}) {
    for (const bool unnamedFiles : {true, false}) {
      support_testing::TempFolder folder;
      ASSERT_TRUE(WriteWholeFile(name, "old"));
      InjectedFaults faults;
      if (!unnamedFiles) faults.failOnce(Call::kOpen, 1, EOPNOTSUPP);
      // The rename may be made in a child process: it tells the name through a
      // file outside the folder.
      support_testing::TempFolder names(support_testing::TempFolder::Enter::kNo);
      static int record;
      record = ::open((names / "hidden").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ASSERT_GE(record, 0);
      SystemCalls calls = System();
      calls.rename = [](const char* from, const char* to) {
        [[maybe_unused]] const ssize_t n = ::write(record, from, std::strlen(from));
        return ::rename(from, to);
      };
      const ReplacedSystemCalls seen(calls);
      FileWriter w;
      ASSERT_TRUE(w.open(name)) << name.size() << " " << w.error().message;
      w.write("new");
      ASSERT_TRUE(w.commit()) << name.size() << " " << w.error().message;
      EXPECT_EQ(ReadWholeFile(name), "new");
      EXPECT_EQ(OnlyName("."), name);
      ::close(record);
      const std::string hidden = ReadWholeFile(names / "hidden");
      const std::string base = hidden.substr(hidden.rfind('/') + 1);
      EXPECT_LE(base.size(), 255u);
      EXPECT_EQ(base.substr(0, 1), ".");
      // Cut between characters, never inside one.
      EXPECT_NE(static_cast<unsigned char>(base[base.size() - 12]) & 0xC0, 0xC0) << base;
    }
  }
}

// The program's own standard output named as the file (`--save /dev/stdout >
// out.txt`, or out.txt by its name): the text goes on after what was written to
// it before, into the same file, which is never replaced.
TEST(FileWriter, TheProgramsOwnStandardOutputIsWrittenOnInPlace) {
  for (const char* name : {"/dev/stdout", "out.txt"}) {
    support_testing::TempFolder folder;
    ASSERT_TRUE(WriteWholeFile("out.txt", ""));
    struct stat before {};
    ASSERT_EQ(::stat("out.txt", &before), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int fd = ::open("out.txt", O_WRONLY);
      if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::write(STDOUT_FILENO, "report\n", 7) != 7) ::_exit(3);
      FileWriter w;
      if (!w.open(name) || !w.inPlace() || !w.write("saved\n") || !w.commit()) ::_exit(1);
      ::_exit(::write(STDOUT_FILENO, "after\n", 6) == 6 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    EXPECT_EQ(ReadWholeFile("out.txt"), "report\nsaved\nafter\n") << name;
    struct stat after {};
    ASSERT_EQ(::stat("out.txt", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << name;
    EXPECT_EQ(EntriesIn("."), 1) << name;
  }
}

// True once no process holds a lock on the file any more (a killed writer's
// child may still be ending).
bool Unlocked(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (free) return true;
    ::usleep(1000);
  }
  return false;
}

// A save killed where no handler runs (SIGKILL), with and without unnamed files,
// left its new file under its hidden name (here the whole program with the child
// that names and renames); the next save into the same folder removes it, but
// never the file of a save that is still running.
TEST(FileWriter, ASaveRemovesTheHiddenFilesOfKilledSavesOnly) {
  for (const bool unnamedFiles : {true, false}) {
    support_testing::TempFolder folder;
    ASSERT_TRUE(WriteWholeFile("d.dta", "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InjectedFaults faults;
      if (!unnamedFiles) faults.failOnce(Call::kOpen, 1, EOPNOTSUPP);
      SystemCalls calls = System();
      calls.rename = [](const char*, const char*) {
        ::kill(::getppid(), SIGKILL);
        return ::raise(SIGKILL);
      };
      const ReplacedSystemCalls killedBeforeRename(calls);
      FileWriter w;
      if (w.open("d.dta") && w.write("new")) {
        if (!unnamedFiles) ::raise(SIGKILL);
        w.commit();
      }
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(EntriesIn("."), 2) << "the killed save's hidden file";
    std::string orphan;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      if (entry.path().filename() != "d.dta") orphan = entry.path().filename();
    }
    ASSERT_TRUE(Unlocked(orphan)) << orphan;

    InjectedFaults named;
    named.failOnce(Call::kOpen, 1, EOPNOTSUPP);
    FileWriter running;
    ASSERT_TRUE(running.open("r.dta"));
    running.write("running");
    FileWriter next;
    ASSERT_TRUE(next.open("e.dta"));
    next.write("next");
    ASSERT_TRUE(next.commit());
    const std::string left = OnlyName(".");
    EXPECT_NE(left.find("d.dta"), std::string::npos) << left;
    EXPECT_NE(left.find(".r.dta.new-"), std::string::npos) << "the running save's file is kept: " << left;
    EXPECT_EQ(left.find(".d.dta.new-"), std::string::npos) << "the orphan is removed: " << left;
    ASSERT_TRUE(running.commit()) << running.error().message;
    EXPECT_EQ(ReadWholeFile("r.dta"), "running");
    EXPECT_EQ(ReadWholeFile("d.dta"), "old");
    EXPECT_EQ(EntriesIn("."), 3);
  }
}

// Only a name that this program makes is taken for a left file: of 62 names
// that differ in the last letter, one has the right check letter.
TEST(FileWriter, AStrangersFileOfASimilarNameStays) {
  support_testing::TempFolder folder;
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (const char c : letters) ASSERT_TRUE(WriteWholeFile(std::string(".d.dta.new-abcde") + c, "theirs"));
  ASSERT_TRUE(WriteWholeFile(".d.dta.new-abcdefg", "theirs"));
  FileWriter w;
  ASSERT_TRUE(w.open("d.dta"));
  w.write("new");
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(EntriesIn("."), 1 + 61 + 1);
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
