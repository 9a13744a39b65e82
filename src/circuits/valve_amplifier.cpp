/*
 * Calculates the gain and critical frequencies of a valve stage, and runs the screen that asks for
 * its values. ReadInputs fills the inputs through the prompt table, CalculateValve works out the
 * results and marks them valid or not, and the screen either stores them or starts the whole entry
 * again.
 */
#include "circuits/valve_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"

namespace circuits {

namespace {

// The table's order is the order of the questions, and each member pointer tells where the answer
// goes.
constexpr std::array<Prompt<ValveInputs>, 11> kPrompts{{
    {"   Enter Value for Vht (Supply)          = ", &ValveInputs::Vht},
    {"   Enter Value for Rg (Grid Resistor)    = ", &ValveInputs::Rg},
    {"   Enter Value for Rk (Cathode Resistor) = ", &ValveInputs::Rk},
    {"   Enter Value for Rp (Plate resistor)   = ", &ValveInputs::Rp},
    {"   Enter Value for Rpl (internal plate resistance) = ", &ValveInputs::Rpl},
    {"   Enter Value for u (Valve transconductance)      = ", &ValveInputs::u},
    {"   Enter Value for C1      = ", &ValveInputs::C1},
    {"   Enter Value for C2      = ", &ValveInputs::C2},
    {"   Enter Value for Cl (load capacitance)           = ", &ValveInputs::Cl},
    {"   Enter Value for Rs (Signal Source resistance)   = ", &ValveInputs::Rs},
    {"   Enter Value for Rl (Load resistance)            = ", &ValveInputs::Rl},
}};

}  // namespace

// There is no check of the inputs beforehand: a zero divisor has to show up as a result that is
// not finite, which the test at the end turns into a refusal.
ValveResults CalculateValve(const ValveInputs& in) {
  ValveResults r;
  r.Rac = ParallelResistance(in.Rp, in.Rl);
  r.Av = Quotient((-in.u) * r.Rac, Sum({in.Rpl, r.Rac}));
  r.Rin = in.Rg;
  r.Avs = Quotient(r.Av * r.Rin, Sum({in.Rs, r.Rin}));
  r.Rout = ParallelResistance(in.Rpl, in.Rp);
  r.F_low1 = CriticalFrequency(in.C1, Sum({in.Rs, r.Rin}));
  r.F_low2 = CriticalFrequency(in.C2, Sum({r.Rout, in.Rl}));
  // Here the load that Cl sees is written as the product over the sum.
  r.F_high = CriticalFrequency(in.Cl, Quotient(r.Rout * in.Rl, Sum({r.Rout, in.Rl})));
  // KeepAsReals runs only once the figures are known to be finite; it can still refuse the entry.
  r.valid =
      AllFinite({r.Rac, r.Av, r.Rin, r.Avs, r.Rout, r.F_low1, r.F_low2, r.F_high}) && KeepAsReals(r);
  return r;
}

void ValveAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 2, 2, 77, 22, 5, 7);
  for (;;) {
    con.lineEnd();
    con.lineEnd();
    con.writeLine("                      VALVE amplifier Calculations");
    con.lineEnd();
    const ValveInputs inputs = ReadInputs<ValveInputs>(ctx, kPrompts);
    con.lineEnd();
    con.lineEnd();
    const ValveResults results = CalculateValve(inputs);
    if (results.valid) {
      StoreResults(ctx, results, kValveComment, F_low1, F_low2, F_high, Avs);
      // Set after the store, so the flag is not raised for a refused entry.
      ctx.app.dataValid = true;
      return;
    }
    // Values that leave the stage without a defined gain or frequency: the
    // FET screen's answer, and the whole entry again below it.
    con.writeLine("  *** INVALID ENTRY ***");
  }
}

}  // namespace circuits
