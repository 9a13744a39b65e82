// What limits a stage at its bias point, in the same terms for every circuit: the
// largest undistorted output peak at the load in each direction and what ends it,
// and what the stage draws from its supply. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace circuits {

// A triode's law as SPICE models of small-signal valves give it: the plate current
// from the grid-cathode and plate-cathode voltages through five parameters (the
// valve's folder holds the law itself and a table of common valves).
struct TriodeParameters {
  std::string name;  // empty for a set typed by the user
  double mu = 0;     // amplification factor
  double ex = 0;     // exponent of the plate current
  double kg1 = 0;    // plate current divisor
  double kp = 0;     // the knee of the grid's control near cut-off
  double kvb = 0;    // the knee of the plate's control at low plate voltage (volts squared)
};

// The names of what ends an output swing.
inline constexpr std::string_view kCutOff = "cut-off";
inline constexpr std::string_view kSaturation = "saturation";
inline constexpr std::string_view kOhmic = "ohmic";
inline constexpr std::string_view kGateCurrent = "gate-current";
inline constexpr std::string_view kGridCurrent = "grid-current";

struct Headroom {
  bool assessed = false;  // false outside the device's active region
  double up = 0;          // largest positive output peak at the load (volts)
  double down = 0;        // largest negative output peak, as a magnitude (volts)
  std::string_view upLimit;
  std::string_view downLimit;
  double sourcePeak = 0;  // the source peak that brings the smaller one: min(up, down) / |Avs|
};

struct Power {
  bool assessed = false;
  double supplyA = 0;  // current drawn from the supply (amperes)
  double supplyW = 0;  // supply voltage times that current (watts)
  double deviceW = 0;  // dissipated in the transistor or valve (watts)
};

// Below this collector-emitter voltage a small-signal transistor is taken as
// saturated: its collector no longer follows the base.
inline constexpr double kSaturationVce = 0.2;

// What the user may set about the device beyond the circuit's inputs.
struct LimitOptions {
  double VCEsat = kSaturationVce;        // a bipolar transistor's saturation voltage (volts)
  std::optional<TriodeParameters> tube;  // the valve's law; without it the valve is not assessed
};

// A headroom from its two peaks, and the source peak through the stage's gain.
Headroom HeadroomOf(double up, std::string_view upLimit, double down, std::string_view downLimit, double Avs);

// A power from the supply's voltage and current and the device's dissipation.
Power PowerOf(double supplyVolts, double supplyA, double deviceW);

}  // namespace circuits
