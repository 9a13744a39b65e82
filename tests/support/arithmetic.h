// The tests' own reading of plain ASCII arithmetic, independent of the program's
// formulas: numbers, + - * / with the usual precedence (left to right within a
// level), unary minus, parentheses, sqrt(...) and pi.
#pragma once

#include <optional>
#include <string_view>

namespace support_testing {

// The value of `text`, or nothing when it is not such arithmetic.
std::optional<double> EvaluateArithmetic(std::string_view text);

}  // namespace support_testing
