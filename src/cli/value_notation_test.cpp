#include "cli/value_notation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace cli {
namespace {

using Q = Quantity;

struct ValueCase {
  std::string_view text;
  Q quantity;
  double expected;
};

// The expected values are the same numbers written out in plain C form: the
// notation must read to the double that the plain number reads to.
constexpr ValueCase kValues[] = {
    {"4700", Q::kResistance, 4700},
    {"4.7e3", Q::kResistance, 4700},
    {"4.7E+3", Q::kResistance, 4700},
    {"4.7k", Q::kResistance, 4700},
    {"4k7", Q::kResistance, 4700},
    {"1M", Q::kResistance, 1e6},
    {"1meg", Q::kResistance, 1e6},
    {"2.2MEG", Q::kResistance, 2.2e6},
    {"2n2", Q::kCapacitance, 2.2e-9},
    {"100n", Q::kCapacitance, 1e-7},
    {"10uF", Q::kCapacitance, 1e-5},
    {"10uf", Q::kCapacitance, 1e-5},
    {"10\xC2\xB5" "F", Q::kCapacitance, 1e-5},
    {"4\xCE\xBC" "7", Q::kCapacitance, 4.7e-6},
    {"1p", Q::kCapacitance, 1e-12},
    {"100pF", Q::kCapacitance, 1e-10},
    {"1F", Q::kCapacitance, 1},
    {"4R7", Q::kResistance, 4.7},
    {"47R", Q::kResistance, 47},
    {"R47", Q::kResistance, 0.47},
    {"4k7ohm", Q::kResistance, 4700},
    {"4k7Ohm", Q::kResistance, 4700},
    {"10k\xCE\xA9", Q::kResistance, 10000},
    {"10k\xE2\x84\xA6", Q::kResistance, 10000},
    {"12V", Q::kVoltage, 12},
    {"-4", Q::kVoltage, -4},
    {"-4V", Q::kVoltage, -4},
    {"+0.7", Q::kVoltage, 0.7},
    {"700m", Q::kVoltage, 0.7},
    {"10mA", Q::kCurrent, 0.01},
    {".5", Q::kNumber, 0.5},
    {"5.", Q::kNumber, 5},
    {"100", Q::kNumber, 100},
    {"1G", Q::kResistance, 1e9},
    {"20k", Q::kFrequency, 20000},
    {"20kHz", Q::kFrequency, 20000},
    {"1.7e38", Q::kNumber, 1.7e38},
    {"4K7", Q::kResistance, 4700},
    {"10K", Q::kResistance, 10000},
    {"2.2K", Q::kFrequency, 2200},
    {"0k1", Q::kResistance, 100},
    {".1k", Q::kResistance, 100},
    {"0", Q::kCapacitance, 0},
    {"0.000", Q::kNumber, 0},
};

TEST(ValueNotation, ReadsTheEngineeringForms) {
  for (const ValueCase& c : kValues) {
    const std::optional<double> value = ParseValue(c.text, c.quantity);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.expected) << c.text;
  }
}

struct RejectCase {
  std::string_view text;
  Q quantity;
};

constexpr RejectCase kRejects[] = {
    {"", Q::kResistance},         {"k", Q::kResistance},          {"ohm", Q::kResistance},
    {"4x7", Q::kResistance},      {"k1", Q::kResistance},         {"4k7k", Q::kResistance},
    {"4.7k7", Q::kResistance},    {"1e3k", Q::kResistance},       {"1e", Q::kNumber},
    {"1e+", Q::kNumber},          {"4R7", Q::kCapacitance},       {"10uF", Q::kResistance},
    {"12V", Q::kCurrent},         {"10A", Q::kVoltage},           {"1 k", Q::kResistance},
    {" 1", Q::kNumber},           {"1.2.3", Q::kNumber},          {"--4", Q::kVoltage},
    {"inf", Q::kNumber},          {"nan", Q::kNumber},            {"0x10", Q::kNumber},
    {"1e39", Q::kNumber},         {"2e38", Q::kNumber},           {"1e64", Q::kNumber},
    {"12VV", Q::kVoltage},        {"1f", Q::kNumber},             {"4.7.", Q::kNumber},
};

TEST(ValueNotation, RefusesWhatIsNoValue) {
  for (const RejectCase& c : kRejects) {
    EXPECT_EQ(ParseValue(c.text, c.quantity), std::nullopt) << c.text;
  }
}

// What the user is told for each text that is no value, as the message names
// the input "X": the unit of another quantity with the input's own, the range of
// the program's reals, a prefix without a number.
struct ProblemCase {
  std::string_view text;
  Q quantity;
  std::string_view message;
};

constexpr ProblemCase kProblems[] = {
    {"10uF", Q::kResistance,
     "'10uF' has the unit of a capacitance (unit F), but X is a resistance (unit ohm or \xCE\xA9)"},
    {"12V", Q::kCurrent, "'12V' has the unit of a voltage (unit V), but X is a current (unit A)"},
    {"4k7", Q::kResistance, ""},
    {"4k7ohm", Q::kCapacitance,
     "'4k7ohm' has the unit of a resistance (unit ohm or \xCE\xA9), but X is a capacitance (unit F)"},
    {"1kHz", Q::kNumber, "'1kHz' has the unit of a frequency (unit Hz), but X is a plain number (no unit)"},
    {"10mA", Q::kVoltage, "'10mA' has the unit of a current (unit A), but X is a voltage (unit V)"},
    {"1e400", Q::kNumber, "'1e400' is out of the range of the program's reals (magnitudes from 2.9e-39 to 1.7e38, and 0)"},
    {"2e38", Q::kResistance, "'2e38' is out of the range of the program's reals (magnitudes from 2.9e-39 to 1.7e38, and 0)"},
    {"1e-40", Q::kCapacitance, "'1e-40' is out of the range of the program's reals (magnitudes from 2.9e-39 to 1.7e38, and 0)"},
    {"1p", Q::kCapacitance, ""},
    {"k1", Q::kResistance, "'k1' has a prefix but no number before it (such as 0k1 or 100 for a tenth of k)"},
    {"u5", Q::kCapacitance, "'u5' has a prefix but no number before it (such as 0k1 or 100 for a tenth of k)"},
    {"0x10", Q::kNumber, "'0x10' is no value"},
    {"inf", Q::kNumber, "'inf' is no value"},
    {"4x7", Q::kResistance, "'4x7' is no value"},
    {"F", Q::kCapacitance, "'F' is no value"},
};

TEST(ValueNotation, SaysWhyATextIsNoValue) {
  for (const ProblemCase& c : kProblems) {
    const ValueReading reading = ReadValue(c.text, c.quantity);
    if (c.message.empty()) {
      EXPECT_TRUE(reading.value.has_value()) << c.text;
      continue;
    }
    EXPECT_FALSE(reading.value.has_value()) << c.text;
    EXPECT_EQ(ValueProblem("X", c.text, c.quantity, reading), c.message) << c.text;
  }
}

struct TextCase {
  double value;
  Q quantity;
  std::string_view expected;
};

constexpr TextCase kTexts[] = {
    {4700, Q::kResistance, "4.7 k\xCE\xA9"},
    {0.001188427299703264, Q::kCurrent, "1.188427 mA"},
    {49778.24815852897, Q::kFrequency, "49.77825 kHz"},
    {1e-9, Q::kCapacitance, "1 nF"},
    {2.2e-12, Q::kCapacitance, "2.2 pF"},
    {0, Q::kVoltage, "0 V"},
    {-1.645782, Q::kVoltage, "-1.645782 V"},
    {999999.99, Q::kFrequency, "1 MHz"},
    {2822921.0, Q::kFrequency, "2.822921 MHz"},
    {-22.77963391326217, Q::kNumber, "-22.77963"},
    {1e12, Q::kFrequency, "1000 GHz"},
};

TEST(ValueNotation, WritesValuesForAPerson) {
  for (const TextCase& c : kTexts) EXPECT_EQ(EngineeringText(c.value, c.quantity), c.expected) << c.value;
}

TEST(ValueNotation, ShortestTextReadsBackExactly) {
  EXPECT_EQ(ShortestText(4700), "4700");
  EXPECT_EQ(ShortestText(2.2e-9), "2.2e-09");
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1.0 / 3), "0.3333333333333333");
}

}  // namespace
}  // namespace cli
