#include "circuits/fet/fet_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"
#include "circuits/stage_network.h"
#include "circuits/working_steps.h"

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
                                                    FetWorking, FetHeadroom};

// The screen's own check, made before anything is calculated.
bool PassesCheck(const FetInputs& in) { return Sum({in.RG1, in.RG2}) != 0 && in.Vp != 0; }

// The calculation, written once for the plain results and for their working.
template <class Steps>
FetResults CalculateFetWith(const FetInputs& in, Steps& steps) {
  using N = typename Steps::Number;
  using I = FetInputs;
  using R = FetResults;
  R r;
  if (!PassesCheck(in)) return r;
  const N RG1 = steps.Input(in, &I::RG1);
  const N RG2 = steps.Input(in, &I::RG2);
  const N Rso = steps.Input(in, &I::Rso);
  const N RS = steps.Input(in, &I::RS);
  const N RD = steps.Input(in, &I::RD);
  const N RL = steps.Input(in, &I::RL);
  const N C1 = steps.Input(in, &I::C1);
  const N C2 = steps.Input(in, &I::C2);
  const N CL = steps.Input(in, &I::CL);
  const N Vdd = steps.Input(in, &I::Vdd);
  const N Vp = steps.Input(in, &I::Vp);
  const N IDss = steps.Input(in, &I::IDss);

  const N dividerSum = Sum({RG1, RG2});
  const N Rin = steps.Step(r, &R::Rin, Quotient(RG1 * RG2, dividerSum));
  const N VG = steps.Step(r, &R::VG, Quotient(Vdd * RG2, dividerSum));
  const N k = steps.Step(r, &R::k, 1 - Quotient(VG, Vp));

  // ID = IDss (1 - VGS/Vp)^2 with VGS = VG - ID RS, as a ID^2 + b ID + c = 0.
  const N a = steps.Step(r, &R::a, Quotient(Square(RS) * IDss, Square(Vp)));
  const N b = steps.Step(r, &R::b, Quotient((2 * IDss) * RS, Vp) * k - 1);
  const N c = steps.Step(r, &R::c, Square(k) * IDss);
  N root1(0);
  N root2(0);
  SolveQuadratic(a, b, c, root1, root2, r.kind);
  // Only two distinct real roots give a bias point: a double root or a complex
  // pair leaves the transistor without a transconductance.
  if (r.kind != RootKind::kReal) {
    r.root1 = ValueOf(root1);
    r.root2 = ValueOf(root2);
    return r;
  }
  steps.Step(r, &R::root1, root1);
  const N ID = steps.Step(r, &R::ID, steps.Step(r, &R::root2, root2));

  // The transconductance takes the gate-source voltage as -ID RS: VG enters the
  // bias equation only.
  const N gm = steps.Step(r, &R::gm, Quotient(2 * IDss, -Vp) * (1 + Quotient(ID * RS, Vp)));
  const N Rpar = steps.Step(r, &R::Rpar, ParallelResistance(RD, RL));
  const N Av = steps.Step(r, &R::Av, -gm * Rpar);
  steps.Step(r, &R::Avs, Quotient(Av * Rin, Sum({Rso, Rin})));
  steps.Step(r, &R::F_low1, CriticalFrequency(C1, Sum({Rso, Rin})));
  steps.Step(r, &R::F_low2, CriticalFrequency(C2, Sum({RD, RL})));
  steps.Step(r, &R::F_high, CriticalFrequency(CL, Rpar));
  r.valid = AllFinite({r.Rin, r.VG, r.k, r.a, r.b, r.c, r.ID, r.gm, r.Rpar, r.Av, r.Avs, r.F_low1,
                       r.F_low2, r.F_high}) && KeepAsReals(r);
  return r;
}

}  // namespace

FetResults CalculateFet(const FetInputs& in) {
  PlainSteps steps;
  return CalculateFetWith(in, steps);
}

std::vector<WorkingLine> FetWorking(const FetInputs& in) {
  WorkingSteps<FetInputs, FetResults> steps(kInputs, kIntermediates);
  CalculateFetWith(in, steps);
  return std::move(steps).lines();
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
