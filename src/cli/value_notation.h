// Values as an engineer writes them on a schematic: 4k7, 2n2, 4R7, 10uF. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "core/quantity.h"

namespace cli {

using core::Quantity;

// The unit symbol of a quantity as the reports write it ("Ω", "F", "V", "A",
// "S", "Hz", "W"); empty for a plain number.
using core::UnitSymbol;

// What a text read as a value gave: the value, or what is wrong with it.
struct ValueReading {
  enum Kind {
    kNoValue,     // no value in any of the forms
    kValue,       // `value` holds it
    kOtherUnit,   // a value, but with the unit of another quantity (`unitOf`)
    kOutOfRange,  // beyond the range of the program's reals
    kPrefixFirst, // an SI prefix with no number before it (k1)
  };
  std::optional<double> value;
  Kind kind = kNoValue;
  Quantity unitOf = Quantity::kNumber;
};

// A value in engineering notation: a decimal number (digits with an optional point
// and an optional exponent, e or E, with an optional sign), an SI prefix (p n u µ
// m k K M G, and meg for mega) after it or in place of its decimal point, R as the
// decimal point of a resistance, and a unit that fits the quantity (ohm or Ω, F,
// V, A, S, Hz, W). Its magnitude must be 0 or lie in the range of the program's
// reals. Hexadecimal numbers, inf and nan are no values.
ValueReading ReadValue(std::string_view text, Quantity quantity);
// The value alone; nothing when the text is none.
std::optional<double> ParseValue(std::string_view text, Quantity quantity);

// The message for a text that gave no value, for the input or option `name`:
// "'10uF' has the unit of a capacitance (unit F), but Rc is a resistance (unit ohm
// or Ω)"; "'TEXT' is no value" where nothing more can be said.
std::string ValueProblem(std::string_view name, std::string_view text, Quantity quantity,
                         const ValueReading& reading);

// A value for a person to read: at most 7 significant digits, with an SI prefix
// between 1e-12 and 1e9 when the quantity has a unit ("1.188427 mA", "4.7 kΩ"),
// plain otherwise ("-22.77963"); "no value" for NaN.
std::string EngineeringText(double value, Quantity quantity);

// The shortest text that reads back as exactly this number ("4700", "2.2e-09").
using core::ShortestText;

// Names, prefixes and file endings as the command line reads them: ASCII letters
// in any case.
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view start);
bool EndsWithNoCase(std::string_view text, std::string_view end);

}  // namespace cli
