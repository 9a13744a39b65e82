#include "circuits/working.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "circuits/bjt_amplifier.h"
#include "support/arithmetic.h"

namespace circuits {
namespace {

using testing_support::EvaluateArithmetic;

TEST(EvaluateArithmetic, ReadsPlainArithmeticByItsOwnRules) {
  const std::pair<const char*, double> cases[] = {
      {"1 + 2 * 3", 7},           {"(1 + 2) * 3", 9},         {"8 / 4 / 2", 1},
      {"2 * 3 / 4", 1.5},         {"-2 * 3", -6},             {"5 - -2", 7},
      {"-(-4)", 4},               {"sqrt(16) + 1", 5},        {"2 * pi", 6.283185307179586},
      {"1e-6 * 1e6", 1},          {"1 / (1 / 4 + 1 / 4)", 2}, {"0.0034639638629525176", 0.0034639638629525176},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(EvaluateArithmetic(text), value) << text;
  for (const char* bad : {"", "1 +", "(1", "1 2", "x", "1 || 2", "2^2", "sqrt 4"}) {
    EXPECT_FALSE(EvaluateArithmetic(bad)) << bad;
  }
}

TEST(SubstitutedNumber, ReadsBackExactlyOrToSevenDigits) {
  const struct {
    double value;
    const char* exact;
    const char* rounded;
  } cases[] = {
      {4700, "4700", "4700"},
      {0.7, "0.7", "0.7"},
      {1e-6, "1e-6", "1e-6"},
      {1000000, "1000000", "1000000"},
      {-4, "(-4)", "(-4)"},
      {0, "0", "0"},
      {8245.61403508772, "8245.61403508772", "8245.614"},
      {0.0011884270940570856, "0.0011884270940570856", "0.001188427"},
      {2.2e-9, "2.2e-9", "2.2e-9"},
      {1.5e20, "1.5e20", "1.5e20"},
      {49778.24815852897, "49778.24815852897", "49778.25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubstitutedNumber(c.value, Writing::kExact), c.exact) << c.value;
    EXPECT_EQ(SubstitutedNumber(c.value, Writing::kRounded), c.rounded) << c.value;
  }
}

// ---- every circuit's working against its results ----

// A step's name and the value the results record holds for it, in the order
// the circuit calculates them.
using NamedValues = std::vector<std::pair<std::string, double>>;

struct WorkedStage {
  std::vector<WorkingLine> working;
  bool valid = false;
  NamedValues results;
};

::testing::AssertionResult EvaluatesToItsValue(const WorkingLine& line) {
  const std::optional<double> evaluated = EvaluateArithmetic(line.substituted);
  if (!evaluated) return ::testing::AssertionFailure() << line.name << ": '" << line.substituted << "' does not read";
  const double tolerance = 1e-9 * std::fabs(line.value);
  if (std::fabs(*evaluated - line.value) > tolerance) {
    return ::testing::AssertionFailure() << line.name << " = " << line.substituted << " = " << *evaluated
                                         << ", but the step's value is " << line.value;
  }
  return ::testing::AssertionSuccess();
}

void ExpectWorkingOfStage(const WorkedStage& stage, const std::string& which) {
  SCOPED_TRACE(which);
  ASSERT_TRUE(stage.valid);
  ASSERT_EQ(stage.working.size(), stage.results.size());
  for (std::size_t i = 0; i < stage.working.size(); ++i) {
    const WorkingLine& line = stage.working[i];
    EXPECT_EQ(line.name, stage.results[i].first);
    // The same bits as the results: the working is the calculation itself.
    EXPECT_EQ(std::memcmp(&line.value, &stage.results[i].second, sizeof(double)), 0)
        << line.name << ": " << line.value << " against " << stage.results[i].second;
    EXPECT_TRUE(EvaluatesToItsValue(line));
    EXPECT_FALSE(line.formula.empty()) << line.name;
  }
}

// Log-uniform between two positive bounds.
double Between(std::mt19937_64& random, double low, double high) {
  return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

WorkedStage BjtStage(const BjtInputs& in) {
  const BjtResults r = CalculateBjt(in);
  return {BjtWorking(in), r.valid,
          {{"RB", r.RB},
           {"VBB", r.VBB},
           {"IE", r.IE},
           {"re", r.re},
           {"Av", r.Av},
           {"Rin", r.Rin},
           {"Avs", r.Avs},
           {"F_low1", r.F_low1},
           {"F_low2", r.F_low2},
           {"F_high", r.F_high}}};
}

constexpr BjtInputs kBjtExample{12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7, 1e-6, 1e-6, 1e-9};

BjtInputs RandomBjt(std::mt19937_64& random) {
  BjtInputs in;
  in.Vcc = Between(random, 3, 40);
  in.Rb1 = Between(random, 1e3, 1e6);
  in.Rb2 = Between(random, 1e3, 1e6);
  in.Rs = Between(random, 10, 1e5);
  in.Reb = Between(random, 10, 1e4);
  in.Rem = Between(random, 1, 1e4);
  in.Rc = Between(random, 100, 1e5);
  in.RL = Between(random, 100, 1e6);
  in.Beta = Between(random, 10, 1000);
  in.Vbe = Between(random, 0.2, 0.9);
  in.C1 = Between(random, 1e-9, 1e-3);
  in.C2 = Between(random, 1e-9, 1e-3);
  in.CL = Between(random, 1e-13, 1e-7);
  return in;
}

TEST(BjtWorking, WorkedExampleShowsEveryStepWithItsNumbers) {
  const std::vector<WorkingLine> working = BjtWorking(kBjtExample);
  ExpectWorkingOfStage(BjtStage(kBjtExample), "worked example");
  ASSERT_EQ(working.size(), 10u);
  EXPECT_EQ(working[2].formula, "(VBB - Vbe) / (RB / Beta + Reb + Rem)");
  EXPECT_EQ(working[2].rounded, "(2.105263 - 0.7) / (8245.614 / 100 + 1000 + 100)");
  EXPECT_EQ(working[2].unit, Unit::kAmpere);
  EXPECT_EQ(working[0].substituted, "1 / (1 / 10000 + 1 / 47000)");
  EXPECT_EQ(working[9].formula, "1 / (2 pi CL (Rc || RL))");
  EXPECT_EQ(working[9].substituted, "1 / (2 * pi * 1e-9 * (4700 * 10000 / (4700 + 10000)))");
}

TEST(BjtWorking, RandomStagesWorkOutToTheirResults) {
  std::mt19937_64 random(20270101);
  int valid = 0;
  for (int i = 0; i < 300; ++i) {
    const BjtInputs in = RandomBjt(random);
    const WorkedStage stage = BjtStage(in);
    if (!stage.valid) continue;
    ++valid;
    ExpectWorkingOfStage(stage, "random stage " + std::to_string(i));
  }
  EXPECT_GT(valid, 250);
}

// ---- the formulas against the circuit viewer's pages ----

// A step and how the circuit viewer writes its formula: the text after "NAME = "
// on the circuit's page, with the steps the page does not name folded into it;
// none when the page gives the quantity no formula of its own.
struct ViewerFormula {
  const char* name;
  const char* text;
  std::vector<std::string> folded;
};

std::vector<std::string> CircuitPage(const std::string& title) {
  std::ifstream in(std::string(ZORVANE_DOC_DIR) + "/circuit.doc", std::ios::binary);
  std::string line;
  std::vector<std::string> page;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("circuit.doc, section") != std::string::npos) inside = line.rfind(title, 0) == 0;
    if (inside) page.push_back(line);
  }
  return page;
}

// "NAME = text" stands on the page as one of the formulas of a line: at the line's
// start or after a gap of spaces, and at its end or before such a gap.
bool PageWrites(const std::vector<std::string>& page, const std::string& entry) {
  for (const std::string& line : page) {
    for (std::size_t at = line.find(entry); at != std::string::npos; at = line.find(entry, at + 1)) {
      const std::size_t end = at + entry.size();
      const bool starts = at == 0 || line.compare(at >= 2 ? at - 2 : 0, 2, "  ") == 0;
      const bool ends = end == line.size() || line.compare(end, 2, "  ") == 0;
      if (starts && ends) return true;
    }
  }
  return false;
}

std::string Unfolded(std::string formula, const std::vector<std::string>& folded,
                     const std::vector<WorkingLine>& working) {
  for (const std::string& name : folded) {
    for (const WorkingLine& line : working) {
      if (line.name != name) continue;
      for (std::size_t at = formula.find(name); at != std::string::npos; at = formula.find(name, at)) {
        const bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(formula[at - 1]));
        const std::size_t end = at + name.size();
        const bool wordEnd = end == formula.size() || !std::isalnum(static_cast<unsigned char>(formula[end]));
        if (!wordStart || !wordEnd) {
          at = end;
          continue;
        }
        const std::string replacement = "(" + line.formula + ")";
        formula.replace(at, name.size(), replacement);
        at += replacement.size();
      }
    }
  }
  return formula;
}

void ExpectViewerAgrees(const std::string& title, const std::vector<WorkingLine>& working,
                        const std::vector<ViewerFormula>& pairs) {
  SCOPED_TRACE(title);
  const std::vector<std::string> page = CircuitPage(title);
  ASSERT_FALSE(page.empty());
  ASSERT_EQ(working.size(), pairs.size());
  for (std::size_t i = 0; i < working.size(); ++i) {
    const ViewerFormula& pair = pairs[i];
    EXPECT_EQ(working[i].name, pair.name);
    if (pair.text == nullptr) continue;
    const std::string entry = std::string(pair.name) + " = " + pair.text;
    EXPECT_TRUE(PageWrites(page, entry)) << "the page does not write " << entry;
    EXPECT_EQ(Unfolded(working[i].formula, pair.folded, working), pair.text) << pair.name;
  }
}

TEST(BjtWorking, FormulasAreTheCircuitViewersOwn) {
  ExpectViewerAgrees("BJT AMPLIFIER", BjtWorking(kBjtExample),
                     {{"RB", "Rb1 || Rb2", {}},
                      {"VBB", "Vcc Rb1 / (Rb1 + Rb2)", {}},
                      {"IE", "(VBB - Vbe) / (RB / Beta + Reb + Rem)", {}},
                      {"re", "0.03 / IE", {}},
                      {"Av", "(Rc || RL) / (re + Rem)", {}},
                      {"Rin", "RB || (Beta (re + Rem))", {}},
                      {"Avs", "-Av Rin / (Rs + Rin)", {}},
                      {"F_low1", "1 / (2 pi C1 (Rs + Rin))", {}},
                      {"F_low2", "1 / (2 pi C2 (Rc + RL))", {}},
                      {"F_high", "1 / (2 pi CL (Rc || RL))", {}}});
}

}  // namespace
}  // namespace circuits
