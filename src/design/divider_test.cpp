#include "design/divider.h"

#include <gtest/gtest.h>

namespace design {
namespace {

TEST(Divider, KeepsTheRatioBetterThanRoundingEachAlone) {
  // Ideal 10.4k to ground and 49.6k to the supply: a ratio of 10.4 / 60 = 0.17333
  // and 8.597 kΩ in parallel. Each alone rounds to 10k and 51k: 10 / 61 = 0.16393,
  // 5.4 % low (and 8.361 kΩ, 2.8 % low). The pair 10k and 47k holds 10 / 57 =
  // 0.17544, 1.2 % high, with 8.246 kΩ, 4.1 % low: the smaller sum of squares
  // (0.0018 against 0.0037 for 10k and 51k, 0.0033 for 11k and 51k).
  const Divider rounded = RoundDivider({10.4e3, 49.6e3}, Series::kE24);
  EXPECT_DOUBLE_EQ(rounded.toGround, 10e3);
  EXPECT_DOUBLE_EQ(rounded.toSupply, 47e3);
}

TEST(Divider, AnIdealPairOfMembersStaysAsItIs) {
  for (const Series s : {Series::kE6, Series::kE12, Series::kE24}) {
    const Divider d = RoundDivider({10e3, 47e3}, s);
    EXPECT_DOUBLE_EQ(d.toGround, 10e3) << SeriesName(s);
    EXPECT_DOUBLE_EQ(d.toSupply, 47e3) << SeriesName(s);
  }
}

}  // namespace
}  // namespace design
