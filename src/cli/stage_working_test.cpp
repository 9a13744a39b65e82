// The working of every circuit of the list, as the stage command shows it: each
// step's substituted arithmetic, read by the tests' own evaluator, comes to the
// step's value, each value is the report's figure of that name, and each formula
// is the one the circuit viewer's page writes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/stage.h"
#include "cli/stage_report.h"
#include "support/arithmetic.h"

namespace cli {
namespace {

using circuits::WorkingLine;
using support_testing::EvaluateArithmetic;

// One input's range in the random stages: log-uniform between two magnitudes,
// negative where the circuit's usual values are.
struct Range {
  const char* input;
  double low;
  double high;
  bool negative = false;
};

// A circuit, its worked example as typed on the command line, its steps in the
// order its calculation takes them, and the ranges of its random stages.
struct CircuitCase {
  const char* circuit;
  std::vector<std::string> example;
  std::vector<std::string> steps;
  std::vector<Range> ranges;
};

const std::vector<CircuitCase>& Cases() {
  static const std::vector<CircuitCase> cases = {
      {"fet",
       {"RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vdd=20",
        "Vp=-4", "IDss=10m"},
       {"Rin", "VG", "k", "a", "b", "c", "root1", "root2", "ID", "gm", "Rpar", "Av", "Avs", "F_low1",
        "F_low2", "F_high"},
       {{"RG1", 1e4, 1e7},
        {"RG2", 1e4, 1e7},
        {"Rso", 10, 1e5},
        {"RS", 10, 1e4},
        {"RD", 100, 1e5},
        {"RL", 100, 1e6},
        {"C1", 1e-9, 1e-3},
        {"C2", 1e-9, 1e-3},
        {"CL", 1e-13, 1e-7},
        {"Vdd", 3, 40},
        {"Vp", 0.5, 8, true},
        {"IDss", 1e-4, 0.1}}},
      {"bjt",
       {"Vcc=12", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100", "Rc=4k7", "RL=10k", "Beta=100",
        "Vbe=0.7", "C1=1u", "C2=1u", "CL=1n"},
       {"RB", "VBB", "IE", "re", "Av", "Rin", "Avs", "F_low1", "F_low2", "F_high"},
       {{"Vcc", 3, 40},
        {"Rb1", 1e3, 1e6},
        {"Rb2", 1e3, 1e6},
        {"Rs", 10, 1e5},
        {"Reb", 10, 1e4},
        {"Rem", 1, 1e4},
        {"Rc", 100, 1e5},
        {"RL", 100, 1e6},
        {"Beta", 10, 1000},
        {"Vbe", 0.2, 0.9},
        {"C1", 1e-9, 1e-3},
        {"C2", 1e-9, 1e-3},
        {"CL", 1e-13, 1e-7}}},
      {"follower",
       {"RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600", "Rc=1k", "RL=10k", "C1=1u", "C2=1u", "CL=1n",
        "Vcc=12", "BETA=100", "VBE=0.7"},
       {"RB", "VB", "IE", "re", "RemL", "Av", "Rin", "Avs", "Rx", "Rout", "RoutL", "F_low1", "F_low2",
        "F_high"},
       {{"RB1", 1e3, 1e6},
        {"RB2", 1e3, 1e6},
        {"Rem", 100, 1e4},
        {"Rser", 1, 1e3},
        {"RS", 10, 1e5},
        {"Rc", 10, 1e4},
        {"RL", 100, 1e6},
        {"C1", 1e-9, 1e-3},
        {"C2", 1e-9, 1e-3},
        {"CL", 1e-13, 1e-7},
        {"Vcc", 3, 40},
        {"BETA", 10, 1000},
        {"VBE", 0.2, 0.9},
        {"Re", 1, 100}}},
      {"valve",
       {"Vht=250", "Rg=1M", "Rk=1k5", "Rp=100k", "Rpl=62.5k", "u=100", "C1=100n", "C2=100n", "Cl=100p",
        "Rs=600", "Rl=1M"},
       {"Rac", "Av", "Rin", "Avs", "Rout", "F_low1", "F_low2", "F_high"},
       {{"Vht", 50, 500},
        {"Rg", 1e4, 1e7},
        {"Rk", 100, 1e4},
        {"Rp", 1e3, 1e6},
        {"Rpl", 1e3, 1e6},
        {"u", 2, 200},
        {"C1", 1e-9, 1e-4},
        {"C2", 1e-9, 1e-4},
        {"Cl", 1e-13, 1e-8},
        {"Rs", 10, 1e5},
        {"Rl", 1e3, 1e7}}},
  };
  return cases;
}

Stage WorkedStage(const Circuit& circuit, const std::vector<std::string>& arguments) {
  const Assignments assignments = ReadAssignments(circuit, arguments);
  EXPECT_EQ(assignments.error, "");
  return CalculateStage(circuit, assignments.inputs, true);
}

// The report's figure of this name: an intermediate or a stored result.
std::optional<double> ReportFigure(const Stage& stage, const std::string& name) {
  for (const circuits::Figure& f : stage.intermediates) {
    if (f.name == name) return f.value;
  }
  const core::DataSet& ds = stage.dataSet;
  for (const auto& [stored, value] :
       {std::pair{"F_low1", ds.F_low1}, {"F_low2", ds.F_low2}, {"F_high", ds.F_high}, {"Avs", ds.Avs}}) {
    if (name == stored) return value;
  }
  return std::nullopt;
}

::testing::AssertionResult EvaluatesToItsValue(const WorkingLine& line) {
  const std::optional<double> evaluated = EvaluateArithmetic(line.substituted);
  if (!evaluated) return ::testing::AssertionFailure() << line.name << ": '" << line.substituted << "' does not read";
  if (std::fabs(*evaluated - line.value) > 1e-9 * std::fabs(line.value)) {
    return ::testing::AssertionFailure() << line.name << " = " << line.substituted << " = " << *evaluated
                                         << ", but the step's value is " << line.value;
  }
  return ::testing::AssertionSuccess();
}

void ExpectWorkingHolds(const Stage& stage, const CircuitCase& c, const std::string& which) {
  SCOPED_TRACE(std::string(c.circuit) + ", " + which);
  ASSERT_TRUE(stage.valid);
  std::vector<std::string> names;
  for (const WorkingLine& line : stage.working) names.push_back(line.name);
  ASSERT_EQ(names, c.steps);
  // Every figure of the report is worked out, and nothing else.
  EXPECT_EQ(stage.working.size(), stage.intermediates.size() + 4);
  for (const WorkingLine& line : stage.working) {
    const std::optional<double> figure = ReportFigure(stage, line.name);
    ASSERT_TRUE(figure) << line.name << " is no figure of the report";
    EXPECT_EQ(line.value, *figure) << line.name;
    EXPECT_TRUE(EvaluatesToItsValue(line));
  }
}

TEST(StageWorking, EveryWorkedExampleWorksOutToItsReport) {
  for (const CircuitCase& c : Cases()) {
    ExpectWorkingHolds(WorkedStage(*FindCircuit(c.circuit), c.example), c, "worked example");
  }
}

TEST(StageWorking, RandomStagesWorkOutToTheirReports) {
  std::mt19937_64 random(20270101);
  for (const CircuitCase& c : Cases()) {
    const Circuit& circuit = *FindCircuit(c.circuit);
    int calculated = 0;
    for (int i = 0; i < 200; ++i) {
      InputValues values;
      for (const circuits::InputInfo& input : circuit.inputs) {
        const auto range = std::find_if(c.ranges.begin(), c.ranges.end(),
                                        [&](const Range& r) { return r.input == input.symbol; });
        ASSERT_NE(range, c.ranges.end()) << input.symbol;
        std::uniform_real_distribution<double> exponents(std::log(range->low), std::log(range->high));
        const double exponent = exponents(random);
        values.values.push_back((range->negative ? -1 : 1) * std::exp(exponent));
        values.given.push_back(true);
      }
      const Stage stage = CalculateStage(circuit, values, true);
      if (!stage.valid) continue;
      ++calculated;
      ExpectWorkingHolds(stage, c, "random stage " + std::to_string(i));
    }
    // Nearly every random stage is one the circuit calculates.
    EXPECT_GT(calculated, 150) << c.circuit;
  }
}

TEST(StageWorking, AFetWithoutSourceResistorShowsItsLinearBiasEquation) {
  const CircuitCase& fet = Cases()[0];
  std::vector<std::string> arguments = fet.example;
  arguments[3] = "RS=0";
  const Stage stage = WorkedStage(*FindCircuit("fet"), arguments);
  ExpectWorkingHolds(stage, fet, "RS = 0");
  EXPECT_EQ(stage.working[6].formula, "-c / b");
  EXPECT_EQ(stage.working[7].formula, "-c / b");
}

TEST(StageWorking, OnlyAskedForIsItCalculated) {
  const Circuit& bjt = *FindCircuit("bjt");
  const Assignments assignments = ReadAssignments(bjt, Cases()[1].example);
  EXPECT_TRUE(CalculateStage(bjt, assignments.inputs).working.empty());
}

// ---- the formulas against the circuit viewer's pages ----

// A step and how the circuit viewer's page writes its formula: the text after
// "NAME = ", with the steps the page does not name folded into it; none when the
// page gives the quantity no formula of its own.
struct ViewerFormula {
  const char* name;
  const char* text;
  std::vector<std::string> folded = {};
};

struct CircuitPage {
  const char* circuit;
  const char* section;  // the page's title line begins with it
  std::vector<ViewerFormula> formulas;
};

const std::vector<CircuitPage>& Pages() {
  static const std::vector<CircuitPage> pages = {
      {"fet",
       "FET AMPLIFIER",
       {{"Rin", "RG1 RG2 / (RG1 + RG2)"},
        {"VG", "Vdd RG2 / (RG1 + RG2)"},
        {"k", "1 - VG / Vp"},
        // The page gives the bias equation itself, not its coefficients and roots.
        {"a", nullptr},
        {"b", nullptr},
        {"c", nullptr},
        {"root1", nullptr},
        {"root2", nullptr},
        {"ID", nullptr},
        {"gm", "2 IDss / (-Vp) (1 + ID RS / Vp)"},
        {"Rpar", nullptr},
        {"Av", "-gm (RD || RL)", {"Rpar"}},
        {"Avs", "Av Rin / (Rso + Rin)"},
        {"F_low1", "1 / (2 pi C1 (Rso + Rin))"},
        {"F_low2", "1 / (2 pi C2 (RD + RL))"},
        {"F_high", "1 / (2 pi CL (RD || RL))", {"Rpar"}}}},
      {"bjt",
       "BJT AMPLIFIER",
       {{"RB", "Rb1 || Rb2"},
        {"VBB", "Vcc Rb1 / (Rb1 + Rb2)"},
        {"IE", "(VBB - Vbe) / (RB / Beta + Reb + Rem)"},
        {"re", "0.03 / IE"},
        {"Av", "(Rc || RL) / (re + Rem)"},
        {"Rin", "RB || (Beta (re + Rem))"},
        {"Avs", "-Av Rin / (Rs + Rin)"},
        {"F_low1", "1 / (2 pi C1 (Rs + Rin))"},
        {"F_low2", "1 / (2 pi C2 (Rc + RL))"},
        {"F_high", "1 / (2 pi CL (Rc || RL))"}}},
      {"follower",
       "EMITTER FOLLOWER",
       {{"RB", "RB1 || RB2"},
        {"VB", "Vcc RB2 / (RB1 + RB2)"},
        {"IE", "(VB - VBE) / (RB / BETA + Rser + Rem)"},
        {"re", "0.03 / IE"},
        {"RemL", "Rem || RL"},
        {"Av", "RemL / (Rser + re + RemL)"},
        {"Rin", "RB || (BETA (re + Rser + RemL))"},
        {"Avs", "Av Rin / (RS + Rin)"},
        {"Rx", nullptr},
        {"Rout", "Rem || ((RS || RB) / BETA + re + Rser)", {"Rx"}},
        {"RoutL", nullptr},
        {"F_low1", "1 / (2 pi C1 (RS + Rin))"},
        {"F_low2", "1 / (2 pi C2 (Rout + RL))"},
        {"F_high", "1 / (2 pi CL (Rout || RL))", {"RoutL"}}}},
      {"valve",
       "VALVE AMPLIFIER",
       {{"Rac", "Rp || Rl"},
        {"Av", "-u Rac / (Rpl + Rac)"},
        {"Rin", "Rg"},
        {"Avs", "Av Rin / (Rs + Rin)"},
        {"Rout", "Rpl || Rp"},
        {"F_low1", "1 / (2 pi C1 (Rs + Rin))"},
        {"F_low2", "1 / (2 pi C2 (Rout + Rl))"},
        {"F_high", "1 / (2 pi Cl (Rout || Rl))"}}},
  };
  return pages;
}

// The lines of the circuit file's section that begins with this title.
std::vector<std::string> SectionLines(const std::string& title) {
  std::ifstream in(std::string(ZORVANE_DOC_DIR) + "/circuit.doc", std::ios::binary);
  std::string line;
  std::vector<std::string> section;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("circuit.doc, section") != std::string::npos) inside = line.rfind(title, 0) == 0;
    if (inside) section.push_back(line);
  }
  return section;
}

// "NAME = text" stands on the page as one whole formula of a line: at the line's
// start or after two spaces, and at its end or before two spaces.
bool PageWrites(const std::vector<std::string>& page, const std::string& entry) {
  for (const std::string& line : page) {
    for (std::size_t at = line.find(entry); at != std::string::npos; at = line.find(entry, at + 1)) {
      const std::size_t end = at + entry.size();
      const bool starts = at == 0 || (at >= 2 && line.compare(at - 2, 2, "  ") == 0);
      const bool ends = end == line.size() || line.compare(end, 2, "  ") == 0;
      if (starts && ends) return true;
    }
  }
  return false;
}

bool IsSymbolCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The formula with each folded step's symbol replaced by its own formula in
// parentheses.
std::string Unfolded(std::string formula, const std::vector<std::string>& folded,
                     const std::vector<WorkingLine>& working) {
  for (const std::string& name : folded) {
    const auto step =
        std::find_if(working.begin(), working.end(), [&](const WorkingLine& l) { return l.name == name; });
    if (step == working.end()) return "(no step " + name + ")";
    const std::string replacement = "(" + step->formula + ")";
    for (std::size_t at = formula.find(name); at != std::string::npos; at = formula.find(name, at)) {
      const std::size_t end = at + name.size();
      if ((at > 0 && IsSymbolCharacter(formula[at - 1])) || (end < formula.size() && IsSymbolCharacter(formula[end]))) {
        at = end;
        continue;
      }
      formula.replace(at, name.size(), replacement);
      at += replacement.size();
    }
  }
  return formula;
}

TEST(StageWorking, FormulasAreTheCircuitViewersOwn) {
  ASSERT_EQ(Pages().size(), Circuits().size());
  for (const CircuitPage& page : Pages()) {
    SCOPED_TRACE(page.circuit);
    const std::vector<std::string> section = SectionLines(page.section);
    ASSERT_FALSE(section.empty());
    const CircuitCase& example = *std::find_if(Cases().begin(), Cases().end(), [&](const CircuitCase& c) {
      return std::string(c.circuit) == page.circuit;
    });
    const std::vector<WorkingLine> working = WorkedStage(*FindCircuit(page.circuit), example.example).working;
    ASSERT_EQ(working.size(), page.formulas.size());
    for (std::size_t i = 0; i < working.size(); ++i) {
      const ViewerFormula& viewer = page.formulas[i];
      EXPECT_EQ(working[i].name, viewer.name);
      if (viewer.text == nullptr) continue;
      const std::string entry = std::string(viewer.name) + " = " + viewer.text;
      EXPECT_TRUE(PageWrites(section, entry)) << "the page does not write " << entry;
      EXPECT_EQ(Unfolded(working[i].formula, viewer.folded, working), viewer.text) << viewer.name;
    }
  }
}

// ---- the report and the command line ----

TEST(StageWorking, TheReportShowsEachStepAfterTheWarnings) {
  const Circuit& bjt = *FindCircuit("bjt");
  const Stage stage = WorkedStage(bjt, Cases()[1].example);
  const std::string text = StageReportText(stage, bjt.title);
  Stage plain = stage;
  plain.working.clear();
  const std::string before = StageReportText(plain, bjt.title);
  ASSERT_EQ(text.rfind(before, 0), 0u) << "the report itself stays as it is";
  EXPECT_EQ(text.substr(before.size()),
            "\nWorking (each step as the calculation takes it: formula = numbers = value)\n"
            "  RB = Rb1 || Rb2 = 1 / (1 / 10000 + 1 / 47000) = 8.245614 k\xCE\xA9\n"
            "  VBB = Vcc Rb1 / (Rb1 + Rb2) = 12 * 10000 / (10000 + 47000) = 2.105263 V\n"
            "  IE = (VBB - Vbe) / (RB / Beta + Reb + Rem) = (2.105263 - 0.7) / (8245.614 / 100 + 1000 + 100)"
            " = 1.188427 mA\n"
            "  re = 0.03 / IE = 0.03 / 0.001188427 = 25.24345 \xCE\xA9\n"
            "  Av = (Rc || RL) / (re + Rem) = 4700 * 10000 / (4700 + 10000) / (25.24345 + 100) = 25.52851\n"
            "  Rin = RB || (Beta (re + Rem)) = 1 / (1 / 8245.614 + 1 / (100 * (25.24345 + 100))) = 4.972129 k\xCE\xA9\n"
            "  Avs = -Av Rin / (Rs + Rin) = -25.52851 * 4972.129 / (600 + 4972.129) = -22.77963\n"
            "  F_low1 = 1 / (2 pi C1 (Rs + Rin)) = 1 / (2 * pi * 1e-6 * (600 + 4972.129)) = 28.56268 Hz\n"
            "  F_low2 = 1 / (2 pi C2 (Rc + RL)) = 1 / (2 * pi * 1e-6 * (4700 + 10000)) = 10.82687 Hz\n"
            "  F_high = 1 / (2 pi CL (Rc || RL)) = 1 / (2 * pi * 1e-9 * (4700 * 10000 / (4700 + 10000)))"
            " = 49.77825 kHz\n");
}

TEST(StageWorking, TheCommandLineGivesTheWorkingAsTextAndAsJson) {
  std::vector<std::string> arguments = {"stage", "valve"};
  const CircuitCase& valve = Cases()[3];
  arguments.insert(arguments.end(), valve.example.begin(), valve.example.end());
  std::ostringstream plain, err;
  ASSERT_EQ(RunCommandLine(arguments, plain, err), kSuccess) << err.str();
  EXPECT_EQ(plain.str().find("Working"), std::string::npos);

  arguments.push_back("--explain");
  std::ostringstream text;
  ASSERT_EQ(RunCommandLine(arguments, text, err), kSuccess) << err.str();
  EXPECT_EQ(text.str().rfind(plain.str(), 0), 0u);
  EXPECT_NE(text.str().find("\n  Rac = Rp || Rl = 1 / (1 / 100000 + 1 / 1000000) = 90.90909 k\xCE\xA9\n"),
            std::string::npos);

  arguments.push_back("--json");
  std::ostringstream json;
  ASSERT_EQ(RunCommandLine(arguments, json, err), kSuccess) << err.str();
  const nlohmann::ordered_json report = nlohmann::ordered_json::parse(json.str());
  const nlohmann::ordered_json& working = report.at("working");
  ASSERT_EQ(working.size(), valve.steps.size());
  for (std::size_t i = 0; i < working.size(); ++i) {
    const nlohmann::ordered_json& step = working[i];
    std::vector<std::string> keys;
    for (const auto& [key, value] : step.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "formula", "substituted", "value", "unit"}));
    EXPECT_EQ(step["name"], valve.steps[i]);
    const double value = step["value"].get<double>();
    const std::optional<double> evaluated = EvaluateArithmetic(step["substituted"].get<std::string>());
    ASSERT_TRUE(evaluated) << step["substituted"];
    EXPECT_NEAR(*evaluated, value, 1e-9 * std::fabs(value)) << step["name"];
  }
  EXPECT_EQ(working[0]["unit"], "\xCE\xA9");
  EXPECT_EQ(working[1]["unit"], "");
  EXPECT_EQ(working[7]["unit"], "Hz");
  EXPECT_EQ(working[7]["value"].get<double>(), report["results"]["F_high"].get<double>());
  EXPECT_EQ(working[1]["value"].get<double>(), report["intermediates"]["Av"].get<double>());
}

}  // namespace
}  // namespace cli
