// The plain calculations, as the screens, the stage report and every run of a
// spread take them: written once with their working, they must still allocate
// nothing (the working's terms are never made on this path).
#include <gtest/gtest.h>

#include "circuits/bjt/bjt_amplifier.h"
#include "circuits/fet/fet_amplifier.h"
#include "circuits/follower/emitter_follower.h"
#include "circuits/valve/valve_amplifier.h"
#include "support/counted_allocations.h"

namespace {

using support_testing::allocations;

template <class Calculate>
long AllocationsOf(Calculate calculate) {
  const long before = allocations.load();
  const bool valid = calculate().valid;
  const long after = allocations.load();
  EXPECT_TRUE(valid);
  return after - before;
}

TEST(PlainCalculation, AllocatesNothing) {
  const circuits::fet::FetInputs fet{1e6, 1e5, 600, 1000, 4700, 10000, 1e-6, 1e-6, 1e-9, 20, -4, 0.01};
  const circuits::bjt::BjtInputs bjt{12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7, 1e-6, 1e-6, 1e-9};
  const circuits::follower::EmitterFollowerInputs follower{47000, 47000, 1000, 47,  600, 1000, 10000,
                                                           1e-6,  1e-6,  1e-9, 12, 100, 0.7,  0};
  const circuits::valve::ValveInputs valve{250, 1e6, 1500, 1e5, 62500, 100, 1e-7, 1e-7, 1e-10, 600, 1e6};
  EXPECT_EQ(AllocationsOf([&] { return circuits::fet::CalculateFet(fet); }), 0);
  EXPECT_EQ(AllocationsOf([&] { return circuits::bjt::CalculateBjt(bjt); }), 0);
  EXPECT_EQ(AllocationsOf([&] { return circuits::follower::CalculateEmitterFollower(follower); }), 0);
  EXPECT_EQ(AllocationsOf([&] { return circuits::valve::CalculateValve(valve); }), 0);
  // The counter counts: the working of the same stage allocates its terms.
  const long before = allocations.load();
  EXPECT_FALSE(circuits::bjt::BjtWorking(bjt).empty());
  EXPECT_GT(allocations.load() - before, 10);
}

}  // namespace
