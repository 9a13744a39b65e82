// The arithmetic the four circuit calculations share: two resistors in parallel,
// the quadratic of the FET bias point, and the guarded division that keeps a
// zero divisor from turning into an infinite or undefined stored value. Pure.
#pragma once

#include <initializer_list>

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

// numerator / divisor, or NaN ("no value") when the divisor is zero. NaN survives
// every later sum, product and quotient, so a calculation that divided by zero
// anywhere ends with a result that is not finite and is refused as a whole.
double Quotient(double numerator, double divisor);

// Two resistors in parallel, 1 / (1/a + 1/b): 1/b, then 1/a, added, the sum's
// reciprocal. NaN when a or b is zero or the two reciprocals cancel (a = -b).
double ParallelResistance(double a, double b);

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
void SolveQuadratic(double a, double b, double c, double& root1, double& root2, RootKind& kind);

// Critical frequency of a capacitance C that sees the resistance R:
// 1 / ((2 pi C) R); NaN when C or R is zero.
double CriticalFrequency(double C, double R);

// Dynamic emitter resistance at the emitter bias current IE: 0.03 / IE.
double DynamicEmitterResistance(double IE);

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
