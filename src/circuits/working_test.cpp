#include "circuits/working.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/arithmetic.h"

namespace circuits {
namespace {

using support_testing::EvaluateArithmetic;

TEST(EvaluateArithmetic, ReadsPlainArithmeticByItsOwnRules) {
  const std::pair<const char*, double> cases[] = {
      {"1 + 2 * 3", 7},           {"(1 + 2) * 3", 9},         {"8 / 4 / 2", 1},
      {"2 * 3 / 4", 1.5},         {"-2 * 3", -6},             {"5 - -2", 7},
      {"-(-4)", 4},               {"sqrt(16) + 1", 5},        {"2 * pi", 6.283185307179586},
      {"1e-6 * 1e6", 1},          {"1 / (1 / 4 + 1 / 4)", 2}, {"0.0034639638629525176", 0.0034639638629525176},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(EvaluateArithmetic(text), value) << text;
  for (const char* bad : {"", "1 +", "(1", "1 2", "x", "1 || 2", "2^2", "sqrt 4"}) {
    EXPECT_FALSE(EvaluateArithmetic(bad)) << bad;
  }
}

TEST(SubstitutedNumber, ReadsBackExactlyOrToSevenDigits) {
  const struct {
    double value;
    const char* exact;
    const char* rounded;
  } cases[] = {
      {4700, "4700", "4700"},
      {0.7, "0.7", "0.7"},
      {1e-6, "1e-6", "1e-6"},
      {1000000, "1000000", "1000000"},
      {-4, "(-4)", "(-4)"},
      {0, "0", "0"},
      {8245.61403508772, "8245.61403508772", "8245.614"},
      {0.0011884270940570856, "0.0011884270940570856", "0.001188427"},
      {2.2e-9, "2.2e-9", "2.2e-9"},
      {1.5e20, "1.5e20", "1.5e20"},
      {49778.24815852897, "49778.24815852897", "49778.25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubstitutedNumber(c.value, Writing::kExact), c.exact) << c.value;
    EXPECT_EQ(SubstitutedNumber(c.value, Writing::kRounded), c.rounded) << c.value;
  }
}

// How the pieces of a calculation are written: the products read left to right,
// as the circuit viewer writes them, and each substituted text evaluates to the
// term's own value.
TEST(Term, WritesEachShapeAsTheViewerReadsIt) {
  const Term a = Term::Symbol("a", 3);
  const Term b = Term::Symbol("b", -4);
  const Term c = Term::Symbol("c", 0.5);
  const struct {
    Term term;
    const char* formula;
    const char* substituted;
  } cases[] = {
      {a * b / c, "a b / c", "3 * (-4) / 0.5"},
      {a / (b * c), "a / (b c)", "3 / ((-4) * 0.5)"},
      {a / b * (1 + c), "a / b (1 + c)", "3 / (-4) * (1 + 0.5)"},
      {Sum({a, -b, c}), "a - b + c", "3 - (-4) + 0.5"},
      {a - (b - c), "a - (b - c)", "3 - ((-4) - 0.5)"},
      {-a * b, "-a b", "-3 * (-4)"},
      {a / -b, "a / (-b)", "3 / (-(-4))"},
      {-(a + b), "-(a + b)", "-(3 + (-4))"},
      {Square(a + b) * c, "(a + b)^2 c", "(3 + (-4)) * (3 + (-4)) * 0.5"},
      {Sqrt(Square(b) - 4 * a * c), "sqrt(b^2 - 4 a c)", "sqrt((-4) * (-4) - 4 * 3 * 0.5)"},
      {ParallelResistance(a, c), "a || c", "1 / (1 / 3 + 1 / 0.5)"},
      {ProductOverSum(a, c) * b, "(a || c) b", "3 * 0.5 / (3 + 0.5) * (-4)"},
      {ParallelResistance(a, b * c), "a || (b c)", "1 / (1 / 3 + 1 / ((-4) * 0.5))"},
      {CriticalFrequency(c, a + b), "1 / (2 pi c (a + b))", "1 / (2 * pi * 0.5 * (3 + (-4)))"},
      {DynamicEmitterResistance(a), "0.03 / a", "0.03 / 3"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(Written(t.term, Writing::kFormula), t.formula);
    EXPECT_EQ(Written(t.term, Writing::kExact), t.substituted) << t.formula;
    EXPECT_EQ(EvaluateArithmetic(Written(t.term, Writing::kExact)), t.term.value()) << t.formula;
  }
}

// A step is recorded under its name and used by the later steps by that name.
TEST(Term, ComputesEveryValueAsThePlainArithmeticDoes) {
  const double a = 4700, b = 10000, c = 1e-9;
  const Term ta = Term::Symbol("a", a), tb = Term::Symbol("b", b), tc = Term::Symbol("c", c);
  EXPECT_EQ(ParallelResistance(ta, tb).value(), ParallelResistance(a, b));
  EXPECT_EQ(ProductOverSum(ta, tb).value(), ProductOverSum(a, b));
  EXPECT_EQ(CriticalFrequency(tc, ta).value(), CriticalFrequency(c, a));
  // A sum that cancels is nothing, as the plain sum has it, and so is a quotient by it.
  EXPECT_EQ(Sum({ta, -ta}).value(), 0);
  EXPECT_TRUE(std::isnan(Quotient(tb, Sum({ta, -ta})).value()));
  EXPECT_TRUE(std::isnan(ParallelResistance(ta, -ta).value()));
}

}  // namespace
}  // namespace circuits
