#include "circuits/valve/valve_limits.h"

#include <gtest/gtest.h>

#include "circuits/circuit_math.h"

namespace circuits::valve {
namespace {

constexpr ValveInputs kExample{.Vht = 250, .Rg = 1000000, .Rk = 1500, .Rp = 100000, .Rpl = 62500, .u = 100,
                               .C1 = 1e-7, .C2 = 1e-7, .Cl = 1e-10, .Rs = 600, .Rl = 1000000};

// The swing's ends meet their definitions: upward the whole bias current leaves
// the AC load; downward the grid reaches the cathode and the law's current there
// lies on the load line.
TEST(ValveLimits, SwingEndsOnTheLoadLine) {
  for (const TriodeParameters& tube : KnownTriodes()) {
    SCOPED_TRACE(tube.name);
    const TriodeBias bias = TriodeBiasOf(kExample, tube);
    ASSERT_TRUE(bias.valid);
    const Limits l = ValveLimits(kExample, CalculateValve(kExample), bias, tube);
    ASSERT_TRUE(l.headroom.assessed);
    const double Rac = ParallelResistance(kExample.Rp, kExample.Rl);
    EXPECT_DOUBLE_EQ(l.headroom.up, bias.Ia * Rac);
    EXPECT_EQ(l.headroom.upLimit, kCutOff);
    EXPECT_EQ(l.headroom.downLimit, kGridCurrent);
    const double ia = bias.Ia + l.headroom.down / Rac;
    EXPECT_NEAR(TriodePlateCurrent(tube, 0, bias.Va - l.headroom.down - bias.Vk) / ia, 1, 1e-9);
    EXPECT_DOUBLE_EQ(l.power.supplyA, bias.Ia);
    EXPECT_DOUBLE_EQ(l.power.supplyW, 250 * bias.Ia);
    EXPECT_DOUBLE_EQ(l.power.deviceW, (bias.Va - bias.Vk) * bias.Ia);
  }
}

TEST(ValveLimits, NotAssessedWithoutASupply) {
  ValveInputs in = kExample;
  in.Vht = 0;
  const TriodeParameters tube = *FindTriode("12AX7");
  const Limits l = ValveLimits(in, CalculateValve(in), TriodeBiasOf(in, tube), tube);
  EXPECT_FALSE(l.headroom.assessed);
  EXPECT_FALSE(l.power.assessed);
}

}  // namespace
}  // namespace circuits::valve
