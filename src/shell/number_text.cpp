/*
 * Each function here ignores its arguments and returns a fixed result: an empty string, nullopt,
 * or a zero value with ok false.
 */
#include "shell/number_text.h"

namespace shell {

std::string ScientificText(double, int) { return {}; }
std::string FixedText(double, int, int) { return {}; }
std::string ScientificText(double, int, std::size_t) { return {}; }
std::string FixedText(double, int, int, std::size_t) { return {}; }
std::optional<double> ParseNumber(std::string_view) { return std::nullopt; }
NumberResult NumberFromText(std::string_view) { return {}; }

}  // namespace shell
