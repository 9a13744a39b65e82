#include "circuits/emitter_follower.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"

namespace circuits {

namespace {

using In = EmitterFollowerInputs;

constexpr std::array<Prompt<In>, 14> kPrompts{{
    {"   RB1 (Base resistor 1)        = ", &In::RB1},
    {"   RB2 (Base resistor 2)        = ", &In::RB2},
    {"   Rem (Emitter Resistor)       = ", &In::Rem},
    {"   Series emitter resistor      = ", &In::Rser},
    {"   RS (Input source resistance) = ", &In::RS},
    {"   Rc (Collector resistor)      = ", &In::Rc},
    {"   RL (Load resistance)         = ", &In::RL},
    {"   C1 (Input series capacitor)  = ", &In::C1},
    {"   C2 (Output series capacitor) = ", &In::C2},
    {"   CL (Load shunt capacitance)  = ", &In::CL},
    {"   Vcc (Power supply voltage)   = ", &In::Vcc},
    {"   BETA (Transistor)            = ", &In::BETA},
    {"   VBE  (Transistor)            = ", &In::VBE},
    {"   Re   (Transistor)            = ", &In::Re},
}};

// The screen's own test, made before anything is calculated. The product is
// formed left to right in the program's reals: a partial product below the
// smallest real is 0, and so is the whole product then.
bool PassesTest(const In& in) {
  double product = 1;
  for (const double factor : {in.RB1, in.RB2, in.BETA, in.VBE, in.C1, in.C2}) {
    product = core::AsReal(product * factor);
  }
  return product > 0 && Sum({in.RB1, in.RB2}) != 0;
}

}  // namespace

EmitterFollowerResults CalculateEmitterFollower(const In& in) {
  EmitterFollowerResults r;
  if (!PassesTest(in)) return r;
  const double dividerSum = Sum({in.RB1, in.RB2});
  r.RB = Quotient(in.RB1 * in.RB2, dividerSum);
  r.VB = Quotient(in.Vcc * in.RB2, dividerSum);
  // The base resistance enters divided by BETA, not by BETA + 1.
  r.IE = Quotient(Sum({r.VB, -in.VBE}), Sum({Quotient(r.RB, in.BETA), in.Rser, in.Rem}));
  // The computed re takes the place of the typed Re.
  r.re = DynamicEmitterResistance(r.IE);
  r.RemL = ParallelResistance(in.Rem, in.RL);
  r.Av = Quotient(r.RemL, Sum({in.Rser, r.re, r.RemL}));
  r.Rin = ParallelResistance(r.RB, Sum({r.re, in.Rser, r.RemL}) * in.BETA);
  r.Avs = Quotient(r.Av * r.Rin, Sum({in.RS, r.Rin}));
  r.Rx = Sum({Quotient(ParallelResistance(in.RS, r.RB), in.BETA), r.re, in.Rser});
  r.Rout = ParallelResistance(r.Rx, in.Rem);
  r.RoutL = ParallelResistance(r.Rout, in.RL);
  r.F_low1 = CriticalFrequency(in.C1, Sum({in.RS, r.Rin}));
  r.F_low2 = CriticalFrequency(in.C2, Sum({r.Rout, in.RL}));
  r.F_high = CriticalFrequency(in.CL, r.RoutL);
  r.valid = AllFinite({r.RB, r.VB, r.IE, r.re, r.RemL, r.Av, r.Rin, r.Avs, r.Rx, r.Rout, r.RoutL,
                       r.F_low1, r.F_low2, r.F_high}) && KeepAsReals(r);
  return r;
}

void EmitterFollower(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 5, 1, 70, 23, 2, 7);
  for (;;) {
    // No title on this screen; a refused entry is asked again below the message.
    for (int i = 0; i < 4; ++i) con.lineEnd();
    const EmitterFollowerResults results = CalculateEmitterFollower(ReadInputs<In>(ctx, kPrompts));
    if (results.valid) {
      StoreResults(ctx, results, kEmitterFollowerComment, F_low1, F_low2, F_high, Avs);
      ctx.app.dataValid = true;
      return;
    }
    con.writeLine("*** INVALID ENTRY ***");
  }
}

}  // namespace circuits
