// ngspice as the outside judge of a rounded design: the exact small-signal
// network of the design's values goes to `ngspice -b`, which must give the
// reported mid-band gain (the coupling capacitors shorted and the load
// capacitance open) and the half-power magnitude |Avs| / sqrt 2 at the reported
// lower and upper -3 dB points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "circuit_list/circuit_list.h"
#include "design/design.h"
#include "network/network.h"
#include "support/ngspice.h"
#include "support/temp_folder.h"

namespace design {
namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// |v(out)| at each frequency, as ngspice computes it; empty when it wrote fewer.
std::vector<double> SpiceMagnitudes(const network::Network& network, const std::vector<double>& frequencies) {
  const support_testing::TempFolder folder;
  const std::string out = network.nodeNames.at(static_cast<std::size_t>(network.output));
  std::string deck = "* rounded design\n" + network::NetlistElements(network) + ".control\nset numdgt=17\nset appendwrite\n";
  for (const double f : frequencies) {
    deck += "ac lin 1 " + Number(f) + " " + Number(f) + "\nwrdata points.txt mag(v(" + out + "))\n";
  }
  std::ofstream(folder / "design.cir") << deck << ".endc\n.end\n";
  if (support_testing::RunNgspiceFile(folder / "design.cir", folder / "design.log") == -1) return {};
  std::ifstream file(folder / "points.txt");
  std::vector<double> magnitudes;
  double f = 0, m = 0;
  while (file >> f >> m) magnitudes.push_back(m);
  if (magnitudes.size() != frequencies.size()) return {};
  return magnitudes;
}

circuits::DesignRequest Request(std::initializer_list<std::pair<const std::string, double>> values) {
  circuits::DesignRequest r;
  r.values = values;
  return r;
}

TEST(DesignAgainstNgspice, RoundedDesignsGiveTheirReportedGainAndBand) {
  if (!support_testing::Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed: the rounded designs are not checked against it";
  const struct {
    const char* circuit;
    circuits::DesignRequest request;
    Series series;
  } cases[] = {
      {"bjt", Request({{"Vcc", 12}, {"Beta", 100}, {"Rs", 600}, {"RL", 10e3}, {"CL", 1e-9}, {"Avs", -10}}),
       Series::kE24},
      {"fet", Request({{"Vdd", 20}, {"Vp", -4}, {"IDss", 10e-3}, {"Rso", 600}, {"RL", 10e3}, {"CL", 1e-9},
                       {"Avs", -5}}),
       Series::kE12},
      {"follower", Request({{"Vcc", 12}, {"BETA", 100}, {"RS", 600}, {"RL", 10e3}, {"CL", 1e-9}}), Series::kE96},
      {"valve", Request({{"u", 100}, {"Rpl", 62.5e3}, {"Rs", 600}, {"Rl", 1e6}, {"Cl", 100e-12}, {"Avs", -30}}),
       Series::kE6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.circuit);
    const circuits::Circuit& circuit = *circuit_list::FindCircuit(c.circuit);
    const Design d = DesignStage(circuit, c.request, c.series);
    ASSERT_TRUE(d.allMet());
    const double Avs = std::fabs(d.evaluation.Avs);
    const network::Network midBand = circuit.evaluate(d.values(), {network::CapacitorState::kShorted,
                                                                   network::CapacitorState::kShorted,
                                                                   network::CapacitorState::kOpen})
                                         .network;
    const std::vector<double> mid = SpiceMagnitudes(midBand, {1e3});
    ASSERT_EQ(mid.size(), 1u) << "ngspice wrote no mid-band point";
    EXPECT_NEAR(mid[0] / Avs, 1, 1e-9);
    const std::vector<double> band =
        SpiceMagnitudes(d.evaluation.network, {d.analysis.exact.lower, d.analysis.exact.upper});
    ASSERT_EQ(band.size(), 2u) << "ngspice wrote no band points";
    EXPECT_NEAR(band[0] / Avs * std::sqrt(2.0), 1, 1e-6) << "at the lower point " << d.analysis.exact.lower;
    EXPECT_NEAR(band[1] / Avs * std::sqrt(2.0), 1, 1e-6) << "at the upper point " << d.analysis.exact.upper;
  }
}

}  // namespace
}  // namespace design
