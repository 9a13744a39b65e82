#include "circuits/follower/follower_limits.h"

#include <gtest/gtest.h>

#include "circuits/circuit_test_support.h"

namespace circuits::follower {
namespace {

using circuits_testing::SameTo7Digits;

constexpr EmitterFollowerInputs kExample{.RB1 = 47000, .RB2 = 47000, .Rem = 1000, .Rser = 47, .RS = 600,
                                         .Rc = 1000, .RL = 10000, .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9,
                                         .Vcc = 12, .BETA = 100, .VBE = 0.7, .Re = 0};

// By hand from the worked example: IE = 4.134165 mA, VCE = 12 - IE 2047 = 3.537363 V,
// Rem || RL = 909.0909; down IE 909.0909 = 3.758332 V (cut-off), up 909.0909
// (VCE - 0.2) / (1000 + 47 + 909.0909) = 1.551036 V (saturation), the source peak
// 1.551036 / 0.9146261 = 1.695806 V. The supply: IE + (0.7 + IE 1047) / 47k =
// 4.241154 mA, 50.89385 mW; VCE IE = 14.62405 mW.
TEST(FollowerLimits, WorkedExampleByHand) {
  const Limits l = EmitterFollowerLimits(kExample, CalculateEmitterFollower(kExample), {});
  ASSERT_TRUE(l.headroom.assessed);
  EXPECT_TRUE(SameTo7Digits(l.headroom.up, 1.551036));
  EXPECT_EQ(l.headroom.upLimit, kSaturation);
  EXPECT_TRUE(SameTo7Digits(l.headroom.down, 3.758332));
  EXPECT_EQ(l.headroom.downLimit, kCutOff);
  EXPECT_TRUE(SameTo7Digits(l.headroom.sourcePeak, 1.695806));
  EXPECT_TRUE(SameTo7Digits(l.power.supplyA, 4.241154e-3));
  EXPECT_TRUE(SameTo7Digits(l.power.supplyW, 50.89385e-3));
  EXPECT_TRUE(SameTo7Digits(l.power.deviceW, 14.62405e-3));
}

TEST(FollowerLimits, NotAssessedWhenSaturated) {
  EmitterFollowerInputs in = kExample;
  in.Rc = 2000;  // VCE = -0.6 V
  const Limits l = EmitterFollowerLimits(in, CalculateEmitterFollower(in), {});
  EXPECT_FALSE(l.headroom.assessed);
  EXPECT_FALSE(l.power.assessed);
}

}  // namespace
}  // namespace circuits::follower
