// The printer: the device the program calls "lpt1".
#pragma once

#include <string_view>

#include "platform/error/system_error.h"

namespace platform::printer {

class Printer {
 public:
  virtual ~Printer() = default;
  // The probe: true when there is a destination to print to.
  virtual bool ready() = 0;
  // Sends the text as one print job. False, with error(), when it cannot be
  // delivered.
  virtual bool print(std::string_view text) = 0;
  // Why the last print() failed.
  const error::SystemError& error() const { return error_; }

 protected:
  error::SystemError error_;
};

}  // namespace platform::printer
