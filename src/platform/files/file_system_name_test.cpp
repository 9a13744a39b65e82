#include "platform/files/file_system_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/environment_locale.h"

namespace platform::files {
namespace {

using support_testing::EnvironmentLocale;

TEST(FileSystemName, TypedCp437InTheLocalesEncoding) {
  struct Case {
    const char* locale;
    std::string typed;
    std::string onDisk;
  };
  const Case cases[] = {
      {"C.UTF-8", "m\x81ll.dta", "m\xC3\xBCll.dta"},                       // müll
      {"C.UTF-8", "\x84\x94\x81\xE1", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},  // äöüß
      {"C.UTF-8", "\x9B" "5.dta", "\xC2\xA2" "5.dta"},                      // ¢5
      {"C.UTF-8", "plain/name.dta", "plain/name.dta"},
      // ASCII cannot write ü: the byte stays as it was typed.
      {"C", "m\x81ll.dta", "m\x81ll.dta"},
      {"C", "plain.dta", "plain.dta"},
  };
  for (const Case& c : cases) {
    const EnvironmentLocale locale(c.locale);
    EXPECT_EQ(FileSystemName(c.typed), c.onDisk) << c.locale << " " << c.typed;
  }
}

}  // namespace
}  // namespace platform::files
