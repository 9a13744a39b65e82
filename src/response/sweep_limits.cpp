/*
 * Asks at the console for four sweep settings and hands them back through references once they
 * pass the header's rules.
 */
#include "response/sweep_limits.h"

#include "core/console_routines.h"
#include "response/sweep.h"

namespace response {

void ShowInvalidEntry(core::Context& ctx) {
  platform::console::Console& con = ctx.console;
  con.writeLine();
  con.writeLine("   **** Invalid entry ****");
  con.writeLine("   check your entry and try again");
  con.writeLine();
}

namespace {
double AskNumber(core::Context& ctx, std::string_view prompt) {
  ctx.console.write(prompt);
  return core::ReadNumber(ctx);
}
}  // namespace

void EnterSweepLimits(core::Context& ctx, double& lowerLimit, double& scaleMultiplier,
                      double& valuesPerDecade, double& upperLimit) {
  ctx.console.writeLine();
  // Every refusal after the scale number starts again at the scale number, so
  // the four values are always typed together.
  for (;;) {
    scaleMultiplier = AskNumber(ctx, "   Enter Scale Number (10 for Decade or 2 for Octave) >");
    // A scale of 1 has logarithm 0 and so a step factor of 1, with which a sweep would stand
    // still.
    if (!ScaleNumberValid(scaleMultiplier)) continue;
    valuesPerDecade = AskNumber(ctx, "   Enter Number of values per decade/octave    >");
    if (!ValuesPerDecadeValid(valuesPerDecade)) {
      ShowInvalidEntry(ctx);
      continue;
    }
    lowerLimit = AskNumber(ctx, "   Enter the lower frequency limit  >");
    if (!LowerLimitValid(lowerLimit)) {
      ShowInvalidEntry(ctx);
      continue;
    }
    // The margin goes on before the check: with a lower limit of 100, an entry of 91 passes as
    // 100.1, while 90 becomes 99 and is refused.
    upperLimit = AskNumber(ctx, "   Enter upper the frequency limit  >") * kUpperLimitMargin;
    if (!UpperLimitValid(lowerLimit, upperLimit)) {
      ShowInvalidEntry(ctx);
      continue;
    }
    return;
  }
}

}  // namespace response
