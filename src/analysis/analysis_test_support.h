// The stages the analysis tests work on: each circuit's worked example first, then
// stages chosen to be hard for the three-corner model (CL close to C2, a follower
// whose load is far below Rem, corners close together), each with its exact
// network and the four values its formulas store.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/stage_analysis.h"
#include "circuits/fet/fet_amplifier.h"
#include "network/network.h"

namespace analysis_testing {

struct StageCase {
  std::string name;
  std::function<network::Network(const network::Capacitors&)> network;
  std::function<analysis::StageAnalysis()> analyse;
  double F_low1 = 0;
  double F_low2 = 0;
  double F_high = 0;
  double Avs = 0;
};

// A FET stage whose formula gives a negative gm: the divider holds the gate at half
// of 24 V, so ID RS exceeds |Vp|.
inline constexpr circuits::fet::FetInputs kNegativeGmFet{
    .RG1 = 100000, .RG2 = 100000, .Rso = 1000, .RS = 2200, .RD = 2200, .RL = 10000,
    .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9, .Vdd = 24, .Vp = -3, .IDss = 0.01};

std::vector<StageCase> FetCases();
std::vector<StageCase> BjtCases();
std::vector<StageCase> EmitterFollowerCases();
std::vector<StageCase> ValveCases();

// One capacitor in place and the other two ideal (coupling capacitors shorted, CL
// open): the network then has the single corner `corner` of the stage's figures,
// a low one for a coupling capacitor.
struct CapacitorAlone {
  const char* capacitor;
  network::Capacitors caps;
  double StageCase::*corner;
  bool coupling;
};
inline constexpr CapacitorAlone kEachCapacitorAlone[] = {
    {"C1", {network::CapacitorState::kInPlace, network::kMidBand.C2, network::kMidBand.CL}, &StageCase::F_low1, true},
    {"C2", {network::kMidBand.C1, network::CapacitorState::kInPlace, network::kMidBand.CL}, &StageCase::F_low2, true},
    {"CL", {network::kMidBand.C1, network::kMidBand.C2, network::CapacitorState::kInPlace}, &StageCase::F_high, false},
};

// The four circuits' cases, for tests that hold for every circuit.
struct CircuitCases {
  std::string circuit;
  std::vector<StageCase> cases;
};
std::vector<CircuitCases> AllCircuits();

}  // namespace analysis_testing
