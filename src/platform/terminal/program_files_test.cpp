#include "platform/terminal/program_files.h"

#include <gtest/gtest.h>

#include "platform/files/text_file.h"

namespace platform::terminal {
namespace {

TEST(ProgramFolder, IsTheFolderThatHoldsTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(files::CanOpenForReading(folder + "/platform_terminal_tests"));
}

}  // namespace
}  // namespace platform::terminal
