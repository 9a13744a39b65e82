// The entry of the four sweep settings, asked again together until they pass.
#pragma once

#include "core/app_state.h"

namespace response {

// The scale number must exceed this: a smaller one is refused without a message.
inline constexpr double kLowestScaleNumber = 1.0000001;
// The upper limit is stored already multiplied by this.
inline constexpr double kUpperLimitMargin = 1.1;

// Asks for the scale number, the values per decade or octave, and the lower and
// upper limits, and returns only with four valid values; the upper limit comes
// back multiplied by 1.1. The values held on entry are neither shown nor used.
void EnterSweepLimits(core::Context& ctx, double& lowerLimit, double& scaleMultiplier,
                      double& valuesPerDecade, double& upperLimit);

// An empty line, "   **** Invalid entry ****", "   check your entry and try again",
// an empty line.
void ShowInvalidEntry(core::Context& ctx);

}  // namespace response
