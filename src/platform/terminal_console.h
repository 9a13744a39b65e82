// The console on a real terminal. (Placeholder: replaced by the terminal backend.)
#pragma once

#include <string>

#include "platform/console.h"

namespace platform {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal; false with a message when there is none to take.
  bool open(std::string& error);
  // Gives the terminal back as it was found and prints what the last screen said.
  void close();

 protected:
  std::uint8_t nextKey() override;
};

}  // namespace platform
