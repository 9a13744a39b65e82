// ngspice as the judge of the spread's runs: each circuit's runs go to a samples
// file, and each row's exact small-signal network, built from the row's inputs,
// goes to ngspice, which must find the magnitude on either side of |Avs| / sqrt(2)
// a millionth below and above each of the row's -3 dB points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuit_list/circuit_list.h"
#include "network/network.h"
#include "cli/command_line.h"
#include "support/ngspice.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

// Draws runs with the spread command, reads them back from its samples file and has ngspice
// measure each one independently. ReadSamples turns the file into rows, NetworkOf builds a network
// from each row's inputs, and Deck joins all the networks of one circuit into a single job that
// writes one magnitude for each frequency. The magnitudes carry no labels: the test matches them
// to the rows by order alone, so the frequencies must be listed, simulated and read in the same
// sequence.
constexpr std::size_t kRuns = 300;
// The relative distance from each point to the two frequencies tried: a point at 100 Hz is checked
// at 99.9999 Hz and 100.0001 Hz.
constexpr double kBand = 1e-6;

// The stage's first entry is the circuit's name, which also selects the network. The options hold
// only what is particular to the circuit; the test adds the common tolerances.
struct SpreadCase {
  std::vector<std::string> stage;
  std::vector<std::string> options;
};

// Each circuit's worked example with 5 % resistors, 10 % capacitors and its
// device spread widely.
const std::vector<SpreadCase>& Cases() {
  static const std::vector<SpreadCase> cases = {
      {{"fet", "RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vdd=20",
        "Vp=-4", "IDss=10m"},
       {"--tol", "Vp=20%", "--range", "IDss=5m..20m"}},
      {{"bjt", "Vcc=12", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100", "Rc=4k7", "RL=10k", "Beta=100",
        "Vbe=0.7", "C1=1u", "C2=1u", "CL=1n"},
       {"--range", "Beta=100..300"}},
      {{"follower", "RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600", "Rc=1k", "RL=10k", "C1=1u", "C2=1u", "CL=1n",
        "Vcc=12", "BETA=100", "VBE=0.7"},
       {"--range", "BETA=50..400"}},
      {{"valve", "Vht=250", "Rg=1M", "Rk=1k5", "Rp=100k", "Rpl=62.5k", "u=100", "C1=100n", "C2=100n", "Cl=100p",
        "Rs=600", "Rl=1M"},
       {"--tol", "u=20%", "--tol", "Rpl=30%"}},
  };
  return cases;
}

// Seventeen significant digits carry a double through text unchanged, which matters when the two
// frequencies differ by only two millionths.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The exact network of a circuit's stage from its inputs, as its description
// builds it.
network::Network NetworkOf(const std::string& circuit, const std::vector<double>& values) {
  return circuit_list::FindCircuit(circuit)->evaluate(values, {}).network;
}

// A NAN in lower or upper means that the run has no such point; the test then asks for no
// frequencies there.
struct Row {
  std::vector<double> inputs;
  double Avs = 0;
  double lower = NAN;
  double upper = NAN;
};

// The samples file read back: the inputs are the columns before Avs (an optional
// input left out among them).
std::vector<Row> ReadSamples(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  const std::size_t outputs = line.find(",Avs,Avs_dB,lower_hz,upper_hz,");
  EXPECT_NE(outputs, std::string::npos) << line;
  // The match begins at the comma before Avs, which is not counted, so the inputs are one more
  // than the commas before it: 15 commas for the bjt's 16 inputs.
  const auto inputCount = static_cast<std::size_t>(std::count(line.begin(), line.begin() + outputs, ',') + 1);
  std::vector<Row> rows;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) fields.push_back(cell);
    Row row;
    for (std::size_t i = 0; i < inputCount; ++i) row.inputs.push_back(std::stod(fields.at(i)));
    row.Avs = std::stod(fields.at(inputCount));
    // Avs_dB lies between Avs and the two frequencies, hence the offsets 2 and 3. An empty field
    // leaves the NAN in place.
    if (!fields.at(inputCount + 2).empty()) row.lower = std::stod(fields[inputCount + 2]);
    if (!fields.at(inputCount + 3).empty()) row.upper = std::stod(fields[inputCount + 3]);
    rows.push_back(row);
  }
  return rows;
}

// One batch job over every row: the first row's network, then for each row its
// values altered and one AC point at each frequency asked, appended to one file.
std::string Deck(const std::vector<network::Network>& networks, const std::vector<std::vector<double>>& frequencies) {
  const network::Network& first = networks.front();
  const std::string out = first.nodeNames.at(static_cast<std::size_t>(first.output));
  std::string deck = "* spread runs\n" + network::NetlistElements(first) +
                     ".control\nset noaskquit\nset numdgt=17\nset appendwrite\n";
  for (std::size_t r = 0; r < networks.size(); ++r) {
    for (const network::Element& e : networks[r].elements) {
      // A resistor or capacitor takes its new value directly, while the remaining kinds have it in
      // their gain parameter. The voltage source is passed over and keeps the first network's
      // value.
      if (e.kind == network::ElementKind::kResistor || e.kind == network::ElementKind::kCapacitor) {
        deck += "alter " + e.name + " = " + Number(e.value) + "\n";
      } else if (e.kind != network::ElementKind::kVoltageSource) {
        deck += "alter " + e.name + " gain = " + Number(e.value) + "\n";
      }
    }
    for (const double f : frequencies[r]) {
      deck += "ac lin 1 " + Number(f) + " " + Number(f) + "\nwrdata points.txt vm(" + out + ")\n";
    }
  }
  return deck + ".endc\n.end\n";
}

TEST(SpreadAgainstNgspice, EveryRunsMinus3DbPointsWithinAMillionth) {
  if (!support_testing::Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed: the spread's runs are not checked against it";
  const support_testing::TempFolder folder;
  for (const SpreadCase& c : Cases()) {
    const std::string& circuit = c.stage[0];
    SCOPED_TRACE(circuit);
    std::vector<std::string> arguments = {"spread"};
    arguments.insert(arguments.end(), c.stage.begin(), c.stage.end());
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const std::vector<std::string> common = {"--tol",    "R=5%",     "--tol",     "C=10%", "--runs",
                                             std::to_string(kRuns), "--samples", "runs.csv", "--threads", "4"};
    arguments.insert(arguments.end(), common.begin(), common.end());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCommandLine(arguments, out, err), kSuccess) << err.str();
    const std::vector<Row> rows = ReadSamples(support_testing::ReadWholeFile(folder / "runs.csv"));
    ASSERT_EQ(rows.size(), kRuns);

    std::vector<network::Network> networks;
    std::vector<std::vector<double>> frequencies;
    std::size_t points = 0;
    for (const Row& row : rows) {
      networks.push_back(NetworkOf(circuit, row.inputs));
      frequencies.emplace_back();
      // Below the lower point, above it, below the upper, above it: the checks at the end read the
      // magnitudes in this order.
      for (const double p : {row.lower, row.upper}) {
        if (std::isnan(p)) continue;
        frequencies.back().insert(frequencies.back().end(), {p * (1 - kBand), p * (1 + kBand)});
      }
      points += frequencies.back().size();
    }
    ASSERT_GT(points, kRuns) << "most runs have both points";
    // The folder serves all the circuits and ngspice appends, so the previous circuit's points
    // would otherwise come first in the file.
    std::remove((folder / "points.txt").c_str());
    // The temporary stream closes at the end of the statement, so the deck is complete on disk
    // before ngspice opens it.
    std::ofstream(folder / "runs.cir") << Deck(networks, frequencies);
    ASSERT_GE(support_testing::RunNgspiceFile(folder / "runs.cir", folder / "runs.log"), 0);
    std::ifstream file(folder / "points.txt");
    std::vector<double> magnitudes;
    double f = 0;
    double m = 0;
    while (file >> f >> m) magnitudes.push_back(m);
    // One missing or extra value would shift all those after it to the wrong row, and the indexing
    // below relies on this count.
    ASSERT_EQ(magnitudes.size(), points) << support_testing::ReadWholeFile(folder / "runs.log").substr(0, 2000);

    std::size_t next = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The level is taken from the row's own Avs: a gain of -22.78 gives about 16.11.
      const double level = std::fabs(rows[r].Avs) / std::sqrt(2.0);
      if (!std::isnan(rows[r].lower)) {
        // At the lower point the response climbs through the level, at the upper one it falls, so
        // the two pairs of comparisons are mirrored.
        EXPECT_LT(magnitudes[next], level) << "row " << r + 1 << ": below the lower point " << rows[r].lower;
        EXPECT_GT(magnitudes[next + 1], level) << "row " << r + 1 << ": above the lower point " << rows[r].lower;
        // Moves on only when the point exists, as a missing one put no frequencies in the deck.
        next += 2;
      }
      if (!std::isnan(rows[r].upper)) {
        EXPECT_GT(magnitudes[next], level) << "row " << r + 1 << ": below the upper point " << rows[r].upper;
        EXPECT_LT(magnitudes[next + 1], level) << "row " << r + 1 << ": above the upper point " << rows[r].upper;
        next += 2;
      }
    }
  }
}

}  // namespace
}  // namespace cli
