#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace {

struct ScientificCase {
  double x;
  int width;
  std::string expected;
};

TEST(ScientificText, WritesTheFormForEachWidth) {
  const std::vector<ScientificCase> cases = {
      {1234.5, 17, " 1.2345000000E+03"},
      {-0.125, 17, "-1.2500000000E-01"},
      {0.0, 17, " 0.0000000000E+00"},
      {-0.0, 17, " 0.0000000000E+00"},
      {100.0, 17, " 1.0000000000E+02"},
      {1234.5, 8, " 1.2E+03"},
      {1234.5, 20, "    1.2345000000E+03"},
      {1234.5, 5, " 1.2E+03"},
      {1234.5, 0, " 1.2E+03"},
      {-1234.5, -3, "-1.2E+03"},
      {1234.5, 9, " 1.23E+03"},
      {1234.5, 10, " 1.235E+03"},  // the half rounds up
      {0.1, 17, " 1.0000000000E-01"},
      {1e23, 17, " 1.0000000000E+23"},
      {0.125, 8, " 1.3E-01"},
      {9.9999999999999, 17, " 1.0000000000E+01"},  // carry across every digit
      {-9.96, 8, "-1.0E+01"},
      {9.94, 8, " 9.9E+00"},
      {1e-5, 17, " 1.0000000000E-05"},
      {2.5e-12, 9, " 2.50E-12"},
      // Truncation after the twelfth digit comes before rounding: the
      // thirteenth digit does not reach the eleventh.
      {1.23456789014999, 17, " 1.2345678901E+00"},
      {1.234567890151, 17, " 1.2345678902E+00"},
      // The digits are the shortest that read back to the value, as typed: a
      // twelfth digit 5 rounds up although the binary value lies just below it.
      {1.23456789015, 17, " 1.2345678902E+00"},
      {9.68664133455, 17, " 9.6866413346E+00"},
      {1.7014118346046923e38, 17, " 1.7014118346E+38"},
      {2.938735877055719e-39, 17, " 2.9387358771E-39"},
      // Exponents beyond two digits are written whole.
      {1e300, 17, " 1.0000000000E+300"},
      {-2.5e-120, 8, "-2.5E-120"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScientificText(c.x, c.width), c.expected) << "x=" << c.x << " width=" << c.width;
  }
}

struct FixedCase {
  double x;
  int width;
  int decimals;
  std::string expected;
};

TEST(FixedText, WritesTheFormForEachCase) {
  const std::vector<FixedCase> cases = {
      {0.125, 0, 2, "0.13"},
      {-0.004, 0, 2, "-0.00"},
      {-0.25, 0, 1, "-0.3"},
      {0.5, 0, 0, "1"},
      {0.49, 0, 0, "0"},
      {1234.5, 8, 2, " 1234.50"},
      {123456789012345.0, 0, 2, "123456789010000.00"},
      {0.0, 6, 2, "  0.00"},
      {0.0, 0, 0, "0"},
      {-7.0, 5, 0, "   -7"},
      {0.006, 0, 2, "0.01"},    // k = 0, first digit 5 or more
      {0.004, 0, 2, "0.00"},    // k = 0, first digit below 5
      {0.0004, 0, 2, "0.00"},   // k negative
      {-0.0004, 0, 2, "-0.00"},
      {0.0123, 0, 4, "0.0123"},  // leading zeros after the point
      {0.0123, 0, 6, "0.012300"},
      {9.99, 0, 1, "10.0"},      // carry adds a digit before the point
      {99.96, 7, 1, "  100.0"},
      {3.14159265358979, 0, 11, "3.14159265360"},  // eleven digits at most
      {1234.5678, 0, 11, "1234.56780000000"},
      {1e20, 0, 0, "100000000000000000000"},
      {12.5, 3, 2, "12.50"},     // longer than the field: written whole
      {0.1, 0, 3, "0.100"},
      {0.3, 0, 11, "0.30000000000"},
      // Halves as typed, whatever side of them the binary value lies on.
      {0.995, 0, 2, "1.00"},
      {1.005, 0, 2, "1.01"},
      {2.675, 0, 2, "2.68"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedText(c.x, c.width, c.decimals), c.expected)
        << "x=" << c.x << " width=" << c.width << " decimals=" << c.decimals;
  }
}

TEST(NumberTextCapacity, FieldShrinksAndLongTextIsCut) {
  EXPECT_EQ(FixedText(12.5, 10, 2, 6), " 12.50");
  EXPECT_EQ(FixedText(1234.5, 10, 2, 6), "1234.5");
  EXPECT_EQ(FixedText(1.5, 10, 2, 6), "  1.50");
  EXPECT_EQ(FixedText(1.5, 4, 2, 20), "1.50");
  EXPECT_EQ(ScientificText(1234.5, 17, 20), " 1.2345000000E+03");
  EXPECT_EQ(ScientificText(1234.5, 17, 6), " 1.2E+");
  EXPECT_EQ(ScientificText(-1234.5, 9, 9), "-1.23E+03");
  EXPECT_EQ(ScientificText(1234.5, 8, 0), "");
}

// A fixed set of values spread over the whole range of the program's reals.
std::vector<double> SpreadValues() {
  std::vector<double> values;
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 4000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0,1)
    const int exponent = static_cast<int>((state >> 3) % 76) - 38;
    const double value = (1 + 9 * mantissa) * std::pow(10.0, exponent);
    values.push_back((state & 1) ? -value : value);
  }
  for (double v : {9.99999999999, 9.999999999995, 0.999999999999, 1e-38, 1e38, 0.5, 1.0}) {
    values.push_back(v);
    values.push_back(-v);
  }
  return values;
}

TEST(ScientificText, Width17HasSeventeenCharactersForAnyReal) {
  for (double v : SpreadValues()) {
    const std::string text = ScientificText(v, 17);
    EXPECT_EQ(text.size(), 17u) << v << " -> " << text;
    EXPECT_EQ(ScientificText(v, 20), "   " + text) << v;
  }
}

TEST(ScientificText, ReadsBackToElevenSignificantDigits) {
  for (double v : SpreadValues()) {
    const std::string text = ScientificText(v, 17);
    const NumberResult back = NumberFromText(text);
    ASSERT_TRUE(back.ok) << v << " -> " << text;
    EXPECT_NEAR(back.value, v, std::fabs(v) * 5.0000001e-11) << v << " -> " << text;
    // Written again, the value read back gives the same text byte for byte.
    EXPECT_EQ(ScientificText(back.value, 17), text) << v;
  }
}

TEST(FixedText, ReadsBackWithinHalfOfTheLastPlace) {
  // Where the digits before the point and the decimals fit in eleven digits,
  // the text is the value rounded to the last place, sign included.
  for (double v : SpreadValues()) {
    if (std::fabs(v) >= 1e6) continue;
    const std::string text = FixedText(v, 0, 4);
    const NumberResult back = NumberFromText(text);
    ASSERT_TRUE(back.ok) << v << " -> " << text;
    EXPECT_LE(std::fabs(back.value - v), 0.5e-4 * (1 + 1e-9)) << v << " -> " << text;
    EXPECT_EQ(text[0] == '-', v < 0) << v << " -> " << text;
  }
}

struct ParseCase {
  std::string text;
  bool ok;
  double value;
};

void ExpectParses(const std::vector<ParseCase>& cases) {
  for (const auto& c : cases) {
    const NumberResult r = NumberFromText(c.text);
    EXPECT_EQ(r.ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    const auto parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.has_value(), c.ok) << '"' << c.text << '"';
    if (parsed) {
      EXPECT_EQ(*parsed, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(NumberSyntax, AcceptsNumbers) {
  ExpectParses({
      {"12", true, 12},
      {"   12", true, 12},
      {"+12", true, 12},
      {"1.5e3", true, 1500},
      {"1.5E+3", true, 1500},
      {"-.5", true, -0.5},
      {".", true, 0},
      {"-.", true, 0},
      {"+.", true, 0},
      {"5.", true, 5},
      {"0.1", true, 0.1},
      {"1E-40", true, 0},
      {"1E-63", true, 0},
      {"2.95E-39", true, 2.95e-39},
      {"2.9E-39", true, 0},
      {"2.9E-40", true, 0},
      {"0E63", true, 0},
      {"1.7E38", true, 1.7e38},
      {"1.7014118346046923E38", true, 1.7014118346046923e38},
      {"1E0000000000000000000005", true, 1e5},
      {"1e-0", true, 1},
      {"000000000000000000000000000000000000000000000000123.5", true, 123.5},
      {"0.00000000000000000000000000000000000000000000000000000000000000012e63", true, 0.12},
      {" 1.2345000000E+03", true, 1234.5},
      {"-1.2500000000E-01", true, -0.125},
  });
}

TEST(NumberSyntax, RejectsTextsThatAreNoNumber) {
  ExpectParses({
      {"", false, 0},
      {"    ", false, 0},
      {"12abc", false, 0},
      {"1,5", false, 0},
      {"1.2.3", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"E5", false, 0},
      {".E5", true, 0},
      {"1E", false, 0},
      {"1E+", false, 0},
      {"1E64", false, 0},
      {"1E-64", false, 0},
      {"1E63", false, 0},
      {"1.8E38", false, 0},
      {"1E100000000000000000000", false, 0},
      {"12 ", false, 0},
      {"12 34", false, 0},
      {"\t12", false, 0},
      {"1 2", false, 0},
      {"--1", false, 0},
      {"1e5.0", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"1\xB2", false, 0},
      {"\xB2", false, 0},
  });
}

TEST(NumberSyntax, LongMantissasAreExact) {
  // 0.1 followed by hundreds of zeros and a final 1: just above 0.1, yet the
  // nearest double is 0.1 itself.
  EXPECT_EQ(NumberFromText("0.1" + std::string(400, '0') + "1").value, 0.1);
  // Halfway between two doubles (1 + 2^-53) only the digits far behind decide.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(NumberFromText(half).value, 1.0);  // ties go to even
  EXPECT_EQ(NumberFromText(half + std::string(300, '0') + "1").value, std::nextafter(1.0, 2.0));
  // A mantissa of many digits shifted back by the exponent.
  EXPECT_EQ(NumberFromText(std::string(60, '9') + "E-63").value, 1e-3 - 1e-63);
  EXPECT_EQ(NumberFromText("1" + std::string(38, '0')).value, 1e38);
  EXPECT_FALSE(NumberFromText("1" + std::string(39, '0')).ok);
}

TEST(EngineeringText, WritesThePrefixAndUnitToTheDigitsAsked) {
  EXPECT_EQ(EngineeringText(0.001188427, Quantity::kCurrent, 7), "1.188427 mA");
  EXPECT_EQ(EngineeringText(0.001188427, Quantity::kCurrent, 4), "1.188 mA");
  EXPECT_EQ(EngineeringText(4700, Quantity::kResistance, 4), "4.7 kΩ");
  EXPECT_EQ(EngineeringText(2.2e-12, Quantity::kCapacitance, 4), "2.2 pF");
  EXPECT_EQ(EngineeringText(0, Quantity::kVoltage, 4), "0 V");
  EXPECT_EQ(EngineeringText(-22.77963391326217, Quantity::kNumber, 7), "-22.77963");
  EXPECT_EQ(EngineeringText(-22.77963391326217, Quantity::kNumber, 4), "-22.78");
  // Rounding up to 1000 of a prefix writes the next one; beyond G it stays.
  EXPECT_EQ(EngineeringText(999.97e3, Quantity::kResistance, 4), "1 MΩ");
  EXPECT_EQ(EngineeringText(999.97e3, Quantity::kResistance, 7), "999.97 kΩ");
  EXPECT_EQ(EngineeringText(9.9996e-7, Quantity::kCapacitance, 4), "1 µF");
  EXPECT_EQ(EngineeringText(1e12, Quantity::kFrequency, 4), "1000 GHz");
  EXPECT_EQ(EngineeringText(1e-15, Quantity::kCapacitance, 4), "0.001 pF");
}

TEST(UnitSymbol, IsTheSymbolTheReportsWrite) {
  EXPECT_EQ(UnitSymbol(Quantity::kResistance), "Ω");
  EXPECT_EQ(UnitSymbol(Quantity::kFrequency), "Hz");
  EXPECT_EQ(UnitSymbol(Quantity::kNumber), "");
}

TEST(ShortestText, ReadsBackAsTheSameNumber) {
  EXPECT_EQ(ShortestText(4700), "4700");
  EXPECT_EQ(ShortestText(2.2e-9), "2.2e-09");
  EXPECT_EQ(ShortestText(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(ShortestText(-0.5), "-0.5");
}

TEST(EqualNoCase, OnlyTheCaseOfAsciiLettersMayDiffer) {
  EXPECT_TRUE(EqualNoCase("E12", "e12"));
  EXPECT_TRUE(EqualNoCase("12ax7", "12AX7"));
  EXPECT_TRUE(EqualNoCase("", ""));
  EXPECT_FALSE(EqualNoCase("E12", "E1"));
  EXPECT_FALSE(EqualNoCase("E1", "E12"));
  EXPECT_FALSE(EqualNoCase("Rs", "Rz"));
  // Neither the characters next to the letters nor bytes beyond ASCII fold.
  EXPECT_FALSE(EqualNoCase("@", "`"));
  EXPECT_FALSE(EqualNoCase("[", "{"));
  EXPECT_FALSE(EqualNoCase("\xC9", "\xE9"));
}

}  // namespace
}  // namespace core
