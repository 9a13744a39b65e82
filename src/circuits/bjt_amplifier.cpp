#include "circuits/bjt_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"

namespace circuits {

namespace {

constexpr std::array<Prompt<BjtInputs>, 13> kPrompts{{
    {"   Vcc (Supply Voltage)  =?         >", &BjtInputs::Vcc},
    {"   Rb1      =?                      >", &BjtInputs::Rb1},
    {"   Rb2      =?                      >", &BjtInputs::Rb2},
    {"   Rs (Signal Source Resistance)?   >", &BjtInputs::Rs},
    {"   Reb (Bypassed Emitter Resistor)? >", &BjtInputs::Reb},
    {"   Rem (Emitter Resistor)  =?       >", &BjtInputs::Rem},
    {"   Rc (Collector Resistor) =?       >", &BjtInputs::Rc},
    {"   RL (Signal Load Resistance) =?   >", &BjtInputs::RL},
    {"   Transistor Beta    =?            >", &BjtInputs::Beta},
    {"   Transistor Vbe     =?            >", &BjtInputs::Vbe},
    {"   C1      =?                       >", &BjtInputs::C1},
    {"   C2      =?                       >", &BjtInputs::C2},
    {"   CL (Load Capacitance)  =?        >", &BjtInputs::CL},
}};

}  // namespace

BjtResults CalculateBjt(const BjtInputs& in) {
  BjtResults r;
  r.RB = ParallelResistance(in.Rb1, in.Rb2);
  r.VBB = Quotient(in.Vcc * in.Rb1, Sum({in.Rb1, in.Rb2}));
  // The base resistance enters divided by Beta, not by Beta + 1.
  r.IE = Quotient(Sum({r.VBB, -in.Vbe}), Sum({Quotient(r.RB, in.Beta), in.Reb, in.Rem}));
  r.re = DynamicEmitterResistance(r.IE);
  const double collectorLoad = Quotient(in.Rc * in.RL, Sum({in.Rc, in.RL}));
  r.Av = Quotient(collectorLoad, Sum({r.re, in.Rem}));
  r.Rin = ParallelResistance(r.RB, (Sum({r.re, in.Rem})) * in.Beta);
  r.Avs = -Quotient(r.Av * r.Rin, Sum({in.Rs, r.Rin}));
  r.F_low1 = CriticalFrequency(in.C1, Sum({in.Rs, r.Rin}));
  r.F_low2 = CriticalFrequency(in.C2, Sum({in.Rc, in.RL}));
  r.F_high = CriticalFrequency(in.CL, collectorLoad);
  r.valid = AllFinite({r.RB, r.VBB, r.IE, r.re, collectorLoad, r.Av, r.Rin, r.Avs, r.F_low1, r.F_low2,
                       r.F_high}) && KeepAsReals(r);
  return r;
}

void BjtAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 5, 1, 70, 23, 1, 10);
  for (;;) {
    con.lineEnd();
    con.writeLine("         BJT amplifier Calculations");
    con.lineEnd();
    const BjtResults results = CalculateBjt(ReadInputs<BjtInputs>(ctx, kPrompts));
    if (results.valid) {
      StoreResults(ctx, results, kBjtComment, F_low1, F_low2, F_high, Avs);
      return;
    }
    // Values that leave the stage without a defined gain or frequency: the
    // FET screen's answer, and the whole entry again below it.
    con.writeLine("  *** INVALID ENTRY ***");
  }
}

}  // namespace circuits
