#include "analysis/stage_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_test_support.h"
#include "analysis/worked_examples_test_data.h"

namespace analysis {
namespace {

using circuits::BiasQuantity;
using circuits::Warning;
using network::Band;

StageAnalysis Fet(const circuits::fet::FetInputs& in) { return AnalyseStage(circuits::fet::EvaluateFet(in)); }
StageAnalysis Bjt(const circuits::bjt::BjtInputs& in) { return AnalyseStage(circuits::bjt::EvaluateBjt(in)); }
StageAnalysis Follower(const circuits::follower::EmitterFollowerInputs& in) {
  return AnalyseStage(circuits::follower::EvaluateEmitterFollower(in));
}
StageAnalysis Valve(const circuits::valve::ValveInputs& in) {
  return AnalyseStage(circuits::valve::EvaluateValve(in));
}

struct ExpectedQuantity {
  std::string name;
  double value;
  double tolerance;  // absolute
  std::string unit;
};

struct BiasCase {
  std::string name;
  StageAnalysis analysis;
  std::vector<ExpectedQuantity> quantities;
  std::string region;
  std::vector<std::string> warnings;
};

std::vector<std::string> Ids(const std::vector<Warning>& warnings) {
  std::vector<std::string> ids;
  for (const Warning& w : warnings) ids.push_back(w.id);
  return ids;
}

void ExpectBias(const BiasCase& c) {
  SCOPED_TRACE(c.name);
  const std::vector<BiasQuantity>& q = c.analysis.bias.quantities;
  ASSERT_EQ(q.size(), c.quantities.size());
  for (std::size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].name, c.quantities[i].name);
    EXPECT_NEAR(q[i].value, c.quantities[i].value, c.quantities[i].tolerance) << q[i].name;
    EXPECT_EQ(q[i].unit, c.quantities[i].unit) << q[i].name;
  }
  EXPECT_EQ(c.analysis.bias.region, c.region);
  EXPECT_EQ(Ids(c.analysis.warnings), c.warnings);
  for (const Warning& w : c.analysis.warnings) {
    EXPECT_FALSE(w.text.empty()) << w.id;
    EXPECT_EQ(w.text.back(), '.') << w.id;
  }
}

// Figures by hand from the worked examples' own figures: the BJT's VCE = 12 - IE (4700 + 1000 +
// 100), the follower's 12 - IE (1000 + 47 + 1000), the FET's VGS = VG - ID RS and
// VDS = 20 - ID (4700 + 1000).
TEST(StageAnalysis, WorkedExamplesGiveTheirBiasPoints) {
  const BiasCase cases[] = {
      {"BJT",
       Bjt(kBjtExample),
       {{"IE", 0.001188427, 5e-10, "A"}, {"VCE", 5.1071234, 5e-6, "V"}},
       "active",
       {}},
      {"emitter follower",
       Follower(kFollowerExample),
       {{"IE", 0.004134165, 5e-10, "A"}, {"VCE", 3.5373642, 5e-6, "V"}},
       "active",
       {}},
      // The worked FET stage leaves only 0.26 V across the drain: below VGS - Vp = 2.35 V.
      {"FET",
       Fet(kFetExample),
       {{"ID", 0.003463964, 5e-10, "A"},
        {"VGS", -1.645782, 1e-6, "V"},
        {"VDS", 0.2554052, 5e-6, "V"}},
       "ohmic",
       {"fet-ohmic"}},
      {"valve",
       Valve(kValveExample),
       {},
       "not assessed",
       {}},
  };
  for (const BiasCase& c : cases) ExpectBias(c);
}

// A worked example with one input changed.
template <class Inputs>
Inputs With(const Inputs& example, double Inputs::*field, double value) {
  Inputs in = example;
  in.*field = value;
  return in;
}

// Hand figures: with Rb1 = 2 k the base sits at 12 x 2/49 = 0.4898 V, below Vbe, and
// IE = (0.4898 - 0.7) / (1918.4 / 100 + 1100) = -0.18782 mA; Rc = 22 k takes
// 1.188 mA x 23.1 k = 27.45 V, more than the supply. The follower's base with
// RB2 = 2.2 k sits at 12 x 2.2 / 49.2 = 0.5366 V, below VBE. Rc = 8.87 k leaves
// 12 - 1.188427 mA x 9.97 k = 0.1514 V, just inside the 0.2 V saturation line.
TEST(StageAnalysis, BipolarStagesOutsideTheActiveRegionWarn) {
  const BiasCase cases[] = {
      {"BJT with its base below Vbe",
       Bjt(With(kBjtExample, &circuits::bjt::BjtInputs::Rb1, 2000)),
       {{"IE", -0.00018781911013858495, 1e-15, "A"}, {"VCE", 13.089350838803792, 1e-9, "V"}},
       "cut off",
       {"bjt-cut-off"}},
      {"BJT with a large collector resistor",
       Bjt(With(kBjtExample, &circuits::bjt::BjtInputs::Rc, 22000)),
       {{"IE", 0.001188427, 5e-10, "A"}, {"VCE", -15.452664, 2e-5, "V"}},
       "saturated",
       {"bjt-saturated"}},
      {"BJT with VCE between 0.1 V and 0.2 V",
       Bjt(With(kBjtExample, &circuits::bjt::BjtInputs::Rc, 8870)),
       {{"IE", 0.001188427, 5e-10, "A"}, {"VCE", 0.1513828, 5e-6, "V"}},
       "saturated",
       {"bjt-saturated"}},
      {"follower with its base below VBE",
       Follower(With(kFollowerExample, &circuits::follower::EmitterFollowerInputs::RB2, 2200)),
       {{"IE", -0.00015300762754441781, 1e-15, "A"}, {"VCE", 12.313206613583423, 1e-9, "V"}},
       "cut off",
       {"bjt-cut-off"}},
      {"follower with a large collector resistor",
       Follower(With(kFollowerExample, &circuits::follower::EmitterFollowerInputs::Rc, 2000)),
       {{"IE", 0.004134165, 5e-10, "A"}, {"VCE", -0.5968008, 5e-6, "V"}},
       "saturated",
       {"bjt-saturated"}},
  };
  for (const BiasCase& c : cases) ExpectBias(c);
}

// Hand figures: RD = 1 k leaves VDS = 20 - 0.003463964 x 2000 = 13.07 V; RS = 0 puts
// the gate at VG = 1.818 V with ID = IDss (1 + 1.818/4)^2 = 21.16 mA; the divider
// at half of 24 V with RS = 2.2 k gives ID = 5.7813 mA (the smaller root of
// 5377.8 ID^2 - 74.333 ID + 0.25 = 0) and gm = (0.02 / 3)(1 - 12.719 / 3) < 0.
TEST(StageAnalysis, FetRegionsAndTheSignOfGm) {
  const BiasCase cases[] = {
      {"FET in saturation",
       Fet(With(kFetExample, &circuits::fet::FetInputs::RD, 1000)),
       {{"ID", 0.003463964, 5e-10, "A"},
        {"VGS", -1.645782, 1e-6, "V"},
        {"VDS", 13.072072, 2e-6, "V"}},
       "saturation",
       {}},
      {"FET without a source resistor",
       Fet(With(kFetExample, &circuits::fet::FetInputs::RS, 0)),
       {{"ID", 0.02115702479338843, 1e-15, "A"},
        {"VGS", 1.8181818181818181, 1e-12, "V"},
        {"VDS", -79.43801652892563, 1e-9, "V"}},
       "gate forward-biased",
       {"fet-gate-forward-biased", "fet-no-saturation-solution"}},
      // At most 24 V / 4k4 = 5.45 mA can flow, and with that through RS the gate
      // is at the source: any real current leaves the gate above it.
      {"FET whose formula gives a negative gm",
       Fet(analysis_testing::kNegativeGmFet),
       {{"ID", 0.005781339289242264, 1e-15, "A"},
        {"VGS", -0.7189464363329794, 1e-9, "V"},
        {"VDS", -1.4378928726659588, 1e-9, "V"}},
       "gate forward-biased",
       {"fet-gate-forward-biased", "fet-no-saturation-solution", "fet-negative-gm"}},
  };
  for (const BiasCase& c : cases) ExpectBias(c);
}

// The square law's root put where no JFET in the circuit can be. By hand: RD = 22k
// leaves VDS = 20 - 3.463964 mA x 23k = -59.67 V; at most 20 / 23k = 0.87 mA can
// flow, and RS then holds the gate 1.818 - 0.87 = +0.95 V above the source. With
// RG2 = RG1 the gate sits at 10 V: 625 ID^2 - 18.5 ID + 0.1225 = 0 gives ID = 10 mA,
// VGS = 0 and VDS = 20 - 57 = -37 V, while at most 3.5 mA can flow, leaving the gate
// 6.5 V above the source (and gm = (0.02 / 4)(1 - 10 / 4) < 0). Both gates conduct: a real JFET's gate draws current
// there. These were reported "ohmic" from the impossible root.
TEST(StageAnalysis, FetWithoutASaturationSolutionTellsTheRealRegion) {
  const BiasCase cases[] = {
      {"RD 22k",
       Fet(With(kFetExample, &circuits::fet::FetInputs::RD, 22000)),
       {{"ID", 0.003463964, 5e-10, "A"}, {"VGS", -1.645782, 1e-6, "V"}, {"VDS", -59.67117, 1e-5, "V"}},
       "gate forward-biased",
       {"fet-gate-forward-biased", "fet-no-saturation-solution"}},
      {"RG2 = RG1",
       Fet(With(kFetExample, &circuits::fet::FetInputs::RG2, 1000000)),
       {{"ID", 0.01, 1e-12, "A"}, {"VGS", 0, 1e-9, "V"}, {"VDS", -37, 1e-8, "V"}},
       "gate forward-biased",
       {"fet-gate-forward-biased", "fet-no-saturation-solution", "fet-negative-gm"}},
  };
  for (const BiasCase& c : cases) {
    ExpectBias(c);
    EXPECT_FALSE(c.analysis.bias.isBiasPoint) << c.name;
  }
  EXPECT_TRUE(Fet(With(kFetExample, &circuits::fet::FetInputs::RD, 1000)).bias.isBiasPoint);
  EXPECT_FALSE(Fet(kFetExample).bias.isBiasPoint) << "ohmic: the formulas' ID does not flow";
}

TEST(StageAnalysis, ModelDiffersFollowsTheRegionWarnings) {
  // The follower whose load of 50 ohms is far below Rem, with C1's corner near C2's:
  // C1 raises the output resistance that C2 sees, and the model misses by 6 dB.
  circuits::follower::EmitterFollowerInputs in =
      With(kFollowerExample, &circuits::follower::EmitterFollowerInputs::RL, 50);
  in.C1 = 100e-9;
  in.C2 = 10e-6;
  const StageAnalysis alone = Follower(in);
  EXPECT_EQ(Ids(alone.warnings), std::vector<std::string>{"model-differs"});
  EXPECT_GT(alone.maxGainDifferenceDb, 5);
  in.Rc = 2000;
  EXPECT_EQ(Ids(Follower(in).warnings),
            (std::vector<std::string>{"bjt-saturated", "model-differs"}));
}

TEST(StageAnalysis, WithoutTheModelBandTheRestIsTheSame) {
  // The follower whose model misses by 6 dB, so that "model-differs" takes part.
  circuits::follower::EmitterFollowerInputs differs =
      With(kFollowerExample, &circuits::follower::EmitterFollowerInputs::RL, 50);
  differs.C1 = 100e-9;
  differs.C2 = 10e-6;
  const std::vector<circuits::Evaluation> evaluations = {
      circuits::fet::EvaluateFet(kFetExample), circuits::bjt::EvaluateBjt(kBjtExample),
      circuits::follower::EvaluateEmitterFollower(kFollowerExample),
      circuits::follower::EvaluateEmitterFollower(differs), circuits::valve::EvaluateValve(kValveExample)};
  for (const circuits::Evaluation& e : evaluations) {
    const StageAnalysis all = AnalyseStage(e);
    const StageAnalysis lean = AnalyseStage(e, {.modelBand = false});
    EXPECT_GT(all.model.lower, 0);
    EXPECT_EQ(lean.model.lower, 0);
    EXPECT_EQ(lean.model.upper, 0);
    EXPECT_EQ(lean.exact.lower, all.exact.lower);
    EXPECT_EQ(lean.exact.upper, all.exact.upper);
    EXPECT_EQ(lean.maxGainDifferenceDb, all.maxGainDifferenceDb);
    EXPECT_EQ(lean.maxPhaseDifferenceDeg, all.maxPhaseDifferenceDeg);
    EXPECT_EQ(Ids(lean.warnings), Ids(all.warnings));
    EXPECT_EQ(lean.bias.region, all.bias.region);
    // Without the phase difference too, as a spread's runs: the gain's difference
    // still decides "model-differs".
    const StageAnalysis leaner = AnalyseStage(e, {.modelBand = false, .phaseDifference = false});
    EXPECT_EQ(leaner.exact.lower, all.exact.lower);
    EXPECT_EQ(leaner.exact.upper, all.exact.upper);
    EXPECT_EQ(leaner.maxGainDifferenceDb, all.maxGainDifferenceDb);
    EXPECT_EQ(leaner.maxPhaseDifferenceDeg, 0);
    EXPECT_EQ(Ids(leaner.warnings), Ids(all.warnings));
  }
}

TEST(StageAnalysis, WorkedExamplesKeepTheModelWithin1Db) {
  for (const analysis_testing::CircuitCases& circuit : analysis_testing::AllCircuits()) {
    const StageAnalysis a = circuit.cases.front().analyse();
    EXPECT_LT(a.maxGainDifferenceDb, 1) << circuit.circuit;
    EXPECT_GT(a.maxGainDifferenceDb, 0) << circuit.circuit;
    for (const Warning& w : a.warnings) EXPECT_NE(w.id, "model-differs") << circuit.circuit;
  }
}

// The model's half-power points solved apart from the program: with x = f^2 they
// are the two positive roots of (x + F_low1^2)(x + F_low2^2)(x + F_high^2) =
// 2 F_high^2 x^2, for each worked example's stored corners.
TEST(StageAnalysis, ModelBandIsTheHalfPowerBandOfTheThreeCorners) {
  const struct {
    std::string circuit;
    StageAnalysis analysis;
    Band expected;
  } cases[] = {
      {"FET", Fet(kFetExample), {11.096206716176537, 49778.245742896645}},
      {"BJT", Bjt(kBjtExample), {32.034916746062827, 49778.229414430796}},
      {"emitter follower", Follower(kFollowerExample), {19.055551362374405, 2822920.8407442346}},
      {"valve",
       Valve(kValveExample),
       {2.4265453607931677, 42971.834521275829}},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.analysis.model.lower, c.expected.lower, 1e-9 * c.expected.lower) << c.circuit;
    EXPECT_NEAR(c.analysis.model.upper, c.expected.upper, 1e-9 * c.expected.upper) << c.circuit;
  }
}

// CL = C2 = 1 uF puts F_high at 49.8 Hz, above F_low1 = 28.6 Hz by less than 2:
// C1's high-pass and CL's low-pass alone peak at 1 / (1 + 28.6 / 49.8) = 0.64 of
// the gain, below 1/sqrt(2), so neither the model nor the network reaches the
// half-power level, and the comparison runs over the corners instead.
TEST(StageAnalysis, OverlappingCornersLeaveNoBand) {
  const StageAnalysis a = Bjt(With(kBjtExample, &circuits::bjt::BjtInputs::CL, 1e-6));
  EXPECT_EQ(a.model.lower, 0);
  EXPECT_EQ(a.model.upper, 0);
  EXPECT_EQ(a.exact.lower, 0);
  EXPECT_EQ(a.exact.upper, 0);
  EXPECT_GT(a.maxGainDifferenceDb, 1);
  EXPECT_EQ(Ids(a.warnings), std::vector<std::string>{"model-differs"});
}

TEST(StageAnalysis, ResultsWithoutAValueAreNotAssessed) {
  const StageAnalysis a = Bjt(With(kBjtExample, &circuits::bjt::BjtInputs::C1, 0));
  EXPECT_EQ(a.bias.region, "not assessed");
  EXPECT_TRUE(a.bias.quantities.empty());
  EXPECT_TRUE(a.warnings.empty());
  EXPECT_EQ(a.model.lower, 0);
  EXPECT_EQ(a.exact.upper, 0);
  EXPECT_EQ(a.maxGainDifferenceDb, 0);
}

}  // namespace
}  // namespace analysis
