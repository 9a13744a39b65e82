#include "circuits/bjt_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/working.h"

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

// The calculation, written once for the plain results and for their working.
template <class Steps>
BjtResults CalculateBjtWith(const BjtInputs& in, Steps& steps) {
  using N = typename Steps::Number;
  const N Vcc = steps.Input("Vcc", in.Vcc);
  const N Rb1 = steps.Input("Rb1", in.Rb1);
  const N Rb2 = steps.Input("Rb2", in.Rb2);
  const N Rs = steps.Input("Rs", in.Rs);
  const N Reb = steps.Input("Reb", in.Reb);
  const N Rem = steps.Input("Rem", in.Rem);
  const N Rc = steps.Input("Rc", in.Rc);
  const N RL = steps.Input("RL", in.RL);
  const N Beta = steps.Input("Beta", in.Beta);
  const N Vbe = steps.Input("Vbe", in.Vbe);
  const N C1 = steps.Input("C1", in.C1);
  const N C2 = steps.Input("C2", in.C2);
  const N CL = steps.Input("CL", in.CL);

  BjtResults r;
  const N RB = steps.Step("RB", Unit::kOhm, ParallelResistance(Rb1, Rb2), r.RB);
  const N VBB = steps.Step("VBB", Unit::kVolt, Quotient(Vcc * Rb1, Sum({Rb1, Rb2})), r.VBB);
  // The base resistance enters divided by Beta, not by Beta + 1.
  const N IE = steps.Step("IE", Unit::kAmpere, Quotient(Sum({VBB, -Vbe}), Sum({Quotient(RB, Beta), Reb, Rem})), r.IE);
  const N re = steps.Step("re", Unit::kOhm, DynamicEmitterResistance(IE), r.re);
  const N collectorLoad = ProductOverSum(Rc, RL);
  const N Av = steps.Step("Av", Unit::kNone, Quotient(collectorLoad, Sum({re, Rem})), r.Av);
  const N Rin = steps.Step("Rin", Unit::kOhm, ParallelResistance(RB, Beta * Sum({re, Rem})), r.Rin);
  steps.Step("Avs", Unit::kNone, -Quotient(Av * Rin, Sum({Rs, Rin})), r.Avs);
  steps.Step("F_low1", Unit::kHertz, CriticalFrequency(C1, Sum({Rs, Rin})), r.F_low1);
  steps.Step("F_low2", Unit::kHertz, CriticalFrequency(C2, Sum({Rc, RL})), r.F_low2);
  steps.Step("F_high", Unit::kHertz, CriticalFrequency(CL, collectorLoad), r.F_high);
  r.valid = AllFinite({r.RB, r.VBB, r.IE, r.re, ValueOf(collectorLoad), r.Av, r.Rin, r.Avs, r.F_low1, r.F_low2,
                       r.F_high}) && KeepAsReals(r);
  return r;
}

}  // namespace

BjtResults CalculateBjt(const BjtInputs& in) {
  PlainSteps steps;
  return CalculateBjtWith(in, steps);
}

std::vector<WorkingLine> BjtWorking(const BjtInputs& in) {
  WorkingSteps steps;
  CalculateBjtWith(in, steps);
  return steps.lines();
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
