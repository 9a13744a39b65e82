// Streaming statistics of one output over many runs: count, mean, standard
// deviation, extremes, and percentiles, in memory that does not grow with the
// number of runs. Pure.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace spread {

// Welford's running mean and sum of squared deviations. Values that are not
// finite (an output a run does not have) are left out.
class Moments {
 public:
  void add(double x);
  std::uint64_t count() const { return count_; }
  double mean() const;
  // The sample standard deviation (n - 1); 0 for fewer than two values.
  double std() const;
  double min() const;
  double max() const;

 private:
  std::uint64_t count_ = 0;
  double mean_ = 0;
  double m2_ = 0;
  double min_ = 0;
  double max_ = 0;
};

// The p-quantile (0 <= p <= 1) of values sorted ascending, interpolated linearly
// between the two nearest order statistics at rank p * (n - 1). NaN when empty.
double SortedQuantile(std::span<const double> sorted, double p);

// A fixed grid of equal bins between two values, with counts of the values below
// and above it. Counts are whole numbers, so adding the same values in any order
// gives the same histogram.
class Histogram {
 public:
  Histogram() = default;
  Histogram(double low, double high, std::size_t bins);
  void add(double x);
  double low() const { return low_; }
  double high() const { return high_; }
  std::span<const std::uint64_t> bins() const { return bins_; }
  std::uint64_t below() const { return below_; }
  std::uint64_t above() const { return above_; }
  std::uint64_t count() const;
  // The p-quantile at rank p * (count - 1) as above, the values taken as spread
  // evenly over their bin; a rank among the values outside the grid gives the
  // grid's edge. NaN when empty.
  double quantile(double p) const;

 private:
  double low_ = 0;
  double high_ = 0;
  std::vector<std::uint64_t> bins_;
  std::uint64_t below_ = 0;
  std::uint64_t above_ = 0;
};

// The counts of `histogram` gathered into `bars` equal bars from `low` to `high`,
// each fine bin counted in the bar that holds its middle; the values outside the
// grid in the first or last bar.
std::vector<std::uint64_t> Bars(const Histogram& histogram, double low, double high, std::size_t bars);

}  // namespace spread
