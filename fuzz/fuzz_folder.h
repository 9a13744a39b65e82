// Working in a fuzz target's own folder (a TempFolder made on first use and removed
// when the target ends normally) while one input runs.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "support/temp_folder.h"

namespace fuzzing {

// The folder is the current directory while this lives; the one before comes back
// afterwards, so that the fuzzer writes its corpus where it was started.
class InFolder {
 public:
  explicit InFolder(const support_testing::TempFolder& folder) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || ::chdir(folder.path().c_str()) != 0) std::abort();
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() {
    if (::fchdir(previous_) != 0) std::abort();
    ::close(previous_);
  }

 private:
  int previous_;
};

}  // namespace fuzzing
