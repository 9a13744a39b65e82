// ngspice as the judge of the real circuit that `netlist` writes when a stage has
// bypass and device capacitances: the simulated circuit, its device biased by the
// simulator's own model, has the -3 dB points that the stage report gives for the
// exact network, within a few per cent.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line_test_support.h"
#include "support/ngspice.h"
#include "support/stage_examples.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using cli_testing::Zorvane;
using support_testing::CommandOn;
using support_testing::Installed;
using support_testing::LastMeasure;
using support_testing::RunNgspiceFile;
using support_testing::StageExample;
using support_testing::StageExamples;

// The simulated circuit's device is not the formulas' linear model (the
// transistor's input resistance and the triode's law come from its own model),
// and its points may lie that much from the exact network's.
constexpr double kTolerance = 0.03;

StageExample With(StageExample example, const std::vector<std::string>& more) {
  for (const std::string& assignment : more) {
    const std::string name = assignment.substr(0, assignment.find('='));
    std::erase_if(example.inputs, [&](const std::string& a) { return a.starts_with(name + "="); });
    example.inputs.push_back(assignment);
  }
  return example;
}

TEST(RealCircuitAgainstNgspice, BypassAndDeviceCapacitancesGiveTheReportsExactBand) {
  if (!Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed: the real circuit is not checked against it";
  const std::vector<StageExample>& examples = StageExamples();
  // Each with a source resistance and a load capacitance that leave the upper
  // point to the device's capacitances. The FET with RD = 1k, in saturation,
  // takes Cgs alone: its Miller capacitance goes with the gain, and the
  // formulas' gm takes VGS as -ID RS where the real JFET has VG - ID RS.
  const struct {
    const char* name;
    StageExample stage;
  } cases[] = {
      {"FET with Cgs", With(examples[0], {"RD=1k", "Rso=10k", "CL=10p", "Cgs=20p"})},
      {"p-channel FET with Cgs", With(examples[0], {"RD=1k", "Rso=10k", "CL=10p", "Vdd=-20", "Vp=4", "IDss=-10m",
                                                    "Cgs=20p"})},
      {"BJT with CE, Cbc and Cbe", With(examples[1], {"CE=22u", "Cbc=3p", "Cbe=20p"})},
      {"emitter follower with Cbc", With(examples[2], {"RS=10k", "CL=10p", "Cbc=10p"})},
      {"valve with Ck, Cga and Cgk", With(examples[3], {"Rs=100k", "Cl=10p", "Ck=22u", "Cga=1.6p", "Cgk=1.7p"})},
  };
  const support_testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto report = Zorvane(CommandOn("stage", c.stage, {"--json"}));
    ASSERT_EQ(report.code, 0) << report.err;
    const nlohmann::json exact = nlohmann::json::parse(report.out)["bandwidth"]["exact"];
    const std::string deck = folder / "real.cir";
    ASSERT_EQ(Zorvane(CommandOn("netlist", c.stage, {"-o", deck})).code, 0);
    const std::string log = folder / "real.log";
    RunNgspiceFile(deck, log);
    const std::string text = support_testing::ReadWholeFile(log);
    const std::optional<double> lower = LastMeasure(text, "lower_hz");
    const std::optional<double> upper = LastMeasure(text, "upper_hz");
    ASSERT_TRUE(lower && upper) << text;
    EXPECT_NEAR(*lower / exact["lower_hz"].get<double>(), 1, kTolerance) << *lower << " Hz in the simulation";
    EXPECT_NEAR(*upper / exact["upper_hz"].get<double>(), 1, kTolerance) << *upper << " Hz in the simulation";
  }
}

}  // namespace
}  // namespace cli
