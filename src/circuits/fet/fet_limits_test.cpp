#include "circuits/fet/fet_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/circuit_test_support.h"

namespace circuits::fet {
namespace {

using circuits_testing::SameTo7Digits;

constexpr FetInputs kExample{.RG1 = 1000000, .RG2 = 100000, .Rso = 600, .RS = 1000, .RD = 4700, .RL = 10000,
                             .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9, .Vdd = 20, .Vp = -4, .IDss = 0.01};
const circuits_testing::ChangesOf<FetInputs> with{kExample};

// By hand: with RD = 1k the stage saturates at ID = 3.463964 mA, VGS = -1.645782 V,
// VDS = 13.07207 V; rac = 909.0909. Up ID rac = 3.149058 V. With the gate at 0 V the
// drain carries IDss, 6.536036 mA more, and sits at 13.07 - 5.94 = 7.13 V, still
// above VGS - Vp = 4 V: the gate ends the swing at 5.941851 V. With RD = 2k2 (rac
// 1803.279) the drain reaches VGS - Vp first: vg = 1.444 V, down 5.664433 V (ohmic).
TEST(FetLimits, SwingEndsAtTheGateOrAtTheEdgeOfSaturation) {
  struct Case {
    const char* name;
    FetInputs in;
    double up, down;
    std::string_view downLimit;
    double sourcePeak, deviceW;
  };
  const Case cases[] = {
      {"RD 1k", with([](FetInputs& i) { i.RD = 1000; }), 3.149058, 5.941851, kGateCurrent, 5.203867, 45.28119e-3},
      {"RD 2k2", with([](FetInputs& i) { i.RD = 2200; }), 6.246492, 5.664433, kOhmic, 4.718961, 30.88233e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Limits l = FetLimits(c.in, CalculateFet(c.in));
    ASSERT_TRUE(l.headroom.assessed);
    EXPECT_TRUE(SameTo7Digits(l.headroom.up, c.up));
    EXPECT_EQ(l.headroom.upLimit, kCutOff);
    EXPECT_TRUE(SameTo7Digits(l.headroom.down, c.down));
    EXPECT_EQ(l.headroom.downLimit, c.downLimit);
    EXPECT_TRUE(SameTo7Digits(l.headroom.sourcePeak, c.sourcePeak));
    // ID + 20 / 1.1M = 3.482146 mA from 20 V.
    EXPECT_TRUE(SameTo7Digits(l.power.supplyA, 3.482146e-3));
    EXPECT_TRUE(SameTo7Digits(l.power.supplyW, 69.64291e-3));
    EXPECT_TRUE(SameTo7Digits(l.power.deviceW, c.deviceW));
  }
}

TEST(FetLimits, NotAssessedOutsideSaturation) {
  const Limits l = FetLimits(kExample, CalculateFet(kExample));  // VDS 0.26 V: ohmic
  EXPECT_FALSE(l.headroom.assessed);
  EXPECT_FALSE(l.power.assessed);
}

// Where the square law's root is impossible, and the region a JFET with the same
// Vp and IDss really takes. By hand: RD = 22k lets at most 20 / 23k = 0.87 mA flow,
// and with RS = 1k the gate is then 1.818 - 0.87 = +0.95 V above the source: the
// gate conducts. With RG2 = RG1 the gate sits at 10 V; the root ID = 20.4 mA puts
// VGS = -10.4 V beyond pinch-off, while at most 20 / 5k7 = 3.5 mA can flow and the
// gate is then 6.5 V above the source. With RS = 10k the stage is in saturation
// (the root is possible, and the device agrees with it); with RD = 1k it saturates
// too, and with the example's RD = 4k7 the drain is left 0.26 V (ohmic).
TEST(FetRegion, RealDeviceRegionWhereTheSquareLawCannotHold) {
  struct Case {
    const char* name;
    FetInputs in;
    bool impossible;
    FetRegion region;
  };
  const Case cases[] = {
      {"RD 22k", with([](FetInputs& i) { i.RD = 22000; }), true, FetRegion::kGateForward},
      {"RG2 = RG1", with([](FetInputs& i) { i.RG2 = i.RG1; }), true, FetRegion::kGateForward},
      {"RS 0", with([](FetInputs& i) { i.RS = 0; }), true, FetRegion::kGateForward},
      {"RD 1k", with([](FetInputs& i) { i.RD = 1000; }), false, FetRegion::kSaturation},
      {"RS 10k", with([](FetInputs& i) { i.RS = 10000; }), false, FetRegion::kSaturation},
      {"worked example", kExample, false, FetRegion::kOhmic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FetResults out = CalculateFet(c.in);
    EXPECT_EQ(FetSaturationSolutionImpossible(c.in, FetFormulaBiasOf(c.in, out)), c.impossible);
    const FetDevicePoint p = SolveFetDevice(c.in);
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(FetRegionName(p.region), FetRegionName(c.region));
    EXPECT_GE(p.VDS, 0);
    EXPECT_NEAR(p.VDS, c.in.Vdd - p.ID * (c.in.RD + c.in.RS), 1e-9);
  }
}

// Where the square law holds, the device solution is the formulas' own root.
TEST(FetRegion, DeviceAgreesWithTheFormulasInSaturation) {
  const FetInputs in = with([](FetInputs& i) { i.RD = 1000; });
  const FetDevicePoint p = SolveFetDevice(in);
  EXPECT_NEAR(p.ID, CalculateFet(in).ID, 1e-15);
}

TEST(FetRegion, NotToldForMixedSignsOrNoSupply) {
  EXPECT_FALSE(SolveFetDevice(with([](FetInputs& i) { i.Vp = 4; })).valid);
  EXPECT_FALSE(SolveFetDevice(with([](FetInputs& i) { i.Vp = 4; i.Vdd = -20; })).valid);
  EXPECT_FALSE(SolveFetDevice(with([](FetInputs& i) { i.IDss = -0.01; })).valid);
  EXPECT_FALSE(SolveFetDevice(with([](FetInputs& i) { i.Vdd = 0; })).valid);
  EXPECT_FALSE(SolveFetDevice(with([](FetInputs& i) { i.RD = 0; i.RS = 0; })).valid);
}

// A p-channel JFET (Vp = +4 V, IDss = -10 mA) on -20 V is the n-channel stage
// with every voltage and current turned over: the same regions, the bias with
// its signs turned over, the same swings on the other sides, and the warnings'
// "above" and "below" exchanged. The figures are the hand-checked n-channel ones
// above: RD 1k saturates with 3.149058 V to cut-off and 5.941851 V to the gate's
// current; the worked example is ohmic; RD 22k and RS 0 leave the gate conducting.
TEST(FetRegion, PChannelStageIsTheNChannelOneTurnedOver) {
  const struct {
    const char* name;
    FetInputs in;
    std::string_view region;
    std::vector<std::string> warnings;
  } cases[] = {
      {"RD 1k", with([](FetInputs& i) { i.RD = 1000; }), "saturation", {}},
      {"worked example", kExample, "ohmic",
       {"VDS is above VGS - Vp, so the FET works in its ohmic region, not in saturation where its gm holds."}},
      {"RD 22k", with([](FetInputs& i) { i.RD = 22000; }), "gate forward-biased",
       {"VGS is below 0 V, so the gate junction conducts and the input resistance is not RG1 in parallel with RG2.",
        "The square law's bias puts VGS above Vp or VDS above 0 V, which no JFET in this circuit can take: there is "
        "no solution in saturation, and a JFET with this Vp and IDss sits with its gate conducting."}},
      {"RS 0", with([](FetInputs& i) { i.RS = 0; }), "gate forward-biased",
       {"VGS is below 0 V, so the gate junction conducts and the input resistance is not RG1 in parallel with RG2.",
        "The square law's bias puts VGS above Vp or VDS above 0 V, which no JFET in this circuit can take: there is "
        "no solution in saturation, and a JFET with this Vp and IDss sits with its gate conducting."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FetInputs p = Mirrored(c.in);
    const FetResults nOut = CalculateFet(c.in);
    const FetResults pOut = CalculateFet(p);
    const BiasVerdict n = FetBias(c.in, nOut);
    const BiasVerdict turned = FetBias(p, pOut);
    EXPECT_EQ(turned.point.region, c.region);
    EXPECT_EQ(n.point.region, c.region);
    ASSERT_EQ(turned.point.quantities.size(), n.point.quantities.size());
    for (std::size_t i = 0; i < n.point.quantities.size(); ++i) {
      EXPECT_EQ(turned.point.quantities[i].name, n.point.quantities[i].name);
      EXPECT_DOUBLE_EQ(turned.point.quantities[i].value, -n.point.quantities[i].value);
    }
    std::vector<std::string> texts;
    for (const Warning& w : turned.warnings) texts.push_back(w.text);
    EXPECT_EQ(texts, c.warnings);
    ASSERT_EQ(turned.warnings.size(), n.warnings.size());
    for (std::size_t i = 0; i < n.warnings.size(); ++i) EXPECT_EQ(turned.warnings[i].id, n.warnings[i].id);
    const FetDevicePoint device = SolveFetDevice(p);
    const FetDevicePoint nDevice = SolveFetDevice(c.in);
    ASSERT_TRUE(device.valid);
    EXPECT_EQ(device.region, nDevice.region);
    EXPECT_DOUBLE_EQ(device.ID, -nDevice.ID);
    EXPECT_DOUBLE_EQ(device.VDS, -nDevice.VDS);
  }
  const FetInputs p1k = Mirrored(with([](FetInputs& i) { i.RD = 1000; }));
  const Limits l = FetLimits(p1k, CalculateFet(p1k));
  ASSERT_TRUE(l.headroom.assessed);
  EXPECT_TRUE(SameTo7Digits(l.headroom.up, 5.941851));
  EXPECT_EQ(l.headroom.upLimit, kGateCurrent);
  EXPECT_TRUE(SameTo7Digits(l.headroom.down, 3.149058));
  EXPECT_EQ(l.headroom.downLimit, kCutOff);
  EXPECT_TRUE(SameTo7Digits(l.headroom.sourcePeak, 5.203867));
  EXPECT_TRUE(SameTo7Digits(l.power.supplyW, 69.64291e-3));
  EXPECT_TRUE(SameTo7Digits(l.power.deviceW, 45.28119e-3));
}

}  // namespace
}  // namespace circuits::fet
