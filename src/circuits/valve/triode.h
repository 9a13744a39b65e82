// The triode as SPICE models of small-signal valves describe it: the plate current
// from the grid-cathode and plate-cathode voltages through the five parameters mu,
// ex, kg1, kp and kvb, a table of common double triodes, and what the law gives
// in a common-cathode stage: the bias point of a plate resistor and a bypassed
// cathode resistor, and the valve's mu, ra and gm there. Pure.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "circuits/stage_limits.h"

namespace circuits::valve {

// E1 = Vak/kp ln(1 + exp(kp (1/mu + Vgk / sqrt(kvb + Vak^2)))) and the plate
// current 2 E1^ex / kg1 where E1 > 0, otherwise 0 (amperes).
double TriodePlateCurrent(const TriodeParameters& t, double Vgk, double Vak);

// The valves the command line knows by name: 12AX7, 12AT7, 12AU7, ECC88, 6SN7.
std::span<const TriodeParameters> KnownTriodes();
// The valve of this name in any case; none when it is not in the table.
std::optional<TriodeParameters> FindTriode(std::string_view name);

// The valve's small-signal figures at one point: gm = dIa/dVgk, ra = 1 / (dIa/dVak)
// and mu = gm ra.
struct TriodeSlopes {
  double gm = 0;
  double ra = 0;
  double mu = 0;
};
TriodeSlopes TriodeSlopesAt(const TriodeParameters& t, double Vgk, double Vak);

// The common-cathode stage's bias: the supply Vht through the plate resistor Rp,
// the cathode resistor Rk to ground, the grid at 0 V through its resistor, so that
// Vgk = -Ia Rk and Vak = Vht - Ia (Rp + Rk).
struct TriodeBias {
  bool valid = false;  // false without a positive supply and plate circuit
  double Ia = 0;       // plate current
  double Va = 0;       // plate voltage to ground
  double Vk = 0;       // cathode voltage to ground
  TriodeSlopes slopes;
};
TriodeBias SolveTriodeBias(const TriodeParameters& t, double Vht, double Rp, double Rk);

// A parameter set typed as mu=100,ex=1.4,kg1=1060,kp=600,kvb=300 (names in any
// case, any order, each once); none when it does not read or a value is not
// positive (kvb may be 0).
std::optional<TriodeParameters> ParseTriodeParameters(std::string_view text);

}  // namespace circuits::valve
