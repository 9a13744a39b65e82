#include "circuits/fet_amplifier.h"

#include <array>

#include "circuits/circuit_entry.h"

namespace circuits {

namespace {

constexpr std::array<Prompt<FetInputs>, 12> kPrompts{{
    {"   RG1  = ", &FetInputs::RG1},
    {"   RG2  = ", &FetInputs::RG2},
    {"   Rso  = ", &FetInputs::Rso},
    {"   RS (FET source) = ", &FetInputs::RS},
    {"   RD   = ", &FetInputs::RD},
    {"   RL   = ", &FetInputs::RL},
    {"   C1   = ", &FetInputs::C1},
    {"   C2   = ", &FetInputs::C2},
    {"   CL   = ", &FetInputs::CL},
    {"   Vdd  = ", &FetInputs::Vdd},
    {"   Vp   = ", &FetInputs::Vp},
    {"   IDss = ", &FetInputs::IDss},
}};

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
    const FetResults results = CalculateFet(ReadInputs<FetInputs>(ctx, kPrompts));
    if (results.valid) {
      StoreResults(ctx, results, kFetComment, F_low1, F_low2, F_high, Avs);
      return;
    }
    con.writeLine("  *** INVALID ENTRY ***");
  }
}

}  // namespace circuits
