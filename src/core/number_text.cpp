#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace core {
namespace {

// Significant digits taken from a value before any rounding, and the most a form
// ever prints; further digits print as "0".
constexpr int kTakenDigits = 12;
constexpr int kMaxUsedDigits = 11;

constexpr int kLargestExponent = 63;

// Magnitude of a value as d1.d2d3... x 10^exponent, digits as numbers 0 to 9.
struct Digits {
  std::array<int, kTakenDigits> digit{};
  int exponent = 0;
};

// The first twelve significant digits of |x|, cut off after the twelfth, from
// the shortest decimal text that reads back to x: a typed value keeps the digits
// it was typed with, and a twelfth digit that is exactly 5 as typed rounds up,
// whichever side of it the nearest binary value happens to lie. Digits the
// shortest text does not have are 0.
Digits DigitsOf(double x) {
  Digits d;
  if (x == 0 || !std::isfinite(x)) return d;
  // "d.dddddddddddddddde-ddd" at most.
  std::array<char, 32> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                 std::chars_format::scientific);
  const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const std::size_t e = text.find('e');
  std::size_t taken = 0;
  for (const char c : text.substr(0, e)) {
    if (c == '.') continue;
    if (taken == d.digit.size()) break;
    d.digit[taken++] = c - '0';
  }
  int magnitude = 0;
  for (const char c : text.substr(e + 2)) magnitude = magnitude * 10 + (c - '0');
  d.exponent = text[e + 1] == '-' ? -magnitude : magnitude;
  return d;
}

// Digits rounded to k digits by looking at digit k + 1 (5 or more rounds up, the
// carry runs to the left). A carry out of the first digit leaves the single
// digit 1 and raises the exponent. k = 0 keeps no digit unless the first digit
// is 5 or more; a negative k keeps nothing. Digits beyond the k kept are 0.
Digits Rounded(const Digits& in, int k) {
  Digits out;
  out.exponent = in.exponent;
  if (k < 0) return out;
  k = std::min(k, kMaxUsedDigits);
  for (int i = 0; i < k; ++i) out.digit[i] = in.digit[i];
  if (in.digit[k] < 5) return out;
  int i = k - 1;
  while (i >= 0 && out.digit[i] == 9) out.digit[i--] = 0;
  if (i >= 0) {
    ++out.digit[i];
  } else {
    out.digit[0] = 1;
    ++out.exponent;
  }
  return out;
}

char DigitChar(const Digits& d, int index) {
  return (index >= 0 && index < kMaxUsedDigits) ? static_cast<char>('0' + d.digit[index]) : '0';
}

std::string PadFront(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// Values outside the reals (no computation of the program should make them)
// print as a marker of the form's own length, so columns stay aligned.
std::string NonFiniteText(double x, int length) {
  const char* marker = std::isnan(x) ? "NaN" : (x < 0 ? "-Inf" : "Inf");
  return PadFront(marker, length);
}

void AppendExponent(std::string& text, int exponent) {
  text += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) text += '0';
  std::array<char, 8> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
  text.append(buf.data(), res.ptr);
}

std::size_t FieldFor(int width, std::size_t capacity) {
  return width < 0 ? 0 : std::min(static_cast<std::size_t>(width), capacity);
}

std::string Limited(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitRunEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// The pieces of a text that follows the number syntax.
struct NumberParts {
  bool negative = false;
  std::string_view whole;     // digits before the point
  std::string_view fraction;  // digits after the point
  int exponent = 0;           // between -63 and 63
};

// Steps 1 to 4 of the syntax: sign, mantissa, exponent, nothing after.
std::optional<NumberParts> SplitNumber(std::string_view text) {
  NumberParts parts;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    parts.negative = text[pos] == '-';
    ++pos;
  }
  std::size_t end = DigitRunEnd(text, pos);
  parts.whole = text.substr(pos, end - pos);
  pos = end;
  bool point = false;
  if (pos < text.size() && text[pos] == '.') {
    point = true;
    end = DigitRunEnd(text, ++pos);
    parts.fraction = text.substr(pos, end - pos);
    pos = end;
  }
  if (parts.whole.empty() && !point) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negativeExponent = text[pos] == '-';
      ++pos;
    }
    end = DigitRunEnd(text, pos);
    if (end == pos) return std::nullopt;
    // Leading zeros do not count; beyond two digits the value is out of range.
    while (pos + 1 < end && text[pos] == '0') ++pos;
    if (end - pos > 2) return std::nullopt;
    int magnitude = 0;
    for (; pos < end; ++pos) magnitude = magnitude * 10 + (text[pos] - '0');
    if (magnitude > kLargestExponent) return std::nullopt;
    parts.exponent = negativeExponent ? -magnitude : magnitude;
  }
  if (pos != text.size()) return std::nullopt;
  return parts;
}

// Step 5: the mantissa times ten to the exponent, correctly rounded, within the
// range of the program's reals.
std::optional<double> ValueOf(const NumberParts& parts) {
  // All mantissa digits in one run with the point after `whole`.
  std::string digits;
  digits.reserve(parts.whole.size() + parts.fraction.size());
  digits.append(parts.whole).append(parts.fraction);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0.0;
  const std::size_t last = digits.find_last_not_of('0');
  // Decimal exponent of the first significant digit (fits easily: a text
  // holding billions of digits is not a concern of this program's sizes, but
  // the arithmetic stays in 64 bits anyway).
  const long long scientific = static_cast<long long>(parts.whole.size()) -
                               static_cast<long long>(first) - 1 + parts.exponent;
  if (scientific > 39) return std::nullopt;
  if (scientific < -40) return 0.0;
  // "d.ddd...e<scientific>", read back by the correctly rounding reader.
  std::string normal;
  normal.reserve(last - first + 8);
  normal += digits[first];
  if (last > first) {
    normal += '.';
    normal.append(digits, first + 1, last - first);
  }
  normal += 'e';
  normal += std::to_string(scientific);
  double magnitude = 0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  if (res.ec != std::errc{} && res.ec != std::errc::result_out_of_range) return std::nullopt;
  if (magnitude > kLargestReal) return std::nullopt;
  if (magnitude < kSmallestReal) return 0.0;
  return parts.negative ? -magnitude : magnitude;
}

}  // namespace

double AsReal(double x) { return std::fabs(x) < kSmallestReal ? 0.0 : x; }

bool WithinReals(double x) { return std::isfinite(x) && std::fabs(x) <= kLargestReal; }

std::string ScientificText(double x, int width) {
  const int k = std::clamp(width - 6, 2, kMaxUsedDigits);
  if (!std::isfinite(x)) return PadFront(NonFiniteText(x, k + 6), width);
  const Digits d = Rounded(DigitsOf(x), k);
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(width, k + 6)));
  text += x < 0 ? '-' : ' ';
  text += DigitChar(d, 0);
  text += '.';
  for (int i = 1; i < k; ++i) text += DigitChar(d, i);
  text += 'E';
  AppendExponent(text, d.exponent);
  return PadFront(std::move(text), width);
}

std::string FixedText(double x, int width, int decimals) {
  const int places = std::clamp(decimals, 0, kMaxUsedDigits);
  if (!std::isfinite(x)) return PadFront(NonFiniteText(x, 1), width);
  const Digits taken = DigitsOf(x);
  const Digits d = Rounded(taken, taken.exponent + 1 + places);
  // The digit standing for 10^p is digit number e - p; positions before the
  // first digit (leading zeros) and after the used ones print as "0".
  std::string text;
  if (x < 0) text += '-';
  if (d.exponent < 0) {
    text += '0';
  } else {
    for (int p = d.exponent; p >= 0; --p) text += DigitChar(d, d.exponent - p);
  }
  if (places > 0) {
    text += '.';
    for (int p = -1; p >= -places; --p) text += DigitChar(d, d.exponent - p);
  }
  return PadFront(std::move(text), width);
}

std::string ScientificText(double x, int width, std::size_t capacity) {
  const int field = static_cast<int>(FieldFor(width, capacity));
  return Limited(ScientificText(x, field), capacity);
}

std::string FixedText(double x, int width, int decimals, std::size_t capacity) {
  const int field = static_cast<int>(FieldFor(width, capacity));
  return Limited(FixedText(x, field, decimals), capacity);
}

std::optional<double> ParseNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  const auto parts = SplitNumber(text.substr(start));
  if (!parts) return std::nullopt;
  return ValueOf(*parts);
}

NumberResult NumberFromText(std::string_view text) {
  if (const auto value = ParseNumber(text)) return {*value, true};
  return {};
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view UnitSymbol(Quantity quantity) {
  switch (quantity) {
    case Quantity::kResistance: return "Ω";
    case Quantity::kCapacitance: return "F";
    case Quantity::kVoltage: return "V";
    case Quantity::kCurrent: return "A";
    case Quantity::kConductance: return "S";
    case Quantity::kFrequency: return "Hz";
    case Quantity::kPower: return "W";
    case Quantity::kNumber: break;
  }
  return "";
}

namespace {

struct Prefix {
  std::string_view text;
  int exponent;
};
constexpr std::array<Prefix, 8> kReportPrefixes = {
    {{"p", -12}, {"n", -9}, {"µ", -6}, {"m", -3}, {"", 0}, {"k", 3}, {"M", 6}, {"G", 9}}};

}  // namespace

std::string EngineeringText(double value, Quantity quantity, int digits) {
  std::array<char, 48> buffer{};
  const std::string_view unit = UnitSymbol(quantity);
  if (unit.empty()) {
    std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, value);
    return buffer.data();
  }
  std::size_t index = 4;  // no prefix
  if (std::isfinite(value) && value != 0) {
    const int decade = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int wanted = decade >= 0 ? decade / 3 : -((-decade + 2) / 3);
    index = static_cast<std::size_t>(std::clamp(wanted + 4, 0, static_cast<int>(kReportPrefixes.size()) - 1));
  }
  double mantissa = value / std::pow(10.0, kReportPrefixes[index].exponent);
  std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, mantissa);
  // Rounding to the digits can carry into the next prefix.
  if (std::fabs(std::strtod(buffer.data(), nullptr)) >= 1000 && index + 1 < kReportPrefixes.size()) {
    ++index;
    mantissa = value / std::pow(10.0, kReportPrefixes[index].exponent);
    std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, mantissa);
  }
  return std::string(buffer.data()) + " " + std::string(kReportPrefixes[index].text) + std::string(unit);
}

std::string ShortestText(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace core
