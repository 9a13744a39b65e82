#include "cli/stage_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace cli {
namespace {

// A stage as the BJT worked example leaves it, with an analysis built by hand so
// that every part of the report has something to show.
Stage Fixture() {
  Stage s;
  s.circuit = "bjt";
  s.valid = true;
  s.inputs = {{"Vcc", 12, Quantity::kVoltage}, {"Rb1", 10000, Quantity::kResistance},
              {"C1", 1e-6, Quantity::kCapacitance}};
  s.dataSet = {28.56268152467994, 10.826866876999684, 49778.24815852897, -22.77963391326217, "BJT AMPLIFIER"};
  s.intermediates = {{"IE", 0.001188427299703264, Quantity::kCurrent}, {"Av", 25.528512840542916, Quantity::kNumber}};
  s.analysis.bias = {{{"IE", 0.0011884, "A"}, {"VCE", 0.15, "V"}}, "saturated"};
  s.analysis.model = {32.5, 49778.2};
  s.analysis.exact = {0, 49000};
  s.analysis.maxGainDifferenceDb = 6.25;
  s.analysis.maxPhaseDifferenceDeg = 30;
  s.analysis.warnings = {{"bjt-saturated", "VCE is below 0.2 V."}, {"model-differs", "The model is off."}};
  return s;
}

TEST(StageReport, JsonCarriesEveryPartInItsShortestExactForm) {
  const Stage s = Fixture();
  const std::string text = StageReportJson(s);
  ASSERT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
  const nlohmann::json j = nlohmann::json::parse(text);
  EXPECT_EQ(j["circuit"], "bjt");
  EXPECT_EQ(j["comment"], "BJT AMPLIFIER");
  EXPECT_EQ(j["inputs"]["Rb1"].get<double>(), 10000);
  EXPECT_EQ(j["inputs"]["C1"].get<double>(), 1e-6);
  EXPECT_EQ(j["results"]["F_low1"].get<double>(), s.dataSet.F_low1);
  EXPECT_EQ(j["results"]["Avs"].get<double>(), s.dataSet.Avs);
  EXPECT_NEAR(j["results"]["Avs_dB"].get<double>(), 27.15093480686543, 1e-12);
  EXPECT_EQ(j["intermediates"]["IE"].get<double>(), 0.001188427299703264);
  EXPECT_EQ(j["bias"]["region"], "saturated");
  EXPECT_EQ(j["bias"]["VCE"].get<double>(), 0.15);
  EXPECT_TRUE(j["bandwidth"]["exact"]["lower_hz"].is_null()) << "a point that does not exist";
  EXPECT_EQ(j["bandwidth"]["exact"]["upper_hz"].get<double>(), 49000);
  EXPECT_EQ(j["bandwidth"]["model"]["lower_hz"].get<double>(), 32.5);
  EXPECT_EQ(j["model_difference"]["max_gain_db"].get<double>(), 6.25);
  ASSERT_EQ(j["warnings"].size(), 2u);
  EXPECT_EQ(j["warnings"][1]["id"], "model-differs");
  EXPECT_EQ(j["warnings"][1]["text"], "The model is off.");
  EXPECT_NE(text.find("\"Rb1\":10000,"), std::string::npos) << "whole numbers without a fraction";
  EXPECT_NE(text.find("\"F_low1\":28.56268152467994,"), std::string::npos);
}

// The fewest significant digits with which printf's %g reads back as the value:
// an oracle for the shortest form that owes nothing to the report's writer.
int FewestDigits(double value) {
  for (int digits = 1; digits < 17; ++digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) return digits;
  }
  return 17;
}

int SignificantDigits(std::string_view number) {
  const std::string mantissa(number.substr(0, number.find_first_of("eE")));
  std::string digits;
  for (const char c : mantissa) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  digits = digits.substr(first);
  // Zeros at the end of a whole number hold its place, not its precision.
  if (mantissa.find('.') == std::string::npos) digits = digits.substr(0, digits.find_last_not_of('0') + 1);
  return static_cast<int>(digits.size());
}

// Every number of the report is in its shortest exact form, for values whose
// 17-digit form is longer than needed (the double next to 7.504797028535934 among
// them) and for whole numbers, tiny and huge values.
TEST(StageReport, EveryJsonNumberIsInItsShortestExactForm) {
  Stage s = Fixture();
  const double values[] = {7.504797028535934, 0.1 + 0.2, 1e-12 / 3, 49778.24815852897 * 3, 2.5e15, 1e300 / 7,
                           100.00000000000001, -22.77963391326217, 4700, 1e-6};
  for (const double value : values) {
    s.analysis.maxGainDifferenceDb = value;
    s.intermediates[1].value = -value;
    const std::string text = StageReportJson(s);
    const nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["model_difference"]["max_gain_db"].get<double>(), value);
    const std::string key = "\"max_gain_db\":";
    const std::size_t at = text.find(key) + key.size();
    const std::string number = text.substr(at, text.find_first_of(",}", at) - at);
    EXPECT_EQ(SignificantDigits(number), FewestDigits(value)) << number;
  }
}

// A stage without gain has no response for the model to differ from: no
// differences (null), not differences of 0.
TEST(StageReport, AStageWithoutGainHasNoModelDifference) {
  Stage s = Fixture();
  s.dataSet.Avs = 0;
  s.analysis.maxGainDifferenceDb = 0;
  s.analysis.maxPhaseDifferenceDeg = 0;
  const nlohmann::json j = nlohmann::json::parse(StageReportJson(s));
  EXPECT_TRUE(j["model_difference"]["max_gain_db"].is_null());
  EXPECT_TRUE(j["model_difference"]["max_phase_deg"].is_null());
  const std::string text = StageReportText(s, "BJT amplifier");
  EXPECT_NE(text.find("  gain    none (the stage has no gain)\n  phase   none\n"), std::string::npos) << text;
}

TEST(StageReport, TextShowsEachPartOnItsOwnLines) {
  const std::string text = StageReportText(Fixture(), "BJT amplifier");
  for (const std::string_view line : {
           "BJT amplifier (bjt)\n",
           "  Rb1     10 k\xCE\xA9\n",
           "  C1      1 \xC2\xB5" "F\n",
           "Stored results (comment \"BJT AMPLIFIER\")\n",
           "  F_high  49.77825 kHz\n",
           "  Avs     -22.77963 (27.15093 dB)\n",
           "  IE      1.188427 mA\n",
           "Bias point: saturated\n",
           "  VCE     150 mV\n",
           "  model   32.5 Hz         49.7782 kHz\n",
           "  exact   none            49 kHz\n",
           "  gain    6.25 dB\n",
           "  phase   30\xC2\xB0\n",
           "  VCE is below 0.2 V. [bjt-saturated]\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
}

TEST(StageReport, NoWarningsSaysSo) {
  Stage s = Fixture();
  s.analysis.warnings.clear();
  EXPECT_NE(StageReportText(s, "BJT amplifier").find("Warnings\n  none\n"), std::string::npos);
  EXPECT_NE(StageReportJson(s).find("\"warnings\":[]"), std::string::npos);
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// The limits as the BJT worked example gives them, by hand (see the BJT's limits).
Stage WithLimits() {
  Stage s = Fixture();
  s.intermediates.push_back({"Rin", 4972.128896734557, Quantity::kResistance});
  s.analysis.impedances = {4972.128896734557, 4700};
  s.analysis.headroom = {true, 3.7997335432689394, 4.758298289682076, circuits::kCutOff, circuits::kSaturation,
                         0.16680397752383355};
  s.analysis.power = {true, 0.001389154302670623, 0.016669851632047476, 0.006069442805695217};
  return s;
}

TEST(StageReport, LimitsInJsonUnderTheirOwnKeys) {
  Stage s = WithLimits();
  s.analysis.bias.isBiasPoint = false;
  const nlohmann::json j = nlohmann::json::parse(StageReportJson(s));
  EXPECT_EQ(j["impedances"]["zin_ohm"].get<double>(), 4972.128896734557);
  EXPECT_EQ(j["impedances"]["zout_ohm"].get<double>(), 4700);
  EXPECT_EQ(j["headroom"]["up_v"].get<double>(), 3.7997335432689394);
  EXPECT_EQ(j["headroom"]["down_v"].get<double>(), 4.758298289682076);
  EXPECT_EQ(j["headroom"]["up_limit"], "cut-off");
  EXPECT_EQ(j["headroom"]["down_limit"], "saturation");
  EXPECT_EQ(j["headroom"]["source_peak_v"].get<double>(), 0.16680397752383355);
  EXPECT_EQ(j["power"]["supply_a"].get<double>(), 0.001389154302670623);
  EXPECT_EQ(j["power"]["supply_w"].get<double>(), 0.016669851632047476);
  EXPECT_EQ(j["power"]["device_w"].get<double>(), 0.006069442805695217);
  EXPECT_FALSE(j["bias"]["is_bias_point"].get<bool>());
  EXPECT_FALSE(j.contains("tube")) << "a tube only where a law was given";
  EXPECT_EQ(j["warnings"].size(), 2u) << "the old keys stay";

  s.analysis.headroom = {};
  s.analysis.power = {};
  s.analysis.tube = circuits::TriodeParameters{"12AX7", 100, 1.4, 1060, 600, 300};
  const nlohmann::json none = nlohmann::json::parse(StageReportJson(s));
  for (const char* key : {"up_v", "down_v", "up_limit", "down_limit", "source_peak_v"}) {
    EXPECT_TRUE(none["headroom"][key].is_null()) << key;
  }
  for (const char* key : {"supply_a", "supply_w", "device_w"}) EXPECT_TRUE(none["power"][key].is_null()) << key;
  EXPECT_EQ(none["tube"]["name"], "12AX7");
  EXPECT_EQ(none["tube"]["ex"].get<double>(), 1.4);
  EXPECT_EQ(none["tube"]["kvb"].get<double>(), 300);
}

TEST(StageReport, LimitsInTextAfterTheWarnings) {
  Stage s = WithLimits();
  s.analysis.bias.isBiasPoint = false;
  const std::string text = StageReportText(s, "BJT amplifier");
  const std::size_t warnings = text.find("Warnings\n");
  for (const std::string_view line : {
           "  (the formulas' values, not a bias point)\n",
           "Impedances at mid-band, of the exact network\n",
           "  Zin     4.972129 k\xCE\xA9    (the formulas' Rin: 4.972129 k\xCE\xA9)\n",
           "  Zout    4.7 k\xCE\xA9\n",
           "  up      3.799734 V      cut-off\n",
           "  down    4.758298 V      saturation\n",
           "  source  166.804 mV      peak that reaches the smaller\n",
           "  supply  1.389154 mA     16.66985 mW\n",
           "  device  6.069443 mW\n",
       }) {
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\nin\n" << text;
    if (line.find("bias point") == std::string_view::npos) {
      EXPECT_GT(at, warnings) << line;
    }
  }
  s.analysis.headroom = {};
  EXPECT_NE(StageReportText(s, "BJT amplifier").find("Headroom: not assessed\n"), std::string::npos);
}

}  // namespace
}  // namespace cli
