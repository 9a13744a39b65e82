// A number as the command line's JSON writes it. Pure.
#pragma once

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace cli {

// A whole number is written without ".0": 4700, not 4700.0. Not-a-number and the
// infinities stay doubles, which JSON text writes as null.
inline nlohmann::ordered_json JsonNumber(double value) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (std::trunc(value) == value && std::fabs(value) < kExactIntegers) {
    return nlohmann::ordered_json(static_cast<std::int64_t>(value));
  }
  return nlohmann::ordered_json(value);
}

}  // namespace cli
