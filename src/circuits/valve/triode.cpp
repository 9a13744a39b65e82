#include "circuits/valve/triode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "circuits/circuit_math.h"
#include "core/number_text.h"

namespace circuits::valve {

namespace {

// Norman Koren's published sets (Improved vacuum tube models for SPICE
// simulations, 1996; ECC88 as his 6DJ8), and the 6SN7GTB fitted to the Sylvania
// data sheet in the common LTspice valve library.
const std::array<TriodeParameters, 5> kTriodes = {{
    {"12AX7", 100, 1.4, 1060, 600, 300},
    {"12AT7", 60, 1.35, 460, 300, 300},
    {"12AU7", 21.5, 1.3, 1180, 84, 300},
    {"ECC88", 28, 1.3, 330, 320, 300},
    {"6SN7", 21.54, 1.316, 1261.1, 156.78, 296.4},
}};

// ln(1 + e^x) without overflow for a large x.
double SoftPlus(double x) { return x > 30 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// The logistic function, the derivative of SoftPlus.
double Logistic(double x) { return x >= 0 ? 1 / (1 + std::exp(-x)) : std::exp(x) / (1 + std::exp(x)); }

}  // namespace

double TriodePlateCurrent(const TriodeParameters& t, double Vgk, double Vak) {
  const double x = t.kp * (1 / t.mu + Vgk / std::sqrt(t.kvb + Vak * Vak));
  const double E1 = Vak / t.kp * SoftPlus(x);
  return E1 > 0 ? 2 * std::pow(E1, t.ex) / t.kg1 : 0;
}

std::span<const TriodeParameters> KnownTriodes() { return kTriodes; }

std::optional<TriodeParameters> FindTriode(std::string_view name) {
  for (const TriodeParameters& t : kTriodes) {
    if (core::EqualNoCase(t.name, name)) return t;
  }
  return std::nullopt;
}

TriodeSlopes TriodeSlopesAt(const TriodeParameters& t, double Vgk, double Vak) {
  const double root = std::sqrt(t.kvb + Vak * Vak);
  const double x = t.kp * (1 / t.mu + Vgk / root);
  const double E1 = Vak / t.kp * SoftPlus(x);
  TriodeSlopes s;
  if (!(E1 > 0)) return s;
  const double dIdE1 = 2 * t.ex * std::pow(E1, t.ex - 1) / t.kg1;
  const double dE1dVgk = Vak * Logistic(x) / root;
  const double dE1dVak = SoftPlus(x) / t.kp - Vak * Vak * Vgk * Logistic(x) / (root * root * root);
  s.gm = dIdE1 * dE1dVgk;
  s.ra = 1 / (dIdE1 * dE1dVak);
  s.mu = s.gm * s.ra;
  return s;
}

TriodeBias SolveTriodeBias(const TriodeParameters& t, double Vht, double Rp, double Rk) {
  TriodeBias bias;
  if (!(Vht > 0) || !(Rp >= 0) || !(Rk >= 0) || !(Rp + Rk > 0)) return bias;
  // Ia - I(-Ia Rk, Vht - Ia (Rp + Rk)) rises with Ia from below zero at no current
  // to above it where the plate reaches its cathode: one root, bracketed.
  const auto excess = [&](double Ia) { return Ia - TriodePlateCurrent(t, -Ia * Rk, Vht - Ia * (Rp + Rk)); };
  bias.Ia = RootOfRising(excess, 0, Vht / (Rp + Rk));
  bias.Vk = bias.Ia * Rk;
  bias.Va = Vht - bias.Ia * Rp;
  bias.slopes = TriodeSlopesAt(t, -bias.Vk, bias.Va - bias.Vk);
  bias.valid = bias.Ia > 0 && std::isfinite(bias.Ia);
  return bias;
}

std::optional<TriodeParameters> ParseTriodeParameters(std::string_view text) {
  TriodeParameters t;
  const std::array<std::pair<std::string_view, double TriodeParameters::*>, 5> names = {{
      {"mu", &TriodeParameters::mu},
      {"ex", &TriodeParameters::ex},
      {"kg1", &TriodeParameters::kg1},
      {"kp", &TriodeParameters::kp},
      {"kvb", &TriodeParameters::kvb},
  }};
  std::array<bool, 5> seen{};
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (comma != std::string_view::npos && text.empty()) return std::nullopt;
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = item.substr(0, equals);
    const std::string_view digits = item.substr(equals + 1);
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const auto& n) { return core::EqualNoCase(n.first, name); });
    if (found == names.end()) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(found - names.begin());
    if (seen[index]) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool inRange = found->second == &TriodeParameters::kvb ? value >= 0 : value > 0;
    if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value) || !inRange) {
      return std::nullopt;
    }
    t.*found->second = value;
    seen[index] = true;
  }
  if (!std::all_of(seen.begin(), seen.end(), [](bool s) { return s; })) return std::nullopt;
  return t;
}

}  // namespace circuits::valve
