#include "circuits/circuit_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace circuits {

namespace {
// Twelve significant digits, as far as the number forms read a value.
constexpr double kCancellation = 1e-12;
}  // namespace

double Sum(std::initializer_list<double> terms) {
  double sum = 0;
  double largest = 0;
  for (const double term : terms) {
    sum += term;
    largest = std::max(largest, std::fabs(term));
  }
  return std::fabs(sum) <= kCancellation * largest ? 0 : sum;
}

double Quotient(double numerator, double divisor) {
  if (divisor == 0) return std::numeric_limits<double>::quiet_NaN();
  return numerator / divisor;
}

double ParallelResistance(double a, double b) {
  const double inverseB = Quotient(1, b);
  const double inverseA = Quotient(1, a);
  return Quotient(1, Sum({inverseA, inverseB}));
}

void SolveQuadratic(double a, double b, double c, double& root1, double& root2, RootKind& kind) {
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
    root2 = 0;
    kind = RootKind::kReal;
    return;
  }
  const double D = b * b - (4 * a) * c;
  const double p = -b / (2 * a);
  const double q = std::sqrt(std::fabs(D)) / (2 * a);
  if (D < 0) {
    root1 = p;
    root2 = q;
    kind = RootKind::kComplex;
    return;
  }
  root1 = p + q;
  root2 = p - q;
  kind = q == 0 ? RootKind::kDouble : RootKind::kReal;
}

double CriticalFrequency(double C, double R) { return Quotient(1, (kTwoPi * C) * R); }

double DynamicEmitterResistance(double IE) { return Quotient(kEmitterVoltage, IE); }

bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace circuits
