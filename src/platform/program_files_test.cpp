#include "platform/program_files.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"

namespace platform {
namespace {

TEST(ProgramFolder, IsTheFolderThatHoldsTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(CanOpenForReading(folder + "/platform_tests"));
}

}  // namespace
}  // namespace platform
