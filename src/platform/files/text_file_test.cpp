#include "platform/files/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::files {
namespace {

class TextReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zorvane-text-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string file(const std::string& bytes) {
    const auto path = dir_ / "f.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::vector<std::string> lines(const std::string& bytes, std::size_t capacity = 255) {
    TextReader r;
    EXPECT_TRUE(r.open(file(bytes)));
    std::vector<std::string> out;
    while (!r.eof()) out.push_back(r.readLine(capacity));
    return out;
  }

  std::filesystem::path dir_;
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
  EXPECT_EQ(r.error(), 0);
}

TEST_F(TextReaderTest, FoldersAndMissingFilesCannotBeOpened) {
  TextReader r;
  EXPECT_FALSE(r.open(dir_.string()));
  EXPECT_NE(r.error(), 0);
  EXPECT_FALSE(r.open((dir_ / "missing").string()));
  EXPECT_FALSE(CanOpenForReading(dir_.string()));
  EXPECT_FALSE(CanOpenForReading((dir_ / "missing").string()));
  EXPECT_TRUE(CanOpenForReading(file("x")));
}

}  // namespace
}  // namespace platform::files
