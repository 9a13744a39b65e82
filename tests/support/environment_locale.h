// The locale the environment names (LC_ALL), for one test; the one before comes
// back afterwards. The program reads it whenever it makes a name for the disk.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace support_testing {

class EnvironmentLocale {
 public:
  explicit EnvironmentLocale(const char* name) {
    if (const char* before = std::getenv("LC_ALL")) before_ = before;
    ::setenv("LC_ALL", name, 1);
  }
  ~EnvironmentLocale() {
    if (before_) {
      ::setenv("LC_ALL", before_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

 private:
  std::optional<std::string> before_;
};

}  // namespace support_testing
