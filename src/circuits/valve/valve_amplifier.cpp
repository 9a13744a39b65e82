#include "circuits/valve/valve_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/stage_network.h"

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

constexpr std::array<Intermediate<ValveResults>, 4> kIntermediates{{
    {"Rac", Quantity::kResistance, &ValveResults::Rac},
    {"Av", Quantity::kNumber, &ValveResults::Av},
    {"Rin", Quantity::kResistance, &ValveResults::Rin},
    {"Rout", Quantity::kResistance, &ValveResults::Rout},
}};

constexpr Formulas<ValveInputs, ValveResults> kFormulas{kInputs, kIntermediates, CalculateValve, ValveNetwork,
                                                        ValveBias};

}  // namespace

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
  b.element({network::ElementKind::kVoltageGain, "Eu", source, 0, -in.u, grid, 0});
  b.resistor("Rpl", source, plate, in.Rpl);
  b.resistor("Rp", plate, 0, in.Rp);
  return OutputSide(b, plate, in.C2, in.Rl, in.Cl, caps);
}

BiasVerdict ValveBias(const ValveInputs&, const ValveResults&) { return {{{}, "not assessed"}, {}}; }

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
