#include "platform/files/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/injected_faults.h"
#include "support/temp_folder.h"

namespace platform::files {
namespace {

class TextReaderTest : public ::testing::Test {
 protected:
  std::string file(const std::string& bytes) {
    folder_.write("f.txt", bytes);
    return folder_ / "f.txt";
  }

  std::vector<std::string> lines(const std::string& bytes, std::size_t capacity = 255) {
    TextReader r;
    EXPECT_TRUE(r.open(file(bytes)));
    std::vector<std::string> out;
    while (!r.eof()) out.push_back(r.readLine(capacity));
    return out;
  }

  support_testing::TempFolder folder_{support_testing::TempFolder::Enter::kNo};
  const std::filesystem::path dir_{folder_.path()};
};

using Lines = std::vector<std::string>;

TEST_F(TextReaderTest, EveryKindOfLineEndEndsALine) {
  EXPECT_EQ(lines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(lines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(lines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
}

TEST_F(TextReaderTest, CtrlZEndsTheFile) {
  EXPECT_EQ(lines("a\r\nb\x1a" "c\r\nd\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines("\x1a" "a"), (Lines{}));
}

TEST_F(TextReaderTest, LongLinesKeepTheirFirstCharacters) {
  EXPECT_EQ(lines(std::string(300, 'x') + "\r\nnext", 255), (Lines{std::string(255, 'x'), "next"}));
}

TEST_F(TextReaderTest, ReadingPastTheEndGivesEmptyLines) {
  TextReader r;
  ASSERT_TRUE(r.open(file("only")));
  EXPECT_EQ(r.readLine(80), "only");
  EXPECT_TRUE(r.eof());
  EXPECT_EQ(r.readLine(80), "");
  EXPECT_EQ(r.error().code, 0);
}

TEST_F(TextReaderTest, FoldersAndMissingFilesCannotBeOpened) {
  TextReader r;
  EXPECT_FALSE(r.open(dir_.string()));
  EXPECT_NE(r.error().code, 0);
  EXPECT_FALSE(r.open((dir_ / "missing").string()));
  EXPECT_FALSE(CanOpenForReading(dir_.string()));
  EXPECT_FALSE(CanOpenForReading((dir_ / "missing").string()));
  EXPECT_TRUE(CanOpenForReading(file("x")));
}

// A device or a pipe may never end (/dev/zero gives zeros for ever): only a file
// on the disk is read, a link followed. The probe still finds them, so that the
// user hears why the file is not read rather than that it is missing.
TEST_F(TextReaderTest, OnlyRegularFilesAreRead) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = (dir_ / "zero.dta").string();
  ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
  const std::string regularLink = (dir_ / "regular.dta").string();
  ASSERT_EQ(::symlink(file("a\r\n").c_str(), regularLink.c_str()), 0);
  struct Case {
    std::string name;
    bool read;
  };
  const Case cases[] = {
      {"/dev/zero", false}, {"/dev////////////zero", false}, {link, false}, {"/dev/null", false},
      {fifo, false},        {regularLink, true},
  };
  for (const Case& c : cases) {
    TextReader r;
    EXPECT_TRUE(CanOpenForReading(c.name)) << c.name;
    EXPECT_EQ(r.open(c.name), c.read) << c.name;
    EXPECT_EQ(r.error().message, c.read ? "" : "cannot open: not a regular file") << c.name;
    EXPECT_EQ(r.isOpen(), c.read) << c.name;
  }
}

// A line is skipped up to its end as long as it is no longer than 1 MB; a longer
// one ends the reading there with an error.
TEST_F(TextReaderTest, ALineOfMoreThanOneMegabyteEndsTheReadingWithAnError) {
  struct Case {
    std::size_t length;
    Lines lines;
    std::string error;
  };
  const Case cases[] = {
      {kLongestLine, {"xxx", "nex"}, ""},
      {kLongestLine + 1, {"xxx"}, "cannot read: a line is longer than 1 MB"},
  };
  for (const Case& c : cases) {
    TextReader r;
    ASSERT_TRUE(r.open(file(std::string(c.length, 'x') + "\r\nnext\r\n")));
    Lines read;
    while (!r.eof()) read.push_back(r.readLine(3));
    EXPECT_EQ(read, c.lines) << c.length;
    EXPECT_EQ(r.error().message, c.error) << c.length;
  }
}

using support_testing::InjectedFaults;

TEST_F(TextReaderTest, AnInterruptedOpenOrReadIsTriedAgain) {
  const std::string name = file("a\r\nb\r\n");
  InjectedFaults faults;
  faults.failOnce(InjectedFaults::Call::kOpen, 1, EINTR);
  faults.failOnce(InjectedFaults::Call::kRead, 1, EINTR);
  TextReader r;
  ASSERT_TRUE(r.open(name));
  EXPECT_EQ(r.readLine(80), "a");
  EXPECT_EQ(r.readLine(80), "b");
  EXPECT_TRUE(r.eof());
  EXPECT_EQ(r.error().code, 0);
  EXPECT_EQ(faults.calls(InjectedFaults::Call::kOpen), 2);
}

TEST_F(TextReaderTest, AnIoErrorEndsTheReadingAndIsKept) {
  const std::string name = file("a\r\nb\r\n");
  InjectedFaults faults;
  faults.failFrom(InjectedFaults::Call::kRead, 1, EIO);
  TextReader r;
  ASSERT_TRUE(r.open(name));
  EXPECT_TRUE(r.eof());
  EXPECT_EQ(r.readLine(80), "");
  EXPECT_EQ(r.error().code, EIO);
  EXPECT_EQ(r.error().message, "cannot read: Input/output error");
}

}  // namespace
}  // namespace platform::files
