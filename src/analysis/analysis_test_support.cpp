#include "analysis/analysis_test_support.h"

#include <stdexcept>

namespace analysis_testing {

namespace {

using analysis::Capacitors;

template <class Inputs, class Results, class Network, class Analyse>
StageCase Case(std::string name, const Inputs& in, Results (*calculate)(const Inputs&), Network network,
               Analyse analyse) {
  const Results out = calculate(in);
  if (!out.valid) throw std::logic_error("the test stage " + name + " has no valid results");
  return {std::move(name), [=](const Capacitors& caps) { return network(in, out, caps); },
          [=] { return analyse(in, out); }, out.F_low1, out.F_low2, out.F_high, out.Avs};
}

//                         RG1      RG2     Rso    RS    RD    RL     C1     C2     CL    Vdd  Vp   IDss
constexpr circuits::FetInputs kFetStages[] = {
    {1000000, 100000, 600, 1000, 4700, 10000, 1e-6, 1e-6, 1e-9, 20, -4, 0.01},
    {1000000, 100000, 600, 1000, 4700, 10000, 1e-6, 1e-6, 0.47e-6, 20, -4, 0.01},
    {2200000, 220000, 10000, 0, 10000, 47000, 100e-9, 220e-9, 100e-9, 15, -2, 0.008},
    {100000, 100000, 1000, 2200, 2200, 10000, 1e-6, 1e-6, 1e-9, 24, -3, 0.01},
    {1000000, 100000, 50000, 1000, 4700, 10000, 1e-9, 1e-6, 10e-9, 20, -4, 0.01},
};
constexpr const char* kFetNames[] = {"worked example", "CL close to C2", "no source resistor, corners close",
                                     "negative gm", "C1 corner near CL corner"};

//                          Vcc  Rb1    Rb2     Rs   Reb   Rem  Rc     RL     Beta Vbe   C1       C2      CL
constexpr circuits::BjtInputs kBjtStages[] = {
    {12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7, 1e-6, 1e-6, 1e-9},
    {12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7, 1e-6, 1e-6, 0.22e-6},
    {12, 10000, 47000, 600, 1000, 100, 4700, 10000, 100, 0.7, 33e-9, 10e-9, 4.7e-9},
    {9, 22000, 100000, 0, 0, 470, 3300, 3300, 200, 0.65, 4.7e-6, 2.2e-6, 2.2e-9},
    {15, 4700, 39000, 10000, 560, 0, 2200, 1000, 150, 0.6, 220e-9, 4.7e-6, 100e-9},
};
constexpr const char* kBjtNames[] = {"worked example", "CL close to C2", "three corners near 1 kHz",
                                     "no source or bypassed resistor", "no Rem, high source resistance"};

//   RB1    RB2    Rem   Rser RS     Rc    RL     C1      C2      CL       Vcc BETA VBE  Re
constexpr circuits::EmitterFollowerInputs kFollowerStages[] = {
    {47000, 47000, 1000, 47, 600, 1000, 10000, 1e-6, 1e-6, 1e-9, 12, 100, 0.7, 0},
    {47000, 47000, 1000, 47, 600, 1000, 50, 100e-9, 10e-6, 1e-9, 12, 100, 0.7, 0},
    {100000, 47000, 4700, 0, 10000, 0, 20, 220e-9, 100e-6, 1e-9, 15, 80, 0.65, 0},
    {47000, 47000, 1000, 47, 600, 1000, 1000, 1e-6, 1e-6, 0.25e-6, 12, 100, 0.7, 0},
    {47000, 47000, 1000, 47, 600, 1000, 50, 47e-9, 10e-6, 1e-9, 12, 100, 0.7, 0},
};
constexpr const char* kFollowerNames[] = {"worked example", "RL far below Rem, low corners close",
                                          "RL far below Rem, no series resistor", "CL close to C2",
                                          "C1's corner above C2's, RL far below Rem"};

//                            Vht  Rg       Rk    Rp      Rpl    u    C1      C2      Cl       Rs      Rl
constexpr circuits::ValveInputs kValveStages[] = {
    {250, 1000000, 1500, 100000, 62500, 100, 1e-7, 1e-7, 1e-10, 600, 1000000},
    {250, 1000000, 1500, 100000, 62500, 100, 1e-7, 1e-7, 25e-9, 600, 1000000},
    {300, 470000, 820, 47000, 7700, 17, 22e-9, 470e-9, 1e-9, 100000, 10000},
    {250, 220000, 1500, 100000, 62500, 100, 1e-9, 10e-9, 1e-9, 10000, 47000},
    {250, 1000000, 1500, 100000, 62500, -20, 1e-7, 1e-7, 1e-10, 600, 1000000},
};
constexpr const char* kValveNames[] = {"worked example", "Cl close to C2", "low load, high source resistance",
                                       "corners close together", "negative u"};

template <class Inputs, std::size_t N, class Calculate, class Network, class Analyse>
std::vector<StageCase> Cases(const Inputs (&stages)[N], const char* const (&names)[N], Calculate calculate,
                             Network network, Analyse analyse) {
  std::vector<StageCase> cases;
  for (std::size_t i = 0; i < N; ++i) cases.push_back(Case(names[i], stages[i], calculate, network, analyse));
  return cases;
}

}  // namespace

std::vector<StageCase> FetCases() {
  return Cases(kFetStages, kFetNames, circuits::CalculateFet, analysis::FetNetwork, analysis::AnalyseFet);
}

std::vector<StageCase> BjtCases() {
  return Cases(kBjtStages, kBjtNames, circuits::CalculateBjt, analysis::BjtNetwork, analysis::AnalyseBjt);
}

std::vector<StageCase> EmitterFollowerCases() {
  return Cases(kFollowerStages, kFollowerNames, circuits::CalculateEmitterFollower,
               analysis::EmitterFollowerNetwork, analysis::AnalyseEmitterFollower);
}

std::vector<StageCase> ValveCases() {
  return Cases(kValveStages, kValveNames, circuits::CalculateValve, analysis::ValveNetwork,
               analysis::AnalyseValve);
}

std::vector<CircuitCases> AllCircuits() {
  return {{"FET", FetCases()},
          {"BJT", BjtCases()},
          {"emitter follower", EmitterFollowerCases()},
          {"valve", ValveCases()}};
}

}  // namespace analysis_testing
