#include "spread/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spread {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

void Moments::add(double x) {
  if (!std::isfinite(x)) return;
  ++count_;
  if (count_ == 1) {
    min_ = max_ = x;
  } else {
    min_ = std::min(min_, x);
    max_ = std::max(max_, x);
  }
  const double delta = x - mean_;
  mean_ += delta / static_cast<double>(count_);
  m2_ += delta * (x - mean_);
}

double Moments::mean() const { return count_ ? mean_ : kNaN; }
double Moments::std() const { return count_ > 1 ? std::sqrt(m2_ / static_cast<double>(count_ - 1)) : 0; }
double Moments::min() const { return count_ ? min_ : kNaN; }
double Moments::max() const { return count_ ? max_ : kNaN; }

double SortedQuantile(std::span<const double> sorted, double p) {
  if (sorted.empty()) return kNaN;
  const double rank = p * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(rank));
  if (below + 1 >= sorted.size()) return sorted.back();
  const double part = rank - static_cast<double>(below);
  return sorted[below] + part * (sorted[below + 1] - sorted[below]);
}

Histogram::Histogram(double low, double high, std::size_t bins) : low_(low), high_(high), bins_(bins, 0) {}

void Histogram::add(double x) {
  if (!std::isfinite(x)) return;
  if (x < low_) {
    ++below_;
  } else if (x >= high_) {
    // The top edge itself belongs to the last bin.
    if (x == high_ && !bins_.empty()) {
      ++bins_.back();
    } else {
      ++above_;
    }
  } else {
    const double position = (x - low_) / (high_ - low_) * static_cast<double>(bins_.size());
    const std::size_t bin = std::min(static_cast<std::size_t>(position), bins_.size() - 1);
    ++bins_[bin];
  }
}

std::uint64_t Histogram::count() const {
  std::uint64_t total = below_ + above_;
  for (const std::uint64_t n : bins_) total += n;
  return total;
}

double Histogram::quantile(double p) const {
  const std::uint64_t total = count();
  if (total == 0) return kNaN;
  // The value of rank r (0-based) is taken as the middle of its share of its bin.
  const auto valueOfRank = [&](double rank) {
    if (rank < static_cast<double>(below_)) return low_;
    double before = static_cast<double>(below_);
    const double width = (high_ - low_) / static_cast<double>(bins_.size());
    for (std::size_t i = 0; i < bins_.size(); ++i) {
      const double n = static_cast<double>(bins_[i]);
      if (rank < before + n) return low_ + width * (static_cast<double>(i) + (rank - before + 0.5) / n);
      before += n;
    }
    return high_;
  };
  const double rank = p * static_cast<double>(total - 1);
  const double below = std::floor(rank);
  const double a = valueOfRank(below);
  if (below + 1 > static_cast<double>(total - 1)) return a;
  return a + (rank - below) * (valueOfRank(below + 1) - a);
}

std::vector<std::uint64_t> Bars(const Histogram& histogram, double low, double high, std::size_t bars) {
  std::vector<std::uint64_t> counts(bars, 0);
  if (bars == 0) return counts;
  const auto barOf = [&](double x) {
    if (!(high > low)) return std::size_t{0};
    const double position = (x - low) / (high - low) * static_cast<double>(bars);
    if (!(position > 0)) return std::size_t{0};
    return std::min(static_cast<std::size_t>(position), bars - 1);
  };
  const std::span<const std::uint64_t> bins = histogram.bins();
  const double width = (histogram.high() - histogram.low()) / static_cast<double>(bins.size());
  for (std::size_t i = 0; i < bins.size(); ++i) {
    if (bins[i]) counts[barOf(histogram.low() + width * (static_cast<double>(i) + 0.5))] += bins[i];
  }
  counts.front() += histogram.below();
  counts.back() += histogram.above();
  return counts;
}

}  // namespace spread
