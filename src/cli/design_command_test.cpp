#include "cli/design_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_line_test_support.h"
#include "cli/stage.h"
#include "cli/value_notation.h"
#include "design/series.h"
#include "support/ngspice.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using Json = nlohmann::json;

using cli_testing::Ran;
using cli_testing::Zorvane;

std::vector<std::string> DesignLine(const std::string& circuit, const std::vector<std::string>& targets,
                                    const std::string& series) {
  std::vector<std::string> line{"design", circuit};
  line.insert(line.end(), targets.begin(), targets.end());
  line.insert(line.end(), {"--series", series, "--json"});
  return line;
}

// Half a step of the series: 10^(1/2n) - 1 for En.
double Tolerance(const std::string& series) {
  const struct {
    const char* name;
    double tolerance;
  } kTolerances[] = {{"E6", 0.21153}, {"E12", 0.10069}, {"E24", 0.04914},
                     {"E48", 0.02428}, {"E96", 0.01206}, {"E192", 0.00601}};
  for (const auto& t : kTolerances) {
    if (series == t.name) return t.tolerance;
  }
  return 0;
}

// The design's printed values fed back into `zorvane stage`: the stage report of
// the rounded design must meet every target within what the rounding allows
// (Avs and the bias current within the series' tolerance, the lower -3 dB point
// at or below its target, the upper at or above), in the active region (the FET
// in saturation), and be the stage object the design printed.
void ExpectRoundTrip(const std::string& circuit, const std::vector<std::string>& targets, const std::string& series) {
  const Ran design = Zorvane(DesignLine(circuit, targets, series));
  std::string line = circuit;
  for (const std::string& t : targets) line += " " + t;
  SCOPED_TRACE("design " + line + " --series " + series);
  ASSERT_EQ(design.code, kSuccess) << design.err << design.out;
  const Json d = Json::parse(design.out);
  std::vector<std::string> stageLine{"stage", circuit, "--json"};
  for (const auto& [name, value] : d["values"].items()) stageLine.push_back(name + "=" + ShortestText(value.get<double>()));
  const Ran stage = Zorvane(stageLine);
  ASSERT_EQ(stage.code, kSuccess) << stage.err;
  const Json s = Json::parse(stage.out);
  EXPECT_EQ(s, d["stage"]);
  const double tolerance = Tolerance(series);
  for (const Json& t : d["targets"]) {
    const std::string name = t["name"];
    const double target = t["target"];
    if (name == "Avs") {
      const double avs = s["results"]["Avs"];
      EXPECT_GT(avs * target, 0) << name;
      EXPECT_LE(std::fabs(avs / target - 1), tolerance + 1e-9) << name << ": " << avs;
    } else if (name == "f_low") {
      EXPECT_LE(s["bandwidth"]["exact"]["lower_hz"].get<double>(), target * (1 + 1e-9)) << name;
    } else if (name == "f_high") {
      EXPECT_GE(s["bandwidth"]["exact"]["upper_hz"].get<double>(), target * (1 - 1e-9)) << name;
    } else if (name == "IE" || name == "ID") {
      EXPECT_LE(std::fabs(s["bias"][name].get<double>() / target - 1), tolerance + 1e-9) << name;
    }
    EXPECT_TRUE(t["met"].get<bool>()) << name << ": " << t["why"];
  }
  // Every resistor the design chose is a member of the series (0 is no resistor).
  const std::optional<design::Series> chosen = design::SeriesNamed(series);
  ASSERT_TRUE(chosen.has_value());
  for (const circuits::InputInfo& input : FindCircuit(circuit)->inputs) {
    const bool given = std::any_of(targets.begin(), targets.end(), [&](const std::string& t) {
      return StartsWithNoCase(t, std::string(input.symbol) + "=");
    });
    if (input.quantity != Quantity::kResistance || given || !d["values"].contains(input.symbol)) continue;
    const double value = d["values"][std::string(input.symbol)];
    if (value != 0) {
      EXPECT_TRUE(design::IsMember(value, *chosen)) << input.symbol << " = " << value;
    }
  }
  const std::string region = s["bias"]["region"];
  EXPECT_TRUE(region == "active" || region == "saturation" || (circuit == "valve" && region == "not assessed"))
      << region;
}

TEST(DesignCommand, RoundTripOfFeasibleRequestsThroughTheStageCommand) {
  const struct {
    std::string circuit;
    std::vector<std::string> targets;
    std::string series;
  } cases[] = {
      {"bjt", {"Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-10"}, "E24"},
      {"bjt", {"vcc=15V", "beta=200", "rs=0", "rl=22k", "cl=220p", "avs=30dB", "ie=2mA", "f_low=10Hz", "swing=3"}, "E12"},
      {"bjt", {"Vcc=9", "Beta=120", "Vbe=0.65", "Rs=1k", "RL=4k7", "CL=470p", "Avs=-5", "VE=1.5", "Idiv=150u"}, "E96"},
      {"fet", {"Vdd=20", "Vp=-4", "IDss=10m", "Rso=600", "RL=10k", "CL=1n", "Avs=-5"}, "E24"},
      {"fet", {"Vdd=24", "Vp=-3", "IDss=12m", "Rso=50", "RL=47k", "CL=47p", "Avs=16dB", "ID=4m", "f_high=50k"}, "E48"},
      {"follower", {"Vcc=12", "BETA=100", "RS=600", "RL=10k", "CL=1n"}, "E24"},
      {"follower", {"Vcc=20", "BETA=250", "RS=10k", "RL=2k2", "CL=10n", "IE=4m", "swing=2", "Rser=47"}, "E6"},
      {"valve", {"u=100", "Rpl=62.5k", "Rs=600", "Rl=1M", "Cl=100p", "Avs=-30"}, "E24"},
      {"valve", {"u=17", "Rpl=7k7", "Rs=1k", "Rl=220k", "Cl=100p", "Avs=20dB", "Vht=300", "Rk=1k5", "Rg=470k"}, "E192"},
  };
  for (const auto& c : cases) ExpectRoundTrip(c.circuit, c.targets, c.series);
}

// A few hundred random feasible requests, seeded: every circuit, every
// series. The ranges keep each within what its stage can reach (the gain at most
// 0.6 of the device's limit with its load).
TEST(DesignCommand, RandomFeasibleRequestsRoundTrip) {
  std::mt19937_64 random(20270101);
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const auto logUniform = [&](double low, double high) { return std::exp(uniform(std::log(low), std::log(high))); };
  const auto text = [](const std::string& name, double value) { return name + "=" + ShortestText(value); };
  const std::vector<std::string> series{"E6", "E12", "E24", "E48", "E96", "E192"};
  for (int i = 0; i < 300; ++i) {
    const std::string chosen = series[static_cast<std::size_t>(i) % series.size()];
    std::vector<std::string> t;
    std::string circuit;
    switch (i % 4) {
      case 0:
        circuit = "bjt";
        t = {text("Vcc", uniform(9, 24)), text("Beta", uniform(80, 300)), text("Rs", logUniform(50, 2e3)),
             text("RL", logUniform(4.7e3, 100e3)), text("CL", logUniform(10e-12, 1e-9)), text("Avs", -uniform(4, 20)),
             text("IE", logUniform(0.5e-3, 2e-3)), text("f_low", uniform(5, 100))};
        if (i % 8 == 0) t.push_back("swing=0.5");
        break;
      case 1: {
        circuit = "fet";
        const double Vp = -uniform(1.5, 5);
        const double IDss = logUniform(2e-3, 20e-3);
        const double Vdd = uniform(12, 30);
        const double ID = uniform(0.15, 0.5) * IDss;
        // The device's gm at ID, and the drain resistance that still leaves
        // 2 |Vp| across the FET and its source resistor.
        const double gm = 2 * IDss / -Vp * std::sqrt(ID / IDss);
        const double RL = logUniform(10e3, 100e3);
        const double RD = (Vdd + 2 * Vp) / ID;
        const double limit = gm * RD * RL / (RD + RL);
        t = {text("Vdd", Vdd), text("Vp", Vp), text("IDss", IDss), text("Rso", logUniform(50, 2e3)), text("RL", RL),
             text("CL", logUniform(10e-12, 1e-9)), text("Avs", -uniform(0.2, 0.6) * limit), text("ID", ID),
             text("f_low", uniform(5, 100))};
        break;
      }
      case 2:
        circuit = "follower";
        t = {text("Vcc", uniform(9, 24)), text("BETA", uniform(80, 300)), text("RS", logUniform(50, 10e3)),
             text("RL", logUniform(1e3, 100e3)), text("CL", logUniform(10e-12, 10e-9)),
             text("IE", logUniform(0.5e-3, 5e-3)), text("f_low", uniform(5, 100))};
        break;
      default: {
        circuit = "valve";
        const double u = uniform(15, 100);
        const double Rpl = logUniform(5e3, 80e3);
        const double Rl = logUniform(100e3, 1e6);
        t = {text("u", u), text("Rpl", Rpl), text("Rs", logUniform(50, 10e3)), text("Rl", Rl),
             text("Cl", logUniform(10e-12, 200e-12)), text("Avs", -uniform(0.2, 0.6) * u * Rl / (Rpl + Rl)),
             text("f_low", uniform(5, 100))};
        break;
      }
    }
    ExpectRoundTrip(circuit, t, chosen);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(DesignCommand, ThePrintedStageLineIsTheRoundedDesign) {
  const std::vector<std::string> targets{"design", "bjt", "Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-10"};
  const Ran text = Zorvane(targets);
  ASSERT_EQ(text.code, kSuccess) << text.err;
  const std::size_t at = text.out.find("zorvane stage bjt ");
  ASSERT_NE(at, std::string::npos) << text.out;
  std::istringstream words(text.out.substr(at, text.out.find('\n', at) - at));
  std::vector<std::string> stage;
  for (std::string w; words >> w;) stage.push_back(w);
  stage.erase(stage.begin());  // "zorvane"
  std::vector<std::string> json = targets;
  json.push_back("--json");
  stage.push_back("--json");
  EXPECT_EQ(Json::parse(Zorvane(stage).out), Json::parse(Zorvane(json).out)["stage"]);
}

std::string FileText(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DesignCommand, SaveWritesTheRoundedDesignsDataSetFile) {
  support_testing::TempFolder folder;
  const std::string designFile = folder.path() + "/design.dta";
  const std::string stageFile = folder.path() + "/stage.dta";
  const Ran design = Zorvane({"design", "valve", "u=100", "Rpl=62.5k", "Rs=600", "Rl=1M", "Cl=100p", "Avs=-30",
                              "--json", "--save", designFile});
  ASSERT_EQ(design.code, kSuccess) << design.err;
  std::vector<std::string> stage{"stage", "valve", "--save", stageFile};
  const Json printed = Json::parse(design.out);
  for (const auto& [name, value] : printed["values"].items()) {
    stage.push_back(name + "=" + ShortestText(value.get<double>()));
  }
  const Ran saved = Zorvane(stage);
  ASSERT_EQ(saved.code, kSuccess) << saved.err;
  EXPECT_EQ(FileText(designFile), FileText(stageFile));
  EXPECT_FALSE(FileText(designFile).empty());
}

// The stage file of a rounded design gives the stage command its report.
TEST(DesignCommand, SaveStageWritesTheRoundedDesignAsAStageFile) {
  support_testing::TempFolder folder;
  const std::string stageFile = folder.path() + "/design.stage";
  const Ran design = Zorvane({"design", "bjt", "Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-10",
                                 "--json", "--save-stage", stageFile});
  ASSERT_EQ(design.code, kSuccess) << design.err;
  const Ran fromFile = Zorvane({"stage", stageFile, "--json"});
  ASSERT_EQ(fromFile.code, kSuccess) << fromFile.err;
  EXPECT_EQ(Json::parse(fromFile.out), Json::parse(design.out)["stage"]);
}

// The rounded design's small-signal deck, as `zorvane netlist --small-signal`
// writes it, run by ngspice: its measured mid-band gain and -3 dB points are the
// design's reported Avs and exact points.
TEST(DesignCommand, TheRoundedDesignsDeckGivesItsReportedFiguresInNgspice) {
  if (!support_testing::Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  const struct {
    std::string circuit;
    std::vector<std::string> targets;
  } cases[] = {
      {"bjt", {"Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-10"}},
      {"fet", {"Vdd=20", "Vp=-4", "IDss=10m", "Rso=600", "RL=10k", "CL=1n", "Avs=-5"}},
      {"follower", {"Vcc=12", "BETA=100", "RS=600", "RL=10k", "CL=1n"}},
      {"valve", {"u=100", "Rpl=62.5k", "Rs=600", "Rl=1M", "Cl=100p", "Avs=-30"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.circuit);
    const Ran design = Zorvane(DesignLine(c.circuit, c.targets, "E24"));
    ASSERT_EQ(design.code, kSuccess) << design.err;
    const Json d = Json::parse(design.out);
    std::vector<std::string> netlist{"netlist", c.circuit, "--small-signal"};
    for (const auto& [name, value] : d["values"].items()) netlist.push_back(name + "=" + ShortestText(value.get<double>()));
    const Ran deck = Zorvane(netlist);
    ASSERT_EQ(deck.code, kSuccess) << deck.err;
    support_testing::TempFolder folder;
    std::ofstream(folder / "design.cir") << deck.out;
    ASSERT_NE(support_testing::RunNgspiceFile(folder / "design.cir", folder / "design.log"), -1);
    const std::string log = FileText(folder / "design.log");
    const std::optional<double> midband = support_testing::LastMeasure(log, "midband_db");
    const std::optional<double> lower = support_testing::LastMeasure(log, "lower_hz");
    const std::optional<double> upper = support_testing::LastMeasure(log, "upper_hz");
    ASSERT_TRUE(midband && lower && upper) << log;
    const Json& stage = d["stage"];
    EXPECT_NEAR(*midband, 20 * std::log10(std::fabs(stage["results"]["Avs"].get<double>())), 1e-6);
    EXPECT_NEAR(*lower / stage["bandwidth"]["exact"]["lower_hz"].get<double>(), 1, 1e-6);
    EXPECT_NEAR(*upper / stage["bandwidth"]["exact"]["upper_hz"].get<double>(), 1, 1e-6);
  }
}

struct BadDesign {
  std::vector<std::string> arguments;
  int code;
  std::string err;  // the start of standard error
};

TEST(DesignCommand, BadAndInfeasibleRequestsGiveOneLineAndTheirCode) {
  const std::vector<BadDesign> cases = {
      {{"design"}, kUsageError, "zorvane: design: a CIRCUIT is needed\n"},
      {{"design", "amp"}, kUsageError, "zorvane: unknown circuit 'amp'"},
      {{"design", "follower", "Vcc=12", "BETA=100", "RS=600", "RL=10k", "CL=1n", "Avs=-1"}, kUsageError,
       "zorvane: design follower: no target named 'Avs' (targets: Vcc, BETA, VBE, RS, RL, CL, f_low, f_high, IE, "
       "swing, Rser, Rc, Idiv)\n"},
      {{"design", "bjt", "Vcc=12", "Beta=100"}, kUsageError, "zorvane: design bjt: missing: Rs, RL, CL, Avs\n"},
      {{"design", "bjt", "Vcc=12", "vcc=12"}, kUsageError, "zorvane: design bjt: Vcc is given twice\n"},
      {{"design", "bjt", "Vcc=12", "Avs=many"}, kUsageError, "zorvane: design bjt: Avs: 'many' is no value"},
      {{"design", "bjt", "Vcc=-12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-10"}, kUsageError,
       "zorvane: design bjt: the supply Vcc must be above 0 V (an NPN stage)\n"},
      {{"design", "bjt", "Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-400"}, kTargetMissed,
       "zorvane: design bjt: a gain of -400 needs Rem below 0 Ω at IE = 1 mA; the largest reachable is -107.5\n"},
      {{"design", "bjt", "Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=1n", "Avs=-10", "--series", "E25"},
       kUsageError, "zorvane: "},
  };
  for (const BadDesign& c : cases) {
    const Ran run = Zorvane(c.arguments);
    SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(DesignCommand, AMissedTargetPrintsTheDesignAndEndsWithExit3) {
  const Ran run = Zorvane({"design", "bjt", "Vcc=12", "Beta=100", "Rs=600", "RL=10k", "CL=10n", "Avs=-10",
                           "f_high=20k"});
  EXPECT_EQ(run.code, kTargetMissed);
  EXPECT_EQ(run.err, "zorvane: design bjt: the rounded design misses f_high\n");
  EXPECT_NE(run.out.find("  f_high    20 kHz"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("missed"), std::string::npos);
  EXPECT_NE(run.out.find("zorvane stage bjt "), std::string::npos);
}

TEST(DesignCommand, GainInDecibelsTakesTheStagesSign) {
  const Ran run = Zorvane({"design", "fet", "Vdd=20", "Vp=-4", "IDss=10m", "Rso=600", "RL=10k", "CL=1n",
                           "Avs=14 dB", "--json"});
  ASSERT_EQ(run.code, kSuccess) << run.err;
  const Json d = Json::parse(run.out);
  // 10^(14/20) = 5.012, inverted.
  EXPECT_NEAR(d["targets"][0]["target"].get<double>(), -5.0119, 1e-4);
}

}  // namespace
}  // namespace cli
