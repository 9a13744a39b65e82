// ngspice as the outside judge of the exact network: each stage's network goes to
// `ngspice -b` as a netlist. With two capacitors ideal the simulator must give the
// circuit's stored gain and critical frequencies; with all three in place, its
// complex gain at every frequency of the default table and around both -3 dB
// points is held against the solver's.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_test_support.h"
#include "network/frequency_search.h"
#include "network/network.h"
#include "response/response_model.h"
#include "response/sweep.h"
#include "support/ngspice.h"
#include "support/temp_folder.h"

namespace analysis {
namespace {

using analysis_testing::StageCase;
using network::Network;
using network::NetlistElements;
using network::TransferAt;
using network::WrappedDegrees;
using Complex = std::complex<double>;

constexpr double kGainToleranceDb = 1e-6;
constexpr double kPhaseToleranceDeg = 1e-5;
constexpr double kFrequencyTolerance = 1e-6;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One AC run of a single point per frequency, each appended to the same file as
// the frequency and the real and imaginary parts of the output voltage.
std::string Netlist(const Network& network, const std::vector<double>& frequencies) {
  const std::string out = network.nodeNames.at(static_cast<std::size_t>(network.output));
  std::string text =
      "* stage network\n" + NetlistElements(network) + ".control\nset numdgt=17\nset appendwrite\n";
  for (const double f : frequencies) {
    text += "ac lin 1 " + Number(f) + ' ' + Number(f) + '\n';
    text += "wrdata points.txt real(v(" + out + ")) imag(v(" + out + "))\n";
  }
  return text + ".endc\n.end\n";
}

struct SpicePoint {
  double frequency = 0;
  Complex h;
};

// The simulator's points, or nothing when it wrote fewer than were asked for
// (ngspice's exit status says nothing here: it is 1 without a .print line).
std::optional<std::vector<SpicePoint>> Simulate(const Network& network,
                                                const std::vector<double>& frequencies,
                                                std::string& log) {
  const support_testing::TempFolder folder;
  std::ofstream(folder / "stage.cir") << Netlist(network, frequencies);
  const int status = support_testing::RunNgspiceFile(folder / "stage.cir", folder / "stage.log");
  log = "exit status " + std::to_string(status) + "\n" +
        support_testing::ReadWholeFile(folder / "stage.log");
  std::ifstream file(folder / "points.txt");
  std::vector<SpicePoint> points;
  double f = 0, re = 0, f2 = 0, im = 0;
  while (file >> f >> re >> f2 >> im) points.push_back({f, {re, im}});
  if (points.size() != frequencies.size()) return std::nullopt;
  return points;
}

double Db(Complex h) { return 20 * std::log10(std::abs(h)); }
double Degrees(Complex h) { return std::arg(h) * 180 / std::numbers::pi; }

std::vector<double> DefaultTableFrequencies() {
  const core::SweepSettings& s = response::kDefaultSweep;
  const response::SweepPlan plan =
      response::PlanSweep({s.lowerLimit, s.upperLimit,
                           response::StepFactor(s.scaleMultiplier, s.valuesPerDecade), false});
  std::vector<double> frequencies;
  for (const response::SweepPoint& p : plan.points) frequencies.push_back(p.evaluateAt);
  return frequencies;
}

// The largest deviations from ngspice over one circuit's stages, for the log.
struct Deviation {
  double gainDb = 0;
  double phaseDeg = 0;
  double band = 0;  // relative, from the slope; the bracket bounds it by a millionth
};

void CheckStage(const StageCase& c, Deviation& worst) {
  SCOPED_TRACE(c.name);
  const Network network = c.network({});
  const StageAnalysis a = c.analyse();
  ASSERT_GT(a.exact.lower, 0);
  ASSERT_GT(a.exact.upper, 0);
  const std::vector<double> table = DefaultTableFrequencies();
  ASSERT_EQ(table.size(), 19u);
  std::vector<double> frequencies = table;
  // Each -3 dB point and a millionth on either side: the simulator's point lies
  // between the two when the solver's is right to a millionth.
  for (const double p : {a.exact.lower, a.exact.upper}) {
    for (const double k : {1 - kFrequencyTolerance, 1.0, 1 + kFrequencyTolerance})
      frequencies.push_back(p * k);
  }
  std::string log;
  const std::optional<std::vector<SpicePoint>> spice = Simulate(network, frequencies, log);
  ASSERT_TRUE(spice.has_value()) << NetlistElements(network) << log;

  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    const SpicePoint& s = (*spice)[i];
    const Complex h = TransferAt(network, frequencies[i]);
    EXPECT_NEAR(s.frequency, frequencies[i], 1e-12 * frequencies[i]);
    const double gain = std::fabs(Db(s.h) - Db(h));
    const double phase = std::fabs(WrappedDegrees(Degrees(s.h) - Degrees(h)));
    EXPECT_LE(gain, kGainToleranceDb) << "at " << frequencies[i] << " Hz";
    EXPECT_LE(phase, kPhaseToleranceDeg) << "at " << frequencies[i] << " Hz";
    worst.gainDb = std::max(worst.gainDb, gain);
    worst.phaseDeg = std::max(worst.phaseDeg, phase);
  }

  const double level = std::fabs(c.Avs) / std::sqrt(2.0);
  const std::size_t lower = table.size();
  const std::size_t upper = lower + 3;
  const auto magnitude = [&](std::size_t i) { return std::abs((*spice)[i].h); };
  EXPECT_LT(magnitude(lower), level) << "below the lower -3 dB point " << a.exact.lower;
  EXPECT_GT(magnitude(lower + 2), level) << "above the lower -3 dB point " << a.exact.lower;
  EXPECT_GT(magnitude(upper), level) << "below the upper -3 dB point " << a.exact.upper;
  EXPECT_LT(magnitude(upper + 2), level) << "above the upper -3 dB point " << a.exact.upper;
  for (const std::size_t point : {lower + 1, upper + 1}) {
    const double offDb = std::fabs(Db((*spice)[point].h) - 20 * std::log10(level));
    EXPECT_LE(offDb, kGainToleranceDb) << "at the -3 dB point " << frequencies[point];
    // The magnitude's slope there turns the dB error into a relative frequency error.
    const double slopeDb = Db((*spice)[point + 1].h) - Db((*spice)[point - 1].h);
    worst.band = std::max(worst.band, offDb / std::fabs(slopeDb) * 2 * kFrequencyTolerance);
  }

  // The analysis's largest model error is at least every error the simulator shows
  // at the table frequencies inside the compared band.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] < a.exact.lower / 10 || table[i] > a.exact.upper * 10) continue;
    const double model = response::ResponseAt(c.F_low1, c.F_low2, c.F_high, c.Avs, table[i]).gainDb;
    EXPECT_LE(std::fabs(model - Db((*spice)[i].h)), a.maxGainDifferenceDb + kGainToleranceDb)
        << "at " << table[i] << " Hz";
  }
}

void CheckCircuit(std::string_view circuit, const std::vector<StageCase>& cases) {
  if (!support_testing::Installed("ngspice"))
    GTEST_SKIP() << "ngspice is not installed: the exact network is not checked against it";
  Deviation worst;
  for (const StageCase& c : cases) CheckStage(c, worst);
  std::cout << circuit << ": largest deviation from ngspice " << worst.gainDb << " dB, "
            << worst.phaseDeg << " degrees, -3 dB points " << worst.band << " relative\n";
}

// The simulator's view of the networks with two capacitors ideal: the stored gain,
// and at each capacitor's own critical frequency 1/sqrt(2) of it, turned by 45
// degrees (ahead for a coupling capacitor, behind for CL).
void CheckFormulas(const std::vector<StageCase>& cases) {
  if (!support_testing::Installed("ngspice"))
    GTEST_SKIP() << "ngspice is not installed: the networks are not checked against it";
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    const Network ideal = c.network(network::kMidBand);
    const std::optional<std::vector<SpicePoint>> flat = Simulate(ideal, {1000}, log);
    ASSERT_TRUE(flat.has_value()) << NetlistElements(ideal) << log;
    EXPECT_NEAR(flat->front().h.real(), c.Avs, 1e-9 * std::fabs(c.Avs));
    EXPECT_NEAR(flat->front().h.imag(), 0, 1e-9 * std::fabs(c.Avs));
    for (const analysis_testing::CapacitorAlone& a : analysis_testing::kEachCapacitorAlone) {
      SCOPED_TRACE(a.capacitor);
      const Network network = c.network(a.caps);
      const double corner = c.*a.corner;
      const std::optional<std::vector<SpicePoint>> spice = Simulate(network, {corner}, log);
      ASSERT_TRUE(spice.has_value()) << NetlistElements(network) << log;
      const Complex h = spice->front().h;
      EXPECT_NEAR(std::abs(h), std::fabs(c.Avs) / std::sqrt(2.0), 1e-9 * std::fabs(c.Avs));
      const double avsDeg = c.Avs < 0 ? 180 : 0;
      EXPECT_NEAR(WrappedDegrees(Degrees(h) - avsDeg - (a.coupling ? 45 : -45)), 0, 1e-7);
    }
  }
}

TEST(FormulasAgainstNgspice, Fet) { CheckFormulas(analysis_testing::FetCases()); }
TEST(FormulasAgainstNgspice, Bjt) { CheckFormulas(analysis_testing::BjtCases()); }
TEST(FormulasAgainstNgspice, EmitterFollower) {
  CheckFormulas(analysis_testing::EmitterFollowerCases());
}
TEST(FormulasAgainstNgspice, Valve) { CheckFormulas(analysis_testing::ValveCases()); }

TEST(ExactNetworkAgainstNgspice, Fet) { CheckCircuit("FET", analysis_testing::FetCases()); }
TEST(ExactNetworkAgainstNgspice, Bjt) { CheckCircuit("BJT", analysis_testing::BjtCases()); }
TEST(ExactNetworkAgainstNgspice, EmitterFollower) {
  CheckCircuit("emitter follower", analysis_testing::EmitterFollowerCases());
}
TEST(ExactNetworkAgainstNgspice, Valve) { CheckCircuit("valve", analysis_testing::ValveCases()); }

}  // namespace
}  // namespace analysis
