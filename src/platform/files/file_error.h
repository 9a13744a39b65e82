// What went wrong with a file, as the file layer reports it.
#pragma once

#include <string>

namespace platform::files {

struct FileError {
  int code = 0;         // errno of the failure
  std::string message;  // what failed and why, e.g. "cannot create: No such file or directory"
};

}  // namespace platform::files
