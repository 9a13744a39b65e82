#include "circuits/fet/fet_amplifier.h"

#include <array>
#include <limits>

#include "circuits/circuit_entry.h"
#include "circuits/circuit_math.h"
#include "circuits/fet/fet_limits.h"
#include "circuits/fet/fet_netlist.h"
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

constexpr std::array<Input<FetInputs>, 3> kExtraInputs{{
    {{"CS", "", Quantity::kCapacitance}, &FetInputs::CS},
    {{"Cgd", "", Quantity::kCapacitance}, &FetInputs::Cgd},
    {{"Cgs", "", Quantity::kCapacitance}, &FetInputs::Cgs},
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
                                                    FetWorking, FetLimits, FetCircuitLines, nullptr,
                                                    kExtraInputs, FetCapacitances};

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
  if (!(in.CS > 0) && !(in.Cgd > 0) && !(in.Cgs > 0)) {
    return TransconductanceStage(in.Rso, in.C1, out.Rin, out.gm, in.RD, in.C2, in.RL, in.CL, caps);
  }
  // With CS the source's impedance Zs = RS || CS degenerates the transconductance
  // to gm / (1 + gm Zs): the drain current flows through 1/gm and Zs.
  using network::ElementKind;
  network::Builder b;
  const int gate = InputSide(b, in.Rso, in.C1, "Rin", out.Rin, caps.C1);
  const int drain = b.node("stage");
  if (in.CS > 0) {
    const int drive = b.node("drive");
    const int source = b.node("source");
    b.element({ElementKind::kVoltageGain, "Edrive", drive, 0, 1, gate, 0});
    b.resistor("Rdyn", drive, source, 1 / out.gm);
    b.resistor("RS", source, 0, in.RS);
    OptionalCapacitor(b, "CS", source, 0, in.CS);
    b.element({ElementKind::kTransconductance, "Gm", drain, 0, out.gm, drive, source});
  } else {
    b.element({ElementKind::kTransconductance, "Gm", drain, 0, out.gm, gate, 0});
  }
  b.resistor("Rout", drain, 0, in.RD);
  OptionalCapacitor(b, "Cgd", gate, drain, in.Cgd);
  OptionalCapacitor(b, "Cgs", gate, 0, in.Cgs);
  return OutputSide(b, drain, in.C2, in.RL, in.CL, caps);
}

BiasVerdict FetBias(const FetInputs& in, const FetResults& out) {
  BiasVerdict bias;
  const FetFormulaBias formula = FetFormulaBiasOf(in, out);
  bias.point.quantities = {{"ID", formula.ID, "A"}, {"VGS", formula.VGS, "V"}, {"VDS", formula.VDS, "V"}};
  // A p-channel stage is judged as its mirror image, the n-channel one with every
  // voltage and current turned over: so are the words "above" and "below".
  const bool pChannel = PChannelOnNegativeSupply(in);
  const FetFormulaBias n = pChannel ? Mirrored(formula) : formula;
  const double Vp = pChannel ? -in.Vp : in.Vp;
  const std::string above = pChannel ? "below" : "above";
  const std::string below = pChannel ? "above" : "below";
  // Where the square law's root cannot be a bias point, the region is the one a
  // JFET with the same Vp and IDss takes in the circuit.
  const bool impossible = FetSaturationSolutionImpossible(in, formula);
  const FetDevicePoint device = SolveFetDevice(in);
  const bool deviceForward = impossible && device.valid && device.region == FetRegion::kGateForward;
  const bool forward = n.VGS > 0 || deviceForward;
  const bool ohmic = !impossible && n.VDS < n.VGS - Vp;
  const FetRegion region = impossible && device.valid ? device.region
                           : forward                  ? FetRegion::kGateForward
                           : ohmic                    ? FetRegion::kOhmic
                                                      : FetRegion::kSaturation;
  bias.point.region = FetRegionName(region);
  bias.point.isBiasPoint = region == FetRegion::kSaturation;
  if (forward) {
    bias.warnings.push_back(
        {"fet-gate-forward-biased",
         "VGS is " + above +
             " 0 V, so the gate junction conducts and the input resistance is "
             "not RG1 in parallel with RG2."});
  }
  if (ohmic) {
    bias.warnings.push_back(
        {"fet-ohmic",
         "VDS is " + below +
             " VGS - Vp, so the FET works in its ohmic region, not in saturation "
             "where its gm holds."});
  }
  if (impossible) {
    const std::string where = !device.valid ? std::string("elsewhere")
                              : deviceForward
                                  ? std::string("with its gate conducting")
                                  : "in its " + std::string(FetRegionName(device.region)) + " region";
    bias.warnings.push_back(
        {"fet-no-saturation-solution",
         "The square law's bias puts VGS " + below + " Vp or VDS " + below +
             " 0 V, which no JFET in this circuit "
             "can take: there is no solution in saturation, and a JFET with this Vp and IDss sits " +
             where + "."});
  }
  if (out.gm < 0) {
    bias.warnings.push_back(
        {"fet-negative-gm",
         "The formula's gm is negative, so the stored gain is positive although the stage "
         "inverts."});
  }
  return bias;
}

// The input pole sees Rso || Rin, the output pole RD || RL; CS sees RS in parallel
// with 1/gm.
CapacitanceFigures FetCapacitances(const FetInputs& in, const FetResults& out) {
  CapacitanceFigures f = MillerFigures(ParallelResistance(in.Rso, out.Rin), in.Cgs, in.Cgd, out.Av,
                                       ParallelResistance(in.RD, in.RL), in.CL);
  f.bypassName = "CS";
  f.bypassOhms = out.gm > 0 ? ParallelResistance(in.RS, 1 / out.gm) : std::numeric_limits<double>::quiet_NaN();
  return f;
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
