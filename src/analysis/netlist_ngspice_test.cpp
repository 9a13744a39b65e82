// ngspice as the judge of the decks a stage is written as, and of the figures the
// stage report gives beside its bandwidth: the small-signal deck's gain and -3 dB
// points against the report's exact network, Zin and Zout against an AC current
// injection, the real circuit's bias against its .op, the valve's bias against
// the same triode law, and the headroom against a transient of the real circuit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_test_support.h"
#include "analysis/worked_examples_test_data.h"
#include "circuits/bjt/bjt_limits.h"
#include "circuits/bjt/bjt_netlist.h"
#include "circuits/fet/fet_limits.h"
#include "circuits/fet/fet_netlist.h"
#include "circuits/follower/follower_limits.h"
#include "circuits/follower/follower_netlist.h"
#include "circuits/valve/valve_limits.h"
#include "circuits/valve/valve_netlist.h"
#include "network/netlist.h"
#include "network/network.h"
#include "support/ngspice.h"

namespace analysis {
namespace {

using namespace ::circuits;
using namespace ::circuits::bjt;
using namespace ::circuits::fet;
using namespace ::circuits::follower;
using namespace ::circuits::valve;
using namespace ::network;

using support_testing::Installed;
using support_testing::LastMeasure;
using support_testing::RunNgspice;

double Relative(double actual, double expected) { return std::fabs(actual - expected) / std::fabs(expected); }

#define REQUIRE_NGSPICE() \
  if (!Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed: the decks are not run"

// ---- the small-signal deck and the impedances, on every stage of the analysis tests ----

constexpr double kSmallSignalTolerance = 1e-6;

TEST(NetlistAgainstNgspice, SmallSignalDeckGivesTheReportsExactGainAndBand) {
  REQUIRE_NGSPICE();
  for (const analysis_testing::CircuitCases& circuit : analysis_testing::AllCircuits()) {
    double worst = 0;
    for (const analysis_testing::StageCase& c : circuit.cases) {
      SCOPED_TRACE(c.name);
      const StageAnalysis a = c.analyse();
      ASSERT_GT(a.exact.lower, 0);
      ASSERT_GT(a.exact.upper, 0);
      const std::string deck = SmallSignalDeck("* test\n", c.network({}), c.network(kMidBand), c.Avs,
                                               SweepAround(c.F_low1, c.F_low2, c.F_high, a.exact));
      const std::string log = RunNgspice(deck);
      const auto midband = LastMeasure(log, "midband_db");
      const auto lower = LastMeasure(log, "lower_hz");
      const auto upper = LastMeasure(log, "upper_hz");
      ASSERT_TRUE(midband && lower && upper) << deck << log;
      const double deviations[] = {Relative(*midband, 20 * std::log10(std::fabs(c.Avs))),
                                   Relative(*lower, a.exact.lower), Relative(*upper, a.exact.upper)};
      for (const double d : deviations) {
        EXPECT_LE(d, kSmallSignalTolerance) << log;
        worst = std::max(worst, d);
      }
    }
    std::cout << circuit.circuit << ": small-signal deck against the exact figures, largest " << worst
              << " relative\n";
  }
}

// Stages with bypass and device capacitances, each circuit's worked example with
// values of a textbook's size and some that take a point over.
struct CapacitanceCase {
  std::string name;
  Network network;
  Network midband;
  double Avs, lowest, highest;
};

template <class Inputs, class Results>
CapacitanceCase WithCapacitances(std::string name, const Inputs& example, Results (*calculate)(const Inputs&),
                                 Network (*build)(const Inputs&, const Results&, const Capacitors&),
                                 const std::function<void(Inputs&)>& add) {
  Inputs in = example;
  add(in);
  const Results out = calculate(in);
  return {std::move(name), build(in, out, {}), build(example, calculate(example), kMidBand), out.Avs,
          std::min({out.F_low1, out.F_low2, out.F_high}), std::max({out.F_low1, out.F_low2, out.F_high})};
}

TEST(NetlistAgainstNgspice, CapacitancesInTheSmallSignalDeck) {
  REQUIRE_NGSPICE();
  const CapacitanceCase cases[] = {
      WithCapacitances<BjtInputs, BjtResults>("BJT CE", kBjtExample, CalculateBjt, BjtNetwork,
                                              [](BjtInputs& i) { i.CE = 10e-6; }),
      WithCapacitances<BjtInputs, BjtResults>("BJT CE Cbc Cbe", kBjtExample, CalculateBjt, BjtNetwork,
                                              [](BjtInputs& i) { i.CE = 47e-6; i.Cbc = 5e-12; i.Cbe = 20e-12; }),
      WithCapacitances<BjtInputs, BjtResults>("BJT large Cbc", kBjtExample, CalculateBjt, BjtNetwork,
                                              [](BjtInputs& i) { i.Cbc = 200e-12; }),
      WithCapacitances<FetInputs, FetResults>("FET CS Cgd Cgs", kFetExample, CalculateFet, FetNetwork,
                                              [](FetInputs& i) { i.CS = 22e-6; i.Cgd = 2e-12; i.Cgs = 5e-12; }),
      WithCapacitances<FetInputs, FetResults>("FET large Cgd", kFetExample, CalculateFet, FetNetwork,
                                              [](FetInputs& i) { i.Cgd = 1e-9; }),
      WithCapacitances<EmitterFollowerInputs, EmitterFollowerResults>(
          "follower Cbc", kFollowerExample, CalculateEmitterFollower, EmitterFollowerNetwork,
          [](EmitterFollowerInputs& i) { i.Cbc = 10e-9; }),
      WithCapacitances<ValveInputs, ValveResults>("valve Ck Cga Cgk", kValveExample, CalculateValve, ValveNetwork,
                                                  [](ValveInputs& i) { i.Ck = 10e-6; i.Cga = 1.6e-12; i.Cgk = 1.6e-12; }),
      WithCapacitances<ValveInputs, ValveResults>("valve large Cga", kValveExample, CalculateValve, ValveNetwork,
                                                  [](ValveInputs& i) { i.Cga = 100e-12; }),
  };
  double worst = 0;
  for (const CapacitanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NetworkSolver solver(c.network);
    const Band band = HalfPowerBand([&](double f) { return std::abs(solver.at(f)); }, c.Avs, c.lowest, c.highest);
    ASSERT_GT(band.lower, 0);
    ASSERT_GT(band.upper, 0);
    const std::string log = RunNgspice(SmallSignalDeck("* test\n", c.network, c.midband, c.Avs,
                                                       SweepAround(c.lowest, c.lowest, c.highest, band)));
    const auto lower = LastMeasure(log, "lower_hz");
    const auto upper = LastMeasure(log, "upper_hz");
    const auto midband = LastMeasure(log, "midband_db");
    ASSERT_TRUE(lower && upper && midband) << log;
    for (const double d : {Relative(*lower, band.lower), Relative(*upper, band.upper),
                           Relative(*midband, 20 * std::log10(std::fabs(c.Avs)))}) {
      EXPECT_LE(d, kSmallSignalTolerance) << log;
      worst = std::max(worst, d);
    }
  }
  std::cout << "bypass and device capacitances: the small-signal deck against the exact network, largest " << worst
            << " relative\n";
}

// A 1 A AC current into the node, every source at zero: the node's voltage is the
// impedance there.
std::optional<double> InjectedImpedance(const DrivingPoint& point) {
  const std::string node = point.network.nodeNames.at(static_cast<std::size_t>(point.node));
  const std::string log = RunNgspice("* impedance\n" + NetworkLines(point.network) + "Iinject 0 " + node +
                              " DC 0 AC 1\n.control\nset numdgt=15\nac lin 1 1k 1k\nprint vr(" + node +
                              ")\nquit\n.endc\n.end\n");
  return LastMeasure(log, "vr(" + node + ")");
}

TEST(NetlistAgainstNgspice, ImpedancesAreAnAcCurrentInjections) {
  REQUIRE_NGSPICE();
  double worst = 0;
  for (const analysis_testing::CircuitCases& circuit : analysis_testing::AllCircuits()) {
    for (const analysis_testing::StageCase& c : circuit.cases) {
      SCOPED_TRACE(c.name);
      const Network midband = c.network(kMidBand);
      const Impedances z = MidBandImpedances(midband);
      const auto zin = InjectedImpedance(InputDrivingPoint(midband));
      const auto zout = InjectedImpedance(OutputDrivingPoint(midband));
      ASSERT_TRUE(zin && zout);
      EXPECT_LE(Relative(z.zin, *zin), 1e-6);
      EXPECT_LE(Relative(z.zout, *zout), 1e-6);
      worst = std::max({worst, Relative(z.zin, *zin), Relative(z.zout, *zout)});
    }
  }
  std::cout << "Zin and Zout against ngspice's current injection, largest " << worst << " relative\n";
}

// ---- the real circuit ----

// The deck's circuit lines with a bias point solved tightly, the figures asked for
// printed in full.
std::string OperatingPoint(const std::string& lines, const std::string& prints) {
  return RunNgspice("* bias\n" + lines + ".options reltol=1e-12 vntol=1e-12 abstol=1e-18\n.control\nset numdgt=15\nop\nprint " +
             prints + "\nquit\n.endc\n.end\n");
}

struct BiasCase {
  const char* name;
  std::string lines;
  std::string current;  // the simulator's vector of the device current the report gives
  double expected;
};

// Hand-checked stages in the active region: the worked examples, a BJT and a
// follower of lower current gain, the FET with RD = 1k and RD = 2k2 (the worked example's FET is
// ohmic, where the formulas' ID does not flow), and the same FETs as p-channel devices on -20 V.
TEST(NetlistAgainstNgspice, RealCircuitBiasCurrentIsTheReportsWithinThreePercent) {
  REQUIRE_NGSPICE();
  FetInputs fet1k = kFetExample;
  fet1k.RD = 1000;
  FetInputs fet2k2 = kFetExample;
  fet2k2.RD = 2200;
  const FetInputs pFet1k = Mirrored(fet1k);
  const FetInputs pFet2k2 = Mirrored(fet2k2);
  BjtInputs bjtLowBeta = kBjtExample;
  bjtLowBeta.Beta = 50;
  EmitterFollowerInputs followerLoaded = kFollowerExample;
  followerLoaded.BETA = 40;
  followerLoaded.Rser = 470;
  const auto bjt = [](const BjtInputs& in) { return CalculateBjt(in); };
  const auto follower = [](const EmitterFollowerInputs& in) { return CalculateEmitterFollower(in); };
  const BiasCase cases[] = {
      {"BJT", BjtCircuitLines(kBjtExample, bjt(kBjtExample)), "@q1[ie]", bjt(kBjtExample).IE},
      {"BJT Beta 50", BjtCircuitLines(bjtLowBeta, bjt(bjtLowBeta)), "@q1[ie]", bjt(bjtLowBeta).IE},
      {"follower", EmitterFollowerCircuitLines(kFollowerExample, follower(kFollowerExample)), "@q1[ie]",
       follower(kFollowerExample).IE},
      {"follower BETA 40 Rser 470", EmitterFollowerCircuitLines(followerLoaded, follower(followerLoaded)),
       "@q1[ie]", follower(followerLoaded).IE},
      {"FET RD 1k", FetCircuitLines(fet1k), "@j1[id]", CalculateFet(fet1k).ID},
      {"FET RD 2k2", FetCircuitLines(fet2k2), "@j1[id]", CalculateFet(fet2k2).ID},
      {"p-channel FET RD 1k", FetCircuitLines(pFet1k), "@j1[id]", -CalculateFet(pFet1k).ID},
      {"p-channel FET RD 2k2", FetCircuitLines(pFet2k2), "@j1[id]", -CalculateFet(pFet2k2).ID},
  };
  for (const BiasCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = OperatingPoint(c.lines, c.current);
    const auto current = LastMeasure(log, c.current);
    ASSERT_TRUE(current) << log;
    const double off = Relative(std::fabs(*current), c.expected);
    EXPECT_LE(off, 0.03);
    std::cout << c.name << ": ngspice's bias current " << std::fabs(*current) << " A, the report's " << c.expected
              << " A (" << off * 100 << " %)\n";
  }
}

// The same triode law in the simulator as a behavioural source: the same bias.
TEST(NetlistAgainstNgspice, ValveBiasIsTheTriodeLawsOperatingPoint) {
  REQUIRE_NGSPICE();
  double worst = 0;
  for (const TriodeParameters& tube : KnownTriodes()) {
    for (const double Rk : {820.0, 1500.0, 3300.0}) {
      SCOPED_TRACE(tube.name + " Rk " + std::to_string(Rk));
      ValveInputs in = kValveExample;
      in.Rk = Rk;
      const TriodeBias bias = TriodeBiasOf(in, tube);
      const std::string log = OperatingPoint(ValveCircuitLines(in, tube), "-i(vht) v(plate) v(cathode)");
      const auto Ia = LastMeasure(log, "-i(vht)");
      const auto Va = LastMeasure(log, "v(plate)");
      const auto Vk = LastMeasure(log, "v(cathode)");
      ASSERT_TRUE(Ia && Va && Vk) << log;
      for (const double d : {Relative(bias.Ia, *Ia), Relative(bias.Va, *Va), Relative(bias.Vk, *Vk)}) {
        EXPECT_LE(d, 1e-6);
        worst = std::max(worst, d);
      }
    }
  }
  std::cout << "valve bias against ngspice's .op with the same law, largest " << worst << " relative\n";
}

enum class Side { kUp, kDown };

// One side of the swing as the real circuit shows it: the source a sine of 1 kHz
// whose first half-cycle drives the output that way, beyond the source peak that
// the report says reaches the end (three times for a hard limit, 1.2 times
// for a condition, which the output then reaches slowly enough for CL to follow), so that no earlier half-cycle has charged the coupling
// capacitors. Where the device's limit is a hard one
// (cut-off) the output flattens there and its extreme is the end; where it is a
// condition the source keeps pushing through (the edge of saturation, a gate or
// grid reaching its cathode) the end is the output when `condition`, a voltage
// expression of the deck's nodes, crosses 0.
struct SwingCase {
  const char* name;
  std::string lines;
  double Avs;
  Headroom headroom;
  Side side;
  std::string condition;
  // Where the formulas' gain is not the device's (the FET's gm takes VGS as -ID RS),
  // the source peak that brings the condition, worked out from the device instead.
  double sourcePeak = 0;
};

std::optional<double> SwingEnd(const SwingCase& c) {
  const double peak = c.side == Side::kUp ? c.headroom.up : c.headroom.down;
  const bool sourceUp = (c.side == Side::kUp) == (c.Avs > 0);
  const double overdrive = c.condition.empty() ? 3 : 1.2;
  const double sourcePeak = c.sourcePeak > 0 ? c.sourcePeak : peak / std::fabs(c.Avs);
  const double amplitude = (sourceUp ? overdrive : -overdrive) * sourcePeak;
  std::string deck = c.lines;
  const std::string source = "Vs in 0 DC 0 AC 1";
  deck.replace(deck.find(source), source.size(), "Vs in 0 DC 0 SIN(0 " + std::to_string(amplitude) + " 1k)");
  std::string measure;
  if (c.condition.empty()) {
    measure = std::string("meas tran end ") + (c.side == Side::kUp ? "max" : "min") + " v(out) from=0 to=0.5m\n";
  } else {
    deck += "Bcondition condition 0 V = " + c.condition + "\n";
    measure = "meas tran end find v(out) when v(condition)=0 cross=1\n";
  }
  const std::string log = RunNgspice("* swing\n" + deck + ".control\nset numdgt=15\ntran 0.1u 0.5m 0 0.1u\n" + measure +
                                     "quit\n.endc\n.end\n");
  const auto end = LastMeasure(log, "end");
  if (!end) return std::nullopt;
  return std::fabs(*end);
}

TEST(NetlistAgainstNgspice, HeadroomIsWhereTheRealCircuitClips) {
  REQUIRE_NGSPICE();
  const BjtResults bjt = CalculateBjt(kBjtExample);
  const Headroom bjtRoom = BjtLimits(kBjtExample, bjt, {}).headroom;
  const EmitterFollowerResults follower = CalculateEmitterFollower(kFollowerExample);
  const Headroom followerRoom = EmitterFollowerLimits(kFollowerExample, follower, {}).headroom;
  const auto fet = [](double RD) {
    FetInputs in = kFetExample;
    in.RD = RD;
    return in;
  };
  const FetResults fet1k = CalculateFet(fet(1000));
  const FetResults fet2k2 = CalculateFet(fet(2200));
  const FetInputs pFet1kIn = Mirrored(fet(1000));
  const FetInputs pFet2k2In = Mirrored(fet(2200));
  const FetResults pFet1k = CalculateFet(pFet1kIn);
  const FetResults pFet2k2 = CalculateFet(pFet2k2In);
  const TriodeParameters tube = *FindTriode("12AX7");
  const ValveResults valve = CalculateValve(kValveExample);
  const TriodeBias valveBias = TriodeBiasOf(kValveExample, tube);
  const Headroom valveRoom = ValveLimits(kValveExample, valve, valveBias, tube).headroom;
  const std::string bjtLines = BjtCircuitLines(kBjtExample, bjt);
  const std::string followerLines = EmitterFollowerCircuitLines(kFollowerExample, follower);
  const std::string valveLines = ValveCircuitLines(kValveExample, tube);
  const SwingCase cases[] = {
      {"BJT up (cut-off)", bjtLines, bjt.Avs, bjtRoom, Side::kUp, ""},
      {"BJT down (saturation)", bjtLines, bjt.Avs, bjtRoom, Side::kDown, "V(collector,emitter)-0.2"},
      {"follower up (saturation)", followerLines, follower.Avs, followerRoom, Side::kUp, "V(collector,inner)-0.2"},
      {"follower down (cut-off)", followerLines, follower.Avs, followerRoom, Side::kDown, ""},
      {"FET RD 1k up (cut-off)", FetCircuitLines(fet(1000)), fet1k.Avs,
       FetLimits(fet(1000), fet1k).headroom, Side::kUp, ""},
      {"FET RD 1k down (gate-current)", FetCircuitLines(fet(1000)), fet1k.Avs,
       FetLimits(fet(1000), fet1k).headroom, Side::kDown, "V(gate,source)",
       -(fet1k.VG - fet1k.ID * 1000) * (600 + fet1k.Rin) / fet1k.Rin},
      {"FET RD 2k2 down (ohmic)", FetCircuitLines(fet(2200)), fet2k2.Avs,
       FetLimits(fet(2200), fet2k2).headroom, Side::kDown, "V(drain,source)-V(gate,source)-4"},
      // The p-channel stage's drain falls to cut-off and rises to the gate's current.
      {"p-channel FET RD 1k down (cut-off)", FetCircuitLines(pFet1kIn), pFet1k.Avs,
       FetLimits(pFet1kIn, pFet1k).headroom, Side::kDown, ""},
      {"p-channel FET RD 1k up (gate-current)", FetCircuitLines(pFet1kIn), pFet1k.Avs,
       FetLimits(pFet1kIn, pFet1k).headroom, Side::kUp, "V(gate,source)",
       (pFet1k.VG - pFet1k.ID * 1000) * (600 + pFet1k.Rin) / pFet1k.Rin},
      {"p-channel FET RD 2k2 up (ohmic)", FetCircuitLines(pFet2k2In), pFet2k2.Avs,
       FetLimits(pFet2k2In, pFet2k2).headroom, Side::kUp, "V(gate,source)-V(drain,source)-4"},
      {"valve up (cut-off)", valveLines, valve.Avs, valveRoom, Side::kUp, ""},
      {"valve down (grid-current)", valveLines, valve.Avs, valveRoom, Side::kDown, "V(grid,cathode)"},
  };
  for (const SwingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.headroom.assessed);
    const std::optional<double> simulated = SwingEnd(c);
    ASSERT_TRUE(simulated);
    const double expected = c.side == Side::kUp ? c.headroom.up : c.headroom.down;
    EXPECT_LE(Relative(*simulated, expected), 0.05) << *simulated << " V in the simulation";
    std::cout << c.name << ": the report's " << expected << " V, ngspice's " << *simulated << " V ("
              << (*simulated / expected - 1) * 100 << " %)\n";
  }
}

}  // namespace
}  // namespace analysis
