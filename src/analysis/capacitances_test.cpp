// The bypass capacitors and the device capacitances in each circuit's exact
// network: their limits give back the formulas' network, a textbook case gives its
// hand-worked figures, and the stage analysis names what sets each -3 dB point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/stage_analysis.h"
#include "analysis/worked_examples_test_data.h"
#include "circuit_list/circuit_list.h"
#include "network/frequency_search.h"
#include "network/network.h"

namespace analysis {
namespace {

using circuits::bjt::BjtInputs;
using circuits::fet::FetInputs;
using circuits::follower::EmitterFollowerInputs;
using circuits::valve::ValveInputs;

network::Band BandOf(const network::Network& n, double Avs, double lowest, double highest) {
  const network::NetworkSolver solver(n);
  return network::HalfPowerBand([&](double f) { return std::abs(solver.at(f)); }, Avs, lowest, highest);
}

// One stage with its extra capacitances, and the same made ideal another way.
struct Limit {
  std::string name;
  std::function<network::Network(double)> network;  // with the capacitance given
  double Avs, lowest, highest;
  double ideal;   // the capacitance that stands for the ideal one: huge or tiny
};

double Relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

template <class Inputs, class Results>
Limit MakeLimit(std::string name, Inputs in, double Inputs::*member, double ideal,
                Results (*calculate)(const Inputs&),
                network::Network (*build)(const Inputs&, const Results&, const network::Capacitors&)) {
  const Results out = calculate(in);
  const double lowest = std::min({out.F_low1, out.F_low2, out.F_high});
  const double highest = std::max({out.F_low1, out.F_low2, out.F_high});
  return {std::move(name),
          [=](double farads) {
            Inputs with = in;
            with.*member = farads;
            return build(with, calculate(with), {});
          },
          out.Avs, lowest, highest, ideal};
}

// A bypass capacitor made huge is the perfect bypass the formulas take (the
// capacitor left out); a device capacitance made tiny is none, and the upper point
// is CL's alone again.
TEST(Capacitances, TheirLimitsGiveTheFormulasNetwork) {
  using namespace circuits;
  const Limit cases[] = {
      MakeLimit("BJT CE", kBjtExample, &BjtInputs::CE, 1e6, bjt::CalculateBjt, bjt::BjtNetwork),
      MakeLimit("BJT Cbc", kBjtExample, &BjtInputs::Cbc, 1e-30, bjt::CalculateBjt, bjt::BjtNetwork),
      MakeLimit("BJT Cbe", kBjtExample, &BjtInputs::Cbe, 1e-30, bjt::CalculateBjt, bjt::BjtNetwork),
      MakeLimit("FET CS", kFetExample, &FetInputs::CS, 1e6, fet::CalculateFet, fet::FetNetwork),
      MakeLimit("FET Cgd", kFetExample, &FetInputs::Cgd, 1e-30, fet::CalculateFet, fet::FetNetwork),
      MakeLimit("FET Cgs", kFetExample, &FetInputs::Cgs, 1e-30, fet::CalculateFet, fet::FetNetwork),
      MakeLimit("follower Cbc", kFollowerExample, &EmitterFollowerInputs::Cbc, 1e-30,
                follower::CalculateEmitterFollower, follower::EmitterFollowerNetwork),
      MakeLimit("valve Ck", kValveExample, &ValveInputs::Ck, 1e6, valve::CalculateValve, valve::ValveNetwork),
      MakeLimit("valve Cga", kValveExample, &ValveInputs::Cga, 1e-30, valve::CalculateValve, valve::ValveNetwork),
      MakeLimit("valve Cgk", kValveExample, &ValveInputs::Cgk, 1e-30, valve::CalculateValve, valve::ValveNetwork),
  };
  for (const Limit& c : cases) {
    SCOPED_TRACE(c.name);
    const network::Band without = BandOf(c.network(0), c.Avs, c.lowest, c.highest);
    const network::Band limit = BandOf(c.network(c.ideal), c.Avs, c.lowest, c.highest);
    ASSERT_GT(without.lower, 0);
    ASSERT_GT(without.upper, 0);
    EXPECT_LE(Relative(limit.lower, without.lower), 1e-6);
    EXPECT_LE(Relative(limit.upper, without.upper), 1e-6);
    // And the capacitance at a real value does move the band.
    const network::Band real = BandOf(c.network(c.ideal > 1 ? 10e-6 : 1e-9), c.Avs, c.lowest, c.highest);
    EXPECT_GT(std::max(Relative(real.lower, without.lower), Relative(real.upper, without.upper)), 1e-3);
  }
}

// The BJT worked example with CE = 100 uF, worked by hand. CE sees Reb in parallel
// with what looks into the emitter, Rem + re + (Rs || RB) / Beta = 100 + 25.243 +
// 532.1 / 100 = 130.57 ohms: 115.699 ohms, a pole at 1 / (2 pi 100u 115.699) =
// 13.756 Hz, and a zero at 1 / (2 pi 100u 1k) = 1.5915 Hz. With C1 and C2 shorted and
// CL open the gain falls to half power where (fz^2 + f^2) / (fp^2 + f^2) = 1/2, at
// f = sqrt(fp^2 - 2 fz^2) = 13.57 Hz (the input's own change with Zeb moves it a
// little).
// The Miller estimate with Cbc = 5 pF and Cbe = 20 pF: |Av| = 25.529, the input sees
// Rs || Rin = 600 || 4972.1 = 535.4 ohms with 20p + 5p (1 + 25.529) = 152.6 pF:
// 1.9475 MHz; the output Rc || RL = 3197.3 ohms with 1n + 5p (1 + 1/25.529) =
// 1.0052 nF: 49.52 kHz; both time constants added: 48.29 kHz.
TEST(Capacitances, BjtWorkedExampleByHand) {
  BjtInputs in = kBjtExample;
  in.CE = 100e-6;
  const circuits::bjt::BjtResults out = circuits::bjt::CalculateBjt(in);
  const network::Capacitors ideal{network::CapacitorState::kShorted, network::CapacitorState::kShorted,
                                  network::CapacitorState::kOpen};
  const network::Band band = BandOf(circuits::bjt::BjtNetwork(in, out, ideal), out.Avs, 1, 100);
  EXPECT_NEAR(band.lower, 13.57, 0.01 * 13.57);
  EXPECT_EQ(band.upper, 0) << "nothing but CE is left";
  in.Cbc = 5e-12;
  in.Cbe = 20e-12;
  const circuits::CapacitanceFigures f = circuits::bjt::BjtCapacitances(in, out);
  EXPECT_NEAR(f.bypassOhms, 115.699, 0.001);
  EXPECT_EQ(f.bypassName, "CE");
  ASSERT_TRUE(f.hasMiller);
  EXPECT_NEAR(f.millerInputHz, 1.9475e6, 0.0005e6);
  EXPECT_NEAR(f.millerOutputHz, 49.52e3, 0.01e3);
  EXPECT_NEAR(f.millerUpperHz, 48.29e3, 0.01e3);
}

// What sets each point: the smaller CE sets the lower point, CL the upper one; a
// large Cbc takes the upper point over through the Miller effect.
TEST(Capacitances, TheAnalysisNamesWhatSetsEachPoint) {
  const circuits::Circuit& bjt = *circuit_list::FindCircuit("bjt");
  const auto values = [](double CE, double Cbc) {
    const BjtInputs& e = kBjtExample;
    return std::vector<double>{e.Vcc, e.Rb1, e.Rb2, e.Rs, e.Reb, e.Rem, e.Rc, e.RL, e.Beta, e.Vbe, e.C1, e.C2, e.CL,
                               CE, Cbc, 0};
  };
  struct Case {
    double CE, Cbc;
    const char* lower;
    const char* upper;
  };
  for (const Case& c : {Case{10e-6, 5e-12, "CE", "CL"}, Case{10e-6, 200e-12, "CE", "Cbc"},
                        Case{1, 5e-12, "C1", "CL"}}) {
    SCOPED_TRACE(std::to_string(c.CE) + " " + std::to_string(c.Cbc));
    const std::vector<double> v = values(c.CE, c.Cbc);
    const StageAnalysis a = AnalyseStage(bjt.evaluate(v, {}));
    const CapacitanceFindings found = FindCapacitances(bjt, v, a.exact);
    EXPECT_EQ(found.lower.element, c.lower);
    EXPECT_EQ(found.upper.element, c.upper);
    // A decade below C1 and C2's own 32.06 Hz through 115.7 ohms: 429.4 uF.
    EXPECT_NEAR(found.bypassSuggested, 429.4e-6, 0.5e-6);
  }
}

}  // namespace
}  // namespace analysis
