#include "circuits/valve/triode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace circuits::valve {
namespace {

const TriodeParameters k12AX7 = *FindTriode("12AX7");

// A worked textbook figure for Koren's 12AX7: at Vgk = -1.61 V and a plate 221 V
// above the cathode the plate current is 1.07 mA and gm = 1880 uS.
TEST(Triode, GivesThePublishedPlateCurrentAndTransconductance) {
  EXPECT_NEAR(TriodePlateCurrent(k12AX7, -1.61, 221), 1.07e-3, 0.01e-3);
  EXPECT_NEAR(TriodeSlopesAt(k12AX7, -1.61, 221).gm, 1880e-6, 5e-6);
}

// No plate voltage, a grid far beyond cut-off or a plate below its cathode: no current.
TEST(Triode, CarriesNoCurrentWithoutPlateVoltageOrBeyondCutOff) {
  EXPECT_EQ(TriodePlateCurrent(k12AX7, 0, 0), 0);
  EXPECT_EQ(TriodePlateCurrent(k12AX7, -2, -50), 0);
  EXPECT_LT(TriodePlateCurrent(k12AX7, -10, 250), 1e-12);
  EXPECT_GT(TriodePlateCurrent(k12AX7, 0, 250), 1e-3);
}

// The slopes against central differences of the law itself, over the region a
// stage works in; mu = gm ra by definition.
TEST(Triode, SlopesAreTheLawsDerivatives) {
  const double h = 1e-5;
  for (const TriodeParameters& t : KnownTriodes()) {
    for (const double Vgk : {-0.5, -1.5, -4.0}) {
      for (const double Vak : {80.0, 150.0, 250.0}) {
        SCOPED_TRACE(t.name + " Vgk " + std::to_string(Vgk) + " Vak " + std::to_string(Vak));
        if (TriodePlateCurrent(t, Vgk, Vak) < 1e-5) continue;
        const TriodeSlopes s = TriodeSlopesAt(t, Vgk, Vak);
        const double gm = (TriodePlateCurrent(t, Vgk + h, Vak) - TriodePlateCurrent(t, Vgk - h, Vak)) / (2 * h);
        const double ga = (TriodePlateCurrent(t, Vgk, Vak + h) - TriodePlateCurrent(t, Vgk, Vak - h)) / (2 * h);
        EXPECT_NEAR(s.gm / gm, 1, 1e-6);
        EXPECT_NEAR(s.ra * ga, 1, 1e-6);
        EXPECT_DOUBLE_EQ(s.mu, s.gm * s.ra);
      }
    }
  }
}

// The bias meets both the law and the circuit: Ia = I(-Vk, Va - Vk), Vk = Ia Rk,
// Va = Vht - Ia Rp. The 12AX7 set of the ngspice measurement (Vht 250 V, Rp 100k,
// Rk 1k5) gave Ia = 0.887 mA and Va = 161.3 V there.
TEST(Triode, BiasSolvesTheLawAndTheCircuitTogether) {
  const TriodeParameters measured{"", 107.6, 1.03, 851, 682, 8837};
  const TriodeBias b = SolveTriodeBias(measured, 250, 100000, 1500);
  ASSERT_TRUE(b.valid);
  EXPECT_NEAR(b.Ia, 0.887e-3, 0.0005e-3);
  EXPECT_NEAR(b.Va, 161.3, 0.05);
  for (const TriodeParameters& t : KnownTriodes()) {
    for (const double Rk : {0.0, 820.0, 1500.0, 10000.0}) {
      SCOPED_TRACE(t.name + " Rk " + std::to_string(Rk));
      const TriodeBias bias = SolveTriodeBias(t, 250, 100000, Rk);
      ASSERT_TRUE(bias.valid);
      EXPECT_NEAR(bias.Ia, TriodePlateCurrent(t, -bias.Vk, bias.Va - bias.Vk), 1e-12);
      EXPECT_DOUBLE_EQ(bias.Vk, bias.Ia * Rk);
      EXPECT_DOUBLE_EQ(bias.Va, 250 - bias.Ia * 100000);
      EXPECT_GT(bias.slopes.mu, 0);
    }
  }
}

TEST(Triode, BiasNeedsASupplyAndAPlateCircuit) {
  EXPECT_FALSE(SolveTriodeBias(k12AX7, 0, 100000, 1500).valid);
  EXPECT_FALSE(SolveTriodeBias(k12AX7, -250, 100000, 1500).valid);
  EXPECT_FALSE(SolveTriodeBias(k12AX7, 250, 0, 0).valid);
  EXPECT_FALSE(SolveTriodeBias(k12AX7, 250, -100000, 0).valid);
}

TEST(Triode, TableFindsEachValveInAnyCase) {
  for (const char* name : {"12AX7", "12at7", "12AU7", "ecc88", "6SN7"}) EXPECT_TRUE(FindTriode(name)) << name;
  EXPECT_FALSE(FindTriode("EL34"));
  EXPECT_FALSE(FindTriode(""));
  EXPECT_EQ(FindTriode("12au7")->mu, 21.5);
}

TEST(Triode, ParametersReadFromAList) {
  const auto t = ParseTriodeParameters("MU=100,ex=1.4,kg1=1060,KP=600,kvb=0");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->mu, 100);
  EXPECT_EQ(t->ex, 1.4);
  EXPECT_EQ(t->kg1, 1060);
  EXPECT_EQ(t->kp, 600);
  EXPECT_EQ(t->kvb, 0);
  EXPECT_TRUE(t->name.empty());
  for (const char* bad : {"", "mu=100", "mu=100,ex=1.4,kg1=1060,kp=600", "mu=100,ex=1.4,kg1=1060,kp=600,kvb=300,",
                          "mu=100,ex=1.4,kg1=1060,kp=600,kvb=300,mu=1", "mu=100,ex=1.4,kg1=1060,kp=600,kv=300",
                          "mu=0,ex=1.4,kg1=1060,kp=600,kvb=300", "mu=100,ex=1.4,kg1=1060,kp=600,kvb=-1",
                          "mu=1e9x,ex=1.4,kg1=1060,kp=600,kvb=300", "100,1.4,1060,600,300"}) {
    EXPECT_FALSE(ParseTriodeParameters(bad)) << bad;
  }
}

}  // namespace
}  // namespace circuits::valve
