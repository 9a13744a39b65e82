#include "circuits/bjt/bjt_amplifier.h"

#include <array>

#include "circuits/bipolar_bias.h"
#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/stage_network.h"

namespace circuits::bjt {

namespace {

using core::Quantity;

constexpr std::array<Input<BjtInputs>, 13> kInputs{{
    {{"Vcc", "   Vcc (Supply Voltage)  =?         >", Quantity::kVoltage}, &BjtInputs::Vcc},
    {{"Rb1", "   Rb1      =?                      >", Quantity::kResistance}, &BjtInputs::Rb1},
    {{"Rb2", "   Rb2      =?                      >", Quantity::kResistance}, &BjtInputs::Rb2},
    {{"Rs", "   Rs (Signal Source Resistance)?   >", Quantity::kResistance}, &BjtInputs::Rs},
    {{"Reb", "   Reb (Bypassed Emitter Resistor)? >", Quantity::kResistance}, &BjtInputs::Reb},
    {{"Rem", "   Rem (Emitter Resistor)  =?       >", Quantity::kResistance}, &BjtInputs::Rem},
    {{"Rc", "   Rc (Collector Resistor) =?       >", Quantity::kResistance}, &BjtInputs::Rc},
    {{"RL", "   RL (Signal Load Resistance) =?   >", Quantity::kResistance}, &BjtInputs::RL},
    {{"Beta", "   Transistor Beta    =?            >", Quantity::kNumber}, &BjtInputs::Beta},
    {{"Vbe", "   Transistor Vbe     =?            >", Quantity::kVoltage}, &BjtInputs::Vbe},
    {{"C1", "   C1      =?                       >", Quantity::kCapacitance}, &BjtInputs::C1},
    {{"C2", "   C2      =?                       >", Quantity::kCapacitance}, &BjtInputs::C2},
    {{"CL", "   CL (Load Capacitance)  =?        >", Quantity::kCapacitance}, &BjtInputs::CL},
}};

constexpr std::array<Intermediate<BjtResults>, 6> kIntermediates{{
    {"RB", Quantity::kResistance, &BjtResults::RB},
    {"VBB", Quantity::kVoltage, &BjtResults::VBB},
    {"IE", Quantity::kCurrent, &BjtResults::IE},
    {"re", Quantity::kResistance, &BjtResults::re},
    {"Av", Quantity::kNumber, &BjtResults::Av},
    {"Rin", Quantity::kResistance, &BjtResults::Rin},
}};

constexpr Formulas<BjtInputs, BjtResults> kFormulas{kInputs, kIntermediates, CalculateBjt, BjtNetwork, BjtBias,
                                                    BjtHeadroom};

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
    const BjtResults results = CalculateBjt(ReadInputs<BjtInputs>(ctx, kInputs));
    if (results.valid) {
      StoreResults(ctx, results, kBjtComment, F_low1, F_low2, F_high, Avs);
      return;
    }
    // Values that leave the stage without a defined gain or frequency: the
    // FET screen's answer, and the whole entry again below it.
    con.writeLine("  *** INVALID ENTRY ***");
  }
}

network::Network BjtNetwork(const BjtInputs& in, const BjtResults& out, const network::Capacitors& caps) {
  // The collector current follows the base voltage across re + Rem.
  return TransconductanceStage(in.Rs, in.C1, out.Rin, 1 / (out.re + in.Rem), in.Rc, in.C2, in.RL, in.CL, caps);
}

BiasVerdict BjtBias(const BjtInputs& in, const BjtResults& out) {
  return BipolarBias(in.Vcc, out.IE, in.Rc + in.Reb + in.Rem);
}

Evaluation EvaluateBjt(const BjtInputs& in, const network::Capacitors& caps) {
  return Evaluate(kFormulas, kBjtComment, in, caps);
}

const Circuit& BjtCircuit() {
  static const Circuit circuit = WithDesign(Describe(
      {.name = "bjt",
       .title = "BJT amplifier",
       .comment = kBjtComment,
       .menuEntry = "Bipolar Junction Transistor Circuit",
       .viewerEntry = "BJT",
       .letter = 'B',
       .viewerSection = 25},
      BjtAmplifier, kFormulas), BjtDesign());
  return circuit;
}

}  // namespace circuits::bjt
