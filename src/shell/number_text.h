// The two text forms in which numbers are written everywhere (screens, printer,
// data files, graph labels), the rule for texts of limited capacity, and the
// number syntax of typed numbers and of numbers read from files. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Scientific form right-aligned in `width` characters: sign place, one digit, a
// point, width - 7 further digits (at least 1, at most 10), "E", exponent sign and
// two exponent digits. Width 17: " 1.2345000000E+03".
std::string ScientificText(double x, int width);

// Fixed-point form with `decimals` (0 to 11) digits after the point, right-aligned
// in `width` characters; never more than 11 significant digits.
std::string FixedText(double x, int width, int decimals);

// The same forms put into a string of capacity m: the field shrinks to m, and a
// longer text keeps its first m characters.
std::string ScientificText(double x, int width, std::size_t capacity);
std::string FixedText(double x, int width, int decimals, std::size_t capacity);

// Leading blanks skipped, the rest must follow the number syntax to its last
// character. nullopt when it does not.
std::optional<double> ParseNumber(std::string_view text);

struct NumberResult {
  double value = 0;
  bool ok = false;
};
// As the program's loaders use it: the value and true, or zero and false.
NumberResult NumberFromText(std::string_view text);

}  // namespace shell
