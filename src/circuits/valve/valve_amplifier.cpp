#include "circuits/valve/valve_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/stage_network.h"
#include "circuits/valve/valve_limits.h"
#include "circuits/valve/valve_netlist.h"
#include "circuits/working_steps.h"

namespace circuits::valve {

namespace {

using core::Quantity;

constexpr std::array<Input<ValveInputs>, 11> kInputs{{
    {{"Vht", "   Enter Value for Vht (Supply)          = ", Quantity::kVoltage, true}, &ValveInputs::Vht},
    {{"Rg", "   Enter Value for Rg (Grid Resistor)    = ", Quantity::kResistance}, &ValveInputs::Rg},
    {{"Rk", "   Enter Value for Rk (Cathode Resistor) = ", Quantity::kResistance, true}, &ValveInputs::Rk},
    {{"Rp", "   Enter Value for Rp (Plate resistor)   = ", Quantity::kResistance}, &ValveInputs::Rp},
    {{"Rpl", "   Enter Value for Rpl (internal plate resistance) = ", Quantity::kResistance}, &ValveInputs::Rpl},
    {{"u", "   Enter Value for u (Valve transconductance)      = ", Quantity::kNumber}, &ValveInputs::u},
    {{"C1", "   Enter Value for C1      = ", Quantity::kCapacitance}, &ValveInputs::C1},
    {{"C2", "   Enter Value for C2      = ", Quantity::kCapacitance}, &ValveInputs::C2},
    {{"Cl", "   Enter Value for Cl (load capacitance)           = ", Quantity::kCapacitance}, &ValveInputs::Cl},
    {{"Rs", "   Enter Value for Rs (Signal Source resistance)   = ", Quantity::kResistance}, &ValveInputs::Rs},
    {{"Rl", "   Enter Value for Rl (Load resistance)            = ", Quantity::kResistance}, &ValveInputs::Rl},
}};

constexpr std::array<Input<ValveInputs>, 3> kExtraInputs{{
    {{"Ck", "", Quantity::kCapacitance}, &ValveInputs::Ck},
    {{"Cga", "", Quantity::kCapacitance}, &ValveInputs::Cga},
    {{"Cgk", "", Quantity::kCapacitance}, &ValveInputs::Cgk},
}};

constexpr std::array<Intermediate<ValveResults>, 4> kIntermediates{{
    {"Rac", Quantity::kResistance, &ValveResults::Rac},
    {"Av", Quantity::kNumber, &ValveResults::Av},
    {"Rin", Quantity::kResistance, &ValveResults::Rin},
    {"Rout", Quantity::kResistance, &ValveResults::Rout},
}};

constexpr Formulas<ValveInputs, ValveResults> kFormulas{kInputs, kIntermediates, CalculateValve, ValveNetwork,
                                                        ValveBias, ValveWorking, ValveLimitsOf,
                                                        ValveCircuitLinesOf, ReadTubeOption, kExtraInputs,
                                                        ValveCapacitances};

// The calculation, written once for the plain results and for their working.
template <class Steps>
ValveResults CalculateValveWith(const ValveInputs& in, Steps& steps) {
  using N = typename Steps::Number;
  using I = ValveInputs;
  using R = ValveResults;
  const N Rg = steps.Input(in, &I::Rg);
  const N Rp = steps.Input(in, &I::Rp);
  const N Rpl = steps.Input(in, &I::Rpl);
  const N u = steps.Input(in, &I::u);
  const N C1 = steps.Input(in, &I::C1);
  const N C2 = steps.Input(in, &I::C2);
  const N Cl = steps.Input(in, &I::Cl);
  const N Rs = steps.Input(in, &I::Rs);
  const N Rl = steps.Input(in, &I::Rl);

  R r;
  const N Rac = steps.Step(r, &R::Rac, ParallelResistance(Rp, Rl));
  const N Av = steps.Step(r, &R::Av, Quotient((-u) * Rac, Sum({Rpl, Rac})));
  const N Rin = steps.Step(r, &R::Rin, Rg);
  steps.Step(r, &R::Avs, Quotient(Av * Rin, Sum({Rs, Rin})));
  const N Rout = steps.Step(r, &R::Rout, ParallelResistance(Rpl, Rp));
  steps.Step(r, &R::F_low1, CriticalFrequency(C1, Sum({Rs, Rin})));
  steps.Step(r, &R::F_low2, CriticalFrequency(C2, Sum({Rout, Rl})));
  // Here the load that Cl sees is written as the product over the sum.
  steps.Step(r, &R::F_high, CriticalFrequency(Cl, ProductOverSum(Rout, Rl)));
  r.valid =
      AllFinite({r.Rac, r.Av, r.Rin, r.Avs, r.Rout, r.F_low1, r.F_low2, r.F_high}) && KeepAsReals(r);
  return r;
}

}  // namespace

ValveResults CalculateValve(const ValveInputs& in) {
  PlainSteps steps;
  return CalculateValveWith(in, steps);
}

std::vector<WorkingLine> ValveWorking(const ValveInputs& in) {
  WorkingSteps<ValveInputs, ValveResults> steps(kInputs, kIntermediates);
  CalculateValveWith(in, steps);
  return std::move(steps).lines();
}

void ValveAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 2, 2, 77, 22, 5, 7);
  for (;;) {
    con.lineEnd();
    con.lineEnd();
    con.writeLine("                      VALVE amplifier Calculations");
    con.lineEnd();
    const ValveInputs inputs = ReadInputs<ValveInputs>(ctx, kInputs);
    con.lineEnd();
    con.lineEnd();
    const ValveResults results = CalculateValve(inputs);
    if (results.valid) {
      StoreResults(ctx, results, kValveComment, F_low1, F_low2, F_high, Avs);
      ctx.app.dataValid = true;
      return;
    }
    // Values that leave the stage without a defined gain or frequency: the
    // FET screen's answer, and the whole entry again below it.
    con.writeLine("  *** INVALID ENTRY ***");
  }
}

network::Network ValveNetwork(const ValveInputs& in, const ValveResults& out, const network::Capacitors& caps) {
  network::Builder b;
  const int grid = InputSide(b, in.Rs, in.C1, "Rin", out.Rin, caps.C1);
  const int source = b.node("valve");
  const int plate = b.node("plate");
  // With Ck the cathode rides on Zk = Rk || Ck: -u Vgk behind Rpl, the plate current
  // through Zk; without it the cathode is held at ground, as the formulas take it.
  const int cathode = in.Ck > 0 ? b.node("cathode") : 0;
  b.element({network::ElementKind::kVoltageGain, "Eu", source, cathode, -in.u, grid, cathode});
  b.resistor("Rpl", source, plate, in.Rpl);
  b.resistor("Rp", plate, 0, in.Rp);
  if (in.Ck > 0) {
    b.resistor("Rk", cathode, 0, in.Rk);
    OptionalCapacitor(b, "Ck", cathode, 0, in.Ck);
  }
  OptionalCapacitor(b, "Cga", grid, plate, in.Cga);
  OptionalCapacitor(b, "Cgk", grid, 0, in.Cgk);
  return OutputSide(b, plate, in.C2, in.Rl, in.Cl, caps);
}

BiasVerdict ValveBias(const ValveInputs&, const ValveResults&) { return {{{}, "not assessed"}, {}}; }

// The input pole sees Rs || Rg, the output pole Rpl || Rp || Rl; Ck sees Rk in
// parallel with what looks into the cathode, (Rpl + Rp || Rl) / (u + 1).
CapacitanceFigures ValveCapacitances(const ValveInputs& in, const ValveResults& out) {
  CapacitanceFigures f = MillerFigures(ParallelResistance(in.Rs, out.Rin), in.Cgk, in.Cga, out.Av,
                                       ParallelResistance(out.Rout, in.Rl), in.Cl);
  f.bypassName = "Ck";
  f.bypassOhms = ParallelResistance(in.Rk, (in.Rpl + out.Rac) / (in.u + 1));
  return f;
}

Evaluation EvaluateValve(const ValveInputs& in, const network::Capacitors& caps) {
  return Evaluate(kFormulas, kValveComment, in, caps);
}

const Circuit& ValveCircuit() {
  static const Circuit circuit = WithDesign(Describe(
      {.name = "valve",
       .title = "Valve amplifier",
       .comment = kValveComment,
       .menuEntry = "Valve Circuit",
       .viewerEntry = "VALVE",
       .letter = 'V',
       .viewerSection = 75},
      ValveAmplifier, kFormulas), ValveDesign());
  return circuit;
}

}  // namespace circuits::valve
