#include "circuits/fet/fet_limits.h"

#include <cmath>
#include <utility>

#include "circuits/circuit_math.h"

namespace circuits::fet {

namespace {

double SquareLaw(const FetInputs& in, double VGS) {
  const double u = 1 - VGS / in.Vp;
  return in.IDss * u * u;
}

// The drain current of the JFET at VGS and VDS >= 0.
double DrainCurrent(const FetInputs& in, double VGS, double VDS) {
  if (VGS <= in.Vp) return 0;
  const double overdrive = VGS - in.Vp;
  if (VDS >= overdrive) return SquareLaw(in, VGS);
  const double u = 1 - VGS / in.Vp;
  const double v = VDS / in.Vp;
  return in.IDss * (-2 * u * v - v * v);
}

bool NChannelOnPositiveSupply(const FetInputs& in) { return in.Vp < 0 && in.Vdd > 0 && in.IDss > 0; }

FetResults Mirrored(FetResults out) {
  out.VG = -out.VG;
  out.ID = -out.ID;
  return out;
}

}  // namespace

bool PChannelOnNegativeSupply(const FetInputs& in) { return in.Vp > 0 && in.Vdd < 0 && in.IDss < 0; }

FetInputs Mirrored(FetInputs in) {
  in.Vdd = -in.Vdd;
  in.Vp = -in.Vp;
  in.IDss = -in.IDss;
  return in;
}

FetFormulaBias Mirrored(const FetFormulaBias& bias) { return {-bias.ID, -bias.VGS, -bias.VDS}; }

std::string_view FetRegionName(FetRegion region) {
  switch (region) {
    case FetRegion::kSaturation:
      return "saturation";
    case FetRegion::kOhmic:
      return "ohmic";
    case FetRegion::kCutOff:
      return "cut off";
    case FetRegion::kGateForward:
      return "gate forward-biased";
  }
  return {};
}

FetFormulaBias FetFormulaBiasOf(const FetInputs& in, const FetResults& out) {
  return {out.ID, out.VG - out.ID * in.RS, in.Vdd - out.ID * (in.RD + in.RS)};
}

bool FetSaturationSolutionImpossible(const FetInputs& in, const FetFormulaBias& bias) {
  if (PChannelOnNegativeSupply(in)) return FetSaturationSolutionImpossible(Mirrored(in), Mirrored(bias));
  return NChannelOnPositiveSupply(in) && (bias.VGS < in.Vp || bias.VDS < 0);
}

FetDevicePoint SolveFetDevice(const FetInputs& in) {
  if (PChannelOnNegativeSupply(in)) {
    FetDevicePoint p = SolveFetDevice(Mirrored(in));
    p.ID = -p.ID;
    p.VGS = -p.VGS;
    p.VDS = -p.VDS;
    return p;
  }
  FetDevicePoint p;
  const double dividerSum = in.RG1 + in.RG2;
  const double drainPath = in.RD + in.RS;
  if (!NChannelOnPositiveSupply(in) || !(dividerSum > 0) || !(in.RD >= 0) || !(in.RS >= 0) || !(drainPath > 0)) {
    return p;
  }
  const double VG = in.Vdd * in.RG2 / dividerSum;
  // ID - I(VG - ID RS, Vdd - ID (RD + RS)) rises with ID, from at most zero with no
  // current to above zero where the drain reaches the source: one root.
  const auto excess = [&](double ID) { return ID - DrainCurrent(in, VG - ID * in.RS, in.Vdd - ID * drainPath); };
  p.ID = RootOfRising(excess, 0, in.Vdd / drainPath);
  p.VGS = VG - p.ID * in.RS;
  p.VDS = in.Vdd - p.ID * drainPath;
  p.region = p.VGS > 0                 ? FetRegion::kGateForward
             : p.VGS <= in.Vp          ? FetRegion::kCutOff
             : p.VDS < p.VGS - in.Vp ? FetRegion::kOhmic
                                       : FetRegion::kSaturation;
  p.valid = std::isfinite(p.ID);
  return p;
}

Limits FetLimits(const FetInputs& in, const FetResults& out, const LimitOptions& options) {
  if (PChannelOnNegativeSupply(in)) {
    // The mirror image's drain rising to cut-off is this drain falling towards the
    // negative supply.
    Limits limits = FetLimits(Mirrored(in), Mirrored(out), options);
    Headroom& h = limits.headroom;
    std::swap(h.up, h.down);
    std::swap(h.upLimit, h.downLimit);
    return limits;
  }
  Limits limits;
  const FetFormulaBias bias = FetFormulaBiasOf(in, out);
  const bool saturated = bias.VGS <= 0 && bias.VGS > in.Vp && bias.VDS >= bias.VGS - in.Vp;
  if (!out.valid || !NChannelOnPositiveSupply(in) || !saturated || !(bias.ID > 0)) return limits;
  const double rac = ParallelResistance(in.RD, in.RL);
  // The drain's distance above the edge of saturation as the gate rises by vg
  // along the AC load line; it falls as vg rises.
  const auto margin = [&](double vg) {
    const double VGS = bias.VGS + vg;
    return bias.VDS - (SquareLaw(in, VGS) - bias.ID) * rac - (VGS - in.Vp);
  };
  const double toGateAtZero = -bias.VGS;
  double vg = toGateAtZero;
  std::string_view downLimit = kGateCurrent;
  if (margin(toGateAtZero) < 0) {
    vg = RootOfRising([&](double v) { return -margin(v); }, 0, toGateAtZero);
    downLimit = kOhmic;
  }
  const double down = (SquareLaw(in, bias.VGS + vg) - bias.ID) * rac;
  limits.headroom = HeadroomOf(bias.ID * rac, kCutOff, down, downLimit, out.Avs);
  limits.power = PowerOf(in.Vdd, bias.ID + in.Vdd / (in.RG1 + in.RG2), bias.VDS * bias.ID);
  return limits;
}

}  // namespace circuits::fet
