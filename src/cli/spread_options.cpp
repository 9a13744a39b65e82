#include "cli/spread_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "cli/shown_text.h"
#include "cli/stage.h"
#include "cli/value_notation.h"

namespace cli {

namespace {

using Failed = std::optional<Failure>;

constexpr unsigned kMostThreads = 1024;

Failure Usage(std::string message) { return {kUsageError, std::move(message)}; }

Failed ReadTolerance(std::span<const circuits::InputInfo> inputs, const std::string& text,
                     std::vector<spread::Tolerance>& tolerances) {
  const std::size_t equals = text.find('=');
  const Failure bad = Usage("--tol: '" + Echoed(text) + "' is no tolerance (NAME=PERCENT, such as R=1% or Rc=5%)");
  if (equals == std::string::npos || equals == 0 || !text.ends_with('%')) return bad;
  const std::string target = text.substr(0, equals);
  if (!EqualNoCase(target, "R") && !EqualNoCase(target, "C") && !FindInput(inputs, target)) {
    return Usage("--tol: there is no input '" + Echoed(target) + "'");
  }
  const std::string_view number = std::string_view(text).substr(equals + 1, text.size() - equals - 2);
  const std::optional<double> percent = ParseValue(number, Quantity::kNumber);
  if (!percent) return bad;
  tolerances.push_back({text.substr(0, equals), *percent / 100});
  return std::nullopt;
}

Failed ReadRange(std::span<const circuits::InputInfo> inputs, const std::string& text,
                 std::vector<spread::Range>& ranges) {
  const std::size_t equals = text.find('=');
  const std::size_t dots = text.find("..", equals == std::string::npos ? 0 : equals);
  const Failure bad = Usage("--range: '" + Echoed(text) + "' is no range (NAME=LOW..HIGH, such as Beta=100..300)");
  if (equals == std::string::npos || equals == 0 || dots == std::string::npos) return bad;
  const std::string name = text.substr(0, equals);
  const circuits::InputInfo* input = FindInput(inputs, name);
  if (!input) return Usage("--range: there is no input '" + Echoed(name) + "'");
  const std::optional<double> low = ParseValue(text.substr(equals + 1, dots - equals - 1), input->quantity);
  const std::optional<double> high = ParseValue(text.substr(dots + 2), input->quantity);
  if (!low || !high) return bad;
  ranges.push_back({std::string(input->symbol), *low, *high});
  return std::nullopt;
}

// A whole number from `least` to `most`, in any notation a value takes (100k).
Failed ReadCount(const std::string& option, const std::string& text, double least, double most,
                  std::uint64_t& count) {
  const std::optional<double> value = ParseValue(text, Quantity::kNumber);
  if (!value || std::trunc(*value) != *value || *value < least || *value > most) {
    char range[64];
    std::snprintf(range, sizeof range, "a whole number from %.0f to %.0f", least, most);
    return Usage(option + ": '" + Echoed(text) + "' is no " + (option == "--runs" ? "number of runs" : "number of threads") +
                 " (" + range + ")");
  }
  count = static_cast<std::uint64_t>(*value);
  return std::nullopt;
}

Failed ReadSeed(const std::string& text, std::uint64_t& seed) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, seed);
  if (text.empty() || error != std::errc{} || at != end) {
    return Usage("--seed: '" + Echoed(text) + "' is no seed (a whole number from 0 to 18446744073709551615)");
  }
  return std::nullopt;
}

}  // namespace

bool VariesAnyInput(const Parsed& options) { return !options.list("--tol").empty() || !options.list("--range").empty(); }

std::optional<Failure> ReadSpreadPlan(const circuits::Circuit& circuit, const Parsed& options,
                                      const spread::Model& model, spread::MonteCarloPlan& plan,
                                      double mostRuns) {
  const std::vector<circuits::InputInfo> inputs = AllInputs(circuit);
  std::vector<spread::Tolerance> tolerances;
  std::vector<spread::Range> ranges;
  for (const std::string& t : options.list("--tol")) {
    if (auto f = ReadTolerance(inputs, t, tolerances)) return f;
  }
  for (const std::string& r : options.list("--range")) {
    if (auto f = ReadRange(inputs, r, ranges)) return f;
  }
  if (const std::string& runs = options.value("--runs"); !runs.empty()) {
    if (auto f = ReadCount("--runs", runs, 1, mostRuns, plan.runs)) return f;
  }
  if (const std::string& seed = options.value("--seed"); !seed.empty()) {
    if (auto f = ReadSeed(seed, plan.seed)) return f;
  }
  if (const std::string& text = options.value("--threads"); !text.empty()) {
    std::uint64_t threads = 0;
    if (auto f = ReadCount("--threads", text, 1, kMostThreads, threads)) return f;
    plan.threads = static_cast<unsigned>(threads);
  }
  plan.distribution =
      options.value("--dist") == "normal" ? spread::Distribution::kNormal : spread::Distribution::kUniform;
  const spread::BoundsOrError bounds = ResolveBounds(model.inputs, tolerances, ranges);
  if (!bounds.error.empty()) return Usage(bounds.error);
  plan.bounds = bounds.bounds;
  return std::nullopt;
}

}  // namespace cli
