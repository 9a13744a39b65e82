// The entry of the four sweep settings, asked again together until they pass.
#pragma once

#include "core/app_state.h"
#include "response/sweep.h"

namespace response {

// The scale number must exceed this: a smaller one is refused without a message.
inline constexpr double kLowestScaleNumber = 1.0000001;
// The upper limit is stored already multiplied by this.
inline constexpr double kUpperLimitMargin = 1.1;

// The rule each setting must pass, in the order they are asked for; the upper
// limit is taken already multiplied by 1.1.
constexpr bool ScaleNumberValid(double scale) { return scale > kLowestScaleNumber; }
constexpr bool ValuesPerDecadeValid(double perDecade) { return perDecade != 0; }
constexpr bool LowerLimitValid(double lower) { return !(lower < kLowestFrequency); }
constexpr bool UpperLimitValid(double lower, double upper) { return !(upper < lower); }

// Asks for the scale number, the values per decade or octave, and the lower and
// upper limits, and returns only with four valid values; the upper limit comes
// back multiplied by 1.1. The values held on entry are neither shown nor used.
void EnterSweepLimits(core::Context& ctx, double& lowerLimit, double& scaleMultiplier,
                      double& valuesPerDecade, double& upperLimit);

// An empty line, "   **** Invalid entry ****", "   check your entry and try again",
// an empty line.
void ShowInvalidEntry(core::Context& ctx);

}  // namespace response
