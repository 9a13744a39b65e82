#include "support/scripted_console.h"

namespace support_testing {

ScriptedConsole& ScriptedConsole::type(std::string_view keys) {
  for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedConsole& ScriptedConsole::typeLine(std::string_view line) {
  type(line);
  keys_.push_back(platform::console::kEnter);
  return *this;
}

ScriptedConsole& ScriptedConsole::extended(std::uint8_t scanCode) {
  keys_.push_back(0);
  keys_.push_back(scanCode);
  return *this;
}

void ScriptedConsole::setTextMode(std::uint16_t mode) {
  modesSet_.push_back(mode);
  platform::console::Console::setTextMode(mode);
}

std::uint8_t ScriptedConsole::nextKey() {
  waits_.push_back(screen());
  if (keys_.empty()) throw ScriptEnded();
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace support_testing
