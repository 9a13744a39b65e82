#include "figures/overlay.h"

#include <gtest/gtest.h>

#include <numbers>

namespace figures {
namespace {

void ExpectPoints(const std::vector<CurvePoint>& actual, const std::vector<CurvePoint>& expected,
                  const std::string& form) {
  ASSERT_EQ(actual.size(), expected.size()) << form;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i].hz, expected[i].hz) << form << " row " << i;
    EXPECT_NEAR(actual[i].value, expected[i].value, 1e-9) << form << " row " << i;
  }
}

struct Form {
  const char* name;
  std::string text;
  std::vector<CurvePoint> gain;
  std::vector<CurvePoint> phase;
};

TEST(Overlay, ReadsEveryFormTheManualPageNames) {
  const std::vector<Form> forms = {
      {"table CSV",
       "frequency_hz,gain_db,phase_deg\n20,21.206655011402678,263.40532098037835\n40,25.05,230.6\n",
       {{20, 21.206655011402678}, {40, 25.05}},
       {{20, 263.40532098037835}, {40, 230.6}}},
      {"table TSV with CRLF", "frequency_hz\tgain_db\tphase_deg\r\n1e3\t27.1\t180.2\r\n",
       {{1000, 27.1}}, {{1000, 180.2}}},
      {"gain only, spaces, comments", "# measured\n  100   20.5\n1k is no number\n200 21\n",
       {{100, 20.5}, {200, 21}}, {}},
      {"ngspice wrdata, phase in radians",
       " 1.00000000e+01 -1.50000000e+00  1.00000000e+01  3.14159265e+00\n"
       " 1.00000000e+02  2.00000000e+01  1.00000000e+02 -1.57079633e+00\n",
       {{10, -1.5}, {100, 20}},
       {{10, 3.14159265 * 180 / std::numbers::pi}, {100, -1.57079633 * 180 / std::numbers::pi}}},
      {"simulator export with pairs",
       "Freq.\tV(out)\n1.00000000000000e+001\t(2.71509e+001dB,1.80000e+002\xC2\xB0)\n"
       "+2.0e1\t(2.0dB,-9.0e1\xC2\xB0)\n",
       {{10, 27.1509}, {20, 2}},
       {{10, 180}, {20, -90}}},
      {"semicolons", "f;g;p\n50;1.5;-45\n", {{50, 1.5}}, {{50, -45}}},
  };
  for (const Form& form : forms) {
    const Overlay overlay = ReadOverlay(form.text);
    EXPECT_EQ(overlay.error, "") << form.name;
    ExpectPoints(overlay.gain, form.gain, form.name);
    ExpectPoints(overlay.phase, form.phase, form.name);
  }
}

TEST(Overlay, SaysWhatIsWrongInOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "no rows of frequency and gain"},
      {"frequency,gain\nno numbers here\n", "no rows of frequency and gain"},
      {"100,20\n200\n", "line 2: a frequency and a gain in dB are needed"},
      {"100,20\n0,21\n", "line 2: the frequency must be above 0"},
      {"-5,20\n", "line 1: the frequency must be above 0"},
      {"100,20x\n", "line 1: a frequency and a gain in dB are needed"},
      {"100,20\n10\t(2.71e+306\n", "line 2: a gain beyond 1000 dB either way is no stage's"},
      {"100,-1001\n", "line 1: a gain beyond 1000 dB either way is no stage's"},
      {"100,20,1e300\n", "line 1: a phase beyond 100000 degrees either way is no stage's"},
      {"100 20 100 1e10\n", "line 1: a phase beyond 100000 degrees either way is no stage's"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(ReadOverlay(text).error, error) << text;
}

}  // namespace
}  // namespace figures
