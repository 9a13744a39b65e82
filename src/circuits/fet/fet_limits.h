// The FET amplifier's bias as a real JFET takes it, and its limits at that bias.
// Pure. The figures hold for an n-channel device (Vp < 0, IDss > 0) on a positive
// supply, and for its mirror image, a p-channel device (Vp > 0, IDss < 0) on a
// negative supply, with every voltage and current turned over; for any other
// signs the region is not told.
#pragma once

#include <string_view>

#include "circuits/fet/fet_amplifier.h"
#include "circuits/circuit.h"

namespace circuits::fet {

enum class FetRegion { kSaturation, kOhmic, kCutOff, kGateForward };

// "saturation", "ohmic", "cut off", "gate forward-biased".
std::string_view FetRegionName(FetRegion region);

// The formulas' bias point: VGS = VG - ID RS and VDS = Vdd - ID (RD + RS).
struct FetFormulaBias {
  double ID = 0;
  double VGS = 0;
  double VDS = 0;
};
FetFormulaBias FetFormulaBiasOf(const FetInputs& in, const FetResults& out);

// A p-channel device on a negative supply, and the mirror images that turn every
// voltage and current over: a stage's inputs (Vdd, Vp and IDss), and a bias.
bool PChannelOnNegativeSupply(const FetInputs& in);
FetInputs Mirrored(FetInputs in);
FetFormulaBias Mirrored(const FetFormulaBias& bias);

// The square law's root cannot be a bias point when it puts the gate beyond
// pinch-off (VGS < Vp, where no current flows) or the drain below the source
// (VDS < 0 on a positive supply): a real JFET then sits elsewhere.
bool FetSaturationSolutionImpossible(const FetInputs& in, const FetFormulaBias& bias);

// The bias that a JFET with the same Vp and IDss takes in this circuit: the square
// law IDss (1 - VGS/Vp)^2 where VDS >= VGS - Vp, the ohmic law IDss (2 (1 - VGS/Vp)
// VDS/(-Vp) - (VDS/Vp)^2) below it, none beyond pinch-off, and the gate taken as
// drawing no current (a VGS above 0 says that a real gate would conduct).
struct FetDevicePoint {
  bool valid = false;  // false where the region cannot be told
  double ID = 0;
  double VGS = 0;
  double VDS = 0;
  FetRegion region = FetRegion::kSaturation;
};
FetDevicePoint SolveFetDevice(const FetInputs& in);

// rac = RD || RL, the source resistor bypassed. Upward the drain current falls to
// nothing (cut-off): ID rac. Downward the gate rises until the device leaves
// saturation, vDS = vGS - Vp along the AC load line (ohmic), or the gate reaches
// 0 V (gate-current), whichever comes first. A p-channel stage's sides are the
// other way round. The supply gives ID and the divider's
// Vdd / (RG1 + RG2); the FET dissipates VDS ID. Assessed only in saturation.
Limits FetLimits(const FetInputs& in, const FetResults& out, const LimitOptions& options = {});

}  // namespace circuits::fet
