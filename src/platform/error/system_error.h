// How a device says that the system refused it: the errno of the failure and a
// short message of what failed and why. The terminal, the files and the printer
// answer a call with false and keep this for error(); the layers above them pass
// the message on to the user as one line (a record's or an object's `error`).
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace platform::error {

struct SystemError {
  int code = 0;         // errno of the failure; 0 when the system named none (the print spooler)
  std::string message;  // what failed and why, e.g. "cannot create: No such file or directory"
};

// "what: " and the system's text for errno `code`.
inline SystemError Failed(std::string_view what, int code) {
  return SystemError{code, std::string(what) + ": " + std::strerror(code)};
}

}  // namespace platform::error
