// The spread subcommand through the whole command line: its answers to bad input,
// its sensitivities against the stage report's own numbers and against a
// derivative by hand, the worst case of a textbook problem, its samples file, and
// the same bytes at any thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_line_test_support.h"
#include "cli/progress_line.h"
#include "platform/files/system_calls.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using Json = nlohmann::json;

// Hands argument lists to Zorvane and judges what comes back: the exit code, the text on both
// streams and the files written. Spread and SpreadJson build the call from a stage and its
// options, and the expected figures come from the stage subcommand's JSON, from a formula worked
// in TextbookGain, or from a second spread call that must print the same bytes. The stage lists
// are shared by the tests and indexed by position, so their order matters. Files are named
// relatively and read back through a TempFolder, which therefore has to be alive and the working
// directory during the call. The last test drives ProgressLine directly with a clock of its own.
const std::vector<std::string> kBjt = {"bjt",    "Vcc=12",  "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k",  "Rem=100",
                                       "Rc=4k7", "RL=10k", "Beta=100", "Vbe=0.7", "C1=1u",  "C2=1u", "CL=1n"};

using cli_testing::Ran;
using cli_testing::Zorvane;

// The stage goes in first and the options after it, so a test that needs them interleaved has to
// build its own list.
std::vector<std::string> Spread(const std::vector<std::string>& stage, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"spread"};
  arguments.insert(arguments.end(), stage.begin(), stage.end());
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

// Takes the options by value because it appends --json to them. A failed run is reported with
// EXPECT, since gtest's ASSERT cannot be used in a function that returns a value; parsing then
// throws on output that is not JSON, which ends the test.
Json SpreadJson(const std::vector<std::string>& stage, std::vector<std::string> options) {
  options.push_back("--json");
  const Ran ran = Zorvane(Spread(stage, options));
  EXPECT_EQ(ran.code, kSuccess) << ran.err;
  return Json::parse(ran.out);
}

// Every case must leave standard output empty, so a bad option has to be found before any part of
// the report is printed. The messages are compared whole, down to the line end, so a change of
// wording in the program has to be made here too.
TEST(SpreadCommand, BadInputGetsOneLineAndItsExitCode) {
  const support_testing::TempFolder folder;
  struct Case {
    std::vector<std::string> options;
    int code;
    std::string line;
  };
  // Each options list holds exactly a flag and its value, because the failure messages below print
  // options[0] and options[1]. The limits are tried from just outside: 101 % for a tolerance, 0
  // for the counts, -1 for the seed.
  const std::vector<Case> cases = {
      {{"--tol", "Rx=5%"}, kUsageError, "zorvane: --tol: there is no input 'Rx'\n"},
      {{"--tol", "R=-5%"}, kUsageError, "zorvane: --tol R: a tolerance is from 0 % to 100 %\n"},
      {{"--tol", "C=101%"}, kUsageError, "zorvane: --tol C: a tolerance is from 0 % to 100 %\n"},
      {{"--tol", "R=5"}, kUsageError, "zorvane: --tol: 'R=5' is no tolerance (NAME=PERCENT, such as R=1% or Rc=5%)\n"},
      {{"--range", "Beta=300..100"}, kUsageError, "zorvane: --range Beta: the low value is above the high value\n"},
      {{"--range", "hfe=100..300"}, kUsageError, "zorvane: --range: there is no input 'hfe'\n"},
      {{"--range", "Beta=100"}, kUsageError,
       "zorvane: --range: 'Beta=100' is no range (NAME=LOW..HIGH, such as Beta=100..300)\n"},
      {{"--runs", "0"}, kUsageError, "zorvane: --runs: '0' is no number of runs (a whole number from 1 to 1000000000000)\n"},
      {{"--runs", "2.5"}, kUsageError,
       "zorvane: --runs: '2.5' is no number of runs (a whole number from 1 to 1000000000000)\n"},
      {{"--threads", "0"}, kUsageError, "zorvane: --threads: '0' is no number of threads (a whole number from 1 to 1024)\n"},
      {{"--seed", "-1"}, kUsageError, "zorvane: --seed: '-1' is no seed (a whole number from 0 to 18446744073709551615)\n"},
      {{"--histogram", "Gain=g.svg"}, kUsageError,
       "zorvane: --histogram: there is no output 'Gain' (outputs: Avs, Avs_dB, lower_hz, upper_hz, IE, VCE, "
       "headroom_up_v, headroom_down_v)\n"},
      {{"--histogram", "Avs=g.txt"}, kUsageError, "zorvane: --histogram: 'g.txt' ends neither in .svg, .png nor .pdf\n"},
      {{"--histogram", "Avs="}, kUsageError,
       "zorvane: --histogram: 'Avs=' is no histogram (OUTPUT=FILE.svg, such as Avs=avs.svg)\n"},
      {{"--vcesat", "-1"}, kUsageError, "zorvane: --vcesat: '-1' is no voltage of 0 or more\n"},
      {{"--pmax", "0"}, kUsageError, "zorvane: --pmax: '0' is no power above 0 (such as 250mW or 0.25)\n"},
      {{"--tube", "12AX7"}, kUsageError, "zorvane: --tube: the bjt circuit has no valve\n"},
      {{"--samples", folder / "no/such/folder/runs.csv"}, kFileFailure,
       "zorvane: " + folder / "no/such/folder/runs.csv" + ": cannot create: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const Ran ran = Zorvane(Spread(kBjt, c.options));
    EXPECT_EQ(ran.code, c.code) << c.options[0] << " " << c.options[1];
    EXPECT_EQ(ran.err, c.line) << c.options[0] << " " << c.options[1];
    EXPECT_EQ(ran.out, "") << c.options[0];
  }
  // The data-set file must exist, so that the answer is about its kind and not about a missing
  // file.
  folder.write("bjt.dta", "data set\r\n");
  const Ran file = Zorvane({"spread", "bjt.dta"});
  EXPECT_EQ(file.code, kUsageError);
  EXPECT_EQ(file.err,
            "zorvane: spread: 'bjt.dta' is neither a circuit nor a stage file (a data-set file holds the four results "
            "but not the stage's inputs)\n");
  // The name holds an escape and a bell character, which a terminal would act on if they were
  // echoed. Each comes back as one '?', while the printable characters between them stay.
  const Ran controls = Zorvane(Spread(kBjt, {"--tol", "\x1b]0;title\x07=5%"}));
  EXPECT_EQ(controls.err, "zorvane: --tol: there is no input '?]0;title?'\n") << "control characters are shown";
  const Ran dist = Zorvane(Spread(kBjt, {"--dist", "gauss"}));
  EXPECT_EQ(dist.code, kUsageError);
  // Only the first 15 characters, "zorvane: --dist", and the single line end are fixed here; the
  // rest of the wording is free to change.
  EXPECT_EQ(dist.err.substr(0, 15), "zorvane: --dist");
  EXPECT_EQ(std::count(dist.err.begin(), dist.err.end(), '\n'), 1);
}

const std::vector<std::string> kFollower = {"follower", "RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600", "Rc=1k",
                                            "RL=10k",   "C1=1u",   "C2=1u",   "CL=1n",  "Vcc=12",  "BETA=100",
                                            "VBE=0.7"};
const std::vector<std::string> kValve = {"valve", "Rg=1M",   "Rp=100k", "Rpl=62.5k", "u=100", "C1=100n",
                                         "C2=100n", "Cl=100p", "Rs=600",  "Rl=1M"};
const std::vector<std::string> kValveAt250V = {"valve",   "Vht=250", "Rg=1M",   "Rk=1k5", "Rp=100k", "Rpl=62.5k",
                                               "u=100",   "C1=100n", "C2=100n", "Cl=100p", "Rs=600", "Rl=1M"};

// Runs the same stage through both subcommands and expects the spread's summary to collapse to one
// value. With no --tol or --range each run has the nominal inputs, so every point of the
// distribution must equal the stage's own figure and the deviation must be zero.
TEST(SpreadCommand, WithNothingVariedEveryRunIsTheStageReport) {
  // The limits' options as the stage takes them: a saturation voltage that moves
  // the headroom, a dissipation the device exceeds, a valve's law that gives the
  // valve its bias point and headroom.
  struct Case {
    std::vector<std::string> stage;
    std::vector<std::string> settings;
  };
  // Settings are either empty or start with a flag and its value, as the trace line reads the
  // first two entries whenever there are any.
  const std::vector<Case> cases = {
      {{"fet", "RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vdd=20",
        "Vp=-4", "IDss=10m"},
       {}},
      {kBjt, {}},
      {kBjt, {"--vcesat", "1.5"}},
      {kBjt, {"--pmax", "5mW"}},
      {kFollower, {}},
      {kFollower, {"--vcesat", "0.5", "--pmax", "1W"}},
      {kValve, {}},
      {kValveAt250V, {"--tube", "12AX7"}},
      {kValveAt250V, {"--tube", "mu=100,ex=1.4,kg1=1060,kp=600,kvb=300", "--pmax", "0.1W"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string>& stage = c.stage;
    SCOPED_TRACE(stage[0] + (c.settings.empty() ? "" : " " + c.settings[0] + " " + c.settings[1]));
    std::vector<std::string> arguments = {"stage"};
    arguments.insert(arguments.end(), stage.begin(), stage.end());
    arguments.insert(arguments.end(), c.settings.begin(), c.settings.end());
    arguments.push_back("--json");
    const Ran ran = Zorvane(arguments);
    ASSERT_EQ(ran.code, kSuccess) << ran.err;
    const Json report = Json::parse(ran.out);
    std::vector<std::string> options = {"--runs", "20", "--threads", "2"};
    options.insert(options.end(), c.settings.begin(), c.settings.end());
    const Json j = SpreadJson(stage, options);
    // The report nests its figures while the summary is flat, so this map translates one to the
    // other. The keys must be the summary's own output names.
    std::map<std::string, double> expected = {
        {"Avs", report["results"]["Avs"].get<double>()},
        {"Avs_dB", report["results"]["Avs_dB"].get<double>()},
        {"lower_hz", report["bandwidth"]["exact"]["lower_hz"].get<double>()},
        {"upper_hz", report["bandwidth"]["exact"]["upper_hz"].get<double>()},
    };
    for (const auto& [name, value] : report["bias"].items()) {
      // The bias outputs differ by circuit, so they are taken from the report instead of being
      // listed here. Entries that are not numbers have no place in the summary.
      if (value.is_number()) expected[name] = value.get<double>();
    }
    // A headroom the report does not assess (the valve without its law) is null.
    expected["headroom_up_v"] = report["headroom"]["up_v"].is_null() ? NAN : report["headroom"]["up_v"].get<double>();
    expected["headroom_down_v"] =
        report["headroom"]["down_v"].is_null() ? NAN : report["headroom"]["down_v"].get<double>();
    // With the sizes equal, the loop over the expected names also proves that the summary has no
    // output besides them.
    ASSERT_EQ(j["summary"].size(), expected.size());
    for (const auto& [name, value] : expected) {
      const Json& s = j["summary"][name];
      for (const char* figure : {"nominal", "mean", "min", "p1", "p50", "p99", "max"}) {
        // A NaN never compares equal to anything, itself included, so an absent figure needs a
        // branch of its own that looks for null.
        if (std::isnan(value)) {
          EXPECT_TRUE(s[figure].is_null()) << name << " " << figure;
        } else {
          // The comparison is exact, the mean included: averaging 20 equal values must give that
          // value back to the last bit. A mean that let rounding errors build up would fail here.
          EXPECT_EQ(s[figure].get<double>(), value) << name << " " << figure;
        }
      }
      if (!std::isnan(value)) {
        EXPECT_EQ(s["std"].get<double>(), 0) << name;
      }
    }
    // Without this check a headroom missing from both reports would pass as two matching nulls.
    // The bjt stage and each case with settings must have a real number.
    if (stage[0] == "bjt" || !c.settings.empty()) {
      EXPECT_FALSE(std::isnan(expected["headroom_up_v"])) << "the headroom is assessed";
    }
    // Each run has the report's warnings.
    EXPECT_EQ(j["warnings"].size(), report["warnings"].size());
    // The figure is the share of runs with the warning, so 1 means all 20. The equal sizes above
    // rule out an extra warning that the stage report lacks.
    for (const Json& w : report["warnings"]) EXPECT_EQ(j["warnings"][w["id"].get<std::string>()], 1) << w["id"];
  }
}

// The saved file keeps Rc=4k7 and the command line changes it to 5k6, in lower case to show that
// names match without regard to case. The result must be byte for byte that of a stage typed with
// Rc=5k6, so the 5 % tolerance has to be taken around the changed value.
TEST(SpreadCommand, AStageFileWithItsValuesChanged) {
  const support_testing::TempFolder folder;
  std::vector<std::string> save = {"stage"};
  save.insert(save.end(), kBjt.begin(), kBjt.end());
  save.insert(save.end(), {"--save-stage", "bjt.stage"});
  ASSERT_EQ(Zorvane(save).code, kSuccess);
  std::vector<std::string> changed = kBjt;
  // Entry 7 of kBjt is Rc; moving the entries of that list would change another input here.
  changed[7] = "Rc=5k6";
  const std::vector<std::string> options = {"--tol", "R=5%", "--runs", "100", "--json"};
  std::vector<std::string> fromFile = {"spread", "bjt.stage", "rc=5k6"};
  fromFile.insert(fromFile.end(), options.begin(), options.end());
  const Ran ran = Zorvane(fromFile);
  ASSERT_EQ(ran.code, kSuccess) << ran.err;
  EXPECT_EQ(ran.out, Zorvane(Spread(changed, options)).out);
}

// The stage report's own Avs and exact -3 dB points with one input scaled.
struct StageNumbers {
  double Avs = 0;
  double lower = 0;
  double upper = 0;
};

// Scales the kBjt entry at the index given and leaves the others as typed. An index past the end,
// such as kBjt.size(), matches no entry and so gives the nominal stage. Index 0 is the circuit's
// name and has no value to scale.
StageNumbers StageWith(std::size_t input, double factor) {
  std::vector<std::string> arguments = {"stage"};
  for (std::size_t i = 0; i < kBjt.size(); ++i) {
    if (i != input) {
      arguments.push_back(kBjt[i]);
      continue;
    }
    const std::size_t equals = kBjt[i].find('=');
    // The entry's text may carry a suffix, such as 4k7, so its value is read from the inputs the
    // program itself parsed: 4700 for Rc. A factor of 1.0001 then makes it 4700.47.
    const Json nominal = Json::parse(Zorvane({"stage", kBjt[0], kBjt[1], kBjt[2], kBjt[3], kBjt[4], kBjt[5], kBjt[6],
                                          kBjt[7], kBjt[8], kBjt[9], kBjt[10], kBjt[11], kBjt[12], kBjt[13], "--json"})
                                         .out);
    const double value = nominal["inputs"][kBjt[i].substr(0, equals)].get<double>() * factor;
    char text[40];
    // Seventeen significant digits bring a double back unchanged. Fewer would round the scaled
    // input, and the small difference between the up and down runs would suffer for it.
    std::snprintf(text, sizeof text, "%.17g", value);
    arguments.push_back(kBjt[i].substr(0, equals + 1) + text);
  }
  arguments.push_back("--json");
  const Json j = Json::parse(Zorvane(arguments).out);
  return {j["results"]["Avs"].get<double>(), j["bandwidth"]["exact"]["lower_hz"].get<double>(),
          j["bandwidth"]["exact"]["upper_hz"].get<double>()};
}

TEST(SpreadCommand, SensitivitiesAgreeWithCentralDifferencesOfTheStageReport) {
  // A step ten times the program's own, so that the two differences are not the
  // same arithmetic; both are within 1e-4 of the derivative for these formulas.
  constexpr double h = 1e-4;
  // One run is enough, as the sensitivities belong to the nominal point and not to the random
  // draws.
  const Json j = SpreadJson(kBjt, {"--runs", "1"});
  const StageNumbers nominal = StageWith(kBjt.size(), 1);
  // Starts at 1 to pass over the circuit's name.
  for (std::size_t i = 1; i < kBjt.size(); ++i) {
    const std::string name = kBjt[i].substr(0, kBjt[i].find('='));
    const StageNumbers up = StageWith(i, 1 + h);
    const StageNumbers down = StageWith(i, 1 - h);
    // The relative change of the output for a relative change of the input, so it has no unit: an
    // output proportional to the input gives 1, and one inversely proportional gives about -1.
    // Dividing by the signed nominal value makes the result that of |Avs|, although Avs is
    // negative here.
    const double avs = (up.Avs - down.Avs) / (2 * h * nominal.Avs);
    const double lower = (up.lower - down.lower) / (2 * h * nominal.lower);
    const double upper = (up.upper - down.upper) / (2 * h * nominal.upper);
    EXPECT_NEAR(j["sensitivity"]["Avs"][name].get<double>(), avs, 1e-4) << name;
    EXPECT_NEAR(j["sensitivity"]["lower_hz"][name].get<double>(), lower, 1e-4) << name;
    EXPECT_NEAR(j["sensitivity"]["upper_hz"][name].get<double>(), upper, 1e-4) << name;
  }
}

TEST(SpreadCommand, GainSensitivityToRcIsTheDerivativeOfTheFormula) {
  // Avs = -(Rc RL / (Rc + RL)) / (re + Rem) * Rin / (Rs + Rin), and nothing else
  // depends on Rc: d ln|Avs| / d ln Rc = RL / (Rc + RL).
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(Zorvane(Spread(kBjt, {"--runs", "1", "--json"})).out);
  // With Rc = 4700 and RL = 10000 this is 10000 / 14700, about 0.68027: one per cent more Rc gives
  // about 0.68 % more gain.
  EXPECT_NEAR(j["sensitivity"]["Avs"]["Rc"].get<double>(), 10000.0 / 14700, 1e-8);
  // The inputs come by influence: the largest magnitude first.
  double previous = INFINITY;
  for (const auto& [name, s] : j["sensitivity"]["Avs"].items()) {
    // An input without a sensitivity is null; it has no magnitude to place in the order and leaves
    // the previous one as it was.
    if (s.is_null()) continue;
    EXPECT_LE(std::fabs(s.get<double>()), previous) << name;
    previous = std::fabs(s.get<double>());
  }
}

// The textbook gain of the BJT stage for one Beta, worked by hand from its
// formulas: the divider's Thevenin source, the emitter current, re = 30 mV / IE.
double TextbookGain(double beta) {
  const double Rb1 = 10000, Rb2 = 47000, Vcc = 12, Vbe = 0.7, Reb = 1000, Rem = 100, Rc = 4700, RL = 10000, Rs = 600;
  const double RB = Rb1 * Rb2 / (Rb1 + Rb2);
  const double VBB = Vcc * Rb1 / (Rb1 + Rb2);
  const double IE = (VBB - Vbe) / (RB / beta + Reb + Rem);
  const double re = 0.03 / IE;
  const double Rin = 1 / (1 / RB + 1 / (beta * (re + Rem)));
  return -(Rc * RL / (Rc + RL)) / (re + Rem) * Rin / (Rs + Rin);
}

// Only Beta varies, so the tolerance region has two corners and each extreme can be compared with
// one hand calculation.
TEST(SpreadCommand, WorstCaseOfTheGainOverABetaRangeIsTheTextbookRange) {
  const Json j = SpreadJson(kBjt, {"--range", "Beta=100..300", "--worst-case", "--runs", "2000", "--threads", "3"});
  const Json& avs = j["worst_case"]["Avs"];
  // |Avs| grows with Beta: the most negative gain at 300, the least at 100.
  EXPECT_NEAR(avs["min"].get<double>(), TextbookGain(300), 1e-12 * std::fabs(TextbookGain(300)));
  EXPECT_NEAR(avs["max"].get<double>(), TextbookGain(100), 1e-12 * std::fabs(TextbookGain(100)));
  // The corner names just the input that was varied, not the whole stage. The JSON library
  // compares 300 and 300.0 as equal, so the integer here matches a printed decimal.
  EXPECT_EQ(avs["min_at"], (Json{{"Beta", 300}}));
  EXPECT_EQ(avs["max_at"], (Json{{"Beta", 100}}));
  // Every run lies inside the corners' range, and the runs come near both ends.
  const Json& s = j["summary"]["Avs"];
  EXPECT_GE(s["min"].get<double>(), avs["min"].get<double>());
  EXPECT_LE(s["max"].get<double>(), avs["max"].get<double>());
  // The two ends lie about 0.89 apart, so 0.01 asks that among 2000 runs the nearest to each end
  // miss it by little more than a hundredth of the range.
  EXPECT_NEAR(s["min"].get<double>(), TextbookGain(300), 0.01);
  EXPECT_NEAR(s["max"].get<double>(), TextbookGain(100), 0.01);
  // Beta's nominal value stays the 100 typed in the stage, although the range given runs from 100
  // to 300 and 100 is not its middle.
  EXPECT_EQ(s["nominal"].get<double>(), TextbookGain(100));
}

// Both the report and the samples file must not depend on how the runs are shared out. The counts
// include 15, which does not divide the 600 runs into powers of two or match the other counts, so
// a result that follows the split would show.
TEST(SpreadCommand, TheSameBytesAtOneTwoAndFifteenThreads) {
  const support_testing::TempFolder folder;
  std::vector<std::string> reports;
  std::vector<std::string> samples;
  for (const std::string threads : {"1", "2", "15"}) {
    // Vbe beyond VBB cuts the transistor off, a large Rc saturates it: the threads
    // meet the two warnings in an order of their own.
    const Ran ran = Zorvane(Spread(kBjt, {"--tol", "R=5%", "--tol", "C=10%", "--range", "Beta=100..300", "--range",
                                          "Vbe=0.5..2.5", "--range", "Rc=4k7..12k", "--runs", "600", "--worst-case",
                                          "--dist", "normal", "--seed", "77", "--json", "--threads", threads,
                                          "--samples", "runs" + threads + ".csv"}));
    ASSERT_EQ(ran.code, kSuccess) << ran.err;
    reports.push_back(ran.out);
    samples.push_back(support_testing::ReadWholeFile(folder / ("runs" + threads + ".csv")));
  }
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_EQ(reports[2], reports[0]);
  EXPECT_EQ(samples[1], samples[0]);
  EXPECT_EQ(samples[2], samples[0]);
  const Json j = Json::parse(reports[0]);
  EXPECT_EQ(j["runs"], 600);
  EXPECT_EQ(j["seed"], 77);
  // These two checks make sure that the comparison above covered runs with each warning; with no
  // warnings at all it would say nothing about their order.
  EXPECT_GT(j["warnings"]["bjt-cut-off"].get<double>(), 0);
  EXPECT_GT(j["warnings"]["bjt-saturated"].get<double>(), 0);
  const Ran otherSeed = Zorvane(Spread(kBjt, {"--tol", "R=5%", "--runs", "600", "--seed", "78", "--json"}));
  EXPECT_NE(otherSeed.out, reports[0]);
}

// The samples file's rows, split at the commas.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    rows.emplace_back();
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) rows.back().push_back(field);
    // getline gives no field after a final comma, so a row without warnings would come out one
    // short. The empty field is added by hand: "1,2," gives three fields, not two.
    if (line.ends_with(',')) rows.back().push_back("");
  }
  return rows;
}

// Checks each row against itself: its warning must agree with the VCE in the same row, and the
// count of such rows with the share in the JSON report.
TEST(SpreadCommand, SamplesHoldEveryRunAndItsWarnings) {
  const support_testing::TempFolder folder;
  // Rc up to 12 kOhm saturates the transistor in part of the runs (VCE < 0.2 V
  // from about Rc = 8.4 kOhm).
  std::vector<std::string> stage = kBjt;
  stage[7] = "Rc=8k2";
  const Json j = SpreadJson(stage, {"--range", "Rc=4k7..12k", "--runs", "500", "--samples", "runs.csv"});
  const std::vector<std::vector<std::string>> rows = Rows(support_testing::ReadWholeFile(folder / "runs.csv"));
  // 500 runs and the header line.
  ASSERT_EQ(rows.size(), 501U);
  // The inputs, the command line's own (the bypass and device capacitances) among
  // them, then the outputs.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Vcc", "Rb1", "Rb2", "Rs", "Reb", "Rem", "Rc", "RL", "Beta", "Vbe",
                                               "C1", "C2", "CL", "CE", "Cbc", "Cbe", "Avs", "Avs_dB", "lower_hz",
                                               "upper_hz", "IE", "VCE", "headroom_up_v", "headroom_down_v",
                                               "warnings"}));
  int saturated = 0;
  double lowestRc = INFINITY;
  double highestRc = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // 16 inputs, 8 outputs and the warnings make 25 columns. The fixed indices below follow the
    // header just checked: 6 is Rc, 13 is CE, 21 is VCE and 24 the warnings.
    ASSERT_EQ(rows[r].size(), 25U) << r;
    EXPECT_EQ(rows[r][0], "12");
    EXPECT_EQ(rows[r][13], "0") << "a bypass capacitor left out stays out";
    const double Rc = std::stod(rows[r][6]);
    lowestRc = std::min(lowestRc, Rc);
    highestRc = std::max(highestRc, Rc);
    const double VCE = std::stod(rows[r][21]);
    const bool warned = rows[r][24].find("bjt-saturated") != std::string::npos;
    // Tested in both directions: a row below 0.2 V must have the warning and a row at or above it
    // must not.
    EXPECT_EQ(warned, VCE < 0.2) << "row " << r << ": VCE " << VCE;
    saturated += warned;
  }
  EXPECT_GE(lowestRc, 4700);
  EXPECT_LE(highestRc, 12000);
  ASSERT_GT(saturated, 0);
  EXPECT_DOUBLE_EQ(j["warnings"]["bjt-saturated"].get<double>(), saturated / 500.0);
}

// The pixels near one colour in a PNG (lines are smoothed), counted by ImageMagick.
long PixelsOfColour(const std::string& png, const std::string& colour) {
  const std::string command = "convert '" + png + "' -fuzz 30% -fill black +opaque '" + colour +
                              "' -fill white -opaque '" + colour + "' -format '%[fx:mean*w*h]' info:";
  std::string text;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, p)) text += buffer;
    ::pclose(p);
  }
  return text.empty() ? -1 : std::lround(std::stod(text));
}

// The numbers of one attribute in the SVG, in order: data-count="12" ...
std::vector<double> AttributeValues(const std::string& svg, const std::string& attribute) {
  std::vector<double> values;
  const std::string key = attribute + "=\"";
  for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
    values.push_back(std::stod(svg.substr(at + key.size())));
  }
  return values;
}

// The value of a mark's group, such as <g id="p99" data-value="27.8">.
double MarkValue(const std::string& svg, const std::string& id) {
  const std::size_t at = svg.find("<g id=\"" + id + "\" data-value=\"");
  // The 21 is the fixed text around the id: 7 characters before it and 14 after it, up to the
  // opening quote of the value. It must change with the search text above. A missing mark gives
  // NAN, which fails the comparison in the test.
  return at == std::string::npos ? NAN : std::stod(svg.substr(at + id.size() + 21));
}

TEST(SpreadCommand, HistogramIsAFigureWithTheRunsInItsBarsAndTheSummaryMarked) {
  const support_testing::TempFolder folder;
  // Three histograms in one call, one for each format. The output is also named as avs_db and one
  // ending is in capitals, so neither may depend on case.
  const Ran ran = Zorvane(Spread(kBjt, {"--tol", "R=5%", "--runs", "300", "--histogram", "avs_db=gain.svg",
                                        "--histogram", "IE=current.PNG", "--histogram", "Avs=avs.pdf", "--json"}));
  ASSERT_EQ(ran.code, kSuccess) << ran.err;
  const nlohmann::json summary = nlohmann::json::parse(ran.out)["summary"]["Avs_dB"];
  const std::string svg = support_testing::ReadWholeFile(folder / "gain.svg");
  EXPECT_NE(svg.find("<g id=\"histogram\">"), std::string::npos);
  const std::vector<double> counts = AttributeValues(svg, "data-count");
  EXPECT_EQ(counts.size(), 40u);
  // The bars must hold all 300 runs between them, so the lowest and the highest run each need a
  // bar; a last bar that left out its upper edge would lose one.
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), 300);
  for (const char* p : {"nominal", "p1", "p50", "p99"}) {
    // The allowance is relative: at a nominal gain of about 27.15 dB it is about 0.0027 dB.
    EXPECT_NEAR(MarkValue(svg, p), summary[p].get<double>(), 1e-4 * std::abs(summary[p].get<double>())) << p;
  }
  // A PNG file begins with a byte that is not text, and the letters follow it, so the comparison
  // starts at the second byte.
  EXPECT_EQ(support_testing::ReadWholeFile(folder / "current.PNG").substr(1, 3), "PNG");
  EXPECT_EQ(support_testing::ReadWholeFile(folder / "avs.pdf").substr(0, 5), "%PDF-");
  // Stands after the checks on the files themselves, so these still run on a machine without the
  // two tools.
  if (std::system("command -v rsvg-convert >/dev/null && command -v convert >/dev/null") != 0) {
    GTEST_SKIP() << "rsvg-convert or ImageMagick is not installed: the drawing is not rendered";
  }
  ASSERT_EQ(std::system("rsvg-convert gain.svg -o gain.png 2>rsvg.log"), 0) << support_testing::ReadWholeFile(folder / "rsvg.log");
  // The bars, in the first colour of the palette, take a good part of the plot
  // area of about 560 x 290 pixels, as the rendered picture shows.
  const long bars = PixelsOfColour(folder / "gain.png", "#1F5FA8");
  EXPECT_GT(bars, 560 * 290 / 10);
  EXPECT_LT(bars, 560 * 290);
}

// Each output's nominal value begins under "nominal", the longest names
// ("headroom_down_v") among them.
TEST(SpreadCommand, TheSummarysValuesStandInTheirColumns) {
  const Ran ran = Zorvane(Spread(kBjt, {"--tol", "R=5%", "--runs", "100"}));
  ASSERT_EQ(ran.code, kSuccess) << ran.err;
  std::istringstream lines(ran.out);
  std::string line;
  // Leaves the heading in line when it stops, and the column is then measured in that heading.
  while (std::getline(lines, line) && !line.starts_with("Summary")) {
  }
  const std::size_t column = line.find("nominal");
  ASSERT_NE(column, std::string::npos) << ran.out;
  int rows = 0;
  while (std::getline(lines, line) && !line.empty()) {
    ++rows;
    // The search from position 2 passes over the row's indent and finds the space that ends the
    // name; the next character that is not a space begins the value. A name too long for its
    // column would push the value to the right and fail here.
    EXPECT_EQ(line.find_first_not_of(' ', line.find(' ', 2)), column) << line;
  }
  EXPECT_GE(rows, 8);
}

// The triode law's ra and gm with their units, as the stage report gives them:
// 52.77877 kOhm and 1.75517 mS for the valve's worked example with the 12AX7.
TEST(SpreadCommand, TheValvesRaAndGmStandInTheirUnits) {
  const Ran ran = Zorvane({"spread", "valve", "Vht=250", "Rg=1M", "Rk=1k5", "Rp=100k", "Rpl=62.5k", "u=100", "C1=100n",
                           "C2=100n", "Cl=100p", "Rs=600", "Rl=1M", "--tube", "12AX7", "--runs", "10"});
  ASSERT_EQ(ran.code, kSuccess) << ran.err;
  std::istringstream lines(ran.out);
  std::map<std::string, std::string> nominal;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, value, unit;
    // emplace keeps the first entry for a name, so later lines that begin with ra or gm cannot
    // replace the summary's.
    if (words >> name >> value >> unit) nominal.emplace(name, value + " " + unit);  // the summary comes first
  }
  EXPECT_EQ(nominal["ra"], "52.77877 kΩ") << ran.out;
  EXPECT_EQ(nominal["gm"], "1.75517 mS") << ran.out;
}

// The options split the inputs after Rs, the fifth entry. The output must equal that of the same
// options placed at the end, so neither the inputs nor the repeated --tol may be lost or reordered
// in effect.
TEST(SpreadCommand, RepeatedOptionsMayStandAmongTheInputs) {
  std::vector<std::string> mixed = {"spread", "bjt", "--tol", "R=5%"};
  mixed.insert(mixed.end(), kBjt.begin() + 1, kBjt.begin() + 5);
  mixed.insert(mixed.end(), {"--tol", "C=10%", "--range", "Beta=100..300"});
  mixed.insert(mixed.end(), kBjt.begin() + 5, kBjt.end());
  mixed.insert(mixed.end(), {"--runs", "200", "--json"});
  const Ran ran = Zorvane(mixed);
  ASSERT_EQ(ran.code, kSuccess) << ran.err;
  EXPECT_EQ(ran.out, Zorvane(Spread(kBjt, {"--tol", "R=5%", "--tol", "C=10%", "--range", "Beta=100..300", "--runs",
                                           "200", "--json"}))
                         .out);
}

// Standard error made a terminal through the file layer's system calls.
int AlwaysATerminal(int) { return 1; }

TEST(SpreadCommand, NoProgressLineInAPipeOrForAShortRun) {
  const std::vector<std::string> quick = Spread(kBjt, {"--tol", "R=5%", "--runs", "100"});
  EXPECT_EQ(Zorvane(quick).err, "") << "a pipe";
  platform::files::SystemCalls calls = platform::files::RealSystemCalls();
  calls.isatty = AlwaysATerminal;
  // Puts the changed table in force for as long as this object lives, so the call below sees a
  // terminal while the one above did not.
  const platform::files::ReplacedSystemCalls terminal(calls);
  EXPECT_EQ(Zorvane(quick).err, "") << "a run of well under half a second";
}

TEST(ProgressLine, AfterTheQuietTimeOnATerminalOnlyAndWipedAtTheEnd) {
  using namespace std::chrono_literals;
  // The test moves this time by hand and the line reads it through the lambda, so nothing here
  // waits.
  std::chrono::steady_clock::time_point now{};
  const auto clock = [&] { return now; };
  std::ostringstream err;
  {
    ProgressLine line(err, 100000, true, 500ms, clock);
    // 400 ms is still within the 500 ms of quiet; the next step makes it 600 ms, and from then on
    // each update writes, even with no more time passed.
    now += 400ms;
    line.update(16384);
    EXPECT_EQ(err.str(), "") << "within the quiet time";
    now += 200ms;
    line.update(32768);
    line.update(49152);
  }
  // The inner scope has ended, so the text includes what the destructor adds: a return to the
  // line's start and the sequence that clears it.
  EXPECT_EQ(err.str(), "\rzorvane: spread: 32768 of 100000 runs\rzorvane: spread: 49152 of 100000 runs\r\x1b[K");
  std::ostringstream pipe;
  {
    ProgressLine line(pipe, 100000, false, 500ms, clock);
    // A full second is past the quiet time, so only the terminal flag can be what keeps this
    // stream empty.
    now += 1s;
    line.update(16384);
  }
  EXPECT_EQ(pipe.str(), "") << "no terminal";
}

}  // namespace
}  // namespace cli
