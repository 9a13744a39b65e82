// The printer through the system's print spooler (CUPS): the table goes out as one
// plain-text job to the default destination, or to the first one when there is no
// default; the spooler puts it into the form the printer understands.
#pragma once

#include "platform/printer/printer.h"

namespace platform::printer {

class CupsPrinter : public Printer {
 public:
  // True when the spooler has a destination to print to.
  bool ready() override;
  // Sends the text as one plain-text job; false with the spooler's reason.
  bool print(std::string_view text) override;
};

}  // namespace platform::printer
