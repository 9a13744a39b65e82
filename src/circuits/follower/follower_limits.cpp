#include "circuits/follower/follower_limits.h"

#include "circuits/circuit_math.h"

namespace circuits::follower {

Limits EmitterFollowerLimits(const EmitterFollowerInputs& in, const EmitterFollowerResults& out,
                                  const LimitOptions& options) {
  Limits limits;
  const double VCE = in.Vcc - out.IE * (in.Rc + in.Rser + in.Rem);
  if (!out.valid || !(out.IE > 0) || !(VCE > options.VCEsat)) return limits;
  const double load = ParallelResistance(in.Rem, in.RL);
  limits.headroom = HeadroomOf(load * (VCE - options.VCEsat) / (in.Rc + in.Rser + load), kSaturation,
                               out.IE * load, kCutOff, out.Avs);
  const double VB = in.VBE + out.IE * (in.Rser + in.Rem);
  limits.power = PowerOf(in.Vcc, out.IE + VB / in.RB2, VCE * out.IE);
  return limits;
}

}  // namespace circuits::follower
