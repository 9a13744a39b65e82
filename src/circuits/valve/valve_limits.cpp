#include "circuits/valve/valve_limits.h"

#include "circuits/circuit_math.h"

namespace circuits {

TriodeBias ValveBias(const ValveInputs& in, const TriodeParameters& tube) {
  return SolveTriodeBias(tube, in.Vht, in.Rp, in.Rk);
}

StageLimits ValveLimits(const ValveInputs& in, const ValveResults& out, const TriodeBias& bias,
                        const TriodeParameters& tube) {
  StageLimits limits;
  const double Rac = ParallelResistance(in.Rp, in.Rl);
  if (!out.valid || !bias.valid || !(Rac > 0)) return limits;
  // With the grid at the cathode the plate current ia meets the load line where
  // ia - I(0, Va - (ia - Ia) Rac - Vk) changes sign; it rises with ia, from below
  // zero at the bias current to above it where the plate reaches the cathode.
  const auto excess = [&](double ia) {
    return ia - TriodePlateCurrent(tube, 0, bias.Va - (ia - bias.Ia) * Rac - bias.Vk);
  };
  double low = bias.Ia;
  double high = bias.Ia + (bias.Va - bias.Vk) / Rac;
  for (int i = 0; i < 200; ++i) {
    const double middle = 0.5 * (low + high);
    if (middle <= low || middle >= high) break;
    (excess(middle) < 0 ? low : high) = middle;
  }
  const double ia = 0.5 * (low + high);
  limits.headroom = HeadroomOf(bias.Ia * Rac, kCutOff, (ia - bias.Ia) * Rac, kGridCurrent, out.Avs);
  limits.power = PowerOf(in.Vht, bias.Ia, (bias.Va - bias.Vk) * bias.Ia);
  return limits;
}

}  // namespace circuits
