// Helpers shared by the circuit tests: comparing a computed value with a figure
// given to 7 significant digits, typing a list of values at a circuit screen, and
// running a screen until its key script ends.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace circuits_testing {

// True when `actual`, rounded to 7 significant digits, is `expected`.
::testing::AssertionResult SameTo7Digits(double actual, double expected);

// Each value typed as one line, as the user enters it at a prompt.
void TypeValues(testing_support::TestContext& tc, std::initializer_list<std::string_view> values);

// Runs the screen until it waits for a key the script does not hold; false when
// the screen returned instead.
bool RunsOutOfKeys(const std::function<void()>& screen);

// The text of one screen row inside a window from `left` to `right`, trailing
// blanks removed.
std::string WindowRow(const testing_support::TestContext& tc, int row, int left, int right);

}  // namespace circuits_testing

namespace circuits_testing {

// The rows of the window from `left` to `right` that end at the cursor's row, top
// to bottom, compared with `expected`: what the user sees just above the prompt
// the screen waits at.
::testing::AssertionResult RowsEndingAtCursor(const testing_support::TestContext& tc, int left, int right,
                                              const std::vector<std::string>& expected);

// A data set the circuit screens must leave alone when they refuse an entry.
void FillSentinelDataSet(testing_support::TestContext& tc);
::testing::AssertionResult HoldsSentinelDataSet(const testing_support::TestContext& tc);

}  // namespace circuits_testing
