#include "circuits/fet/fet_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/stage_network.h"

namespace circuits::fet {

namespace {

using core::Quantity;

constexpr std::array<Input<FetInputs>, 12> kInputs{{
    {{"RG1", "   RG1  = ", Quantity::kResistance}, &FetInputs::RG1},
    {{"RG2", "   RG2  = ", Quantity::kResistance}, &FetInputs::RG2},
    {{"Rso", "   Rso  = ", Quantity::kResistance}, &FetInputs::Rso},
    {{"RS", "   RS (FET source) = ", Quantity::kResistance}, &FetInputs::RS},
    {{"RD", "   RD   = ", Quantity::kResistance}, &FetInputs::RD},
    {{"RL", "   RL   = ", Quantity::kResistance}, &FetInputs::RL},
    {{"C1", "   C1   = ", Quantity::kCapacitance}, &FetInputs::C1},
    {{"C2", "   C2   = ", Quantity::kCapacitance}, &FetInputs::C2},
    {{"CL", "   CL   = ", Quantity::kCapacitance}, &FetInputs::CL},
    {{"Vdd", "   Vdd  = ", Quantity::kVoltage}, &FetInputs::Vdd},
    {{"Vp", "   Vp   = ", Quantity::kVoltage}, &FetInputs::Vp},
    {{"IDss", "   IDss = ", Quantity::kCurrent}, &FetInputs::IDss},
}};

constexpr std::array<Intermediate<FetResults>, 12> kIntermediates{{
    {"Rin", Quantity::kResistance, &FetResults::Rin},
    {"VG", Quantity::kVoltage, &FetResults::VG},
    {"k", Quantity::kNumber, &FetResults::k},
    {"a", Quantity::kNumber, &FetResults::a},
    {"b", Quantity::kNumber, &FetResults::b},
    {"c", Quantity::kNumber, &FetResults::c},
    {"root1", Quantity::kCurrent, &FetResults::root1},
    {"root2", Quantity::kCurrent, &FetResults::root2},
    {"ID", Quantity::kCurrent, &FetResults::ID},
    {"gm", Quantity::kConductance, &FetResults::gm},
    {"Rpar", Quantity::kResistance, &FetResults::Rpar},
    {"Av", Quantity::kNumber, &FetResults::Av},
}};

constexpr Formulas<FetInputs, FetResults> kFormulas{kInputs, kIntermediates, CalculateFet, FetNetwork, FetBias,
                                                    FetHeadroom};

// The screen's own check, made before anything is calculated.
bool PassesCheck(const FetInputs& in) { return Sum({in.RG1, in.RG2}) != 0 && in.Vp != 0; }

}  // namespace

FetResults CalculateFet(const FetInputs& in) {
  FetResults r;
  if (!PassesCheck(in)) return r;
  const double dividerSum = Sum({in.RG1, in.RG2});
  r.Rin = Quotient(in.RG1 * in.RG2, dividerSum);
  r.VG = Quotient(in.Vdd * in.RG2, dividerSum);
  r.k = 1 - Quotient(r.VG, in.Vp);

  // ID = IDss (1 - VGS/Vp)^2 with VGS = VG - ID RS, as a ID^2 + b ID + c = 0.
  r.a = Quotient(in.RS * in.RS * in.IDss, in.Vp * in.Vp);
  r.b = Quotient((2 * in.IDss) * in.RS, in.Vp) * r.k - 1;
  r.c = r.k * r.k * in.IDss;
  SolveQuadratic(r.a, r.b, r.c, r.root1, r.root2, r.kind);
  // Only two distinct real roots give a bias point: a double root or a complex
  // pair leaves the transistor without a transconductance.
  if (r.kind != RootKind::kReal) return r;
  r.ID = r.root2;

  // The transconductance takes the gate-source voltage as -ID RS: VG enters the
  // bias equation only.
  r.gm = Quotient(2 * in.IDss, -in.Vp) * (Quotient(r.ID * in.RS, in.Vp) + 1);
  r.Rpar = ParallelResistance(in.RL, in.RD);
  r.Av = -r.gm * r.Rpar;
  r.Avs = Quotient(r.Av * r.Rin, Sum({in.Rso, r.Rin}));
  r.F_low1 = CriticalFrequency(in.C1, Sum({in.Rso, r.Rin}));
  r.F_low2 = CriticalFrequency(in.C2, Sum({in.RD, in.RL}));
  r.F_high = CriticalFrequency(in.CL, r.Rpar);
  r.valid = AllFinite({r.Rin, r.VG, r.k, r.a, r.b, r.c, r.ID, r.gm, r.Rpar, r.Av, r.Avs, r.F_low1,
                       r.F_low2, r.F_high}) && KeepAsReals(r);
  return r;
}

void FetAmplifier(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 5, 1, 70, 16, 1, 10);
  for (;;) {
    // A refused entry is asked again below the message, in the same window.
    con.lineEnd();
    con.lineEnd();
    con.writeLine("   FET AMPLIFIER CALCULATIONS");
    con.lineEnd();
    const FetResults results = CalculateFet(ReadInputs<FetInputs>(ctx, kInputs));
    if (results.valid) {
      StoreResults(ctx, results, kFetComment, F_low1, F_low2, F_high, Avs);
      return;
    }
    con.writeLine("  *** INVALID ENTRY ***");
  }
}

network::Network FetNetwork(const FetInputs& in, const FetResults& out, const network::Capacitors& caps) {
  return TransconductanceStage(in.Rso, in.C1, out.Rin, out.gm, in.RD, in.C2, in.RL, in.CL, caps);
}

BiasVerdict FetBias(const FetInputs& in, const FetResults& out) {
  BiasVerdict bias;
  const double VGS = out.VG - out.ID * in.RS;
  const double VDS = in.Vdd - out.ID * (in.RD + in.RS);
  bias.point.quantities = {{"ID", out.ID, "A"}, {"VGS", VGS, "V"}, {"VDS", VDS, "V"}};
  const bool forward = VGS > 0;
  const bool ohmic = VDS < VGS - in.Vp;
  bias.point.region = forward ? "gate forward-biased" : ohmic ? "ohmic" : "saturation";
  if (forward) {
    bias.warnings.push_back(
        {"fet-gate-forward-biased",
         "VGS is above 0 V, so the gate junction conducts and the input resistance is "
         "not RG1 in parallel with RG2."});
  }
  if (ohmic) {
    bias.warnings.push_back(
        {"fet-ohmic",
         "VDS is below VGS - Vp, so the FET works in its ohmic region, not in saturation "
         "where its gm holds."});
  }
  if (out.gm < 0) {
    bias.warnings.push_back(
        {"fet-negative-gm",
         "The formula's gm is negative, so the stored gain is positive although the stage "
         "inverts."});
  }
  return bias;
}

Evaluation EvaluateFet(const FetInputs& in, const network::Capacitors& caps) {
  return Evaluate(kFormulas, kFetComment, in, caps);
}

const Circuit& FetCircuit() {
  static const Circuit circuit = WithDesign(Describe(
      {.name = "fet",
       .title = "FET amplifier",
       .comment = kFetComment,
       .menuEntry = "Field Effect Transistor Circuit",
       .viewerEntry = "FET",
       .letter = 'F',
       .viewerSection = 0},
      FetAmplifier, kFormulas), FetDesign());
  return circuit;
}

}  // namespace circuits::fet
