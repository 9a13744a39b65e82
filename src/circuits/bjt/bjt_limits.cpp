#include "circuits/bjt/bjt_limits.h"

#include "circuits/circuit_math.h"

namespace circuits::bjt {

Limits BjtLimits(const BjtInputs& in, const BjtResults& out, const LimitOptions& options) {
  Limits limits;
  const double VCE = in.Vcc - out.IE * (in.Rc + in.Reb + in.Rem);
  if (!out.valid || !(out.IE > 0) || !(VCE > options.VCEsat)) return limits;
  const double rac = ParallelResistance(in.Rc, in.RL);
  limits.headroom =
      HeadroomOf(out.IE * rac, kCutOff, rac * (VCE - options.VCEsat) / (rac + in.Rem), kSaturation, out.Avs);
  const double VB = in.Vbe + out.IE * (in.Reb + in.Rem);
  limits.power = PowerOf(in.Vcc, out.IE + VB / in.Rb1, VCE * out.IE);
  return limits;
}

}  // namespace circuits::bjt
