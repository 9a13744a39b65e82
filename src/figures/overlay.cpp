#include "figures/overlay.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace figures {

namespace {

constexpr std::string_view kSeparators = " \t,;()\r";
// Beyond these no stage's response goes, and an axis cannot be laid over them:
// a gain of 1000 dB is a ratio of 1e50, a phase of 100,000 degrees 278 turns.
constexpr double kLargestGainDb = 1000;
constexpr double kLargestPhaseDeg = 100000;

// A number with the unit a simulator may write right after it.
std::optional<double> NumberOf(std::string_view token) {
  if (token.starts_with('+')) token.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  const std::string_view unit = token.substr(static_cast<std::size_t>(end - token.data()));
  if (!unit.empty() && unit != "dB" && unit != "\xC2\xB0" && unit != "deg") return std::nullopt;
  return value;
}

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start < line.size()) {
    start = line.find_first_not_of(kSeparators, start);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(kSeparators, start);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back(line.substr(start, end - start));
    start = end;
  }
  return tokens;
}

// ngspice's wrdata repeats the frequency before each vector: f, dB, f, phase.
bool IsWrdataRow(const std::vector<double>& n) {
  return n.size() == 4 && n[2] == n[0];
}

}  // namespace

Overlay ReadOverlay(std::string_view text) {
  Overlay overlay;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty() || !NumberOf(tokens[0])) continue;
    std::vector<double> numbers;
    for (const std::string_view token : tokens) {
      const std::optional<double> n = NumberOf(token);
      if (!n) break;
      numbers.push_back(*n);
    }
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (numbers.size() < 2) {
      overlay.error = where + "a frequency and a gain in dB are needed";
      return overlay;
    }
    if (!(numbers[0] > 0)) {
      overlay.error = where + "the frequency must be above 0";
      return overlay;
    }
    if (!(std::abs(numbers[1]) <= kLargestGainDb)) {
      overlay.error = where + "a gain beyond " + std::to_string(static_cast<int>(kLargestGainDb)) +
                      " dB either way is no stage's";
      return overlay;
    }
    std::optional<double> phase;
    if (IsWrdataRow(numbers)) {
      phase = numbers[3] * 180 / std::numbers::pi;
    } else if (numbers.size() >= 3) {
      phase = numbers[2];
    }
    if (phase && !(std::abs(*phase) <= kLargestPhaseDeg)) {
      overlay.error = where + "a phase beyond " + std::to_string(static_cast<int>(kLargestPhaseDeg)) +
                      " degrees either way is no stage's";
      return overlay;
    }
    overlay.gain.push_back({numbers[0], numbers[1]});
    if (phase) overlay.phase.push_back({numbers[0], *phase});
  }
  if (overlay.gain.empty()) overlay.error = "no rows of frequency and gain";
  return overlay;
}

}  // namespace figures
