// Any text typed as a value on the command line, for every kind of input: what
// reads as a value is a finite real inside the program's range, a plain number
// reads the same with any input's unit written after it, and writing a value for
// a person never crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/value_notation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using Q = cli::Quantity;
  const auto plain = cli::ParseValue(text, Q::kNumber);
  for (const Q quantity : {Q::kNumber, Q::kResistance, Q::kCapacitance, Q::kVoltage, Q::kCurrent, Q::kFrequency}) {
    const auto value = cli::ParseValue(text, quantity);
    if (value) {
      if (!std::isfinite(*value) || std::fabs(*value) > 1.7014118346046923e38) std::abort();
      if (cli::EngineeringText(*value, quantity).empty()) std::abort();
    }
    const std::string_view unit = cli::UnitSymbol(quantity);
    if (plain && !unit.empty()) {
      const auto withUnit = cli::ParseValue(std::string(text) + std::string(unit), quantity);
      if (!withUnit || *withUnit != *plain) std::abort();
    }
  }
  return 0;
}
