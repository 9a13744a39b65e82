// A console for tests: keys come from a script, the screen stays in memory, and a
// copy of the screen is kept at every key wait, as the user would have seen it.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace support_testing {

// Thrown when a routine waits for a key the script does not have, so that a test
// ends instead of hanging.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the key script has ended") {}
};

class ScriptedConsole : public platform::console::Console {
 public:
  explicit ScriptedConsole(std::uint16_t mode = platform::console::kColourTextMode) : mode_(mode) {}

  // Key characters as the key reads deliver them ("\r" is Enter, "\x1b" is Esc).
  ScriptedConsole& type(std::string_view keys);
  // A typed line: its characters and Enter.
  ScriptedConsole& typeLine(std::string_view line);
  // A key without a character: code 0, then the scan code.
  ScriptedConsole& extended(std::uint8_t scanCode);

  std::size_t pendingKeys() const { return keys_.size(); }
  // The screen at each key wait, in order.
  const std::vector<platform::console::Screen>& waits() const { return waits_; }

  std::uint16_t textMode() const override { return mode_; }
  void setTextMode(std::uint16_t mode) override;
  // Text modes set so far, in order.
  const std::vector<std::uint16_t>& modesSet() const { return modesSet_; }

 protected:
  std::uint8_t nextKey() override;

 private:
  std::uint16_t mode_;
  std::deque<std::uint8_t> keys_;
  std::vector<platform::console::Screen> waits_;
  std::vector<std::uint16_t> modesSet_;
};

}  // namespace support_testing
