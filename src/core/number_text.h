// The two text forms in which numbers are written everywhere (screens, printer,
// data files, graph labels), the rule for texts of limited capacity, the number
// syntax of typed numbers and of numbers read from files, the forms in which
// reports write values (with an SI prefix and a unit, and the shortest that reads
// back), and how typed names are compared. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/quantity.h"

namespace core {

// The range of the program's reals, on which its data files rely: a larger
// magnitude cannot be written and read back, a smaller non-zero one counts as
// zero.
inline constexpr double kLargestReal = 1.7014118346046923e38;
inline constexpr double kSmallestReal = 2.938735877055719e-39;

// x as one of the program's reals: 0 when its magnitude is below the smallest.
double AsReal(double x);
// x is finite and no larger in magnitude than the largest real.
bool WithinReals(double x);

// Both forms start from the first twelve significant digits of |x| (cut off, not
// rounded) and round them half up to the digits they print, at most 11; further
// printed digits are "0".
//
// Scientific form right-aligned in `width` characters: sign place, one digit, a
// point, width - 7 further digits (at least 1, at most 10), "E", exponent sign and
// two exponent digits (more when a computation leaves the range of the program's
// reals: 1E+300). Width 17: " 1.2345000000E+03". A width below 8 gives the
// 8-character text. A value that is not finite prints as "NaN", "Inf" or "-Inf"
// padded to the form's length.
std::string ScientificText(double x, int width);

// Fixed-point form with `decimals` (0 to 11) digits after the point, right-aligned
// in `width` characters; never more than 11 significant digits.
std::string FixedText(double x, int width, int decimals);

// The same forms put into a string of capacity m: the field shrinks to m, and a
// longer text keeps its first m characters.
std::string ScientificText(double x, int width, std::size_t capacity);
std::string FixedText(double x, int width, int decimals, std::size_t capacity);

// Leading blanks (code 32) skipped, the rest must follow the number syntax to its
// last character: sign, mantissa (digits, optional point and digits, a point
// alone is zero), optional exponent E/e with sign and digits between -63 and 63.
// The value is correctly rounded; a magnitude above 1.7014118346046923E+38 is no
// number, a non-zero magnitude below 2.938735877055719E-39 gives zero. nullopt
// when the text is no number.
std::optional<double> ParseNumber(std::string_view text);

struct NumberResult {
  double value = 0;
  bool ok = false;
};
// As the program's loaders use it: the value and true, or zero and false.
NumberResult NumberFromText(std::string_view text);

// The unit symbol of a quantity as the reports write it ("Ω", "F", "V", "A",
// "S", "Hz", "W"); empty for a plain number.
std::string_view UnitSymbol(Quantity quantity);

// A value with at most `digits` significant digits (printf's %g) and, when the
// quantity has a unit, an SI prefix from p to G and the unit ("1.188427 mA",
// "4.7 kΩ"); plain otherwise ("-22.77963"). A value that rounds up to 1000 of its
// prefix takes the next one: 999.99999 k at 4 digits is "1 MΩ".
std::string EngineeringText(double value, Quantity quantity, int digits);

// The shortest text that reads back as exactly this number ("4700", "2.2e-09").
std::string ShortestText(double value);

// Two names the same but for the case of their ASCII letters ("E12" and "e12",
// "12AX7" and "12ax7"); every other character must be the same.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace core
