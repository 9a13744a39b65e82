#include "circuits/bjt/bjt_amplifier.h"

#include <array>

#include "circuits/bipolar_bias.h"
#include "circuits/bjt/bjt_limits.h"
#include "circuits/bjt/bjt_netlist.h"
#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/stage_network.h"
#include "circuits/working_steps.h"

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

constexpr std::array<Input<BjtInputs>, 3> kExtraInputs{{
    {{"CE", "", Quantity::kCapacitance}, &BjtInputs::CE},
    {{"Cbc", "", Quantity::kCapacitance}, &BjtInputs::Cbc},
    {{"Cbe", "", Quantity::kCapacitance}, &BjtInputs::Cbe},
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
                                                    BjtWorking, BjtLimits, BjtCircuitLines, nullptr,
                                                    kExtraInputs, BjtCapacitances};

// The calculation, written once for the plain results and for their working.
template <class Steps>
BjtResults CalculateBjtWith(const BjtInputs& in, Steps& steps) {
  using N = typename Steps::Number;
  using I = BjtInputs;
  using R = BjtResults;
  const N Vcc = steps.Input(in, &I::Vcc);
  const N Rb1 = steps.Input(in, &I::Rb1);
  const N Rb2 = steps.Input(in, &I::Rb2);
  const N Rs = steps.Input(in, &I::Rs);
  const N Reb = steps.Input(in, &I::Reb);
  const N Rem = steps.Input(in, &I::Rem);
  const N Rc = steps.Input(in, &I::Rc);
  const N RL = steps.Input(in, &I::RL);
  const N Beta = steps.Input(in, &I::Beta);
  const N Vbe = steps.Input(in, &I::Vbe);
  const N C1 = steps.Input(in, &I::C1);
  const N C2 = steps.Input(in, &I::C2);
  const N CL = steps.Input(in, &I::CL);

  R r;
  const N RB = steps.Step(r, &R::RB, ParallelResistance(Rb1, Rb2));
  const N VBB = steps.Step(r, &R::VBB, Quotient(Vcc * Rb1, Sum({Rb1, Rb2})));
  // The base resistance enters divided by Beta, not by Beta + 1.
  const N IE = steps.Step(r, &R::IE, Quotient(Sum({VBB, -Vbe}), Sum({Quotient(RB, Beta), Reb, Rem})));
  const N re = steps.Step(r, &R::re, DynamicEmitterResistance(IE));
  const N collectorLoad = ProductOverSum(Rc, RL);
  const N Av = steps.Step(r, &R::Av, Quotient(collectorLoad, Sum({re, Rem})));
  const N Rin = steps.Step(r, &R::Rin, ParallelResistance(RB, Beta * Sum({re, Rem})));
  steps.Step(r, &R::Avs, -Quotient(Av * Rin, Sum({Rs, Rin})));
  steps.Step(r, &R::F_low1, CriticalFrequency(C1, Sum({Rs, Rin})));
  steps.Step(r, &R::F_low2, CriticalFrequency(C2, Sum({Rc, RL})));
  steps.Step(r, &R::F_high, CriticalFrequency(CL, collectorLoad));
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
  WorkingSteps<BjtInputs, BjtResults> steps(kInputs, kIntermediates);
  CalculateBjtWith(in, steps);
  return std::move(steps).lines();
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
  const double r = out.re + in.Rem;
  if (!(in.CE > 0) && !(in.Cbc > 0) && !(in.Cbe > 0)) {
    // The collector current follows the base voltage across re + Rem.
    return TransconductanceStage(in.Rs, in.C1, out.Rin, 1 / r, in.Rc, in.C2, in.RL, in.CL, caps);
  }
  // The same two-port with the emitter's impedance Zeb = Reb || CE in it: the
  // emitter current V(base) / (re + Rem + Zeb) flows into the collector, its Beta-th
  // part out of the base.
  using network::ElementKind;
  network::Builder b;
  const int base = InputSide(b, in.Rs, in.C1, "RB", out.RB, caps.C1);
  const int drive = b.node("drive");
  const int emitter = b.node("emitter");
  const int collector = b.node("stage");
  b.element({ElementKind::kVoltageGain, "Edrive", drive, 0, 1, base, 0});
  b.resistor("Rdyn", drive, emitter, r);
  b.resistor("Reb", emitter, 0, in.CE > 0 ? in.Reb : 0);
  OptionalCapacitor(b, "CE", emitter, 0, in.CE);
  b.element({ElementKind::kTransconductance, "Gc", collector, 0, 1 / r, drive, emitter});
  b.element({ElementKind::kTransconductance, "Gb", base, 0, 1 / (in.Beta * r), drive, emitter});
  b.resistor("Rout", collector, 0, in.Rc);
  OptionalCapacitor(b, "Cbc", base, collector, in.Cbc);
  OptionalCapacitor(b, "Cbe", base, 0, in.Cbe);
  return OutputSide(b, collector, in.C2, in.RL, in.CL, caps);
}

BiasVerdict BjtBias(const BjtInputs& in, const BjtResults& out) {
  return BipolarBias(in.Vcc, out.IE, in.Rc + in.Reb + in.Rem);
}

// The input pole sees Rs || Rin, the output pole Rc || RL; CE sees Reb in parallel
// with what looks into the emitter, Rem + re + (Rs || RB) / Beta.
CapacitanceFigures BjtCapacitances(const BjtInputs& in, const BjtResults& out) {
  CapacitanceFigures f = MillerFigures(ParallelResistance(in.Rs, out.Rin), in.Cbe, in.Cbc, out.Av,
                                       ParallelResistance(in.Rc, in.RL), in.CL);
  f.bypassName = "CE";
  f.bypassOhms = ParallelResistance(in.Reb, in.Rem + out.re + ParallelResistance(in.Rs, out.RB) / in.Beta);
  return f;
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
       .viewerSection = 25,
       .takesVCEsat = true},
      BjtAmplifier, kFormulas), BjtDesign());
  return circuit;
}

}  // namespace circuits::bjt
