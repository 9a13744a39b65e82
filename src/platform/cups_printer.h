// The printer through the system's print spooler. (Placeholder: replaced by the printer backend.)
#pragma once

#include "platform/printer.h"

namespace platform {

class CupsPrinter : public Printer {
 public:
  bool ready() override { return false; }
  bool print(std::string_view, std::string& error) override {
    error = "no printer";
    return false;
  }
};

}  // namespace platform
