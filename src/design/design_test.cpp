#include "design/design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit_list/circuit_list.h"
#include "design/design_report.h"

namespace design {
namespace {

using circuits::DesignRequest;
using circuits::PartRole;

struct Asked {
  std::string circuit;
  DesignRequest request;
  Series series = Series::kE24;
};

DesignRequest Request(std::initializer_list<std::pair<const std::string, double>> values) {
  DesignRequest r;
  r.values = values;
  return r;
}

Design DesignOf(const Asked& asked) {
  return DesignStage(*circuit_list::FindCircuit(asked.circuit), asked.request, asked.series);
}

double IdealOf(const Design& d, const std::string& name) {
  for (const Part& p : d.parts) {
    if (p.name == name) return p.ideal;
  }
  ADD_FAILURE() << "no part " << name;
  return 0;
}

double ValueOf(const Design& d, const std::string& name) {
  for (const Part& p : d.parts) {
    if (p.name == name) return p.value;
  }
  ADD_FAILURE() << "no part " << name;
  return 0;
}

// Every target met, the bias point sound, every resistor a member of the series
// (0 stands for no resistor) and every coupling capacitor one of the capacitor
// series.
void ExpectSoundDesign(const Design& d, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(d.infeasible, "");
  for (const GoalCheck& g : d.goals) EXPECT_TRUE(g.met) << g.name << ": " << g.why;
  EXPECT_EQ(d.biasWhy, "");
  EXPECT_TRUE(d.allMet());
  for (const Part& p : d.parts) {
    if (p.role == PartRole::kResistor && p.value != 0) {
      EXPECT_TRUE(IsMember(p.value, d.series)) << p.name << " = " << p.value;
    }
    if (p.role == PartRole::kCapacitor) {
      EXPECT_TRUE(IsMember(p.value, d.capacitorSeries)) << p.name << " = " << p.value;
    }
  }
}

// A common-emitter stage, worked by hand.
//   Given Vcc = 12 V, Beta = 100, Vbe = 0.7 V, Rs = 600 Ω, RL = 10 kΩ; wanted
//   Avs = -10 at IE = 1 mA, lower -3 dB point 20 Hz. Emitter at Vcc/10 = 1.2 V:
//   Reb + Rem = 1.2 V / 1 mA = 1.2 kΩ. Divider current 10 IE/Beta = 100 µA:
//   Rb1 + Rb2 = 120 kΩ. IE = (VBB - Vbe) / (RB/Beta + RE) with VBB = 12 Rb1/120k
//   and RB = Rb1 Rb2/120k gives 8.333e-11 Rb1^2 + 9e-5 Rb1 - 1.9 = 0:
//   Rb1 = (sqrt(8.1e-9 + 6.333e-10) - 9e-5) / 1.6667e-10 = 20.71 kΩ, Rb2 = 99.29 kΩ
//   (check: VBB = 2.071 V, RB = 17.14 kΩ, IE = 1.371 V / 1371 Ω = 1.000 mA).
//   re = 0.03 V / 1 mA = 30 Ω. With Rem = 340.1 Ω and Rc = 6.369 kΩ: rac =
//   Rc || RL = 3.891 kΩ; the swing is symmetric, IE (rac + Rem) = 4.231 V =
//   12 - 1 mA (6.369k + 1.2k) - 0.2 V; Av = 3891 / 370.1 = 10.51, Rin = 17.14k ||
//   100 x 370.1 = 11.72 kΩ, Avs = -10.51 x 11.72k / 12.32k = -10.00. Each coupling
//   capacitor at 20 Hz x sqrt(sqrt 2 - 1) = 12.87 Hz: C1 = 1 / (2 pi 12.87 Hz
//   x 12.32 kΩ) = 1.004 µF, C2 = 1 / (2 pi 12.87 Hz x 16.37 kΩ) = 755 nF (both
//   then scaled by the few parts in 10^4 that bring the exact network's point,
//   where the two corners interact, onto 20 Hz).
TEST(Design, TheCommonEmitterStageWorkedByHand) {
  const Design d = DesignOf({"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3},
                                             {"CL", 1e-9}, {"Avs", -10}})});
  const struct {
    const char* name;
    double ideal;
  } parts[] = {{"Rb1", 20.71e3}, {"Rb2", 99.29e3}, {"Reb", 859.9}, {"Rem", 340.1},
               {"Rc", 6.369e3},  {"C1", 1.004e-6}, {"C2", 755.4e-9}};
  for (const auto& p : parts) EXPECT_NEAR(IdealOf(d, p.name) / p.ideal, 1, 1e-3) << p.name;
  ExpectSoundDesign(d, "bjt by hand");
  // E24: the divider pair 20k and 100k (ratio 0.1667 against 0.1726), Reb and Rem
  // trimmed for IE and Avs, Rc to its nearest 6.2k.
  EXPECT_EQ(ValueOf(d, "Rb1"), 20e3);
  EXPECT_EQ(ValueOf(d, "Rb2"), 100e3);
  EXPECT_EQ(ValueOf(d, "Rc"), 6.2e3);
}

// A JFET common-source stage, worked by hand.
//   Given Vdd = 20 V, Vp = -4 V, IDss = 10 mA, Rso = 600 Ω, RL = 10 kΩ; wanted
//   Avs = -5 at ID = IDss/4 = 2.5 mA. The square law gives VGS = Vp (1 -
//   sqrt(ID/IDss)) = -2 V. The gate at (VGS - Vp)/10 = 0.2 V: RS = (0.2 + 2) V /
//   2.5 mA = 880 Ω; Rin = 1 MΩ from the divider ratio 0.2/20 = 0.01: RG2 =
//   1M/0.99 = 1.0101 MΩ, RG1 = 1M/0.01 = 100 MΩ. The formulas' gm = 2 IDss/|Vp|
//   (1 - ID RS/|Vp|) = 5 mS x 0.45 = 2.25 mS (the device's 2.5 mS less a tenth).
//   RD || RL = 5 / (2.25 mS x 1M/1.0006M) = 2224 Ω, so RD = 2859 Ω; VDS = 20 -
//   2.5 mA x 3.739 kΩ = 10.65 V, above VGS - Vp = 2 V: in saturation.
TEST(Design, TheCommonSourceStageWorkedByHand) {
  const Design d = DesignOf({"fet", Request({{"Vdd", 20}, {"Vp", -4}, {"IDss", 10e-3}, {"Rso", 600},
                                             {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -5}})});
  const struct {
    const char* name;
    double ideal;
  } parts[] = {{"RS", 880}, {"RG1", 100e6}, {"RG2", 1.0101e6}, {"RD", 2859.3}};
  for (const auto& p : parts) EXPECT_NEAR(IdealOf(d, p.name) / p.ideal, 1, 1e-4) << p.name;
  ExpectSoundDesign(d, "fet by hand");
}

// Feasible requests of every circuit, in several series.
TEST(Design, FeasibleRequestsMeetEveryTargetWhenRounded) {
  const std::vector<Asked> requests = {
      {"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10}})},
      {"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10}}),
       Series::kE12},
      {"bjt", Request({{"Vcc", 24}, {"Beta", 250}, {"Rs", 50}, {"RL", 47e3}, {"CL", 100e-12}, {"Avs", -40},
                       {"IE", 2e-3}, {"f_low", 5}, {"f_high", 100e3}, {"swing", 4}}),
       Series::kE96},
      {"bjt", Request({{"Vcc", 9}, {"Beta", 150}, {"Vbe", 0.65}, {"Rs", 1e3}, {"RL", 4.7e3}, {"CL", 470e-12},
                       {"Avs", -3}, {"IE", 0.5e-3}, {"VE", 1.5}}),
       Series::kE6},
      {"fet", Request({{"Vdd", 20}, {"Vp", -4}, {"IDss", 10e-3}, {"Rso", 600}, {"RL", 10e3}, {"CL", 1e-9},
                       {"Avs", -5}})},
      {"fet", Request({{"Vdd", 15}, {"Vp", -2}, {"IDss", 5e-3}, {"Rso", 0}, {"RL", 47e3}, {"CL", 50e-12},
                       {"Avs", -8}, {"ID", 2e-3}, {"f_low", 10}, {"swing", 1}}),
       Series::kE48},
      {"follower", Request({{"Vcc", 12}, {"BETA", 100}, {"RS", 600}, {"RL", 10e3}, {"CL", 1e-9}})},
      {"follower", Request({{"Vcc", 15}, {"BETA", 200}, {"RS", 10e3}, {"RL", 1e3}, {"CL", 10e-9},
                            {"IE", 5e-3}, {"Rser", 22}, {"swing", 2}, {"f_low", 50}}),
       Series::kE12},
      {"valve", Request({{"u", 100}, {"Rpl", 62.5e3}, {"Rs", 600}, {"Rl", 1e6}, {"Cl", 100e-12}, {"Avs", -30}})},
      {"valve", Request({{"u", 17}, {"Rpl", 7.7e3}, {"Rs", 1e3}, {"Rl", 100e3}, {"Cl", 200e-12}, {"Avs", -12},
                         {"Vht", 250}, {"Rk", 1.5e3}, {"f_high", 20e3}}),
       Series::kE192},
  };
  for (const Asked& asked : requests) {
    const Design d = DesignOf(asked);
    ExpectSoundDesign(d, asked.circuit + " in " + std::string(SeriesName(asked.series)));
  }
}

// Targets that no design meets: one sentence naming the target and the nearest
// reachable value where there is one, and no design.
TEST(Design, InfeasibleTargetsAreAnsweredInOneSentence) {
  const struct {
    Asked asked;
    bool usage;
    std::vector<std::string> words;
  } cases[] = {
      {{"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -400}})},
       // At Rem = 0 the symmetric swing asks rac + Rc = 10.6 kΩ: Rc = 6.618 kΩ, rac =
       // 3.982 kΩ, Av = 3982 / 30 = 132.7, Rin = 17.14k || 3k = 2.553 kΩ, Avs =
       // -132.7 x 2553 / 3153 = -107.5.
       false, {"a gain of -400 needs Rem below 0 Ω", "the largest reachable is -107.5"}},
      {{"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10},
                        {"swing", 8}})},
       false, {"a swing of 8 V"}},
      {{"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10},
                        {"f_low", 1e-3}})},
       false, {"a lower -3 dB point of 1 mHz needs C1", "above the largest coupling capacitor of 10 mF"}},
      {{"bjt", Request({{"Vcc", -12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10}})},
       true, {"Vcc must be above 0 V"}},
      {{"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", 10}})},
       false, {"inverts", "Avs = -10"}},
      {{"fet", Request({{"Vdd", 20}, {"Vp", -4}, {"IDss", 10e-3}, {"Rso", 600}, {"RL", 10e3}, {"CL", 1e-9},
                        {"Avs", -50}})},
       false, {"a gain of -50", "the largest reachable is"}},
      {{"fet", Request({{"Vdd", 20}, {"Vp", -4}, {"IDss", 10e-3}, {"Rso", 600}, {"RL", 10e3}, {"CL", 1e-9},
                        {"Avs", -5}, {"ID", 12e-3}})},
       false, {"ID = 12 mA"}},
      {{"follower", Request({{"Vcc", 12}, {"BETA", 100}, {"RS", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"swing", 7}})},
       false, {"a swing of 7 V"}},
      {{"valve", Request({{"u", 100}, {"Rpl", 62.5e3}, {"Rs", 600}, {"Rl", 1e6}, {"Cl", 100e-12}, {"Avs", -100}})},
       // u Rl / (Rpl + Rl) x Rg / (Rs + Rg) = 100 x 1M / 1.0625M x 1M / 1.0006M = 94.06.
       false, {"a gain of -100 needs Rp above any value", "the largest reachable is -94.06"}},
  };
  for (const auto& c : cases) {
    const Design d = DesignOf(c.asked);
    SCOPED_TRACE(c.asked.circuit + ": " + d.infeasible);
    EXPECT_EQ(d.usage, c.usage);
    EXPECT_TRUE(d.parts.empty()) << "a design beside the sentence";
    EXPECT_EQ(d.infeasible.find('\n'), std::string::npos);
    for (const std::string& w : c.words) EXPECT_NE(d.infeasible.find(w), std::string::npos) << w;
  }
}

// A swing that the default bias current cannot give: the current is raised, and
// printed as the default it became; given, it stays and the swing is out of reach.
TEST(Design, ASwingBeyondTheDefaultCurrentRaisesIt) {
  const DesignRequest request = Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9},
                                         {"Avs", -10}, {"swing", 4.5}});
  const Design raised = DesignOf({"bjt", request});
  ExpectSoundDesign(raised, "IE raised");
  const auto ie = std::find_if(raised.defaults.begin(), raised.defaults.end(),
                               [](const circuits::ChosenDefault& c) { return c.name == "IE"; });
  ASSERT_NE(ie, raised.defaults.end());
  EXPECT_GT(ie->value, 1e-3);
  EXPECT_EQ(ie->rule, "raised from 1 mA for the swing");

  DesignRequest given = request;
  given.values["IE"] = 1e-3;
  const Design kept = DesignOf({"bjt", given});
  // At 1 mA the symmetric collector gives IE (Rc || RL) = 3.891 V (the stage
  // worked by hand above).
  EXPECT_NE(kept.infeasible.find("a swing of 4.5 V peak needs more than the 3.891 V"), std::string::npos)
      << kept.infeasible;
}

// A load capacitance too large for the upper point asked: the design is printed,
// and the miss says so.
TEST(Design, AnUpperPointThatTheLoadCapacitanceForbidsIsMissedHonestly) {
  const Design d = DesignOf({"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3},
                                             {"CL", 10e-9}, {"Avs", -10}, {"f_high", 20e3}})});
  ASSERT_EQ(d.infeasible, "");
  EXPECT_FALSE(d.allMet());
  const auto high = std::find_if(d.goals.begin(), d.goals.end(), [](const GoalCheck& g) { return g.name == "f_high"; });
  ASSERT_NE(high, d.goals.end());
  EXPECT_FALSE(high->met);
  // CL = 10 nF on about 3.8 kΩ: near 4.2 kHz.
  EXPECT_NEAR(high->achieved, 4.2e3, 0.3e3);
  EXPECT_NE(high->why.find("below 20 kHz"), std::string::npos) << high->why;
  const std::string text = DesignReportText(*circuit_list::FindCircuit("bjt"), d, "zorvane stage bjt ...");
  EXPECT_NE(text.find("missed"), std::string::npos) << text;
}

}  // namespace
}  // namespace design

