// The printer: the device the program calls "lpt1".
#pragma once

#include <string>
#include <string_view>

namespace platform::printer {

class Printer {
 public:
  virtual ~Printer() = default;
  // The probe: true when there is a destination to print to.
  virtual bool ready() = 0;
  // Sends the text as one print job. False, with a message for the user, when it
  // cannot be delivered.
  virtual bool print(std::string_view text, std::string& error) = 0;
};

}  // namespace platform::printer
