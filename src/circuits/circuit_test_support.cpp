#include "circuits/circuit_test_support.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

namespace circuits_testing {

::testing::AssertionResult SameTo7Digits(double actual, double expected) {
  if (expected == 0) {
    if (actual == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not 0";
  }
  // Half a unit of the 7th significant digit of the expected figure, with room
  // for the binary representation of the figure itself.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 6);
  if (std::isfinite(actual) && std::fabs(actual - expected) <= 0.5 * unit * (1 + 1e-9)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " (" << std::scientific
                                       << actual << ") is not " << expected << " to 7 digits";
}

std::string Typed(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

void TypeNumbers(support_testing::TestContext& tc, std::initializer_list<double> values) {
  for (const double value : values) tc.console.typeLine(Typed(value));
}

void RunScreen(support_testing::TestContext& tc, CircuitScreen screen) {
  core::DataSet& ds = tc.app.dataSet;
  screen(tc.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
}

void TypeValues(support_testing::TestContext& tc, std::initializer_list<std::string_view> values) {
  for (const std::string_view value : values) tc.console.typeLine(value);
}

bool RunsOutOfKeys(const std::function<void()>& screen) {
  try {
    screen();
  } catch (const support_testing::ScriptEnded&) {
    return true;
  }
  return false;
}

std::string WindowRow(const support_testing::TestContext& tc, int row, int left, int right) {
  std::string text = tc.screen().text(left, row, right - left + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace circuits_testing

namespace circuits_testing {

::testing::AssertionResult RowsEndingAtCursor(const support_testing::TestContext& tc, int left, int right,
                                              const std::vector<std::string>& expected) {
  const int last = tc.screen().cursorRow();
  const int first = last - static_cast<int>(expected.size()) + 1;
  std::string seen;
  bool same = first >= 1;
  for (int row = std::max(first, 1); row <= last; ++row) {
    const std::string text = WindowRow(tc, row, left, right);
    seen += "\n  row " + std::to_string(row) + ": \"" + text + "\"";
    if (row >= first && text != expected[static_cast<std::size_t>(row - first)]) same = false;
  }
  if (same) return ::testing::AssertionSuccess();
  std::string wanted;
  for (const std::string& line : expected) wanted += "\n  \"" + line + "\"";
  return ::testing::AssertionFailure() << "expected" << wanted << "\nseen" << seen;
}

void FillSentinelDataSet(support_testing::TestContext& tc) {
  core::DataSet& ds = tc.app.dataSet;
  ds.F_low1 = 11;
  ds.F_low2 = 22;
  ds.F_high = 33;
  ds.Avs = -44;
  ds.comments = "DATA SET BEFORE";
  tc.app.dataValid = false;
}

::testing::AssertionResult HoldsSentinelDataSet(const support_testing::TestContext& tc) {
  const core::DataSet& ds = tc.app.dataSet;
  if (ds.F_low1 == 11 && ds.F_low2 == 22 && ds.F_high == 33 && ds.Avs == -44 &&
      ds.comments == "DATA SET BEFORE" && !tc.app.dataValid) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "data set changed: " << ds.F_low1 << ", " << ds.F_low2 << ", "
                                       << ds.F_high << ", " << ds.Avs << ", \"" << ds.comments
                                       << "\", dataValid " << tc.app.dataValid;
}

}  // namespace circuits_testing
