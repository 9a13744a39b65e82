#include "cli/value_notation.h"

#include <array>
#include <cmath>
#include <string>

#include "cli/shown_text.h"
#include "core/number_text.h"

namespace cli {

namespace {

struct Prefix {
  std::string_view text;
  int exponent;
};

// Longest first, so that "meg" is not read as milli followed by "eg". K is kilo
// as schematics and SPICE read it.
constexpr std::array<Prefix, 11> kPrefixes = {{{"meg", 6},
                                               {"\xC2\xB5", -6},  // micro sign
                                               {"\xCE\xBC", -6},  // Greek small mu
                                               {"p", -12},
                                               {"n", -9},
                                               {"u", -6},
                                               {"m", -3},
                                               {"k", 3},
                                               {"K", 3},
                                               {"M", 6},
                                               {"G", 9}}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::array<std::string_view, 3> UnitsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kResistance:
      return {"ohm", "\xCE\xA9", "\xE2\x84\xA6"};  // Greek capital omega, ohm sign
    case Quantity::kCapacitance:
      return {"F", {}, {}};
    case Quantity::kVoltage:
      return {"V", {}, {}};
    case Quantity::kCurrent:
      return {"A", {}, {}};
    case Quantity::kConductance:
      return {"S", {}, {}};
    case Quantity::kFrequency:
      return {"Hz", {}, {}};
    case Quantity::kPower:
      return {"W", {}, {}};
    case Quantity::kNumber:
      break;
  }
  return {};
}

// The text without a unit that fits the quantity; a unit alone is no value.
std::string_view WithoutUnit(std::string_view text, Quantity quantity) {
  for (const std::string_view unit : UnitsOf(quantity)) {
    if (!unit.empty() && text.size() > unit.size() && EndsWithNoCase(text, unit)) {
      return text.substr(0, text.size() - unit.size());
    }
  }
  return text;
}

std::string_view TakeDigits(std::string_view& rest) {
  std::size_t n = 0;
  while (n < rest.size() && IsDigit(rest[n])) ++n;
  const std::string_view digits = rest.substr(0, n);
  rest.remove_prefix(n);
  return digits;
}

// The multiplier after the number: an SI prefix, or R (a resistance's decimal
// point, multiplier 1). Nothing when none stands there.
std::optional<int> TakeMultiplier(std::string_view& rest, Quantity quantity) {
  if (quantity == Quantity::kResistance && !rest.empty() && (rest[0] == 'R' || rest[0] == 'r')) {
    rest.remove_prefix(1);
    return 0;
  }
  for (const Prefix& prefix : kPrefixes) {
    const bool match = prefix.text == "meg" ? StartsWithNoCase(rest, prefix.text) : rest.starts_with(prefix.text);
    if (match) {
      rest.remove_prefix(prefix.text.size());
      return prefix.exponent;
    }
  }
  return std::nullopt;
}

constexpr Quantity kQuantities[] = {Quantity::kResistance, Quantity::kCapacitance, Quantity::kVoltage,
                                    Quantity::kCurrent,    Quantity::kConductance, Quantity::kFrequency};

std::string_view QuantityName(Quantity quantity) {
  switch (quantity) {
    case Quantity::kResistance:
      return "a resistance";
    case Quantity::kCapacitance:
      return "a capacitance";
    case Quantity::kVoltage:
      return "a voltage";
    case Quantity::kCurrent:
      return "a current";
    case Quantity::kConductance:
      return "a conductance";
    case Quantity::kFrequency:
      return "a frequency";
    case Quantity::kPower:
      return "a power";
    case Quantity::kNumber:
      break;
  }
  return "a plain number";
}

std::string UnitsText(Quantity quantity) {
  if (quantity == Quantity::kNumber) return "no unit";
  if (quantity == Quantity::kResistance) return "unit ohm or \xCE\xA9";
  return "unit " + std::string(UnitsOf(quantity)[0]);
}

// The number and its multiplier without a unit.
ValueReading ReadNumber(std::string_view rest, Quantity quantity) {
  std::string number;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    number += rest[0];
    rest.remove_prefix(1);
  }
  const std::string_view whole = TakeDigits(rest);
  std::string_view fraction;
  bool point = false;
  if (!rest.empty() && rest[0] == '.') {
    point = true;
    rest.remove_prefix(1);
    fraction = TakeDigits(rest);
  }
  std::string exponent;
  if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E')) {
    std::string_view afterE = rest.substr(1);
    std::string sign;
    if (!afterE.empty() && (afterE[0] == '+' || afterE[0] == '-')) {
      sign = afterE[0];
      afterE.remove_prefix(1);
    }
    const std::string_view digits = TakeDigits(afterE);
    if (digits.empty()) return {};
    exponent = "E" + sign + std::string(digits);
    rest = afterE;
  }
  const bool resistancePoint = quantity == Quantity::kResistance && !rest.empty() && (rest[0] == 'R' || rest[0] == 'r');
  const std::optional<int> multiplier = TakeMultiplier(rest, quantity);
  // A multiplier stands in place of the decimal point only in a number without one.
  std::string_view afterMultiplier;
  if (multiplier && !point && exponent.empty()) afterMultiplier = TakeDigits(rest);
  if (!rest.empty()) return {};
  if (whole.empty() && fraction.empty() && afterMultiplier.empty()) return {};
  if (multiplier && !exponent.empty()) return {};
  if (multiplier && !resistancePoint && whole.empty() && fraction.empty()) {
    return {std::nullopt, ValueReading::kPrefixFirst};
  }

  number += whole.empty() ? std::string("0") : std::string(whole);
  if (point || !afterMultiplier.empty()) {
    number += '.';
    number += fraction;
    number += afterMultiplier;
  }
  number += exponent;
  if (multiplier && *multiplier != 0) {
    number += 'E';  // appended apart: "E" + a string draws a false -Wrestrict from GCC 12 at -O3
    number += std::to_string(*multiplier);
  }
  const std::optional<double> value = core::ParseNumber(number);
  const bool someDigit = (std::string(whole) + std::string(fraction) + std::string(afterMultiplier))
                             .find_first_not_of('0') != std::string::npos;
  // The program's reals: magnitudes above the largest do not read, and those
  // below the smallest read as 0.
  if (!value || (*value == 0 && someDigit)) return {std::nullopt, ValueReading::kOutOfRange};
  return {value, ValueReading::kValue};
}

}  // namespace

ValueReading ReadValue(std::string_view text, Quantity quantity) {
  const ValueReading reading = ReadNumber(WithoutUnit(text, quantity), quantity);
  if (reading.kind != ValueReading::kNoValue) return reading;
  // A value with the unit of another quantity: 10uF for a resistance.
  for (const Quantity other : kQuantities) {
    if (other == quantity) continue;
    for (const std::string_view unit : UnitsOf(other)) {
      if (unit.empty() || text.size() <= unit.size() || !EndsWithNoCase(text, unit)) continue;
      if (ReadNumber(text.substr(0, text.size() - unit.size()), other).kind == ValueReading::kValue) {
        return {std::nullopt, ValueReading::kOtherUnit, other};
      }
    }
  }
  return reading;
}

std::optional<double> ParseValue(std::string_view text, Quantity quantity) { return ReadValue(text, quantity).value; }

std::string ValueProblem(std::string_view name, std::string_view text, Quantity quantity,
                         const ValueReading& reading) {
  // Appended: "'" + a string draws a false -Wrestrict from GCC 12 at -O3.
  std::string quoted = "'";
  quoted += Echoed(text);
  quoted += '\'';
  switch (reading.kind) {
    case ValueReading::kOtherUnit:
      return quoted + " has the unit of " + std::string(QuantityName(reading.unitOf)) + " (" +
             UnitsText(reading.unitOf) + "), but " + std::string(name) + " is " +
             std::string(QuantityName(quantity)) + " (" + UnitsText(quantity) + ")";
    case ValueReading::kOutOfRange:
      return quoted + " is out of the range of the program's reals (magnitudes from 2.9e-39 to 1.7e38, and 0)";
    case ValueReading::kPrefixFirst:
      return quoted + " has a prefix but no number before it (such as 0k1 or 100 for a tenth of k)";
    case ValueReading::kValue:
    case ValueReading::kNoValue:
      break;
  }
  return quoted + " is no value";
}

bool EqualNoCase(std::string_view a, std::string_view b) { return core::EqualNoCase(a, b); }

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

std::string EngineeringText(double value, Quantity quantity) {
  if (std::isnan(value)) return "no value";
  return core::EngineeringText(value, quantity, 7);
}

}  // namespace cli
