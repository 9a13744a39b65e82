#include "network/network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>

#include "analysis/analysis_test_support.h"
#include "analysis/worked_examples_test_data.h"
#include "network/frequency_search.h"

namespace analysis {
namespace {

using namespace ::network;

using analysis_testing::AllCircuits;
using analysis_testing::CapacitorAlone;
using analysis_testing::CircuitCases;
using analysis_testing::kEachCapacitorAlone;
using analysis_testing::StageCase;

constexpr CapacitorState kInPlace = CapacitorState::kInPlace;
constexpr CapacitorState kShorted = CapacitorState::kShorted;
constexpr CapacitorState kOpen = CapacitorState::kOpen;

::testing::AssertionResult Relative(double actual, double expected, double tolerance) {
  if (std::fabs(actual - expected) <= tolerance * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected)
         << " to " << tolerance << " relative";
}

Band NetworkBand(const Network& network, double Avs, double corner) {
  return HalfPowerBand([&](double f) { return std::abs(TransferAt(network, f)); }, Avs, corner,
                       corner);
}

// With the coupling capacitors shorted and CL open nothing depends on frequency:
// the network gives the stored signal gain, sign and all, at any frequency.
TEST(ExactNetwork, WithIdealCapacitorsGivesTheStoredGain) {
  for (const CircuitCases& circuit : AllCircuits()) {
    for (const StageCase& c : circuit.cases) {
      SCOPED_TRACE(circuit.circuit + ", " + c.name);
      const Network ideal = c.network(kMidBand);
      for (const double f : {1e-3, 10.0, 1e9}) {
        const std::complex<double> h = TransferAt(ideal, f);
        EXPECT_TRUE(Relative(h.real(), c.Avs, 1e-9)) << "at " << f << " Hz";
        EXPECT_LE(std::fabs(h.imag()), 1e-12 * std::fabs(c.Avs)) << "at " << f << " Hz";
      }
    }
  }
}

// Each capacitor alone, the other two ideal, gives one first-order corner: its
// -3 dB point is the circuit's own critical frequency for that capacitor, and the
// other side of the band never falls.
TEST(ExactNetwork, EachCapacitorAloneGivesItsCriticalFrequency) {
  for (const CircuitCases& circuit : AllCircuits()) {
    for (const StageCase& c : circuit.cases) {
      for (const CapacitorAlone& a : kEachCapacitorAlone) {
        SCOPED_TRACE(circuit.circuit + ", " + c.name + ", " + a.capacitor + " alone");
        const double corner = c.*a.corner;
        const Network network = c.network(a.caps);
        const Band band = NetworkBand(network, c.Avs, corner);
        EXPECT_TRUE(Relative(a.coupling ? band.lower : band.upper, corner, 1e-9));
        EXPECT_EQ(a.coupling ? band.upper : band.lower, 0);
        // Seven decades into the pass band the corner is gone: the stored gain.
        const double midBand = a.coupling ? corner * 1e7 : corner * 1e-7;
        EXPECT_TRUE(Relative(TransferAt(network, midBand).real(), c.Avs, 1e-9));
      }
    }
  }
}

// The emitter follower's input and output load each other: with C2 alone the
// resistance it sees includes the source through the transistor, so leaving the
// source out of the output resistance would move the corner.
TEST(ExactNetwork, FollowerOutputCornerSeesTheSourceThroughTheTransistor) {
  // Hand figures of the worked example: RS || RB = 585.0622, / 100 + re 7.256604 +
  // Rser 47 = 60.10723 = Rx; Rx || Rem = 56.69919; + RL 10000 with C2 = 1 uF.
  const double expected = 1 / (2 * std::numbers::pi * 1e-6 * (56.69919 + 10000));
  const StageCase worked = analysis_testing::EmitterFollowerCases().front();
  const Band band = NetworkBand(worked.network({kShorted, kInPlace, kOpen}), worked.Avs, expected);
  EXPECT_TRUE(Relative(band.lower, expected, 1e-7));
}

// All three capacitors in place: the corners interact, and the network's points
// lie outside the single corners, never inside them.
TEST(ExactNetwork, AllCapacitorsTogetherNarrowTheBand) {
  for (const CircuitCases& circuit : AllCircuits()) {
    for (const StageCase& c : circuit.cases) {
      SCOPED_TRACE(circuit.circuit + ", " + c.name);
      const Network network = c.network({});
      const Band band = HalfPowerBand([&](double f) { return std::abs(TransferAt(network, f)); },
                                      c.Avs, std::min({c.F_low1, c.F_low2, c.F_high}),
                                      std::max({c.F_low1, c.F_low2, c.F_high}));
      EXPECT_GT(band.lower, std::max(c.F_low1, c.F_low2));
      if (band.upper != 0) {
        EXPECT_LT(band.upper, c.F_high);
      }
    }
  }
}

TEST(NetlistElements, WritesEveryElementInFullPrecision) {
  const circuits::valve::ValveResults out = circuits::valve::CalculateValve(kValveExample);
  EXPECT_EQ(NetlistElements(circuits::valve::ValveNetwork(kValveExample, out, {kShorted, kInPlace, kOpen})),
            "Vs in 0 DC 0 AC 1\n"
            "Rsource in src 600\n"
            "VC1 src input DC 0\n"
            "Rin input 0 1000000\n"
            "Eu valve 0 input 0 -100\n"
            "Rpl valve plate 62500\n"
            "Rp plate 0 100000\n"
            "C2 plate out 9.9999999999999995e-08\n"
            "RL out 0 1000000\n");
}

TEST(NetlistElements, ZeroOhmsBecomeAShort) {
  circuits::fet::FetInputs in = kFetExample;
  in.Rso = 0;
  const std::string netlist = NetlistElements(circuits::fet::FetNetwork(in, circuits::fet::CalculateFet(in)));
  EXPECT_NE(netlist.find("VRsource in src DC 0\n"), std::string::npos) << netlist;
}

}  // namespace
}  // namespace analysis

namespace analysis {
namespace {

using namespace ::network;

// The impedances the formulas give where they have them, by hand: the BJT's Zin is
// RB || Beta (re + Rem) = 4972.129 and its Zout Rc; the FET's RG1 || RG2 and RD; the
// follower's Rin and Rout; the valve's Rg and Rpl || Rp = 38461.54.
TEST(ExactNetwork, MidBandImpedancesAreTheFormulasWhereTheyHaveThem) {
  const circuits::bjt::BjtResults bjt = circuits::bjt::CalculateBjt(kBjtExample);
  const circuits::fet::FetResults fet = circuits::fet::CalculateFet(kFetExample);
  const circuits::follower::EmitterFollowerResults follower =
      circuits::follower::CalculateEmitterFollower(kFollowerExample);
  const circuits::valve::ValveResults valve = circuits::valve::CalculateValve(kValveExample);
  struct Case {
    const char* name;
    Network network;
    double zin, zout;
  };
  const Case cases[] = {
      {"BJT", circuits::bjt::BjtNetwork(kBjtExample, bjt, kMidBand), 4972.129, 4700},
      {"FET", circuits::fet::FetNetwork(kFetExample, fet, kMidBand), 90909.09, 4700},
      {"follower", circuits::follower::EmitterFollowerNetwork(kFollowerExample, follower, kMidBand), follower.Rin, follower.Rout},
      {"valve", circuits::valve::ValveNetwork(kValveExample, valve, kMidBand), 1e6, 38461.54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Impedances z = MidBandImpedances(c.network);
    EXPECT_TRUE(Relative(z.zin, c.zin, 1e-7));
    EXPECT_TRUE(Relative(z.zout, c.zout, 1e-7));
  }
}

// A source or load resistor of 0 ohms goes in as a short; the impedances are still found.
TEST(ExactNetwork, ImpedancesWithAZeroSourceOrLoadResistance) {
  circuits::bjt::BjtInputs in = kBjtExample;
  in.Rs = 0;
  const Impedances z = MidBandImpedances(circuits::bjt::BjtNetwork(in, circuits::bjt::CalculateBjt(in), kMidBand));
  EXPECT_TRUE(Relative(z.zin, 4972.129, 1e-7));
  EXPECT_TRUE(Relative(z.zout, 4700, 1e-12));
}

}  // namespace
}  // namespace analysis
