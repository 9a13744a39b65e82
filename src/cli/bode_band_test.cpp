// The spread's band of a Bode figure: at mid-band its edges are the spread
// command's own 1 % and 99 % points of the gain for the same seed and runs, it
// holds the stage's nominal response at every frequency, and it comes out the
// same at any thread count.
#include "cli/bode_band.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/spread_options.h"
#include "cli/spread_stage.h"
#include "cli/stage.h"
#include "figures/bode_curves.h"
#include "network/frequency_search.h"
#include "network/network.h"
#include "response/response_model.h"

namespace cli {
namespace {

struct Varied {
  std::vector<std::string> stage;  // the circuit and its NAME=VALUE inputs
  std::vector<std::string> options;
};

// The plan `options` give, as the bode command reads them.
spread::MonteCarloPlan PlanOf(const Circuit& circuit, const std::vector<double>& nominal, const Varied& v,
                              unsigned threads) {
  Parsed parsed;
  for (std::size_t i = 0; i + 1 < v.options.size(); i += 2) {
    if (v.options[i] == "--tol" || v.options[i] == "--range") {
      parsed.lists[v.options[i]].push_back(v.options[i + 1]);
    } else {
      parsed.values[v.options[i]] = v.options[i + 1];
    }
  }
  spread::MonteCarloPlan plan;
  plan.runs = kDefaultBandRuns;
  plan.threads = threads;
  const std::optional<Failure> failure = ReadSpreadPlan(circuit, parsed, SpreadStageOf(circuit, nominal).model, plan);
  EXPECT_FALSE(failure) << failure->message;
  return plan;
}

std::vector<double> NominalOf(const Circuit& circuit, const Varied& v) {
  const Assignments a = ReadAssignments(circuit, std::vector<std::string>(v.stage.begin() + 1, v.stage.end()));
  EXPECT_EQ(a.error, "");
  return a.inputs.values;
}

TEST(SpreadBands, AtMidBandTheEdgesAreTheSpreadsPercentilesOfTheGain) {
  // Capacitors so large and so small that at 1 kHz the exact network's gain is
  // the formulas' Avs to far below a microdecibel.
  const Varied cases[] = {
      {{"bjt", "Vcc=12", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100", "Rc=4k7", "RL=10k", "Beta=100",
        "Vbe=0.7", "C1=1000u", "C2=1000u", "CL=1p"},
       {"--tol", "R=5%", "--range", "Beta=100..300", "--runs", "700", "--seed", "7"}},
      {{"fet", "RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1000u", "C2=1000u", "CL=1p", "Vdd=20",
        "Vp=-4", "IDss=10m"},
       {"--tol", "R=10%", "--tol", "IDss=20%", "--dist", "normal", "--runs", "300", "--seed", "99"}},
  };
  for (const Varied& v : cases) {
    const Circuit& circuit = *FindCircuit(v.stage[0]);
    const std::vector<double> nominal = NominalOf(circuit, v);
    const spread::MonteCarloPlan plan = PlanOf(circuit, nominal, v, 3);
    const ResponseBands bands = SpreadBands(circuit, plan, {1e3}, {0});
    ASSERT_EQ(bands.gain.lower.size(), 1U);

    std::vector<std::string> arguments = {"spread"};
    arguments.insert(arguments.end(), v.stage.begin(), v.stage.end());
    arguments.insert(arguments.end(), v.options.begin(), v.options.end());
    arguments.push_back("--json");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCommandLine(arguments, out, err), kSuccess) << err.str();
    const nlohmann::json avs = nlohmann::json::parse(out.str())["summary"]["Avs_dB"];
    EXPECT_NEAR(bands.gain.lower[0].value, avs["p1"].get<double>(), 1e-6) << v.stage[0];
    EXPECT_NEAR(bands.gain.upper[0].value, avs["p99"].get<double>(), 1e-6) << v.stage[0];
    EXPECT_LT(bands.gain.lower[0].value + 0.1, bands.gain.upper[0].value) << v.stage[0];
  }
}

TEST(SpreadBands, HoldTheNominalResponseAndComeOutTheSameOnAnyThreads) {
  const Varied v{{"bjt", "Vcc=12", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100", "Rc=4k7", "RL=10k",
                  "Beta=100", "Vbe=0.7", "C1=1u", "C2=1u", "CL=1n"},
                 {"--tol", "R=5%", "--tol", "C=10%", "--range", "Beta=100..300"}};
  const Circuit& circuit = *FindCircuit(v.stage[0]);
  const std::vector<double> nominal = NominalOf(circuit, v);
  const circuits::Evaluation e = circuit.evaluate(nominal, {});
  ASSERT_TRUE(e.valid);
  const network::NetworkSolver solver(e.network);
  const std::vector<double> frequencies = figures::SampleFrequencies(1, 1e7, kBandPointsPerDecade);
  std::vector<double> gains;
  std::vector<double> phases;
  for (const double f : frequencies) {
    gains.push_back(20 * std::log10(std::abs(solver.at(f))));
    // Half a turn away from the network's own phase, as a figure may draw it.
    phases.push_back(response::RadToDeg(std::arg(solver.at(f))) + 360);
  }
  const ResponseBands one = SpreadBands(circuit, PlanOf(circuit, nominal, v, 1), frequencies, phases);
  ASSERT_EQ(one.gain.lower.size(), frequencies.size());
  ASSERT_EQ(one.phase.lower.size(), frequencies.size());
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    EXPECT_LT(one.gain.lower[k].value, gains[k]) << frequencies[k];
    EXPECT_GT(one.gain.upper[k].value, gains[k]) << frequencies[k];
    EXPECT_LE(one.phase.lower[k].value, phases[k]) << frequencies[k];
    EXPECT_GE(one.phase.upper[k].value, phases[k]) << frequencies[k];
    EXPECT_LT(one.phase.upper[k].value - one.phase.lower[k].value, 90) << frequencies[k];
  }
  const ResponseBands many = SpreadBands(circuit, PlanOf(circuit, nominal, v, 5), frequencies, phases);
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    EXPECT_EQ(many.gain.lower[k].value, one.gain.lower[k].value);
    EXPECT_EQ(many.gain.upper[k].value, one.gain.upper[k].value);
    EXPECT_EQ(many.phase.lower[k].value, one.phase.lower[k].value);
    EXPECT_EQ(many.phase.upper[k].value, one.phase.upper[k].value);
  }
}

}  // namespace
}  // namespace cli
