// Helpers shared by the circuit tests: comparing a computed value with a figure
// given to 7 significant digits, entries made from a circuit's worked example,
// typing values at a circuit screen, and running a screen until its key script
// ends.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "support/test_context.h"

namespace circuits_testing {

// True when `actual`, rounded to 7 significant digits, is `expected`.
::testing::AssertionResult SameTo7Digits(double actual, double expected);

// One figure of a calculation's results, given to 7 digits.
template <class Results>
struct Figure {
  const char* name;
  double Results::*field;
  double expected;
};

template <class Results>
void ExpectFigures(const Results& results, std::span<const Figure<Results>> figures) {
  for (const Figure<Results>& f : figures) EXPECT_TRUE(SameTo7Digits(results.*f.field, f.expected)) << f.name;
}

// An entry that a circuit refuses, named for the failure message.
template <class Inputs>
struct RefusedEntry {
  const char* what;
  Inputs inputs;
};

// Entries made from a worked example by changing some of its values:
// `with([](Inputs& in) { in.C1 = 0; })`.
template <class Inputs>
struct ChangesOf {
  Inputs example;
  template <class Change>
  Inputs operator()(Change change) const {
    Inputs in = example;
    change(in);
    return in;
  }
};

// A value as the user types it: every digit the double needs.
std::string Typed(double value);

// Each value typed as one line, in the order the screen asks for them.
void TypeNumbers(support_testing::TestContext& tc, std::initializer_list<double> values);

// A circuit screen, called as the circuit menu calls it: on the data set's four numbers.
using CircuitScreen = void (*)(core::Context&, double&, double&, double&, double&);
void RunScreen(support_testing::TestContext& tc, CircuitScreen screen);

// Each value typed as one line, as the user enters it at a prompt.
void TypeValues(support_testing::TestContext& tc, std::initializer_list<std::string_view> values);

// Runs the screen until it waits for a key the script does not hold; false when
// the screen returned instead.
bool RunsOutOfKeys(const std::function<void()>& screen);

// The text of one screen row inside a window from `left` to `right`, trailing
// blanks removed.
std::string WindowRow(const support_testing::TestContext& tc, int row, int left, int right);

}  // namespace circuits_testing

namespace circuits_testing {

// The rows of the window from `left` to `right` that end at the cursor's row, top
// to bottom, compared with `expected`: what the user sees just above the prompt
// the screen waits at.
::testing::AssertionResult RowsEndingAtCursor(const support_testing::TestContext& tc, int left, int right,
                                              const std::vector<std::string>& expected);

// A data set the circuit screens must leave alone when they refuse an entry.
void FillSentinelDataSet(support_testing::TestContext& tc);
::testing::AssertionResult HoldsSentinelDataSet(const support_testing::TestContext& tc);

}  // namespace circuits_testing
