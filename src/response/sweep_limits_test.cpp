#include "response/sweep_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_context.h"

namespace response {
namespace {

constexpr std::string_view kScalePrompt = "   Enter Scale Number (10 for Decade or 2 for Octave) >";
constexpr std::string_view kPerDecadePrompt = "   Enter Number of values per decade/octave    >";
constexpr std::string_view kLowerPrompt = "   Enter the lower frequency limit  >";
constexpr std::string_view kUpperPrompt = "   Enter upper the frequency limit  >";

struct Entered {
  double lower = -1, scale = -1, perDecade = -1, upper = -1;
  std::vector<std::string> rows;  // the screen rows 1 to 25
};

// Types the lines one after another at the prompts (the whole screen is the
// window, so nothing scrolls away in these short scripts).
Entered Enter(const std::vector<std::string>& lines) {
  support_testing::TestContext t;
  for (const std::string& line : lines) t.console.typeLine(line);
  Entered e;
  EnterSweepLimits(t.ctx, e.lower, e.scale, e.perDecade, e.upper);
  EXPECT_EQ(t.console.pendingKeys(), 0u) << "keys left over";
  for (int r = 1; r <= 25; ++r) e.rows.push_back(t.row(r));
  return e;
}

int RowsStartingWith(const Entered& e, std::string_view start) {
  int count = 0;
  for (const std::string& row : e.rows) count += row.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

std::string Script(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += "[" + l + "]";
  return text;
}

TEST(EnterSweepLimits, AcceptsFourValidValuesAndStoresTheUpperLimitTimesOnePointOne) {
  const Entered e = Enter({"2", "1", "20", "20480"});
  EXPECT_EQ(e.scale, 2);
  EXPECT_EQ(e.perDecade, 1);
  EXPECT_EQ(e.lower, 20);
  EXPECT_DOUBLE_EQ(e.upper, 22528);
  EXPECT_EQ(e.rows[0], "");  // one empty line before the first prompt
  EXPECT_EQ(e.rows[1], std::string(kScalePrompt) + "2");
  EXPECT_EQ(e.rows[2], std::string(kPerDecadePrompt) + "1");
  EXPECT_EQ(e.rows[3], std::string(kLowerPrompt) + "20");
  EXPECT_EQ(e.rows[4], std::string(kUpperPrompt) + "20480");
}

TEST(EnterSweepLimits, ATooSmallScaleNumberIsAskedAgainWithoutAMessage) {
  struct Case {
    std::string scale;
    bool refused;
  };
  const Case cases[] = {{"1.0000001", true}, {"1", true},  {"0.5", true}, {"-10", true},
                        {"1.01", false},     {"2", false}, {"10", false}};
  for (const Case& c : cases) {
    std::vector<std::string> lines{c.scale};
    if (c.refused) lines.push_back("10");
    for (const char* rest : {"3", "10", "1000"}) lines.emplace_back(rest);
    const Entered e = Enter(lines);
    EXPECT_EQ(RowsStartingWith(e, kScalePrompt), c.refused ? 2 : 1) << Script(lines);
    EXPECT_EQ(RowsStartingWith(e, "   **** Invalid entry ****"), 0) << Script(lines);
    EXPECT_EQ(e.scale, c.refused ? 10 : std::stod(c.scale)) << Script(lines);
  }
}

TEST(EnterSweepLimits, RefusalsAfterTheScaleShowTheMessageAndStartAgainAtTheScale) {
  struct Case {
    std::vector<std::string> refusedRound;  // typed until the refusal
  };
  const Case cases[] = {
      {{"10", "0"}},               // no values per decade
      {{"10", "3", "0"}},          // lower limit 0
      {{"10", "3", "-5"}},         // negative lower limit
      {{"10", "3", "9.9e-8"}},     // below 1e-7
      {{"10", "3", "100", "90"}},  // 90 x 1.1 = 99 is below the lower limit
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.refusedRound;
    for (const char* rest : {"2", "7", "100", "100"}) lines.emplace_back(rest);
    const Entered e = Enter(lines);
    const std::size_t typed = c.refusedRound.size();
    // The block: an empty line, the two message lines, an empty line, then the
    // scale prompt, not the prompt that was refused.
    ASSERT_GT(e.rows.size(), typed + 5) << Script(lines);
    EXPECT_EQ(e.rows[typed + 1], "") << Script(lines);
    EXPECT_EQ(e.rows[typed + 2], "   **** Invalid entry ****") << Script(lines);
    EXPECT_EQ(e.rows[typed + 3], "   check your entry and try again") << Script(lines);
    EXPECT_EQ(e.rows[typed + 4], "") << Script(lines);
    EXPECT_EQ(e.rows[typed + 5], std::string(kScalePrompt) + "2") << Script(lines);
    EXPECT_EQ(e.scale, 2);
    EXPECT_EQ(e.perDecade, 7);
    EXPECT_EQ(e.lower, 100);
    EXPECT_DOUBLE_EQ(e.upper, 110);
  }
}

TEST(EnterSweepLimits, EdgesThatPass) {
  struct Case {
    std::vector<std::string> lines;
    double lower, perDecade, upper;
  };
  const Case cases[] = {
      {{"10", "0.5", "1e-7", "1"}, 1e-7, 0.5, 1.1},
      {{"10", "-3", "10", "1000"}, 10, -3, 1100},
      {{"10", "3", "100", "91"}, 100, 3, 100.1},
  };
  for (const Case& c : cases) {
    const Entered e = Enter(c.lines);
    EXPECT_EQ(RowsStartingWith(e, "   **** Invalid entry ****"), 0) << Script(c.lines);
    EXPECT_EQ(e.lower, c.lower) << Script(c.lines);
    EXPECT_EQ(e.perDecade, c.perDecade) << Script(c.lines);
    EXPECT_DOUBLE_EQ(e.upper, c.upper) << Script(c.lines);
  }
}

}  // namespace
}  // namespace response
