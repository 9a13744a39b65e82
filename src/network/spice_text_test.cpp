#include "network/spice_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace network {
namespace {

TEST(SpiceText, NumbersCarrySpiceSuffixesAndNeverMForMega) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},          {4700, "4.7k"},   {1e6, "1meg"},   {2.2e6, "2.2meg"},   {1e-6, "1u"},
      {100e-9, "100n"},  {1e-10, "100p"},  {0.5, "500m"},   {12, "12"},          {-4, "-4"},
      {62500, "62.5k"},  {1e9, "1g"},      {1.5e-18, "1.5e-18"}, {3e15, "3e+15"}, {999.5, "999.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpiceNumber(c.value), c.expected) << c.value;
}

TEST(SpiceText, ElementsOfZeroBecomeShortsOrNothing) {
  EXPECT_EQ(SpiceResistor("Rem", "e", "b", 100), "Rem e b 100\n");
  EXPECT_EQ(SpiceResistor("Rem", "e", "b", 0), "VRem e b DC 0\n");
  EXPECT_EQ(SpiceCapacitor("CL", "out", "0", 1e-9), "CL out 0 1n\n");
  EXPECT_EQ(SpiceCapacitor("CL", "out", "0", 0), "");
}

// IS from IC = IS (exp(Vbe / VT) - 1): at 0.7 V and IC = 1 mA x 100/101 with VT =
// 25.86493 mV (k 300.15 K / q), IS = 1.7e-15 A.
TEST(SpiceText, NpnModelPutsVbeAtTheEmitterCurrent) {
  const std::string model = NpnModel("Q", 100, 0.7, 1e-3);
  ASSERT_EQ(model.rfind(".model Q NPN(BF=100 IS=", 0), 0u) << model;
  const double IS = std::stod(model.substr(model.find("IS=") + 3));
  EXPECT_NEAR(IS * std::expm1(0.7 / 0.0258649258) / (1e-3 * 100 / 101), 1, 1e-5);
}

}  // namespace
}  // namespace network
