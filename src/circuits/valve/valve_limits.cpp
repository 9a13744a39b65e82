#include "circuits/valve/valve_limits.h"

#include "circuits/circuit_math.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace circuits::valve {

TriodeBias TriodeBiasOf(const ValveInputs& in, const TriodeParameters& tube) {
  return SolveTriodeBias(tube, in.Vht, in.Rp, in.Rk);
}

Limits ValveLimits(const ValveInputs& in, const ValveResults& out, const TriodeBias& bias,
                        const TriodeParameters& tube) {
  Limits limits;
  const double Rac = ParallelResistance(in.Rp, in.Rl);
  if (!out.valid || !bias.valid || !(Rac > 0)) return limits;
  // With the grid at the cathode the plate current ia meets the load line where
  // ia - I(0, Va - (ia - Ia) Rac - Vk) changes sign; it rises with ia, from below
  // zero at the bias current to above it where the plate reaches the cathode.
  const auto excess = [&](double ia) {
    return ia - TriodePlateCurrent(tube, 0, bias.Va - (ia - bias.Ia) * Rac - bias.Vk);
  };
  const double ia = RootOfRising(excess, bias.Ia, bias.Ia + (bias.Va - bias.Vk) / Rac);
  limits.headroom = HeadroomOf(bias.Ia * Rac, kCutOff, (ia - bias.Ia) * Rac, kGridCurrent, out.Avs);
  limits.power = PowerOf(in.Vht, bias.Ia, (bias.Va - bias.Vk) * bias.Ia);
  return limits;
}

namespace {

// A figure in a warning's sentence: four significant digits.
std::string Short(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

bool Differs(double typed, double law) { return std::fabs(typed - law) > 0.2 * std::fabs(law); }

}  // namespace

Limits ValveLimitsOf(const ValveInputs& in, const ValveResults& out, const LimitOptions& options) {
  if (!options.tube) return {};
  const TriodeParameters& tube = *options.tube;
  const TriodeBias bias = TriodeBiasOf(in, tube);
  Limits limits = ValveLimits(in, out, bias, tube);
  limits.tube = tube;
  if (!bias.valid) return limits;
  BiasVerdict verdict;
  verdict.point.region = "active";
  verdict.point.quantities = {{"Ia", bias.Ia, "A"},          {"Va", bias.Va, "V"},
                              {"Vk", bias.Vk, "V"},          {"mu", bias.slopes.mu, ""},
                              {"ra", bias.slopes.ra, "ohm"}, {"gm", bias.slopes.gm, "S"}};
  if (Differs(in.u, bias.slopes.mu) || Differs(in.Rpl, bias.slopes.ra)) {
    verdict.warnings.push_back(
        {"valve-parameters-differ", "The typed u or Rpl is more than 20 % from the valve's own mu = " +
                                        Short(bias.slopes.mu) + " or ra = " + Short(bias.slopes.ra) +
                                        " ohms at its bias point, so the formulas' gain is not this valve's."});
  }
  limits.bias = verdict;
  return limits;
}

std::string ReadTubeOption(std::string_view text, LimitOptions& options) {
  const std::string typed(text);
  if (typed.find('=') != std::string::npos) {
    options.tube = ParseTriodeParameters(typed);
    if (!options.tube) {
      return "--tube: '" + typed + "' is no parameter list (mu=,ex=,kg1=,kp=,kvb=, each once, above 0; kvb 0 or more)";
    }
    return {};
  }
  options.tube = FindTriode(typed);
  if (options.tube) return {};
  std::string known;
  for (const TriodeParameters& t : KnownTriodes()) known += (known.empty() ? "" : ", ") + t.name;
  return "--tube: unknown valve '" + typed + "' (valves: " + known + ", or mu=,ex=,kg1=,kp=,kvb=)";
}

}  // namespace circuits::valve
