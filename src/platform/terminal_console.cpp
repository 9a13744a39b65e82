#include "platform/terminal_console.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

bool TerminalConsole::open(std::string& error) {
  if (!::isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal; start zorvane from a terminal";
    return false;
  }
  return true;
}

void TerminalConsole::close() {}

std::uint8_t TerminalConsole::nextKey() {
  const int c = std::getchar();
  return c == EOF ? kEsc : static_cast<std::uint8_t>(c);
}

}  // namespace platform
