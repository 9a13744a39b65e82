#include "circuits/bjt/bjt_limits.h"

#include <gtest/gtest.h>

#include "circuits/circuit_test_support.h"

namespace circuits::bjt {
namespace {

using circuits_testing::SameTo7Digits;

constexpr BjtInputs kExample{.Vcc = 12, .Rb1 = 10000, .Rb2 = 47000, .Rs = 600, .Reb = 1000, .Rem = 100,
                             .Rc = 4700, .RL = 10000, .Beta = 100, .Vbe = 0.7, .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9};

// By hand from the worked example: IE = 1.188427 mA, VCE = 12 - IE 5800 = 5.107122 V,
// rac = 4k7 || 10k = 3197.279; up IE rac = 3.799734 V, down rac (VCE - 0.2) /
// (rac + 100) = 4.758298 V, the source peak 3.799734 / 22.77963 = 0.1668040 V. The
// supply: IE + (0.7 + IE 1100) / 10k = 1.389154 mA, 16.66985 mW; VCE IE = 6.069443 mW.
TEST(BjtLimits, WorkedExampleByHand) {
  const Limits l = BjtLimits(kExample, CalculateBjt(kExample), {});
  ASSERT_TRUE(l.headroom.assessed);
  EXPECT_TRUE(SameTo7Digits(l.headroom.up, 3.799734));
  EXPECT_EQ(l.headroom.upLimit, kCutOff);
  EXPECT_TRUE(SameTo7Digits(l.headroom.down, 4.758298));
  EXPECT_EQ(l.headroom.downLimit, kSaturation);
  EXPECT_TRUE(SameTo7Digits(l.headroom.sourcePeak, 0.1668040));
  ASSERT_TRUE(l.power.assessed);
  EXPECT_TRUE(SameTo7Digits(l.power.supplyA, 1.389154e-3));
  EXPECT_TRUE(SameTo7Digits(l.power.supplyW, 16.66985e-3));
  EXPECT_TRUE(SameTo7Digits(l.power.deviceW, 6.069443e-3));
}

// A larger VCEsat takes the same amount off the downward swing's VCE.
TEST(BjtLimits, SaturationVoltageShortensTheDownwardSwing) {
  const Limits l = BjtLimits(kExample, CalculateBjt(kExample), {.VCEsat = 1.0, .tube = {}});
  EXPECT_TRUE(SameTo7Digits(l.headroom.down, 3197.279 * (5.107122 - 1.0) / 3297.279));
  EXPECT_TRUE(SameTo7Digits(l.headroom.up, 3.799734));
}

TEST(BjtLimits, NotAssessedOutsideTheActiveRegion) {
  const circuits_testing::ChangesOf<BjtInputs> with{kExample};
  for (const BjtInputs& in : {with([](BjtInputs& i) { i.Rb1 = 2000; }),    // base below Vbe: cut off
                              with([](BjtInputs& i) { i.Rc = 22000; })}) {  // VCE below 0: saturated
    const Limits l = BjtLimits(in, CalculateBjt(in), {});
    EXPECT_FALSE(l.headroom.assessed);
    EXPECT_FALSE(l.power.assessed);
  }
}

}  // namespace
}  // namespace circuits::bjt
