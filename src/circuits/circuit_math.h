// The arithmetic the four circuit calculations share: two resistors in parallel,
// the quadratic of the FET bias point, the guarded division that keeps a zero
// divisor from turning into an infinite or undefined stored value, and the
// bisection that finds a device's bias point and swing. Pure.
#pragma once

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/number_text.h"

namespace circuits {

// 2 pi as every critical frequency uses it.
inline constexpr double kTwoPi = 6.283185307179586;
// Thermal voltage of the dynamic emitter resistance re = 0.03 / IE (volts).
inline constexpr double kEmitterVoltage = 0.03;

// The terms added left to right. A sum that cancels to below the twelfth
// significant digit of its largest term is exactly zero: the program's numbers
// carry no more digits than that, and a divisor left over from rounding would
// turn an entry such as RD = -RL into an enormous gain instead of no value.
double Sum(std::initializer_list<double> terms);
double SumOf(std::span<const double> terms);

// numerator / divisor, or NaN ("no value") when the divisor is zero. NaN survives
// every later sum, product and quotient, so a calculation that divided by zero
// anywhere ends with a result that is not finite and is refused as a whole.
double Quotient(double numerator, double divisor);

inline double Square(double x) { return x * x; }
inline double Sqrt(double x) { return std::sqrt(x); }
inline double ValueOf(double x) { return x; }

// The circuits' calculations are written once over their number type: double,
// or Term (circuits/working.h), which also remembers how each number was made.
// Each shared routine below is one template for both, and a plain overload on
// doubles that any arithmetic arguments reach (ParallelResistance(1000, 1000)).
class Term;
template <class N>
concept Number = std::same_as<N, double> || std::same_as<N, Term>;

// A template only so that an empty Sum({}) stays the plain one.
template <std::same_as<Term> T>
T Sum(std::initializer_list<T> terms);
Term Quotient(const Term& numerator, const Term& divisor);
Term Square(const Term& x);
Term Sqrt(const Term& x);

// A constant of the formulas, with how the formulas write it.
template <Number N>
N Constant(double value, std::string_view formula, std::string_view substituted);
template <>
inline double Constant<double>(double value, std::string_view, std::string_view) {
  return value;
}

// `computed`, the resistance of a and b in parallel, which the formulas write
// as a || b whichever way it is computed.
template <Number N>
N InParallel(const N& a, const N& b, const N& computed);
template <>
inline double InParallel<double>(const double&, const double&, const double& computed) {
  return computed;
}

// Two resistors in parallel, 1 / (1/a + 1/b): 1/b, then 1/a, added, the sum's
// reciprocal. NaN when a or b is zero or the two reciprocals cancel (a = -b).
template <Number N>
N ParallelResistance(const N& a, const N& b) {
  const N inverseB = Quotient(N(1), b);
  const N inverseA = Quotient(N(1), a);
  return InParallel(a, b, Quotient(N(1), Sum({inverseA, inverseB})));
}
inline double ParallelResistance(double a, double b) { return ParallelResistance<double>(a, b); }

// Two resistors in parallel written out as the product over the sum,
// (a b) / (a + b): 0 when exactly one of them is zero, NaN only when a = -b.
template <Number N>
N ProductOverSum(const N& a, const N& b) {
  return InParallel(a, b, Quotient(a * b, Sum({a, b})));
}
inline double ProductOverSum(double a, double b) { return ProductOverSum<double>(a, b); }

// The kinds of roots of a x^2 + b x + c = 0; the values are the characters the
// program has always used for them.
enum class RootKind : char {
  kNothingToSolve = 'd',  // a = b = 0; the roots are left as they were
  kReal = 'r',            // two real roots (also the linear case and c = 0)
  kDouble = 'c',          // two equal real roots
  kComplex = 'i',         // p +- j q: root1 = p, root2 = q
};

// Solves a x^2 + b x + c = 0. The second root is the smaller one when a > 0 and
// the larger one when a < 0 (q carries the sign of a). Never divides by zero.
template <Number N>
void SolveQuadratic(const N& a, const N& b, const N& c, N& root1, N& root2, RootKind& kind) {
  if (a == 0 && b == 0) {
    kind = RootKind::kNothingToSolve;
    return;
  }
  if (a == 0) {
    root1 = -c / b;
    root2 = root1;
    kind = RootKind::kReal;
    return;
  }
  if (c == 0) {
    root1 = -b / a;
    root2 = N(0);
    kind = RootKind::kReal;
    return;
  }
  const N D = Square(b) - (4 * a) * c;
  const N p = -b / (2 * a);
  // q = sqrt(|D|) / (2 a), carrying the sign of a.
  if (D < 0) {
    root1 = p;
    root2 = Sqrt(-D) / (2 * a);
    kind = RootKind::kComplex;
    return;
  }
  const N q = Sqrt(D) / (2 * a);
  root1 = p + q;
  root2 = p - q;
  kind = q == 0 ? RootKind::kDouble : RootKind::kReal;
}
inline void SolveQuadratic(double a, double b, double c, double& root1, double& root2, RootKind& kind) {
  SolveQuadratic<double>(a, b, c, root1, root2, kind);
}

// Critical frequency of a capacitance C that sees the resistance R:
// 1 / ((2 pi C) R); NaN when C or R is zero.
template <Number N>
N CriticalFrequency(const N& C, const N& R) {
  return Quotient(N(1), (Constant<N>(kTwoPi, "2 pi", "2 * pi") * C) * R);
}
inline double CriticalFrequency(double C, double R) { return CriticalFrequency<double>(C, R); }

// Dynamic emitter resistance at the emitter bias current IE: 0.03 / IE.
template <Number N>
N DynamicEmitterResistance(const N& IE) {
  return Quotient(N(kEmitterVoltage), IE);
}
inline double DynamicEmitterResistance(double IE) { return DynamicEmitterResistance<double>(IE); }

// The point on [low, high] where `rising` changes from negative to positive, by
// bisection: the middle of what is left after at most 200 halvings, fewer when
// no double lies between the ends any more.
template <class F>
double RootOfRising(F rising, double low, double high) {
  constexpr int kBisections = 200;
  for (int i = 0; i < kBisections; ++i) {
    const double middle = 0.5 * (low + high);
    if (middle <= low || middle >= high) break;
    (rising(middle) < 0 ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

// True when every value is a finite number.
bool AllFinite(std::initializer_list<double> values);

// The four numbers a calculation stores, made the program's reals: a magnitude
// below the smallest real becomes 0. False when one of them is above the largest
// real, which no data file could hold and read back: the circuit refuses that
// entry like any other it cannot calculate.
template <class Results>
bool KeepAsReals(Results& r) {
  for (double* stored : {&r.F_low1, &r.F_low2, &r.F_high, &r.Avs}) {
    if (!core::WithinReals(*stored)) return false;
    *stored = core::AsReal(*stored);
  }
  return true;
}

}  // namespace circuits
