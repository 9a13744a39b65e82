#include "circuits/follower/emitter_follower.h"

#include <array>

#include "circuits/bipolar_bias.h"
#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/follower/follower_limits.h"
#include "circuits/follower/follower_netlist.h"
#include "circuits/stage_network.h"
#include "circuits/working_steps.h"

namespace circuits::follower {

namespace {

using In = EmitterFollowerInputs;

using Out = EmitterFollowerResults;
using core::Quantity;

constexpr std::array<Input<In>, 14> kInputs{{
    {{"RB1", "   RB1 (Base resistor 1)        = ", Quantity::kResistance}, &In::RB1},
    {{"RB2", "   RB2 (Base resistor 2)        = ", Quantity::kResistance}, &In::RB2},
    {{"Rem", "   Rem (Emitter Resistor)       = ", Quantity::kResistance}, &In::Rem},
    {{"Rser", "   Series emitter resistor      = ", Quantity::kResistance}, &In::Rser},
    {{"RS", "   RS (Input source resistance) = ", Quantity::kResistance}, &In::RS},
    {{"Rc", "   Rc (Collector resistor)      = ", Quantity::kResistance, true}, &In::Rc},
    {{"RL", "   RL (Load resistance)         = ", Quantity::kResistance}, &In::RL},
    {{"C1", "   C1 (Input series capacitor)  = ", Quantity::kCapacitance}, &In::C1},
    {{"C2", "   C2 (Output series capacitor) = ", Quantity::kCapacitance}, &In::C2},
    {{"CL", "   CL (Load shunt capacitance)  = ", Quantity::kCapacitance}, &In::CL},
    {{"Vcc", "   Vcc (Power supply voltage)   = ", Quantity::kVoltage}, &In::Vcc},
    {{"BETA", "   BETA (Transistor)            = ", Quantity::kNumber}, &In::BETA},
    {{"VBE", "   VBE  (Transistor)            = ", Quantity::kVoltage}, &In::VBE},
    {{"Re", "   Re   (Transistor)            = ", Quantity::kResistance, true}, &In::Re},
}};

constexpr std::array<Input<In>, 1> kExtraInputs{{
    {{"Cbc", "", Quantity::kCapacitance}, &In::Cbc},
}};

constexpr std::array<Intermediate<Out>, 10> kIntermediates{{
    {"RB", Quantity::kResistance, &Out::RB},
    {"VB", Quantity::kVoltage, &Out::VB},
    {"IE", Quantity::kCurrent, &Out::IE},
    {"re", Quantity::kResistance, &Out::re},
    {"RemL", Quantity::kResistance, &Out::RemL},
    {"Av", Quantity::kNumber, &Out::Av},
    {"Rin", Quantity::kResistance, &Out::Rin},
    {"Rx", Quantity::kResistance, &Out::Rx},
    {"Rout", Quantity::kResistance, &Out::Rout},
    {"RoutL", Quantity::kResistance, &Out::RoutL},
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

constexpr Formulas<In, Out> kFormulas{kInputs, kIntermediates, CalculateEmitterFollower, EmitterFollowerNetwork,
                                      EmitterFollowerBias, EmitterFollowerWorking, EmitterFollowerLimits,
                                      EmitterFollowerCircuitLines, nullptr, kExtraInputs,
                                      EmitterFollowerCapacitances};

// The calculation, written once for the plain results and for their working.
template <class Steps>
Out CalculateEmitterFollowerWith(const In& in, Steps& steps) {
  using N = typename Steps::Number;
  Out r;
  if (!PassesTest(in)) return r;
  const N RB1 = steps.Input(in, &In::RB1);
  const N RB2 = steps.Input(in, &In::RB2);
  const N Rem = steps.Input(in, &In::Rem);
  const N Rser = steps.Input(in, &In::Rser);
  const N RS = steps.Input(in, &In::RS);
  const N RL = steps.Input(in, &In::RL);
  const N C1 = steps.Input(in, &In::C1);
  const N C2 = steps.Input(in, &In::C2);
  const N CL = steps.Input(in, &In::CL);
  const N Vcc = steps.Input(in, &In::Vcc);
  const N BETA = steps.Input(in, &In::BETA);
  const N VBE = steps.Input(in, &In::VBE);

  const N RB = steps.Step(r, &Out::RB, ProductOverSum(RB1, RB2));
  const N VB = steps.Step(r, &Out::VB, Quotient(Vcc * RB2, Sum({RB1, RB2})));
  // The base resistance enters divided by BETA, not by BETA + 1.
  const N IE = steps.Step(r, &Out::IE, Quotient(Sum({VB, -VBE}), Sum({Quotient(RB, BETA), Rser, Rem})));
  // The computed re takes the place of the typed Re.
  const N re = steps.Step(r, &Out::re, DynamicEmitterResistance(IE));
  const N RemL = steps.Step(r, &Out::RemL, ParallelResistance(Rem, RL));
  const N Av = steps.Step(r, &Out::Av, Quotient(RemL, Sum({Rser, re, RemL})));
  const N Rin = steps.Step(r, &Out::Rin, ParallelResistance(RB, BETA * Sum({re, Rser, RemL})));
  steps.Step(r, &Out::Avs, Quotient(Av * Rin, Sum({RS, Rin})));
  const N Rx = steps.Step(r, &Out::Rx, Sum({Quotient(ParallelResistance(RS, RB), BETA), re, Rser}));
  const N Rout = steps.Step(r, &Out::Rout, ParallelResistance(Rem, Rx));
  const N RoutL = steps.Step(r, &Out::RoutL, ParallelResistance(Rout, RL));
  steps.Step(r, &Out::F_low1, CriticalFrequency(C1, Sum({RS, Rin})));
  steps.Step(r, &Out::F_low2, CriticalFrequency(C2, Sum({Rout, RL})));
  steps.Step(r, &Out::F_high, CriticalFrequency(CL, RoutL));
  r.valid = AllFinite({r.RB, r.VB, r.IE, r.re, r.RemL, r.Av, r.Rin, r.Avs, r.Rx, r.Rout, r.RoutL,
                       r.F_low1, r.F_low2, r.F_high}) && KeepAsReals(r);
  return r;
}

}  // namespace

EmitterFollowerResults CalculateEmitterFollower(const In& in) {
  PlainSteps steps;
  return CalculateEmitterFollowerWith(in, steps);
}

std::vector<WorkingLine> EmitterFollowerWorking(const In& in) {
  WorkingSteps<In, Out> steps(kInputs, kIntermediates);
  CalculateEmitterFollowerWith(in, steps);
  return std::move(steps).lines();
}

void EmitterFollower(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 5, 1, 70, 23, 2, 7);
  for (;;) {
    // No title on this screen; a refused entry is asked again below the message.
    for (int i = 0; i < 4; ++i) con.lineEnd();
    const EmitterFollowerResults results = CalculateEmitterFollower(ReadInputs<In>(ctx, kInputs));
    if (results.valid) {
      StoreResults(ctx, results, kEmitterFollowerComment, F_low1, F_low2, F_high, Avs);
      ctx.app.dataValid = true;
      return;
    }
    con.writeLine("*** INVALID ENTRY ***");
  }
}

network::Network EmitterFollowerNetwork(const In& in, const Out& out, const network::Capacitors& caps) {
  using network::ElementKind;
  network::Builder b;
  const int base = InputSide(b, in.RS, in.C1, "RB", out.RB, caps.C1);
  OptionalCapacitor(b, "Cbc", base, 0, in.Cbc);
  const int inner = b.node("inner");
  const int emitter = b.node("emitter");
  const double rpi = in.BETA * out.re;
  b.resistor("Rpi", base, inner, rpi);
  // (BETA - 1) times the base current V(base, inner) / rpi, from the supply into the emitter.
  b.element({ElementKind::kTransconductance, "Gce", 0, inner, (in.BETA - 1) / rpi, base, inner});
  b.resistor("Rser", inner, emitter, in.Rser);
  b.resistor("Rem", emitter, 0, in.Rem);
  return OutputSide(b, emitter, in.C2, in.RL, in.CL, caps);
}

BiasVerdict EmitterFollowerBias(const In& in, const Out& out) {
  return BipolarBias(in.Vcc, out.IE, in.Rc + in.Rser + in.Rem);
}

// Cbc loads the base, which sees RS || Rin; the output pole is the formulas' own,
// CL with Rout || RL.
CapacitanceFigures EmitterFollowerCapacitances(const In& in, const Out& out) {
  return MillerFigures(ParallelResistance(in.RS, out.Rin), in.Cbc, 0, out.Av, out.RoutL, in.CL);
}

Evaluation EvaluateEmitterFollower(const In& in, const network::Capacitors& caps) {
  return Evaluate(kFormulas, kEmitterFollowerComment, in, caps);
}

const Circuit& EmitterFollowerCircuit() {
  static const Circuit circuit = WithDesign(Describe(
      {.name = "follower",
       .title = "Emitter follower",
       .comment = kEmitterFollowerComment,
       .menuEntry = "Emitter Follower Circuit",
       .viewerEntry = "EMITTER FOLLOWER",
       .letter = 'E',
       .viewerSection = 50,
       .takesVCEsat = true},
      EmitterFollower, kFormulas), EmitterFollowerDesign());
  return circuit;
}

}  // namespace circuits::follower
