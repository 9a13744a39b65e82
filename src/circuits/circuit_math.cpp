#include "circuits/circuit_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace circuits {

namespace {
// Twelve significant digits, as far as the number forms read a value.
constexpr double kCancellation = 1e-12;
}  // namespace

double Sum(std::initializer_list<double> terms) { return SumOf(std::span<const double>(terms.begin(), terms.size())); }

double SumOf(std::span<const double> terms) {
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

bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace circuits
