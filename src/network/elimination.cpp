#include "network/elimination.h"

#include <bit>
#include <cmath>
#include <utility>

namespace network {

namespace {

using Complex = std::complex<double>;

// The products and quotients written out: the library's complex operators guard
// against infinities at every step, which costs more than the whole solution of
// these finite equations.
Complex Times(Complex a, Complex b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

Complex Reciprocal(Complex a) {
  const double d = a.real() * a.real() + a.imag() * a.imag();
  return {a.real() / d, -a.imag() / d};
}

double Size(Complex a) { return std::fabs(a.real()) + std::fabs(a.imag()); }

bool IsFinite(Complex a) { return std::isfinite(a.real()) && std::isfinite(a.imag()); }

// The columns after `k` of n, as bits.
std::uint64_t ColumnsAfter(std::size_t k, std::size_t n) {
  const std::uint64_t all = n == kPlannedUnknowns ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  return all & ~((std::uint64_t{2} << k) - 1);
}

}  // namespace

bool Solve(std::span<Complex> a, std::span<Complex> b, std::size_t first, PivotOrder* pivots) {
  const std::size_t n = b.size();
  const auto at = [&](std::size_t r, std::size_t c) -> Complex& { return a[r * n + c]; };
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t r = k + 1; r < n; ++r) {
      if (Size(at(r, k)) > Size(at(pivot, k))) pivot = r;
    }
    if (pivots && k < kPlannedUnknowns) (*pivots)[k] = static_cast<std::uint8_t>(pivot);
    if (at(pivot, k) == Complex{}) return false;
    if (pivot != k) {
      for (std::size_t c = k; c < n; ++c) std::swap(at(k, c), at(pivot, c));
      std::swap(b[k], b[pivot]);
    }
    const Complex inverse = Reciprocal(at(k, k));
    for (std::size_t r = k + 1; r < n; ++r) {
      if (at(r, k) == Complex{}) continue;
      const Complex factor = Times(at(r, k), inverse);
      // Column k below the pivot is not read again: it is left as it is.
      for (std::size_t c = k + 1; c < n; ++c) at(r, c) -= Times(factor, at(k, c));
      b[r] -= Times(factor, b[k]);
    }
  }
  for (std::size_t k = n; k-- > first;) {
    Complex sum = b[k];
    for (std::size_t c = k + 1; c < n; ++c) sum -= Times(at(k, c), b[c]);
    b[k] = Times(sum, Reciprocal(at(k, k)));
  }
  return true;
}

// The plan follows the rows through the swaps Solve makes, and the columns where
// each may hold a value: a row that takes a multiple of the pivot row may hold a
// value wherever the pivot row may.
EliminationPlan::EliminationPlan(const Pattern& pattern, std::size_t n, const PivotOrder& pivots) : n_(n) {
  std::array<std::uint8_t, kPlannedUnknowns> standing{};  // the row in each place, as Solve has moved them
  for (std::size_t i = 0; i < n; ++i) standing[i] = static_cast<std::uint8_t>(i);
  Pattern held = pattern;
  const auto entries = [](const std::vector<std::uint8_t>& list) {
    return static_cast<std::uint16_t>(list.size());
  };
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint64_t column = std::uint64_t{1} << k;
    Step step;
    candidates_.push_back(standing[k]);
    for (std::size_t r = k + 1; r < n; ++r) {
      if (held[standing[r]] & column) candidates_.push_back(standing[r]);
    }
    step.candidates = entries(candidates_);
    std::swap(standing[k], standing[pivots[k]]);
    step.pivot = standing[k];
    const std::uint64_t after = held[step.pivot] & ColumnsAfter(k, n);
    for (std::uint64_t bits = after; bits != 0; bits &= bits - 1)
      columns_.push_back(static_cast<std::uint8_t>(std::countr_zero(bits)));
    step.columns = entries(columns_);
    for (std::size_t r = k + 1; r < n; ++r) {
      if ((held[standing[r]] & column) == 0) continue;
      eliminated_.push_back(standing[r]);
      held[standing[r]] |= after;
    }
    step.eliminated = entries(eliminated_);
    steps_.push_back(step);
  }
}

// Solve's arithmetic without the entries that stay zeros, and so the same bits.
// The product of a zero with a finite number is a zero, and taking a zero from
// an entry leaves it as it is, to the last bit, unless the entry is a negative
// zero. No entry becomes one, since none is at the start and a difference is a
// negative zero only when its first term is one. Where a factor or an unknown is
// not finite, a product with a zero is none, and the plan gives way.
EliminationPlan::Outcome EliminationPlan::replay(std::span<Complex> a, std::span<Complex> b,
                                                 std::size_t first) const {
  const std::size_t n = n_;
  // Left unset: each step sets its own before the substitution reads it.
  std::array<double, kPlannedUnknowns> inverseReal;
  std::array<double, kPlannedUnknowns> inverseImag;
  std::size_t candidate = 0;
  std::size_t eliminated = 0;
  std::size_t column = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Step& step = steps_[k];
    // The search as Solve makes it: the first of the largest, in the rows' order.
    std::size_t pivot = candidates_[candidate];
    double largest = Size(a[pivot * n + k]);
    for (++candidate; candidate < step.candidates; ++candidate) {
      const std::size_t r = candidates_[candidate];
      if (const double size = Size(a[r * n + k]); size > largest) {
        pivot = r;
        largest = size;
      }
    }
    if (pivot != step.pivot) return Outcome::kOtherWay;
    const Complex* pivotRow = &a[pivot * n];
    if (pivotRow[k] == Complex{}) return Outcome::kSingular;
    const Complex inverse = Reciprocal(pivotRow[k]);
    inverseReal[k] = inverse.real();
    inverseImag[k] = inverse.imag();
    const std::size_t columnsFrom = column;
    for (; eliminated < step.eliminated; ++eliminated) {
      const std::size_t r = eliminated_[eliminated];
      Complex* row = &a[r * n];
      if (row[k] == Complex{}) continue;
      const Complex factor = Times(row[k], inverse);
      if (!IsFinite(factor)) return Outcome::kOtherWay;
      for (std::size_t i = columnsFrom; i < step.columns; ++i) {
        const std::size_t c = columns_[i];
        row[c] -= Times(factor, pivotRow[c]);
      }
      b[r] -= Times(factor, b[pivot]);
    }
    column = step.columns;
  }
  for (std::size_t k = n; k-- > first;) {
    const Step& step = steps_[k];
    const Complex* pivotRow = &a[step.pivot * n];
    Complex sum = b[step.pivot];
    for (std::size_t i = k == 0 ? 0 : steps_[k - 1].columns; i < step.columns; ++i) {
      const std::size_t c = columns_[i];
      sum -= Times(pivotRow[c], b[steps_[c].pivot]);
    }
    const Complex x = Times(sum, {inverseReal[k], inverseImag[k]});
    if (!IsFinite(x)) return Outcome::kOtherWay;
    b[step.pivot] = x;
  }
  return Outcome::kSolved;
}

}  // namespace network
