#include "design/series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace design {
namespace {

// The lists as IEC 60063 publishes them, typed from the standard.
const std::vector<double> kStandardE6{1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
const std::vector<double> kStandardE12{1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
const std::vector<double> kStandardE24{1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                       3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
const std::vector<int> kStandardE192{
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

std::vector<double> Of(Series s) {
  const auto m = Mantissas(s);
  return {m.begin(), m.end()};
}

// E48 and E96 are every second value of the series above them.
std::vector<double> EverySecondOfE192(int stride) {
  std::vector<double> v;
  for (std::size_t i = 0; i < kStandardE192.size(); i += static_cast<std::size_t>(stride)) {
    v.push_back(kStandardE192[i] / 100.0);
  }
  return v;
}

TEST(Series, TablesAreTheStandardsLists) {
  EXPECT_EQ(Of(Series::kE6), kStandardE6);
  EXPECT_EQ(Of(Series::kE12), kStandardE12);
  EXPECT_EQ(Of(Series::kE24), kStandardE24);
  ASSERT_EQ(kStandardE192.size(), 192u);
  EXPECT_EQ(Of(Series::kE192), EverySecondOfE192(1));
  EXPECT_EQ(Of(Series::kE96), EverySecondOfE192(2));
  EXPECT_EQ(Of(Series::kE48), EverySecondOfE192(4));
}

// The standard rounds 10^(i/n) except where it keeps older values: E24 at 2.7 to
// 4.7 and 8.2 (the formula gives 2.6, 2.9, 3.2, 3.5, 3.8, 4.2, 4.6, 8.3), E192 at
// 9.20 (9.19); E48 and E96 follow it everywhere.
TEST(Series, DepartFromTheFormulaExactlyWhereTheStandardDoes) {
  const struct {
    Series series;
    int digits;
    std::vector<double> departures;
  } cases[] = {{Series::kE24, 1, {2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7, 8.2}},
               {Series::kE48, 2, {}},
               {Series::kE96, 2, {}},
               {Series::kE192, 2, {9.20}}};
  for (const auto& c : cases) {
    const auto m = Mantissas(c.series);
    const double scale = std::pow(10.0, c.digits);
    std::vector<double> departures;
    for (std::size_t i = 0; i < m.size(); ++i) {
      const double formula = std::round(std::pow(10.0, static_cast<double>(i) / m.size()) * scale) / scale;
      if (std::fabs(formula - m[i]) > 1e-9) departures.push_back(m[i]);
    }
    EXPECT_EQ(departures, c.departures) << SeriesName(c.series);
  }
}

TEST(Series, RoundsToTheNearestOnALogarithmicScaleAcrossDecades) {
  const struct {
    double value;
    Series series;
    double nearest;
    double atOrAbove;
  } cases[] = {
      {4700, Series::kE24, 4700, 4700},
      {4890, Series::kE24, 4700, 5100},  // sqrt(4.7 * 5.1) = 4.896
      {4900, Series::kE24, 5100, 5100},
      {9.6e-7, Series::kE12, 1e-6, 1e-6},  // above sqrt(8.2 * 10) = 9.06: the next decade
      {8.5e-7, Series::kE12, 8.2e-7, 1e-6},
      {0.0122, Series::kE6, 0.01, 0.015},  // below sqrt(1.0 * 1.5) = 1.2247
      {1e6, Series::kE96, 1e6, 1e6},
      {1e6 * 1.0001, Series::kE96, 1e6, 1.02e6},
      {9.19, Series::kE192, 9.20, 9.20},
      {0, Series::kE24, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Nearest(c.value, c.series), c.nearest) << c.value << " in " << SeriesName(c.series);
    EXPECT_DOUBLE_EQ(AtOrAbove(c.value, c.series), c.atOrAbove) << c.value << " in " << SeriesName(c.series);
  }
}

TEST(Series, NeighboursStepAcrossDecadesAndMembersAreExact) {
  EXPECT_DOUBLE_EQ(Neighbour(9100, 1, Series::kE24), 10000);
  EXPECT_DOUBLE_EQ(Neighbour(1000, -1, Series::kE24), 910);
  EXPECT_DOUBLE_EQ(Neighbour(4.7e-9, 2, Series::kE6), 1e-8);
  EXPECT_TRUE(IsMember(4700, Series::kE24));
  EXPECT_TRUE(IsMember(4700, Series::kE6));
  EXPECT_FALSE(IsMember(5100, Series::kE12));
  EXPECT_FALSE(IsMember(4750, Series::kE24));
  EXPECT_TRUE(IsMember(Neighbour(1e3, 37, Series::kE192), Series::kE192));
}

TEST(Series, NamedInAnyCaseAndWithTheirRoundingBounds) {
  EXPECT_EQ(SeriesNamed("e24"), Series::kE24);
  EXPECT_EQ(SeriesNamed("E192"), Series::kE192);
  EXPECT_EQ(SeriesNamed("E25"), std::nullopt);
  // Half a step: 10^(1/12) = 1.2115 for E6, 10^(1/48) = 1.0491 for E24,
  // 10^(1/384) = 1.0060 for E192.
  EXPECT_NEAR(RoundingBound(Series::kE6), 0.2115, 1e-4);
  EXPECT_NEAR(RoundingBound(Series::kE24), 0.0491, 1e-4);
  EXPECT_NEAR(RoundingBound(Series::kE192), 0.0060, 1e-4);
}

}  // namespace
}  // namespace design
