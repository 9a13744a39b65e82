#include "cli/stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace cli {
namespace {

// The worked examples of the four circuit screens, as typed on the command line.
const std::vector<std::string> kFet = {"RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k",
                                       "C1=1u",  "C2=1u",    "CL=1n",   "Vdd=20", "Vp=-4", "IDss=10m"};
const std::vector<std::string> kBjt = {"Vcc=12", "Rb1=10k", "Rb2=47k", "Rs=600",    "Reb=1k", "Rem=100", "Rc=4k7",
                                       "RL=10k", "Beta=100", "Vbe=0.7", "C1=1uF", "C2=1uF", "CL=1nF"};
const std::vector<std::string> kFollower = {"RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600",
                                            "RL=10k",  "C1=1u",   "C2=1u",  "CL=1n",   "Vcc=12",
                                            "BETA=100", "VBE=0.7"};
const std::vector<std::string> kValve = {"Vht=250", "Rg=1M",  "Rk=1k5", "Rp=100k", "Rpl=62.5k", "u=100",
                                         "C1=100n", "C2=100n", "Cl=100p", "Rs=600", "Rl=1M"};

Stage StageOf(std::string_view circuit, const std::vector<std::string>& arguments) {
  const Circuit* c = FindCircuit(circuit);
  EXPECT_NE(c, nullptr);
  const Assignments a = ReadAssignments(*c, arguments);
  EXPECT_EQ(a.error, "");
  return CalculateStage(*c, a.inputs);
}

double FigureOf(const std::vector<Figure>& figures, std::string_view name) {
  for (const Figure& f : figures) {
    if (f.name == name) return f.value;
  }
  ADD_FAILURE() << "no figure " << name;
  return 0;
}

// The worked examples' figures carry 7 significant digits.
void ExpectFigure(double actual, double expected, std::string_view name) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-6) << name;
}

struct Expected {
  std::string_view name;
  double value;
};

void ExpectIntermediates(const Stage& stage, std::initializer_list<Expected> expected) {
  for (const Expected& e : expected) ExpectFigure(FigureOf(stage.intermediates, e.name), e.value, e.name);
}

void ExpectDataSet(const Stage& stage, double F_low1, double F_low2, double F_high, double Avs,
                   std::string_view comment) {
  ASSERT_TRUE(stage.valid);
  ExpectFigure(stage.dataSet.F_low1, F_low1, "F_low1");
  ExpectFigure(stage.dataSet.F_low2, F_low2, "F_low2");
  ExpectFigure(stage.dataSet.F_high, F_high, "F_high");
  ExpectFigure(stage.dataSet.Avs, Avs, "Avs");
  EXPECT_EQ(stage.dataSet.comments, comment);
}

TEST(Stage, FetWorkedExample) {
  const Stage s = StageOf("fet", kFet);
  ExpectDataSet(s, 1.739225, 10.82687, 49778.25, -2.128275, "FET AMPLIFIER");
  ExpectIntermediates(s, {{"Rin", 90909.09}, {"VG", 1.818182}, {"a", 625}, {"b", -8.272727}, {"c", 0.02115702},
                          {"root1", 0.009772400}, {"root2", 0.003463964}, {"ID", 0.003463964},
                          {"gm", 0.0006700452}, {"Rpar", 3197.279}, {"Av", -2.142321}});
}

TEST(Stage, BjtWorkedExample) {
  const Stage s = StageOf("bjt", kBjt);
  ExpectDataSet(s, 28.56268, 10.82687, 49778.25, -22.77963, "BJT AMPLIFIER");
  ExpectIntermediates(s, {{"RB", 8245.614}, {"VBB", 2.105263}, {"IE", 0.001188427}, {"re", 25.24345},
                          {"Av", 25.52851}, {"Rin", 4972.129}});
}

TEST(Stage, EmitterFollowerWorkedExampleWithoutRcAndRe) {
  const Stage s = StageOf("follower", kFollower);
  ExpectDataSet(s, 8.165322, 15.82576, 2822921, 0.9146303, "EMITTER FOLLOWER");
  ExpectIntermediates(s, {{"RB", 23500}, {"VB", 6}, {"IE", 0.004134165}, {"re", 7.256604}, {"RemL", 909.0909},
                          {"Av", 0.9436791}, {"Rin", 18891.57}, {"Rx", 60.10723}, {"Rout", 56.69919}});
  EXPECT_EQ(s.inputs.size(), 12u) << "the inputs left out are not listed as given";
}

TEST(Stage, ValveWorkedExample) {
  const Stage s = StageOf("valve", kValve);
  ExpectDataSet(s, 1.590595, 1.532603, 42971.83, -59.22373, "VALVE AMPLIFIER");
  ExpectIntermediates(s, {{"Rac", 90909.09}, {"Av", -59.25926}, {"Rin", 1000000}, {"Rout", 38461.54}});
  ExpectFigure(FigureOf(s.inputs, "Rk"), 1500, "Rk");
}

TEST(Stage, NamesInAnyCase) {
  std::vector<std::string> args = {"vcc=12", "RB1=10k", "rb2=47k", "RS=600",   "REB=1k", "rem=100", "rc=4k7",
                                   "rl=10k", "BETA=100", "VBE=0.7", "c1=1u", "c2=1u", "cl=1n"};
  const Stage s = StageOf("bjt", args);
  ExpectFigure(s.dataSet.Avs, -22.77963, "Avs");
  EXPECT_EQ(s.inputs.front().name, "Vcc") << "listed under the circuit's own symbol";
}

struct BadCase {
  std::string_view circuit;
  std::vector<std::string> arguments;
  std::string_view error;
};

TEST(Stage, AssignmentsThatCannotBeRead) {
  const std::vector<BadCase> cases = {
      {"bjt", {"Vcc=12", "Rb1=4x7"},
       "Rb1: '4x7' is no value (a number with an optional SI prefix and unit, such as 4k7, 10uF, 2.2e-9)"},
      {"bjt", {"Vcc=12", "Vcc=13"}, "Vcc is given twice"},
      {"bjt", {"Vcc=12", "vcc=13"}, "Vcc is given twice"},
      {"bjt", {"Vcc"}, "'Vcc' is no NAME=VALUE (inputs: Vcc, Rb1, Rb2, Rs, Reb, Rem, Rc, RL, Beta, Vbe, C1, C2, CL)"},
      {"bjt", {"Vx=1"}, "no input named 'Vx' (inputs: Vcc, Rb1, Rb2, Rs, Reb, Rem, Rc, RL, Beta, Vbe, C1, C2, CL)"},
      {"bjt", {"C1=10uV"}, "C1: '10uV' has the unit of a voltage (unit V), but C1 is a capacitance (unit F)"},
      {"bjt", {}, "missing inputs: Vcc, Rb1, Rb2, Rs, Reb, Rem, Rc, RL, Beta, Vbe, C1, C2, CL"},
      {"valve", {"Rg=1M", "Rp=100k", "Rpl=62.5k", "u=100", "C1=100n", "C2=100n", "Cl=100p", "Rs=600"},
       "missing input: Rl"},
      {"follower", {"RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600", "RL=10k", "C1=1u", "C2=1u", "CL=1n"},
       "missing inputs: Vcc, BETA, VBE"},
  };
  for (const BadCase& c : cases) {
    const Assignments a = ReadAssignments(*FindCircuit(c.circuit), c.arguments);
    EXPECT_EQ(a.error, c.error) << c.circuit;
  }
}

TEST(Stage, ValuesTheCalculationRefusesGiveNoStage) {
  std::vector<std::string> args = kFet;
  args[10] = "Vp=0";
  EXPECT_FALSE(StageOf("fet", args).valid);
}

TEST(Stage, CircuitsByTheirNamesOnly) {
  EXPECT_NE(FindCircuit("follower"), nullptr);
  EXPECT_EQ(FindCircuit("BJT"), nullptr);
  EXPECT_EQ(FindCircuit("mosfet"), nullptr);
  EXPECT_EQ(Circuits().size(), 4u);
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

std::vector<std::string> Ids(const Stage& s) {
  std::vector<std::string> ids;
  for (const circuits::Warning& w : s.analysis.warnings) ids.push_back(w.id);
  return ids;
}

Stage WithSettings(std::string_view circuit, const std::vector<std::string>& arguments, const SettingsText& text) {
  const Circuit* c = FindCircuit(circuit);
  const Assignments a = ReadAssignments(*c, arguments);
  StageSettings settings;
  EXPECT_EQ(ReadStageSettings(*c, text, settings), "");
  return CalculateStage(*c, a.inputs, false, settings);
}

// The valve example's u = 100 and Rpl = 62.5k against each law at its bias: the
// 12AX7 gives mu 92.6 and ra 52.8k (8 % and 18 %), the 12AU7 mu 21.5 or so.
TEST(Stage, ValveLawTakesTheBiasAndWarnsWhereTheTypedValveDiffers) {
  const Stage ax7 = WithSettings("valve", kValve, {.tube = "12AX7"});
  EXPECT_EQ(ax7.analysis.bias.region, "active");
  EXPECT_EQ(ax7.analysis.bias.quantities.size(), 6u);
  EXPECT_EQ(Ids(ax7), std::vector<std::string>{});
  ASSERT_TRUE(ax7.analysis.tube);
  EXPECT_EQ(ax7.analysis.tube->name, "12AX7");
  EXPECT_TRUE(ax7.analysis.headroom.assessed);
  const Stage au7 = WithSettings("valve", kValve, {.tube = "12au7"});
  EXPECT_EQ(Ids(au7), std::vector<std::string>{"valve-parameters-differ"});
  const Stage typed = WithSettings("valve", kValve, {.tube = "mu=100,ex=1.4,kg1=1060,kp=600,kvb=300"});
  ASSERT_TRUE(typed.analysis.tube);
  EXPECT_EQ(typed.analysis.tube->name, "");
  EXPECT_EQ(typed.analysis.bias.quantities[0].value, ax7.analysis.bias.quantities[0].value) << "the same law";
  // Without a law the valve's bias is not assessed, as before.
  EXPECT_EQ(StageOf("valve", kValve).analysis.bias.region, "not assessed");
}

// The BJT example's transistor dissipates 6.07 mW: a limit of 5 mW warns, 10 mW not;
// a VCEsat of 1 V shortens the downward swing.
TEST(Stage, PowerLimitAndSaturationVoltage) {
  EXPECT_EQ(Ids(WithSettings("bjt", kBjt, {.pmax = "5mW"})), std::vector<std::string>{"pmax-exceeded"});
  EXPECT_EQ(Ids(WithSettings("bjt", kBjt, {.pmax = "10m"})), std::vector<std::string>{});
  const Stage s = WithSettings("bjt", kBjt, {.vcesat = "1V"});
  EXPECT_NEAR(s.analysis.headroom.down, 3197.279 * (5.107122 - 1.0) / 3297.279, 1e-5);
}

}  // namespace
}  // namespace cli
