#include "spread/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace spread {
namespace {

TEST(Moments, MeanStdAndExtremesOfAKnownSet) {
  Moments m;
  for (const double x : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0, double{NAN}, double{INFINITY}}) m.add(x);
  EXPECT_EQ(m.count(), 8U) << "values that are not finite are left out";
  EXPECT_DOUBLE_EQ(m.mean(), 5);
  EXPECT_DOUBLE_EQ(m.std(), std::sqrt(32.0 / 7));
  EXPECT_EQ(m.min(), 2);
  EXPECT_EQ(m.max(), 9);
}

TEST(Moments, EmptyAndSingle) {
  Moments m;
  EXPECT_TRUE(std::isnan(m.mean()));
  EXPECT_TRUE(std::isnan(m.min()));
  m.add(-3);
  EXPECT_EQ(m.mean(), -3);
  EXPECT_EQ(m.std(), 0);
}

TEST(SortedQuantile, InterpolatesBetweenOrderStatistics) {
  const std::vector<double> v = {1, 2, 3, 4};
  struct Case {
    double p;
    double expected;
  };
  for (const Case c : {Case{0, 1}, Case{0.01, 1.03}, Case{0.5, 2.5}, Case{0.99, 3.97}, Case{1, 4}}) {
    EXPECT_DOUBLE_EQ(SortedQuantile(v, c.p), c.expected) << c.p;
  }
  EXPECT_EQ(SortedQuantile(std::vector<double>{7}, 0.99), 7);
  EXPECT_TRUE(std::isnan(SortedQuantile({}, 0.5)));
}

TEST(Histogram, QuantilesOfEvenlySpreadValuesAgreeWithTheExactOnes) {
  // 100,001 values evenly from 10 to 20: the exact p-quantile is 10 + 10 p.
  Histogram h(5, 25, 65536);
  for (int i = 0; i <= 100000; ++i) h.add(10 + i * 1e-4);
  EXPECT_EQ(h.count(), 100001U);
  for (const double p : {0.01, 0.5, 0.99}) EXPECT_NEAR(h.quantile(p), 10 + 10 * p, 20.0 / 65536) << p;
}

TEST(Histogram, ValuesOutsideTheGridAreCountedAndGiveItsEdge) {
  Histogram h(0, 1, 10);
  for (const double x : {-5.0, -4.0, 0.5, 1.0, 3.0}) h.add(x);
  EXPECT_EQ(h.below(), 2U);
  EXPECT_EQ(h.above(), 1U);
  EXPECT_EQ(h.bins()[9], 1U) << "the top edge belongs to the last bin";
  EXPECT_EQ(h.quantile(0), 0);
  EXPECT_EQ(h.quantile(1), 1);
}

TEST(Bars, GatherTheFineBinsAndTheValuesOutside) {
  Histogram h(0, 10, 100);
  for (const double x : {-1.0, 0.5, 2.5, 2.6, 9.99, 11.0}) h.add(x);
  EXPECT_EQ(Bars(h, 0, 10, 4), (std::vector<std::uint64_t>{2, 2, 0, 2}));
}

}  // namespace
}  // namespace spread
