// Gaussian elimination of a network's complex nodal equations, and a faster way
// through the same elimination for equations that are mostly zeros: it is worked
// out once for an order of pivots and then replayed at frequency after frequency,
// and it gives the same bits as the plain elimination. Pure.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace network {

// Unknowns at most for a replayed elimination: a row's columns are one word of bits.
inline constexpr std::size_t kPlannedUnknowns = 64;

// The order of pivots an elimination took: at step k, the row (counted as the
// rows then stood, k or below) that it swapped into row k.
using PivotOrder = std::array<std::uint8_t, kPlannedUnknowns>;

// Gaussian elimination with partial pivoting of the n x n matrix `a`, row by row,
// and the unknowns from `first` on solved into `b` (in the order of the columns);
// false when the equations are singular. With `pivots` (and n at most
// kPlannedUnknowns), also the order of pivots it took.
bool Solve(std::span<std::complex<double>> a, std::span<std::complex<double>> b, std::size_t first,
           PivotOrder* pivots = nullptr);

// Which entries of each row of the equations may hold a value: a bit for each
// column. An entry outside it must be a positive zero.
using Pattern = std::array<std::uint64_t, kPlannedUnknowns>;

// The elimination Solve makes of equations of this pattern when it takes this
// order of pivots, as lists of entries: at each step the rows that may hold a
// value in the pivot's column, the rows left to eliminate and the pivot row's
// columns, which the substitution takes again. Entries that stay zeros are left
// out, and the rows are never moved: each stays where it stands.
class EliminationPlan {
 public:
  EliminationPlan(const Pattern& pattern, std::size_t n, const PivotOrder& pivots);

  enum class Outcome {
    kSolved,    // b holds the unknowns, the same bits as Solve gives
    kSingular,  // as Solve finds them
    kOtherWay,  // Solve would take other pivots, or a number is not finite: solve them so
  };
  // The elimination of `a` and `b` (as Solve takes them, of the plan's pattern and
  // with no negative zero in them), the unknowns from `first` on; the unknown of
  // column c is then b[row(c)]. On kOtherWay, `a` and `b` are spoilt.
  Outcome replay(std::span<std::complex<double>> a, std::span<std::complex<double>> b, std::size_t first) const;
  // Where the pivot of step k, and so the unknown of column k, stands.
  std::size_t row(std::size_t k) const { return steps_[k].pivot; }

 private:
  struct Step {
    std::uint8_t pivot = 0;          // the pivot's row
    std::uint16_t candidates = 0;    // the end of this step's rows in candidates_
    std::uint16_t eliminated = 0;    // in eliminated_
    std::uint16_t columns = 0;       // in columns_
  };
  std::size_t n_ = 0;
  std::vector<Step> steps_;
  // Rows, as they stand, in the order the pivot search takes them; the first is
  // the row in the pivot's place before the swap.
  std::vector<std::uint8_t> candidates_;
  std::vector<std::uint8_t> eliminated_;  // the rows below the pivot that may hold a value in its column
  std::vector<std::uint8_t> columns_;     // the pivot row's columns after the pivot's that may hold a value
};

}  // namespace network
