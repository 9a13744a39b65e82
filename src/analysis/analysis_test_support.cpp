#include "analysis/analysis_test_support.h"

#include <stdexcept>

#include "analysis/worked_examples_test_data.h"

namespace analysis_testing {

namespace {

using circuits::bjt::BjtInputs;
using circuits::fet::FetInputs;
using circuits::follower::EmitterFollowerInputs;
using circuits::valve::ValveInputs;
using network::Capacitors;

template <class Inputs, class Results, class Network, class Evaluate>
StageCase Case(std::string name, const Inputs& in, Results (*calculate)(const Inputs&),
               Network network, Evaluate evaluate) {
  const Results out = calculate(in);
  if (!out.valid) throw std::logic_error("the test stage " + name + " has no valid results");
  return {std::move(name),
          [=](const Capacitors& caps) { return network(in, out, caps); },
          [=] { return analysis::AnalyseStage(evaluate(in, Capacitors{})); },
          out.F_low1,
          out.F_low2,
          out.F_high,
          out.Avs};
}

// A worked example with some of its inputs changed.
template <class Inputs, class Change>
Inputs Changed(Inputs in, Change change) {
  change(in);
  return in;
}

}  // namespace

std::vector<StageCase> FetCases() {
  const auto fet = [](std::string name, const FetInputs& in) {
    return Case(std::move(name), in, circuits::fet::CalculateFet, circuits::fet::FetNetwork,
                circuits::fet::EvaluateFet);
  };
  using analysis::kFetExample;
  return {
      fet("worked example", kFetExample),
      fet("CL close to C2", Changed(kFetExample, [](FetInputs& in) { in.CL = 0.47e-6; })),
      fet("no source resistor, corners close",
          {.RG1 = 2200000, .RG2 = 220000, .Rso = 10000, .RS = 0, .RD = 10000, .RL = 47000,
           .C1 = 100e-9, .C2 = 220e-9, .CL = 100e-9, .Vdd = 15, .Vp = -2, .IDss = 0.008}),
      fet("negative gm", kNegativeGmFet),
      fet("C1's corner near CL's", Changed(kFetExample, [](FetInputs& in) {
            in.Rso = 50000;
            in.C1 = 1e-9;
            in.CL = 10e-9;
          })),
  };
}

std::vector<StageCase> BjtCases() {
  const auto bjt = [](std::string name, const BjtInputs& in) {
    return Case(std::move(name), in, circuits::bjt::CalculateBjt, circuits::bjt::BjtNetwork,
                circuits::bjt::EvaluateBjt);
  };
  using analysis::kBjtExample;
  return {
      bjt("worked example", kBjtExample),
      bjt("CL close to C2", Changed(kBjtExample, [](BjtInputs& in) { in.CL = 0.22e-6; })),
      bjt("three corners near 1 kHz", Changed(kBjtExample, [](BjtInputs& in) {
            in.C1 = 33e-9;
            in.C2 = 10e-9;
            in.CL = 4.7e-9;
          })),
      bjt("no source or bypassed resistor",
          {.Vcc = 9, .Rb1 = 22000, .Rb2 = 100000, .Rs = 0, .Reb = 0, .Rem = 470, .Rc = 3300,
           .RL = 3300, .Beta = 200, .Vbe = 0.65, .C1 = 4.7e-6, .C2 = 2.2e-6, .CL = 2.2e-9}),
      bjt("no Rem, high source resistance",
          {.Vcc = 15, .Rb1 = 4700, .Rb2 = 39000, .Rs = 10000, .Reb = 560, .Rem = 0, .Rc = 2200,
           .RL = 1000, .Beta = 150, .Vbe = 0.6, .C1 = 220e-9, .C2 = 4.7e-6, .CL = 100e-9}),
  };
}

std::vector<StageCase> EmitterFollowerCases() {
  const auto follower = [](std::string name, const EmitterFollowerInputs& in) {
    return Case(std::move(name), in, circuits::follower::CalculateEmitterFollower,
                circuits::follower::EmitterFollowerNetwork, circuits::follower::EvaluateEmitterFollower);
  };
  using analysis::kFollowerExample;
  using In = EmitterFollowerInputs;
  return {
      follower("worked example", kFollowerExample),
      follower("RL far below Rem, low corners close", Changed(kFollowerExample, [](In& in) {
                 in.RL = 50;
                 in.C1 = 100e-9;
                 in.C2 = 10e-6;
               })),
      follower("RL far below Rem, no series resistor",
               {.RB1 = 100000, .RB2 = 47000, .Rem = 4700, .Rser = 0, .RS = 10000, .Rc = 0,
                .RL = 20, .C1 = 220e-9, .C2 = 100e-6, .CL = 1e-9, .Vcc = 15, .BETA = 80,
                .VBE = 0.65, .Re = 0}),
      follower("CL close to C2", Changed(kFollowerExample, [](In& in) {
                 in.RL = 1000;
                 in.CL = 0.25e-6;
               })),
      follower("C1's corner above C2's, RL far below Rem", Changed(kFollowerExample, [](In& in) {
                 in.RL = 50;
                 in.C1 = 47e-9;
                 in.C2 = 10e-6;
               })),
  };
}

std::vector<StageCase> ValveCases() {
  const auto valve = [](std::string name, const ValveInputs& in) {
    return Case(std::move(name), in, circuits::valve::CalculateValve, circuits::valve::ValveNetwork,
                circuits::valve::EvaluateValve);
  };
  using analysis::kValveExample;
  return {
      valve("worked example", kValveExample),
      valve("Cl close to C2", Changed(kValveExample, [](ValveInputs& in) { in.Cl = 25e-9; })),
      valve("low load, high source resistance",
            {.Vht = 300, .Rg = 470000, .Rk = 820, .Rp = 47000, .Rpl = 7700, .u = 17,
             .C1 = 22e-9, .C2 = 470e-9, .Cl = 1e-9, .Rs = 100000, .Rl = 10000}),
      valve("corners close together", Changed(kValveExample, [](ValveInputs& in) {
              in.Rg = 220000;
              in.C1 = 1e-9;
              in.C2 = 10e-9;
              in.Cl = 1e-9;
              in.Rs = 10000;
              in.Rl = 47000;
            })),
      valve("negative u", Changed(kValveExample, [](ValveInputs& in) { in.u = -20; })),
  };
}

std::vector<CircuitCases> AllCircuits() {
  return {{"FET", FetCases()},
          {"BJT", BjtCases()},
          {"emitter follower", EmitterFollowerCases()},
          {"valve", ValveCases()}};
}

}  // namespace analysis_testing
