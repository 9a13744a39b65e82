/*
 * Checks the shared circuit arithmetic on small cases, chiefly at its edges: zero divisors,
 * cancelling sums and the different kinds of quadratic roots. Rounded figures are compared to 7
 * digits, the others by exact or nearly exact equality. The solvable quadratics go through one
 * helper, which compares the kind as its character.
 */
#include "circuits/circuit_math.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <tuple>

#include "circuits/circuit_test_support.h"

namespace circuits {
namespace {

using circuits_testing::SameTo7Digits;

TEST(ParallelResistance, CombinesTwoResistors) {
  struct Case {
    double a, b, expected;
  };
  // A negative resistor keeps its sign in the sum: 1/100 - 1/200 = 0.005, and the reciprocal is
  // 200.
  const Case cases[] = {
      {1000, 1000, 500},
      {4700, 10000, 3197.279},
      {100, -200, 200},
      {10000, 4700, 3197.279},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameTo7Digits(ParallelResistance(c.a, c.b), c.expected)) << c.a << " || " << c.b;
  }
}

TEST(ParallelResistance, HasNoValueForAZeroArgumentOrCancellingReciprocals) {
  const double cases[][2] = {{0, 1000}, {1000, 0}, {0, 0}, {100, -100}, {-4700, 4700}};
  for (const auto& c : cases) {
    EXPECT_TRUE(std::isnan(ParallelResistance(c[0], c[1]))) << c[0] << " || " << c[1];
  }
}

TEST(Sum, AddsLeftToRightAndTakesCancellationBelowTwelveDigitsAsZero) {
  EXPECT_EQ(Sum({1, 2, 3.5}), 6.5);
  EXPECT_EQ(Sum({0.1, 0.2, -0.3}), 0);  // 5.55e-17 left by rounding
  // The parallel value comes from 1 / (5e-6 + 5e-6), so it may miss 100000 by a rounding error,
  // which Sum has to take as zero.
  EXPECT_EQ(Sum({ParallelResistance(200000, 200000), -100000}), 0);
  // The limit here is 1e-12 * 1e6 = 1e-6, far below the remaining 1e-3.
  EXPECT_NE(Sum({1e6, -1e6 + 1e-3}), 0);  // the ninth digit still counts
  EXPECT_NE(Sum({1, -1 + 1e-9}), 0);
  EXPECT_EQ(Sum({}), 0);
}

TEST(Quotient, GivesNoValueForAZeroDivisorAndPassesNoValueOn) {
  EXPECT_EQ(Quotient(3, 4), 0.75);
  EXPECT_TRUE(std::isnan(Quotient(1, 0)));
  EXPECT_TRUE(std::isnan(Quotient(0, -0.0)));
  // A refused division must reach the end of any calculation built on it.
  const double none = Quotient(1, 0);
  // NaN times 0 is still NaN, so the divisor is NaN and not 5. It does not equal zero, and the
  // plain division carries it on.
  EXPECT_TRUE(std::isnan(Quotient(1, none * 0 + 5)));
  EXPECT_FALSE(AllFinite({1, 2, none}));
  EXPECT_FALSE(AllFinite({std::numeric_limits<double>::infinity()}));
  EXPECT_TRUE(AllFinite({0, -1e300, 1e-300}));
}

TEST(CriticalFrequency, IsOneOverTwoPiCR) {
  EXPECT_TRUE(SameTo7Digits(CriticalFrequency(0.000001, 1000), 159.1549));
  EXPECT_TRUE(std::isnan(CriticalFrequency(0, 1000)));
  EXPECT_TRUE(std::isnan(CriticalFrequency(0.000001, 0)));
  EXPECT_TRUE(SameTo7Digits(DynamicEmitterResistance(0.001), 30));
  EXPECT_TRUE(std::isnan(DynamicEmitterResistance(0)));
}

struct QuadraticCase {
  double a, b, c;
  double root1, root2;
  char kind;  // as the program shows it
};

void ExpectSolves(const QuadraticCase& q) {
  // No case expects 99 or the starting kind, so an output the solver failed to set would show up.
  double root1 = 99, root2 = 99;
  RootKind kind = RootKind::kNothingToSolve;
  SolveQuadratic(q.a, q.b, q.c, root1, root2, kind);
  const std::string input = ::testing::PrintToString(std::make_tuple(q.a, q.b, q.c));
  EXPECT_EQ(static_cast<char>(kind), q.kind) << input;
  EXPECT_DOUBLE_EQ(root1, q.root1) << input;
  EXPECT_DOUBLE_EQ(root2, q.root2) << input;
}

TEST(SolveQuadratic, ReportsRootsAndTheirKind) {
  // The fifth case traced: D = 4 - 20 = -16, p = -2 / -2 = 1 and q = 4 / -2 = -2.
  const QuadraticCase cases[] = {
      {1, -3, 2, 2, 1, 'r'},
      {-1, 3, -2, 1, 2, 'r'},  // a < 0: the second root is the larger one
      {1, 2, 1, -1, -1, 'c'},
      {1, 2, 5, -1, 2, 'i'},  // real part, imaginary part
      {-1, 2, -5, 1, -2, 'i'},  // q keeps the sign of a
      {0, 2, -4, 2, 2, 'r'},     // linear
      {2, 4, 0, -2, 0, 'r'},     // c = 0
      {1, 0, 0, 0, 0, 'r'},      // c = 0 comes before the discriminant
  };
  for (const QuadraticCase& c : cases) ExpectSolves(c);
}

TEST(SolveQuadratic, LeavesTheRootsAloneWhenThereIsNothingToSolve) {
  double root1 = 1.25, root2 = -7.5;
  // Starts as a different kind, so the 'd' below can only come from the call.
  RootKind kind = RootKind::kReal;
  SolveQuadratic(0, 0, 5, root1, root2, kind);
  EXPECT_EQ(static_cast<char>(kind), 'd');
  EXPECT_EQ(root1, 1.25);
  EXPECT_EQ(root2, -7.5);
}

}  // namespace
}  // namespace circuits
